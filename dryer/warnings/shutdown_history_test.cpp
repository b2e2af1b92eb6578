#include "dryer/warnings/shutdown_history.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/testing/file_permissions.h"
#include "platform/core/testing/file_size_limit.h"
#include "platform/core/testing/sqlite_damage.h"
#include "platform/core/testing/temp_folder.h"

namespace orvane {
namespace {

using ui::Answer;

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class History : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "disk");
        std::filesystem::create_directories(dir.path() / "usb");
        ASSERT_TRUE(history.create_if_missing());
    }
    // Records a pair at a given time of 21 May 2009.
    void record_at(std::uint8_t node, std::uint8_t warning, int hour, int minute) {
        clock.set(LocalTime{2009, 5, 21, 4, hour, minute, 0, 0});
        ASSERT_TRUE(history.record(node, warning));
    }
    std::filesystem::path export_file() const {
        return dir.path() / "usb" / "DryerShutdownHistory.txt";
    }
    std::vector<std::string> messages(SortOrder order) {
        std::vector<std::string> out;
        const auto rows = history.rows(order);
        for (const HistoryRow& r : rows.value()) out.push_back(r.message);
        return out;
    }

    std::vector<std::string> usb_entries() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path() / "usb"))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    test::TempFolder dir;
    Disk disk{dir.path() / "disk", dir.path() / "usb"};
    FakeClock clock{LocalTime{2009, 5, 21, 4, 14, 3, 22, 0}};
    std::vector<std::string> said;
    ShutdownHistory history = [this] {
        ShutdownHistory h{disk, clock};
        h.report = [this](std::string_view line) { said.emplace_back(line); };
        return h;
    }();
    ui::ScriptedPrompter prompter;
};

TEST_F(History, TheVolumeIsTheMappedFile) {
    ASSERT_NE(history.database(), nullptr);
    EXPECT_EQ(history.database()->volume_file(), dir.path() / "disk" / "ShutdownHistoryDB");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "disk" / "ShutdownHistoryDB"));
}

TEST_F(History, ARecordHoldsMessageNodeNameAndTime) {
    record_at(2, 1, 14, 3);
    record_at(14, 25, 9, 5);  // earlier in the day
    record_at(9, 3, 23, 59);  // an empty slot of the catalogue
    history.refresh_count();
    EXPECT_EQ(history.count(), 3);
    const std::vector<HistoryRow> expected = {
        {"", "FAN/HEATER INT #2", "May 21, 2009", "11:59 PM"},
        {"0201 - FAN #1 MOTOR OVERLOAD", "FAN/HEATER #1", "May 21, 2009", "2:03 PM"},
        {"0E19 - MAIN I/O J2-06 - USER SAFETY 4 OPEN", "MAIN I/O", "May 21, 2009", "9:05 AM"},
    };
    EXPECT_EQ(history.rows(SortOrder::time_message_node), expected);
}

TEST_F(History, TheListShowsTheReverseOfEachSortOrder) {
    record_at(14, 1, 10, 0);  // 0E01, MAIN I/O
    record_at(2, 1, 11, 0);   // 0201, FAN/HEATER #1
    record_at(15, 2, 12, 0);  // 0F02, MOISTURE CONT
    record_at(1, 9, 13, 0);   // 0109, DISPLAY I/O
    history.refresh_count();
    using V = std::vector<std::string>;
    EXPECT_EQ(
        messages(SortOrder::time_message_node),
        (V{"0109 - DRYER SELECTION IS INVALID", "0F02 - MAX DRYING TIME EXCEEDED",
           "0201 - FAN #1 MOTOR OVERLOAD", "0E01 - MAIN I/O - PRIMARY UNLOAD MOTOR OVERLOAD"}));
    EXPECT_EQ(
        messages(SortOrder::message_node_time),
        (V{"0F02 - MAX DRYING TIME EXCEEDED", "0E01 - MAIN I/O - PRIMARY UNLOAD MOTOR OVERLOAD",
           "0201 - FAN #1 MOTOR OVERLOAD", "0109 - DRYER SELECTION IS INVALID"}));
    // Node names: DISPLAY I/O < FAN/HEATER #1 < MAIN I/O < MOISTURE CONT.
    EXPECT_EQ(
        messages(SortOrder::node_message_time),
        (V{"0F02 - MAX DRYING TIME EXCEEDED", "0E01 - MAIN I/O - PRIMARY UNLOAD MOTOR OVERLOAD",
           "0201 - FAN #1 MOTOR OVERLOAD", "0109 - DRYER SELECTION IS INVALID"}));
    record_at(1, 1, 9, 0);  // 0101 DISPLAY I/O, oldest: first by message and node, last by time
    history.refresh_count();
    EXPECT_EQ(messages(SortOrder::node_message_time).back(),
              "0101 - DISPLAY I/O NETWORK CONNECTION FAILED");
    EXPECT_EQ(messages(SortOrder::node_message_time).at(3), "0109 - DRYER SELECTION IS INVALID");
    EXPECT_EQ(messages(SortOrder::time_message_node).back(),
              "0101 - DISPLAY I/O NETWORK CONNECTION FAILED");
}

TEST_F(History, TheListReadsAsManyRecordsAsTheCountSlotHolds) {
    record_at(2, 1, 10, 0);
    history.refresh_count();
    record_at(2, 2, 11, 0);
    EXPECT_EQ(history.rows(SortOrder::time_message_node)->size(), 1u);
    history.refresh_count();
    EXPECT_EQ(history.rows(SortOrder::time_message_node)->size(), 2u);
}

TEST_F(History, ExportWritesOneLinePerRecordOldestFirst) {
    record_at(14, 5, 15, 30);
    record_at(2, 1, 8, 7);
    record_at(1, 1, 12, 0);
    history.refresh_count();
    history.export_to_usb(prompter);
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(read_file(export_file()),
              "0201 - FAN #1 MOTOR OVERLOAD;FAN/HEATER #1;May 21, 2009;8:07 AM;\n"
              "0101 - DISPLAY I/O NETWORK CONNECTION FAILED;DISPLAY I/O;May 21, 2009;12:00 PM;\n"
              "0E05 - MAIN I/O - REAR DISCHARGE DOOR OPENED;MAIN I/O;May 21, 2009;3:30 PM;\n");
}

TEST_F(History, AnEmptyDatabaseExportsAnEmptyFile) {
    history.refresh_count();
    history.export_to_usb(prompter);
    EXPECT_TRUE(std::filesystem::exists(export_file()));
    EXPECT_EQ(read_file(export_file()), "");
}

TEST_F(History, ExportAfterClearingReplacesALongerFile) {
    for (int i = 0; i < 5; ++i) record_at(2, static_cast<std::uint8_t>(i + 1), 10, i);
    history.refresh_count();
    history.export_to_usb(prompter);
    ASSERT_GT(read_file(export_file()).size(), 100u);
    history.clear();
    EXPECT_EQ(history.count(), 0);
    EXPECT_TRUE(history.rows(SortOrder::time_message_node)->empty());
    history.export_to_usb(prompter);
    EXPECT_EQ(read_file(export_file()), "");

    record_at(15, 1, 10, 0);
    history.refresh_count();
    history.export_to_usb(prompter);
    EXPECT_EQ(read_file(export_file()),
              "0F01 - MC - NETWORK CONNECTION FAILED;MOISTURE CONT;May 21, 2009;10:00 AM;\n");
}

TEST_F(History, ExportFailuresKeepTheEarlierFile) {
    record_at(2, 1, 10, 0);
    history.refresh_count();
    // The flash drive pulled out: the file cannot be made, and that is said.
    std::filesystem::remove_all(dir.path() / "usb");
    history.export_to_usb(prompter);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text,
              "ERROR: DryerShutdownHistory.txt was not written (No such file or directory). Any "
              "earlier copy is unchanged.");
    EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::ok);
    std::filesystem::create_directories(dir.path() / "usb");

    // A volume without its database: the open fails, and the earlier file stays whole.
    std::ofstream(export_file()) << "old line\n";
    ASSERT_TRUE(history.database()->delete_volume());
    history.export_to_usb(prompter);
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[1].text, "FILE NOT FOUND!");
    EXPECT_EQ(read_file(export_file()), "old line\n");

    // A volume that cannot be mounted: the file keeps what it had.
    ASSERT_TRUE(history.database()->delete_volume());
    std::filesystem::create_directories(dir.path() / "disk" / "ShutdownHistoryDB");
    history.export_to_usb(prompter);
    ASSERT_EQ(prompter.asked.size(), 3u);
    EXPECT_EQ(prompter.asked[2].text.rfind("ERROR: CeMountDBVol failed (", 0), 0u)
        << prompter.asked[2].text;
    EXPECT_EQ(read_file(export_file()), "old line\n");
    EXPECT_EQ(usb_entries(), std::vector<std::string>{"DryerShutdownHistory.txt"});
}

// A link on the flash drive in the export's place is never written through: neither the file
// it points to nor the link changes, and the operator is told.
TEST_F(History, ExportThroughALinkIsRefusedAndItsTargetUntouched) {
    record_at(2, 1, 10, 0);
    history.refresh_count();
    const auto volume = dir.path() / "disk" / "ShutdownHistoryDB";
    const std::string volume_bytes = read_file(volume);
    const auto other = dir.path() / "other.txt";
    std::ofstream(other) << "someone else's file\n";
    for (const auto& target : {volume, other}) {
        SCOPED_TRACE(target);
        prompter.asked.clear();
        said.clear();
        std::filesystem::remove(export_file());
        std::filesystem::create_symlink(target, export_file());
        history.export_to_usb(prompter);
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].text,
                  "ERROR: DryerShutdownHistory.txt was not written (it is a link). Any earlier "
                  "copy is unchanged.");
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0], "cannot export the shutdown history to " + export_file().string() +
                               ": it is a link; the file there is unchanged");
        EXPECT_TRUE(std::filesystem::is_symlink(export_file()));
        EXPECT_EQ(usb_entries(), std::vector<std::string>{"DryerShutdownHistory.txt"});
    }
    EXPECT_EQ(read_file(volume), volume_bytes);
    EXPECT_EQ(read_file(other), "someone else's file\n");
    // The history still records: the database was never written as text.
    record_at(14, 5, 11, 0);
    history.refresh_count();
    EXPECT_EQ(history.count(), 2);
    // A folder in the file's place is refused the same way.
    std::filesystem::remove(export_file());
    std::filesystem::create_directories(export_file());
    prompter.asked.clear();
    history.export_to_usb(prompter);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_NE(prompter.asked[0].text.find("(it is not a plain file)"), std::string::npos);
}

// A flash drive that fills up in the middle of the export: the earlier export stays whole, no
// half file is left behind, and the operator is told.
TEST_F(History, ExportToAFullDriveLeavesTheOldFileWholeAndSaysSo) {
    for (int i = 0; i < 20; ++i) record_at(2, static_cast<std::uint8_t>(1 + i % 9), 10, i);
    history.refresh_count();
    const std::string old_export =
        "0E05 - MAIN I/O - REAR DISCHARGE DOOR OPENED;MAIN I/O;May 01, 2009;3:30 PM;\n";
    std::ofstream(export_file()) << old_export;
    {
        test::FileSizeLimit full(300);  // room for a few lines only
        history.export_to_usb(prompter);
    }
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text,
              "ERROR: DryerShutdownHistory.txt was not written (File too large). Any earlier "
              "copy is unchanged.");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "cannot export the shutdown history to " + export_file().string() +
                           ": File too large; the file there is unchanged");
    EXPECT_EQ(read_file(export_file()), old_export);
    EXPECT_EQ(usb_entries(), std::vector<std::string>{"DryerShutdownHistory.txt"});

    // With room again the whole history goes out.
    history.export_to_usb(prompter);
    EXPECT_EQ(prompter.asked.size(), 1u);
    const std::string whole = read_file(export_file());
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 20);
}

// The disk takes no record (full, or read-only): each shutdown waits in memory, shows in the
// list and the export, is said on stderr, and is written with its own time once the disk takes
// it again.
TEST_F(History, RecordsTheDiskRefusesWaitAndAreWrittenLater) {
    record_at(2, 1, 9, 0);
    const auto volume = dir.path() / "disk" / "ShutdownHistoryDB";
    const std::vector<std::string> full_disk_expected = {
        "0E05 - MAIN I/O - REAR DISCHARGE DOOR OPENED", "0F02 - MAX DRYING TIME EXCEEDED",
        "0201 - FAN #1 MOTOR OVERLOAD"};
    {
        test::FileSizeLimit full(512);
        clock.set(LocalTime{2009, 5, 21, 4, 10, 0, 0, 0});
        EXPECT_FALSE(history.record(15, 2));
        clock.set(LocalTime{2009, 5, 21, 4, 11, 0, 0, 0});
        EXPECT_FALSE(history.record(14, 5));
        history.retry_waiting();
        EXPECT_EQ(history.waiting(), 2u);
        history.refresh_count();
        EXPECT_EQ(messages(SortOrder::time_message_node), full_disk_expected);
    }
    ASSERT_EQ(said.size(), 1u);  // said once, not at every record or retry
    EXPECT_EQ(said[0].rfind(
                  "cannot store shutdowns in " + volume.string() + ": it cannot be written (", 0),
              0u)
        << said[0];
    EXPECT_NE(said[0].find("; 1 kept in memory (at most 200) until it takes them"),
              std::string::npos)
        << said[0];

    history.retry_waiting();
    EXPECT_EQ(history.waiting(), 0u);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1], "the shutdown history " + volume.string() +
                           " takes records again; the 2 kept in memory are stored");
    // Stored with the times they happened, and read back from the disk.
    const auto on_disk = history.database()->read(SortOrder::time_message_node, 10);
    ASSERT_TRUE(on_disk.ok());
    ASSERT_EQ(on_disk.records.size(), 3u);
    EXPECT_EQ(history_row(on_disk.records[1]).time, "10:00 AM");
    EXPECT_EQ(history_row(on_disk.records[2]).time, "11:00 AM");

    // Read-only: the file and its folder may not be written.
    const auto disk_dir = dir.path() / "disk";
    std::filesystem::permissions(
        disk_dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::filesystem::permissions(volume, std::filesystem::perms::owner_read);
    {
        test::FileModesApply modes;
        ASSERT_TRUE(modes.effective());
        clock.set(LocalTime{2009, 5, 21, 4, 12, 0, 0, 0});
        EXPECT_FALSE(history.record(1, 9));
        EXPECT_EQ(history.waiting(), 1u);
    }
    std::filesystem::permissions(disk_dir, std::filesystem::perms::owner_all);
    std::filesystem::permissions(
        volume, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    clock.set(LocalTime{2009, 5, 21, 4, 13, 0, 0, 0});
    EXPECT_TRUE(history.record(15, 1));  // the one waiting goes first
    history.refresh_count();
    EXPECT_EQ(history.count(), 5);
    EXPECT_EQ(messages(SortOrder::time_message_node),
              (std::vector<std::string>{
                  "0F01 - MC - NETWORK CONNECTION FAILED", "0109 - DRYER SELECTION IS INVALID",
                  "0E05 - MAIN I/O - REAR DISCHARGE DOOR OPENED", "0F02 - MAX DRYING TIME EXCEEDED",
                  "0201 - FAN #1 MOTOR OVERLOAD"}));
}

TEST_F(History, WaitingRecordsAreBounded) {
    const auto disk_dir = dir.path() / "disk";
    std::filesystem::permissions(
        disk_dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::filesystem::permissions(disk_dir / "ShutdownHistoryDB",
                                 std::filesystem::perms::owner_read);
    {
        test::FileModesApply modes;
        ASSERT_TRUE(modes.effective());
        for (std::size_t i = 0; i < ShutdownHistory::kMaxWaiting + 2; ++i) history.record(2, 1);
    }
    EXPECT_EQ(history.waiting(), ShutdownHistory::kMaxWaiting);
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[2],
              "shutdown 0201 at May 21, 2009 2:03 PM is lost: 200 records already wait "
              "in memory");
    std::filesystem::permissions(disk_dir, std::filesystem::perms::owner_all);
    std::filesystem::permissions(
        disk_dir / "ShutdownHistoryDB",
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    history.retry_waiting();
    EXPECT_EQ(history.database()->record_count(), ShutdownHistory::kMaxWaiting);
}

// A volume that is something else (garbage, a foreign records table) is kept aside under a name
// with the time, and a new history starts; nothing is lost across restarts.
TEST_F(History, AForeignVolumeIsSetAsideAndANewOneMade) {
    const auto volume = dir.path() / "disk" / "ShutdownHistoryDB";
    const auto aside = dir.path() / "disk" / "ShutdownHistoryDB.20090521-140322";
    const struct {
        const char* what;
        std::function<void()> make;
        std::string said;
    } cases[] = {
        {"garbage", [&] { std::ofstream(volume, std::ios::trunc) << std::string(5000, 'g'); },
         "is not a database (file is not a database)"},
        {"foreign table",
         [&] {
             std::filesystem::remove(volume);
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(volume.c_str(), &db), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(db,
                                    "CREATE TABLE records (id INTEGER, note TEXT);"
                                    "INSERT INTO records VALUES (1, 'theirs');",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         },
         "holds a records table of another kind"},
        {"a format this build cannot read",
         [&] {
             std::filesystem::remove(volume);
             PropertyDatabase other(volume);
             ASSERT_TRUE(other.create_if_missing());
             std::fstream f(volume, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(44);  // the schema format number, 1 to 4
             f.write("\x2b\x58\x58\x58", 4);
         },
         "is not a database (SQL logic error)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        said.clear();
        std::filesystem::remove(aside);
        c.make();
        const std::string foreign = read_file(volume);
        // Found at start-up ...
        ShutdownHistory restarted(disk, clock);
        restarted.report = [&](std::string_view l) { said.emplace_back(l); };
        EXPECT_TRUE(restarted.create_if_missing());
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0], "the shutdown history " + volume.string() + " " + c.said + "; kept as " +
                               aside.string() + " and a new one made");
        EXPECT_EQ(read_file(aside), foreign);
        EXPECT_TRUE(restarted.record(2, 1));
        restarted.refresh_count();
        EXPECT_EQ(restarted.count(), 1);

        // ... and while running, at the next record.
        std::filesystem::remove(aside);
        c.make();
        EXPECT_TRUE(restarted.record(14, 5));
        EXPECT_EQ(read_file(aside), foreign);
        restarted.refresh_count();
        EXPECT_EQ(restarted.count(), 1);
    }
}

// A first page damaged so that the volume looks empty: found when the tables are made, or
// right after when they fit but leave the file damaged, and mended like any damage.
TEST_F(History, AFirstPageThatLooksEmptyIsMended) {
    const auto volume = dir.path() / "disk" / "ShutdownHistoryDB";
    const struct {
        const char* what;
        const char* header;  // the first page's freeblock, cell count, content offset, ...
    } cases[] = {
        {"takes no table", "\0\0\0\0\0\0\0\0\x40\x2e"},
        {"takes the tables over its old cells", "\0\0\0\0\x0e\0\0\x40\0\x2e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        said.clear();
        for (const auto& e : std::filesystem::directory_iterator(dir.path() / "disk"))
            std::filesystem::remove(e.path());
        ShutdownHistory before(disk, clock);
        ASSERT_TRUE(before.create_if_missing());
        for (int i = 0; i < 120; ++i) ASSERT_TRUE(before.record(2, static_cast<std::uint8_t>(1 + i % 7)));
        {
            std::fstream f(volume, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(101);
            f.write(c.header, 10);
        }
        ShutdownHistory restarted(disk, clock);
        restarted.report = [&](std::string_view l) { said.emplace_back(l); };
        EXPECT_TRUE(restarted.create_if_missing());
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].rfind("the shutdown history " + volume.string() + " has damaged pages", 0),
                  0u)
            << said[0];
        EXPECT_TRUE(restarted.record(14, 5));
        restarted.refresh_count();
        EXPECT_GE(restarted.count(), 1);
        EXPECT_TRUE(restarted.database()->check().ok());
    }
}

// A header that asks for a newer writer: SQLite still reads the file but refuses every
// write. On a disk we may write that is damage, not a locked disk: it is set aside with its
// records, at start-up or at the next record, and shutdowns are stored again.
TEST_F(History, AVolumeMarkedForANewerWriterIsMended) {
    const auto volume = dir.path() / "disk" / "ShutdownHistoryDB";
    for (int i = 0; i < 40; ++i) record_at(2, static_cast<std::uint8_t>(1 + i % 7), 5, i);
    const std::string good = read_file(volume);
    for (const bool at_start_up : {true, false}) {
        SCOPED_TRACE(at_start_up);
        said.clear();
        for (const auto& e : std::filesystem::directory_iterator(dir.path() / "disk"))
            std::filesystem::remove(e.path());
        std::ofstream(volume, std::ios::trunc | std::ios::binary) << good;
        {
            std::fstream f(volume, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(18);  // the file format write version, 1 or 2
            f.write("", 1);
        }
        ShutdownHistory restarted(disk, clock);
        restarted.report = [&](std::string_view l) { said.emplace_back(l); };
        if (at_start_up) {
            EXPECT_TRUE(restarted.create_if_missing());
        }
        EXPECT_TRUE(restarted.record(14, 5));
        restarted.refresh_count();
        EXPECT_EQ(restarted.count(), 41);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].rfind("the shutdown history " + volume.string() +
                                    " has damaged pages (attempt to write a readonly database)"
                                    "; kept as ",
                                0),
                  0u)
            << said[0];
        EXPECT_NE(said[0].find(" and a new one made with the 40 records still readable"),
                  std::string::npos)
            << said[0];
    }
}

// Damaged pages are an error, never the end of the records: the volume is kept aside and every
// record is copied into a new one from the structures that still hold it.
TEST_F(History, DamagedPagesLoseNoRecord) {
    const auto volume = dir.path() / "disk" / "ShutdownHistoryDB";
    for (int i = 0; i < 300; ++i)
        record_at(static_cast<std::uint8_t>(1 + i % 15), static_cast<std::uint8_t>(1 + i % 7),
                  i / 60, i % 60);
    history.refresh_count();
    const auto before = history.rows(SortOrder::time_message_node);
    ASSERT_TRUE(before.has_value());
    ASSERT_EQ(before->size(), 300u);
    const std::string good = read_file(volume);

    for (const std::string tree : {"records", "by_time", "by_message"}) {
        SCOPED_TRACE(tree);
        for (const bool at_start_up : {true, false}) {
            SCOPED_TRACE(at_start_up);
            said.clear();
            for (const auto& e : std::filesystem::directory_iterator(dir.path() / "disk"))
                if (e.path() != volume) std::filesystem::remove(e.path());
            std::ofstream(volume, std::ios::trunc | std::ios::binary) << good;
            ASSERT_TRUE(test::damage_page_of(volume, tree));
            ASSERT_FALSE(history.database()->check().ok());

            ShutdownHistory restarted(disk, clock);
            restarted.report = [&](std::string_view l) { said.emplace_back(l); };
            if (at_start_up) {
                EXPECT_TRUE(restarted.create_if_missing());
            }
            restarted.refresh_count();
            for (const SortOrder order :
                 {SortOrder::time_message_node, SortOrder::message_node_time}) {
                const auto rows = restarted.rows(order);
                ASSERT_TRUE(rows.has_value());
                ASSERT_EQ(rows->size(), 300u);
                if (order == SortOrder::time_message_node) {
                    EXPECT_EQ(*rows, *before);
                }
            }
            EXPECT_TRUE(history.database()->check().ok());
            // Said once, with what was done.
            if (at_start_up || tree != "records") {
                ASSERT_EQ(said.size(), 1u);
                EXPECT_EQ(said[0].rfind(
                              "the shutdown history " + volume.string() +
                                  " has damaged pages (database disk image is malformed); kept as ",
                              0),
                          0u)
                    << said[0];
                EXPECT_NE(said[0].find(" and a new one made with the 300 records still readable"),
                          std::string::npos)
                    << said[0];
            }
        }
    }
}

TEST(HistoryText, FieldsBecomeSingleByteText) {
    EXPECT_EQ(utf8_to_latin1("80\xC2\xB0 F", 500), "80\xB0 F");
    EXPECT_EQ(utf8_to_latin1("\xE2\x82\xAC", 500), "?");
    EXPECT_EQ(utf8_to_latin1(std::string(600, 'a'), 500), std::string(500, 'a'));
}

}  // namespace
}  // namespace orvane
