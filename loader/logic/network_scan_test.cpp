/*
 * Runs the loader tick by tick against a fake port and compares the scan list with the expected
 * lines, character for character. Where a test installs the peer, the reply is queued inside the
 * write itself; the other tests leave the line silent or put the bytes on it by hand. The peer is
 * passed by reference, so a test can change the boards between two scans.
 */
#include "loader/logic/testing/loader_fixture.h"

namespace orvane::loader::test {
namespace {

using NetworkScanTest = LoaderFixture;

// Spelled out again here rather than shared with scan_report, so a changed heading or column shows
// up as a failure.
const std::vector<std::string> kHeader = {
    "Scan Complete... Results Listed Below.",
    "  ",
    "BOOT    DRYER     SLAVE              NODE                       STATUS /",
    "VER#    VER #    ADDRESS            TYPE                      WARNINGS",
    std::string(107, '-'),
};

// Builds the whole expected list: the two progress lines, the header, then each row followed by a
// spacer line. With no rows that leaves seven lines.
std::vector<std::string> scan_lines(std::vector<std::string> rows) {
    std::vector<std::string> lines = {"Scan of Network in Progress...", "  "};
    lines.insert(lines.end(), kHeader.begin(), kHeader.end());
    for (std::string& r : rows) {
        lines.push_back(std::move(r));
        lines.emplace_back("  ");
    }
    return lines;
}

// Eleven entries give nine rows, since the two with status 0 are skipped. The rows keep the order
// of the reply, not of the node ids.
TEST_F(NetworkScanTest, TheReportListsEachBoardWithItsVersionsTypeAndStatus) {
    peer.entries = {
        {100, 207, 1, 8, 1},   // Display I/O
        {102, 215, 4, 10, 1},  // Fan/Heater #3
        {102, 215, 3, 10, 1},  // Fan/Heater #2
        {0, 0, 0, 0, 0},       // an empty entry between boards
        {102, 215, 3, 10, 1},  // a second board set to address 3
        {102, 215, 3, 10, 3},  // a third, reporting a bad address itself
        {9, 5, 14, 9, 1},      // Main I/O
        {101, 44, 15, 0, 4},   // Moisture Control
        {102, 215, 9, 11, 0},  // an interface board with status 0 is an empty entry
        {102, 215, 10, 11, 1}, // Fan/Heater Interface #3
        {1, 2, 20, 7, 1},      // an unknown type with an impossible node id
    };
    // std::ref keeps the fixture's own peer in use; a plain assignment would copy it, and later
    // changes to peer.entries would not reach the port.
    port.peer = std::ref(peer);
    loader.open_scan_dialog();
    ASSERT_TRUE(tick_until([&] { return loader.scan_complete(); }, 100));
    EXPECT_EQ(port.written.front(), (Bytes{0x05, 0x00, 0x02, 0xE0}));
    // Node 4 prints as slave 03, because fan/heater rows show the id less one. The second board on
    // node 3 turns status 1 into 5 and reads as a conflict; the third turns 3 into 7, where the
    // invalid address wins.
    EXPECT_EQ(screens.scan,
              scan_lines({
                  "1.00 .... 2.07 ........ NA .......... DISPLAY IO .......... NOTHING TO REPORT",
                  "1.02 .... 2.15 ........ 03 .......... FAN/HEATER ......... NOTHING TO REPORT",
                  "1.02 .... 2.15 ........ 02 .......... FAN/HEATER ......... NOTHING TO REPORT",
                  "1.02 .... 2.15 ........ 02 .......... FAN/HEATER ......... ** CONFLICTING ADDRESS",
                  "1.02 .... 2.15 ........ 02 .......... FAN/HEATER ......... ** INVALID ADDRESS",
                  "0.09 .... 0.05 ........ NA .......... MAIN IO ............... NOTHING TO REPORT",
                  "1.01 .... 0.44 ........ NA .......... MOISTURE CON ..... ** CONFLICTING ADDRESS",
                  "1.02 .... 2.15 ........ 09 .......... F/H INT ................ NOTHING TO REPORT",
                  "0.01 .... 0.02 ........ NA..... NOTHING TO REPORT",
              }));
    for (int id : {1, 3, 4, 10, 14, 15}) EXPECT_TRUE(loader.node(id).present) << id;
    // Node 9 did appear in the reply, but with status 0, so it must not count as present.
    for (int id : {2, 5, 9, 13}) EXPECT_FALSE(loader.node(id).present) << id;
}

// The first scan makes board 1 present so that the second can prove the flag is cleared, not
// merely never set.
TEST_F(NetworkScanTest, AReplyOfEmptyEntriesPrintsTheHeaderAndLeavesNoBoardPresent) {
    peer.entries = {{102, 215, 1, 8, 1}};
    port.peer = std::ref(peer);
    loader.open_scan_dialog();
    ASSERT_TRUE(tick_until([&] { return loader.scan_complete(); }, 100));
    ASSERT_TRUE(loader.node(1).present);

    peer.entries = {};
    loader.start_scan();
    ASSERT_TRUE(tick_until([&] { return loader.scan_complete(); }, 100));
    EXPECT_EQ(screens.scan, scan_lines({}));
    for (int id = 1; id <= 15; ++id) EXPECT_FALSE(loader.node(id).present) << id;
}

TEST_F(NetworkScanTest, AScanIsSentOnceAndNotRetried) {
    loader.open_scan_dialog();
    // No peer is installed, so nothing answers. The 400 ticks stand for 20 seconds, and still one
    // write and one notice are expected.
    tick(400);
    EXPECT_EQ(port.written.size(), 1u);
    EXPECT_EQ(std::count(screens.scan.begin(), screens.scan.end(), "No Response From Display I/O."), 1);
    loader.start_scan();  // SCAN AGAIN
    tick(2);
    EXPECT_EQ(port.written.size(), 2u);
}

TEST_F(NetworkScanTest, EveryStartUpWordOpensTheScanWithItsLine) {
    const std::pair<const char*, const char*> words[] = {
        {"MAIN_IO_MISSING", "Could not locate Main I/O."},
        {"DISPLAY_IO_MISSING", "Could not locate Display I/O."},
        {"NO_FAN_HEATER_PRESENT", "Could not locate any Fan/Heaters."},
        {"INVALID_FH_ADDRESS", "A Fan/Heater address is set incorrectly."},
        {"CONFLICTING_FH_ADDRESS", "More than one Fan/Heater has same address setting."},
        {"DIFFERING_SW_VERSIONS", "Not all the nodes (boards) have same software version."},
    };
    for (const auto& [word, line] : words) {
        loader.set_startup_word(word);
        EXPECT_TRUE(loader.startup_scan_requested()) << word;
        loader.open_scan_dialog();
        // One tick sends the request, which puts the two progress lines after the start-up lines.
        tick();
        EXPECT_EQ(screens.scan, (std::vector<std::string>{line, " ", "    Searching for it now...", " ",
                                                          "Scan of Network in Progress...", "  "}))
            << word;
        // Only the first scan dialog after the start says it.
        EXPECT_FALSE(loader.startup_scan_requested());
        loader.open_scan_dialog();
        // start_scan has cleared the list and no tick has run since, so an empty list shows that
        // the start-up line was not repeated.
        EXPECT_TRUE(screens.scan.empty()) << word;
    }
    for (const char* other : {"", "main_io_missing", "MAIN_IO_MISSING X", "HELLO"}) {
        loader.set_startup_word(other);
        EXPECT_FALSE(loader.startup_scan_requested()) << other;
    }
}

TEST_F(NetworkScanTest, AScanReplyCutShortSaysSo) {
    // No peer here: the request goes out unanswered, so the test can supply its own shortened
    // reply.
    loader.open_scan_dialog();
    tick();
    Bytes reply = scan_reply({{102, 215, 1, 8, 1}});
    reply.resize(100);
    port.arrive(reply);
    ASSERT_TRUE(tick_until([&] { return loader.scan_complete(); }, 5));
    EXPECT_TRUE(logged(LogList::scan, "Scan reply incomplete: 100 of 164 bytes received."));
    // Board 1 sits in the first entry, bytes 2 to 6, well inside the 100 bytes that arrived, so it
    // still counts.
    EXPECT_TRUE(loader.node(1).present);
}

}  // namespace
}  // namespace orvane::loader::test
