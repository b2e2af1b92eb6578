/*
 * Runs the program search and the drive search against real temporary folders, with scripted
 * answers in place of an operator. Creating usb_root plugs the drive in, and folders below it
 * stand for programs. The tests check both the decision returned and the questions asked, down to
 * caption, text, buttons and icon. The drive search is stepped by calling tick directly, so its 90
 * seconds pass without waiting.
 */
#include "installer/logic/program_search.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "installer/logic/testing/drive_fixture.h"

namespace orvane::installer {
namespace {

namespace fs = std::filesystem;
using ui::Answer;
using Next = SearchDecision::Next;

// The expected words are written out here instead of being taken from the text namespace, so a
// changed space or tab in the installer's texts makes these tests fail.
constexpr const char* kNoDriveText =
    "USB flash drive was not found.  Be sure the \n \t\t\t\t\t\t\t\t\t\tUSB flash drive is inserted "
    "in the slot behind display. \n\n \t\t\t\t\t\t\t\t\t\tDo you wish to search for the USB drive?";
constexpr const char* kNoProgramsText =
    "No program files found on the USB flash drive. \n \t\t\t\t\t\t\t\t\t\t\tMake sure any dryer "
    "program files are in the ROOT \n \t\t\t\t\t\t\t\t\t\t\tdirectory of the flash drive.";

class ProgramSearchTest : public test::DriveFixture {
protected:
    ui::ScriptedPrompter prompter;
};

// usb_root is never created in this test, which is what makes the drive count as missing.
TEST_F(ProgramSearchTest, WithoutADriveItAsksWhetherToSearchForIt) {
    const struct {
        Answer answer;
        Next next;
    } cases[] = {{Answer::yes, Next::search_for_drive}, {Answer::no, Next::nothing}};
    for (const auto& c : cases) {
        // A fresh prompter for each case drops the earlier question, so the size check below
        // counts this case's question alone.
        prompter = {};
        prompter.script = {c.answer};
        EXPECT_EQ(program_search(disk, prompter).next, c.next);
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].caption, " NO USB FLASH DRIVE FOUND");
        EXPECT_EQ(prompter.asked[0].text, kNoDriveText);
        EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::yes_no);
        EXPECT_EQ(prompter.asked[0].icon, ui::Icon::information);
    }
}

TEST_F(ProgramSearchTest, AFolderInASubfolderIsNotFoundAndRetrySearchesAgain) {
    // The program folder lies one level below the root. The drive is therefore present but its
    // list is empty, which leads to the no-programs question and not to the no-drive one.
    fs::create_directories(usb_root / "Dryer programs" / "CAN_DRYER_P001");
    // Two retries and a cancel make three rounds of the loop, hence the three questions expected
    // below.
    prompter.script = {Answer::retry, Answer::retry, Answer::cancel};
    EXPECT_EQ(program_search(disk, prompter).next, Next::nothing);
    ASSERT_EQ(prompter.asked.size(), 3u);
    for (const auto& q : prompter.asked) {
        EXPECT_EQ(q.caption, " NO PROGRAM FILES FOUND ON USB FLASH DRIVE.");
        EXPECT_EQ(q.text, kNoProgramsText);
        EXPECT_EQ(q.buttons, ui::Buttons::retry_cancel);
        EXPECT_EQ(q.icon, ui::Icon::information);
    }
}

// Retry looks at the drive afresh: a folder put in its root meanwhile is found.
class RetryFinds : public ui::Prompter {
public:
    explicit RetryFinds(fs::path folder) : folder_(std::move(folder)) {}
    Answer ask(std::string_view text, std::string_view caption, ui::Buttons,
               ui::Icon) override {
        captions.emplace_back(caption);
        texts.emplace_back(text);
        // The first question creates the folder before answering Retry, so the next look at the
        // drive finds it. Later questions get Yes, which accepts the copy.
        if (captions.size() == 1) {
            fs::create_directories(folder_);
            return Answer::retry;
        }
        return Answer::yes;
    }
    std::vector<std::string> captions, texts;

private:
    fs::path folder_;
};

TEST_F(ProgramSearchTest, OneProgramIsOfferedByName) {
    RetryFinds retry(usb_root / "CAN_DRYER_P004");
    // The empty root plugs the drive in without a program. Left out, the first question would be
    // the one about a missing drive.
    fs::create_directories(usb_root);
    const SearchDecision d = program_search(disk, retry);
    ASSERT_EQ(retry.captions.size(), 2u);
    EXPECT_EQ(retry.captions[0], " NO PROGRAM FILES FOUND ON USB FLASH DRIVE.");
    EXPECT_EQ(retry.captions[1], " COPY PROGRAM FILE FROM USB FLASH DRIVE?");
    EXPECT_EQ(retry.texts[1],
              "One program file was found on USB flash drive.\n \t\t\t\t\t\t\t\t\t\tDo you wish to "
              "copy this dryer program to the dryer hard drive?\n \t\t\t\t\t\t\t\t\t\tONLY PROGRAM "
              "FOUND: CAN_DRYER_P004 \n\n ");
    // The Yes to the second question selects the copy, and the name comes from the folder created
    // during the first.
    EXPECT_EQ(d.next, Next::copy);
    EXPECT_EQ(d.program, "CAN_DRYER_P004");
}

TEST_F(ProgramSearchTest, OnlyYesToTheOneProgramCopiesIt) {
    // With a single program there is no list to choose from, so No ends the search just as Cancel
    // does.
    for (Answer a : {Answer::no, Answer::cancel}) {
        prompter = {};
        prompter.script = {a};
        EXPECT_EQ(decide_on_programs({"CAN_DRYER_P004"}, prompter).next, Next::nothing);
        EXPECT_EQ(prompter.asked.at(0).buttons, ui::Buttons::yes_no_cancel);
        EXPECT_EQ(prompter.asked.at(0).icon, ui::Icon::question);
    }
}

TEST_F(ProgramSearchTest, OfSeveralTheLastListedIsProposed) {
    // The list is out of order on purpose: P002 stands last although P003 has the higher number.
    // This tells a choice by position from a choice by name.
    const std::vector<std::string> listed = {"CAN_DRYER_P003", "CAN_DRYER_P001", "CAN_DRYER_P002"};
    const struct {
        Answer answer;
        Next next;
        std::string program;
        // Yes fills program and No fills programs; Cancel leaves both empty. Checking both fields
        // in each case catches a decision that carries leftovers.
        std::vector<std::string> programs;
    } cases[] = {
        {Answer::yes, Next::copy, "CAN_DRYER_P002", {}},
        {Answer::no, Next::choose_from_list, "", listed},
        {Answer::cancel, Next::nothing, "", {}},
    };
    for (const auto& c : cases) {
        prompter = {};
        prompter.script = {c.answer};
        const SearchDecision d = decide_on_programs(listed, prompter);
        EXPECT_EQ(d.next, c.next);
        EXPECT_EQ(d.program, c.program);
        EXPECT_EQ(d.programs, c.programs);
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].caption, " COPY PROGRAM FILE FROM USB FLASH DRIVE?");
        EXPECT_EQ(prompter.asked[0].text,
                  "Multiple (3) program files were found on USB flash drive.\n "
                  "\t\t\t\t\t\t\t\t\t\tDo you wish to copy the most recent dryer program found to "
                  "the dryer hard drive?\n \t\t\t\t\t\t\t\t\t\tMOST RECENT PROGRAM FOUND: "
                  "CAN_DRYER_P002 \n\n \t\t\t\t\t\t\t\t\t\t(Pressing YES is recommended.)\n "
                  "\t\t\t\t\t\t\t\t\t\t(Press NO to choose from a list.)");
        EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::yes_no_cancel);
        EXPECT_EQ(prompter.asked[0].icon, ui::Icon::question);
    }
}

TEST_F(ProgramSearchTest, ASeventeenthFolderOnTheDriveIsNotListed) {
    char name[32];
    // The names run from CAN_DRYER_P001 to CAN_DRYER_P017, one more than the list may hold.
    for (int i = 1; i <= 17; ++i) {
        std::snprintf(name, sizeof name, "CAN_DRYER_P%03d", i);
        fs::create_directories(usb_root / name);
    }
    // No is the answer that returns the list itself, so its length can be checked.
    prompter.script = {Answer::no};
    const SearchDecision d = program_search(disk, prompter);
    EXPECT_EQ(d.programs.size(), 16u);
    ASSERT_EQ(prompter.asked.size(), 1u);
    // rfind with position 0 can match at the start only, so this checks how the text begins. The
    // count shown is that of the shortened list, 16 and not 17.
    EXPECT_EQ(prompter.asked[0].text.rfind("Multiple (16) program files", 0), 0u);
}

class DriveSearchTest : public test::DriveFixture {};

TEST_F(DriveSearchTest, GivesUpAfterNinetyTicksAndRetryStartsAFreshSearch) {
    DriveSearch search;
    // Before begin a tick does nothing and reports idle.
    EXPECT_EQ(search.tick(disk), DriveSearch::Tick::idle);
    // The second round shows that begin puts the counter back to 0; without that, its first tick
    // would give up at once.
    for (int round = 0; round < 2; ++round) {
        search.begin();
        // Ticks 1 to 90 each count and find no drive. The 91st gives up and clears the flag, so
        // the one after it is idle again.
        for (int second = 1; second <= 90; ++second) {
            ASSERT_EQ(search.tick(disk), DriveSearch::Tick::waiting) << second;
            EXPECT_EQ(search.seconds(), second);
        }
        EXPECT_EQ(search.tick(disk), DriveSearch::Tick::gave_up);
        EXPECT_FALSE(search.searching());
        EXPECT_EQ(search.tick(disk), DriveSearch::Tick::idle);
    }
}

TEST_F(DriveSearchTest, ADrivePluggedInDuringTheSearchIsFound) {
    DriveSearch search;
    search.begin();
    EXPECT_EQ(search.tick(disk), DriveSearch::Tick::waiting);
    fs::create_directories(usb_root);
    EXPECT_EQ(search.tick(disk), DriveSearch::Tick::found);
    // The tick that finds the drive is counted too: one waiting and one found make 2.
    EXPECT_EQ(search.seconds(), 2);
    EXPECT_FALSE(search.searching());
    search.begin();
    // The drive is still plugged in here, so idle shows that end stops the search before tick
    // looks at the disk.
    search.end();
    EXPECT_EQ(search.tick(disk), DriveSearch::Tick::idle);
}

}  // namespace
}  // namespace orvane::installer
