/*
 * Exercises the clean-up dialogue with scripted answers on a temporary disk, and the folder
 * deletion and candidate choice on their own. The fixture's lister returns folders in the order a
 * test names them, because the last one listed is kept and a real directory listing has no fixed
 * order. Each script holds the answers in the order the questions come: first the one about too
 * many folders, then the low space one if it is reached, then one per deletion pass. Tests then
 * compare the questions asked with what is left on the disk.
 */
#include "installer/logic/clean_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "installer/logic/testing/drive_fixture.h"

namespace orvane::installer {
namespace {

namespace fs = std::filesystem;
using ui::Answer;

constexpr const char* kTooManyText =
    "More than one OLD set of dryer files were found on \n the Dryer's hard disk.  It is "
    "recommended that all but one \n be deleted.  Delete the old files?";

class CleanUpTest : public test::DriveFixture {
protected:
    void old_programs(std::vector<std::string> names) {
        order = names;
        // Each folder gets a file, so deleting it works only if its contents go first.
        for (const std::string& n : names) write(disk_root / n / "DI.HEX", "firmware");
    }
    // The disk lists its folders in the order they were given, as long as they are there.
    std::vector<std::string> listed() const {
        // Filtered against the disk on each call, so a folder deleted in one pass is missing from
        // the next pass's list.
        std::vector<std::string> names;
        for (const std::string& n : order)
            if (fs::exists(disk_root / n)) names.push_back(n);
        return names;
    }
    // The default is far above the 6144 kB limit, which keeps the low space question out of tests
    // that don't set a figure.
    void clean_up(std::uint64_t free_kb = 1'000'000) {
        const test::FixedFreeSpace free(free_kb * 1024);
        clean_up_old_programs(
            disk, prompter, free, [this](std::string line) { reports.push_back(std::move(line)); },
            [this] { return listed(); });
    }
    std::vector<std::string> offered() const {
        std::vector<std::string> names;
        // Folder offers are told apart from the two opening questions by their caption; their text
        // is the bare folder name.
        for (const auto& q : prompter.asked)
            if (q.caption == "Delete the following?") names.push_back(q.text);
        return names;
    }

    std::vector<std::string> order;
    ui::ScriptedPrompter prompter;
    std::vector<std::string> reports;
};

TEST_F(CleanUpTest, OneOldFolderAsksNothingEvenOnAFullDisk) {
    old_programs({"CAN_DRYER_P001"});
    // Even 1 kB free asks nothing, since a single folder ends the clean-up before the space is
    // looked at.
    clean_up(1);
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(CleanUpTest, TwoOldFoldersOfferTheFirstOnceAndKeepTheLast) {
    old_programs({"CAN_DRYER_P001", "CAN_DRYER_P002"});
    // The first yes answers the question about too many folders, the second the single pass that
    // two folders allow.
    prompter.script = {Answer::yes, Answer::yes};
    clean_up();
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[0].caption, " TOO MANY OLD DRYER PROGRAM FILES!");
    EXPECT_EQ(prompter.asked[0].text, kTooManyText);
    EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::yes_no);
    EXPECT_EQ(prompter.asked[0].icon, ui::Icon::exclamation);
    EXPECT_EQ(offered(), std::vector<std::string>{"CAN_DRYER_P001"});
    EXPECT_EQ(prompter.asked[1].buttons, ui::Buttons::yes_no);
    EXPECT_EQ(prompter.asked[1].icon, ui::Icon::exclamation);
    EXPECT_FALSE(fs::exists(disk_root / "CAN_DRYER_P001"));
    EXPECT_TRUE(fs::exists(disk_root / "CAN_DRYER_P002" / "DI.HEX"));
}

TEST_F(CleanUpTest, ThreeOldFoldersAskTwiceLowestFirstAndNeverTheLastListed) {
    old_programs({"CAN_DRYER_P002", "CAN_DRYER_P001", "CAN_DRYER_P003"});
    prompter.script = {Answer::yes, Answer::yes, Answer::yes};
    clean_up();
    // The first pass chooses between P002 and P001 and takes P001. The list is then P002, P003, so
    // the second pass offers P002, and P003 is never compared.
    EXPECT_EQ(offered(), (std::vector<std::string>{"CAN_DRYER_P001", "CAN_DRYER_P002"}));
    EXPECT_EQ(listed(), std::vector<std::string>{"CAN_DRYER_P003"});
}

TEST_F(CleanUpTest, ANoLeavesTheFolderAndTheNextPassOffersItAgain) {
    old_programs({"CAN_DRYER_P002", "CAN_DRYER_P001", "CAN_DRYER_P003"});
    // The yes starts two passes for three folders. Nothing is deleted after the first no, so the
    // second pass finds the same list and the same candidate.
    prompter.script = {Answer::yes, Answer::no, Answer::no};
    clean_up();
    EXPECT_EQ(offered(), (std::vector<std::string>{"CAN_DRYER_P001", "CAN_DRYER_P001"}));
    EXPECT_EQ(listed().size(), 3u);
}

TEST_F(CleanUpTest, LaterNamesAreComparedAndOfferedInUpperCase) {
    // The middle name is raised to upper case and beats P009. P001 would be lower still but is
    // listed last, so it is not considered.
    old_programs({"CAN_DRYER_P009", "can_dryer_p004", "CAN_DRYER_P001"});
    prompter.script = {Answer::yes, Answer::yes};
    clean_up();
    ASSERT_FALSE(offered().empty());
    EXPECT_EQ(offered()[0], "CAN_DRYER_P004");
    // The offered name differs in case from the folder on the disk, so the deletion has to find it
    // regardless of case.
    EXPECT_FALSE(fs::exists(disk_root / "can_dryer_p004")) << "the disk ignores case";
}

TEST_F(CleanUpTest, TheLowSpaceQuestionComesBelow6144kBFree) {
    const struct {
        std::uint64_t free_kb;
        // The limit itself, 6144, does not ask; 6143 does.
        bool asked;
    } cases[] = {{6000, true}, {6143, true}, {6144, false}, {100000, false}};
    for (const auto& c : cases) {
        // The cases share one fixture, so the recorded questions and the disk are reset for each.
        prompter = {};
        order.clear();
        fs::remove_all(disk_root);
        old_programs({"CAN_DRYER_P001", "CAN_DRYER_P002"});
        prompter.script = {Answer::no, Answer::no};
        clean_up(c.free_kb);
        // The question about too many folders is asked in each case; the low space question makes
        // it two. Both are declined, so no folder is offered.
        ASSERT_EQ(prompter.asked.size(), c.asked ? 2u : 1u) << c.free_kb;
        if (!c.asked) continue;
        EXPECT_EQ(prompter.asked[1].caption, " REMOVE OLD DRYER FILES?");
        EXPECT_EQ(prompter.asked[1].text,
                  "Memory is low (" + std::to_string(c.free_kb) +
                      " kB) due to old dryer program files. \n It is recommended that all but "
                      "one of the old files \n be deleted.  Delete the old files?");
        EXPECT_EQ(prompter.asked[1].icon, ui::Icon::exclamation);
        EXPECT_TRUE(offered().empty());
    }
}

TEST_F(CleanUpTest, YesToTheLowSpaceQuestionRunsThePasses) {
    old_programs({"CAN_DRYER_P001", "CAN_DRYER_P002"});
    // No to the number of folders, yes to the low space, yes to the one folder offered.
    prompter.script = {Answer::no, Answer::yes, Answer::yes};
    clean_up(6000);
    EXPECT_EQ(offered(), std::vector<std::string>{"CAN_DRYER_P001"});
    EXPECT_EQ(listed(), std::vector<std::string>{"CAN_DRYER_P002"});
}

TEST_F(CleanUpTest, WithoutAFreeSpaceFigureNothingMoreIsAskedAndItIsReported) {
    old_programs({"CAN_DRYER_P001", "CAN_DRYER_P002"});
    prompter.script = {Answer::no};
    const test::FixedFreeSpace unknown(std::nullopt);
    // No lister is passed, so this run uses the real listing of the disk. Its order doesn't
    // matter, as no pass is reached.
    clean_up_old_programs(disk, prompter, unknown,
                          [this](std::string line) { reports.push_back(std::move(line)); });
    EXPECT_EQ(prompter.asked.size(), 1u);
    ASSERT_EQ(reports.size(), 1u);
    // Finding the text at position 0 makes this a prefix test; the rest of the line is the
    // temporary disk path.
    EXPECT_EQ(reports[0].rfind("cannot tell the free space of the disk ", 0), 0u);
}

TEST_F(CleanUpTest, OnTheRealDiskTwoFoldersAreFoundAndOneIsOffered) {
    old_programs({"CAN_DRYER_P001", "CAN_DRYER_P002"});
    write(disk_root / "CAN_DRYER" / "x", "not a program folder");
    prompter.script = {Answer::yes, Answer::yes};
    const SystemFreeSpace system;
    clean_up_old_programs(disk, prompter, system, [](std::string) {});
    // Which of the two is offered depends on the directory order, so only the numbers are checked.
    EXPECT_EQ(offered().size(), 1u);
    EXPECT_EQ(list_old_programs(disk).size(), 1u);
}

TEST_F(CleanUpTest, TheSystemSaysHowMuchIsFreeOnAFolderThatExists) {
    const SystemFreeSpace system;
    const auto bytes = system.free_bytes(disk_root);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_GT(*bytes, 0u);
    // A folder that does not exist gives no figure rather than zero, which would read as a full
    // disk.
    EXPECT_FALSE(system.free_bytes(disk_root / "missing").has_value());
}

class DeleteFolderTest : public test::DriveFixture {};

TEST_F(DeleteFolderTest, FilesGoThenTheFolderButASubfolderKeepsItAndLinksAreNotFollowed) {
    write(disk_root / "CAN_DRYER_P001" / "DI.HEX", "x");
    write(disk_root / "CAN_DRYER_P001" / "Kestrun.exe", "x");
    EXPECT_TRUE(delete_program_folder(disk, "CAN_DRYER_P001"));
    EXPECT_FALSE(fs::exists(disk_root / "CAN_DRYER_P001"));

    write(disk_root / "CAN_DRYER_P002" / "DI.HEX", "x");
    write(disk_root / "CAN_DRYER_P002" / "Old" / "FH.HEX", "x");
    std::string why;
    // DI.HEX is removed before the folder's own removal fails on Old, so a failed deletion can
    // still have emptied part of the folder.
    EXPECT_FALSE(delete_program_folder(disk, "CAN_DRYER_P002", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(fs::exists(disk_root / "CAN_DRYER_P002" / "DI.HEX"));
    EXPECT_TRUE(fs::exists(disk_root / "CAN_DRYER_P002" / "Old" / "FH.HEX"));

    write(temp.path() / "elsewhere" / "keep.txt", "not the installer's");
    // P003 is itself a link to an outside folder, while P004 is a real folder with such a link
    // inside. Both must go and the outside file must survive.
    fs::create_directory_symlink(temp.path() / "elsewhere", disk_root / "CAN_DRYER_P003");
    write(disk_root / "CAN_DRYER_P004" / "DI.HEX", "x");
    fs::create_directory_symlink(temp.path() / "elsewhere", disk_root / "CAN_DRYER_P004" / "link");
    EXPECT_TRUE(delete_program_folder(disk, "CAN_DRYER_P003"));
    EXPECT_TRUE(delete_program_folder(disk, "CAN_DRYER_P004"));
    EXPECT_EQ(read(temp.path() / "elsewhere" / "keep.txt"), "not the installer's");
    // symlink_status looks at the link itself, so this shows that the link is gone and not merely
    // that its target can't be reached.
    EXPECT_FALSE(fs::exists(fs::symlink_status(disk_root / "CAN_DRYER_P003")));
    EXPECT_FALSE(fs::exists(disk_root / "CAN_DRYER_P004"));

    // The parent name would lead out of the disk folder; it is refused before a path is made from
    // it.
    EXPECT_FALSE(delete_program_folder(disk, "..", &why));
    EXPECT_TRUE(fs::exists(disk_root));
}

TEST(DeletionCandidate, IsTheLowestOfAllButTheLast) {
    // With two names the comparison loop doesn't run, so P002 is offered ahead of a last-listed
    // P001. In P003, P002, P001 the lowest is again last, and P002 is chosen.
    const struct {
        std::vector<std::string> listed;
        std::optional<std::string> offered;
    } cases[] = {
        {{}, std::nullopt},
        {{"CAN_DRYER_P001"}, std::nullopt},
        {{"CAN_DRYER_P001", "CAN_DRYER_P002"}, "CAN_DRYER_P001"},
        {{"CAN_DRYER_P002", "CAN_DRYER_P001"}, "CAN_DRYER_P002"},
        {{"CAN_DRYER_P002", "CAN_DRYER_P001", "CAN_DRYER_P003"}, "CAN_DRYER_P001"},
        {{"CAN_DRYER_P003", "CAN_DRYER_P002", "CAN_DRYER_P001"}, "CAN_DRYER_P002"},
    };
    for (const auto& c : cases) EXPECT_EQ(deletion_candidate(c.listed), c.offered) << c.listed.size();
}

}  // namespace
}  // namespace orvane::installer
