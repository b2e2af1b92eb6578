#include "dryer/warnings/shutdown_history.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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
    std::vector<std::string> messages(SortOrder order) const {
        std::vector<std::string> out;
        const auto rows = history.rows(order);
        for (const HistoryRow& r : rows.value()) out.push_back(r.message);
        return out;
    }

    test::TempFolder dir;
    Disk disk{dir.path() / "disk", dir.path() / "usb"};
    FakeClock clock;
    ShutdownHistory history{disk, clock};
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

TEST_F(History, ExportFailures) {
    // Without the USB folder the file cannot be made: nothing is said.
    std::filesystem::remove_all(dir.path() / "usb");
    history.export_to_usb(prompter);
    EXPECT_TRUE(prompter.asked.empty());
    std::filesystem::create_directories(dir.path() / "usb");

    // A volume without its database: the open fails and the earlier file goes.
    std::ofstream(export_file()) << "old line\n";
    ASSERT_TRUE(history.database()->delete_volume());
    history.export_to_usb(prompter);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, "FILE NOT FOUND!");
    EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::ok);

    // A volume that cannot be mounted: the file keeps what it had.
    ASSERT_TRUE(history.database()->delete_volume());
    std::filesystem::create_directories(dir.path() / "disk" / "ShutdownHistoryDB");
    std::ofstream(export_file()) << "old line\n";
    history.export_to_usb(prompter);
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[1].text.rfind("ERROR: CeMountDBVol failed (", 0), 0u)
        << prompter.asked[1].text;
    EXPECT_EQ(read_file(export_file()), "old line\n");
    EXPECT_FALSE(history.record(2, 1));
    EXPECT_EQ(history.rows(SortOrder::time_message_node), std::nullopt);
}

TEST(HistoryText, FieldsBecomeSingleByteText) {
    EXPECT_EQ(utf8_to_latin1("80\xC2\xB0 F", 500), "80\xB0 F");
    EXPECT_EQ(utf8_to_latin1("\xE2\x82\xAC", 500), "?");
    EXPECT_EQ(utf8_to_latin1(std::string(600, 'a'), 500), std::string(500, 'a'));
}

}  // namespace
}  // namespace orvane
