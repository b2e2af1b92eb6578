/*
 * Runs program uploads tick by tick against a simulated bus of boards and checks the bytes sent,
 * the lines logged and the boards left unprogrammed. Each test first writes a program folder and
 * sets the boards in peer.entries, then scans and selects, and only then starts the upload, since
 * both the files and the scanned boards decide what is sent. Nothing advances except through tick
 * or tick_until, so timing is checked in ticks. Results are read from what the peer and port
 * recorded and from what the screens show.
 */
#include "loader/logic/testing/loader_fixture.h"

namespace orvane::loader::test {
namespace {

constexpr const char* kFolder = "CAN_DRYER_P001";

class UploadTest : public LoaderFixture {
protected:
    // A program folder with the firmware of the given kinds and the display programs.
    void make_folder(const std::map<std::string, Bytes>& firmware) {
        // The firmware is stored as hex text, not as raw bytes, so a file on disk is larger than
        // the image it describes.
        for (const auto& [name, data] : firmware)
            write_file(std::string(kFolder) + "/" + name, hex_text(data));
        // The three programs are written even when no firmware is given, so a test that needs one
        // of them absent must remove it afterwards.
        for (const char* p : {"Dryer.exe", "Kestrun.exe", "OrvaneDryer.exe"})
            write_file(std::string(kFolder) + "/" + p, std::string("program ") + p);
    }
    // Starts the upload as the upload dialog's START UPLOAD does and runs it to its end.
    void upload() {
        // A fatal assertion here leaves only this helper, not the calling test, so the caller's
        // own checks still run after a failed start.
        ASSERT_TRUE(loader.start_upload());
        ASSERT_TRUE(tick_until([&] { return !loader.upload_running(); }));
    }
    // The data block requests sent to one node, in order.
    const std::vector<Bytes>& blocks(int node) { return peer.blocks[node]; }
    // Picks the requests that open a link: byte 0 is 1, byte 2 is the node and byte 3 is 1. The
    // closing request has the same form with 0 in byte 3, for example 1, 2, 1, 0 for node 1, and
    // is skipped. The nodes come out in the order they were opened, and a repeated open would be
    // listed twice.
    std::vector<int> opened_nodes() {
        std::vector<int> nodes;
        for (const Bytes& r : peer.requests)
            if (r[0] == 1 && r[3] == 1) nodes.push_back(r[2]);
        return nodes;
    }
};

TEST_F(UploadTest, A512ByteImageIsTwoBlocksEndingAtAHundredPercent) {
    make_folder({{"DI.HEX", pattern(512)}});
    peer.entries = {{102, 215, 1, 8, 1}};
    scan_and_select(kFolder);
    ASSERT_TRUE(loader.start_upload());
    std::vector<std::string> progress;
    // The log is sampled on each pass because a progress line may be replaced before the upload
    // ends. A line equal to the last one kept is dropped, so a line that stays up over several
    // ticks counts once.
    ASSERT_TRUE(tick_until([&] {
        for (const std::string& l : screens.upload) {
            if (l.find("Progress") != std::string::npos &&
                (progress.empty() || progress.back() != l))
                progress.push_back(l);
        }
        return !loader.upload_running();
    }));
    ASSERT_EQ(blocks(1).size(), 2u);
    // Progress counts finished blocks: one of two gives 50.0 and two of two give 100.0.
    EXPECT_EQ(progress, (std::vector<std::string>{" >> File Upload Progress:  50.0 %",
                                                  " >> File Upload Progress:  100.0 %"}));
    const Bytes image = pattern(512);
    for (int b = 0; b < 2; ++b) {
        // A block request is 3 bytes of header, 256 of data and 2 of CRC, which makes 261. Bytes 1
        // and 2 hold the block number, and the data runs from offset 3 up to 259.
        ASSERT_EQ(blocks(1)[b].size(), 261u);
        EXPECT_EQ(blocks(1)[b][1], 0);
        EXPECT_EQ(blocks(1)[b][2], b) << "block number";
        EXPECT_TRUE(std::equal(blocks(1)[b].begin() + 3, blocks(1)[b].begin() + 259,
                               image.begin() + 256 * b));
        // The length passed is 259, the header and data without the two CRC bytes that follow
        // them.
        EXPECT_TRUE(crc16_check(blocks(1)[b].data(), 259));
    }
    // The link was closed after the data, and the board was done.
    EXPECT_EQ(peer.requests.back(), with_crc({1, 2, 1, 0}));
    EXPECT_TRUE(loader.failed_boards().empty());
    EXPECT_TRUE(logged(LogList::upload, "PROGRAM UPLOAD TO DRYER COMPLETE."));
    // The dialog closes by itself only after a complete upload, and it takes one more tick once
    // the upload has stopped running.
    tick();
    EXPECT_EQ(screens.upload_closed, 1);
}

// 300 bytes fill one block of 256 and leave 44 for the second. The remaining 256 - 44 = 212 bytes
// must be 0xFF, so the last block still has full length.
TEST_F(UploadTest, The300ByteImagesSecondBlockIsPaddedWithErasedBytes) {
    make_folder({{"MI.HEX", pattern(300)}});
    peer.entries = {{102, 215, 14, 9, 1}};
    scan_and_select(kFolder);
    upload();
    ASSERT_EQ(blocks(14).size(), 2u);
    const Bytes& second = blocks(14)[1];
    const Bytes image = pattern(300);
    EXPECT_TRUE(std::equal(second.begin() + 3, second.begin() + 3 + 44, image.begin() + 256));
    EXPECT_EQ(std::count(second.begin() + 3 + 44, second.begin() + 259, 0xFF), 212);
}

// A board that keeps refusing a block must not hold up the others. Node 1 fails every write and is
// given up after the seventh, while node 14 is then programmed normally with its single block.
TEST_F(UploadTest, TheSeventhWriteFailureEndsTheBoardAndTheNextStarts) {
    make_folder({{"DI.HEX", pattern(256)}, {"MI.HEX", pattern(256)}});
    peer.entries = {{102, 215, 14, 9, 1}, {102, 215, 1, 8, 1}};
    peer.failing_writes = {1};
    scan_and_select(kFolder);
    std::vector<std::string> seen;
    ASSERT_TRUE(loader.start_upload());
    ASSERT_TRUE(tick_until([&] {
        // Gathers the lines over the whole run, since the lines about the first board may be gone
        // from the screen once the second one starts.
        for (const std::string& l : screens.upload)
            if (seen.empty() || seen.back() != l) seen.push_back(l);
        return !loader.upload_running();
    }));
    // One block sent seven times, unchanged, number included.
    ASSERT_EQ(blocks(1).size(), 7u);
    for (const Bytes& b : blocks(1)) EXPECT_EQ(b, blocks(1)[0]);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "PROGRAMMING TERMINATED... MOVING ON TO NEXT NODE."), 1);
    // The scan reported node 14 first, yet node 1 is opened first: the upload follows its own
    // board order, not the order of the scan.
    EXPECT_EQ(opened_nodes(), (std::vector<int>{1, 14}));
    EXPECT_EQ(blocks(14).size(), 1u);
    // The upload does not claim success.
    EXPECT_EQ(loader.failed_boards(), std::vector<std::string>{"Display I/O"});
    EXPECT_FALSE(logged(LogList::upload, "PROGRAM UPLOAD TO DRYER COMPLETE."));
    EXPECT_TRUE(logged(LogList::upload, "NOT PROGRAMMED: Display I/O"));
    // Five ticks are more than the single tick after which a complete upload closes its dialog, so
    // a count of 0 shows that it stays open for the operator to read which board failed.
    tick(5);
    EXPECT_EQ(screens.upload_closed, 0);
}

// Covers the timeout of a node that never answers. The open request goes out once, is repeated
// after every 50 ticks without a reply, and after ten repeats the upload reports the board and
// stands still instead of moving on as it does after write failures.
TEST_F(UploadTest, SilenceIsResentEveryFiftyTicksTenTimes) {
    make_folder({{"DI.HEX", pattern(100)}});
    peer.entries = {{102, 215, 1, 8, 1}};
    scan_and_select(kFolder);
    peer.silent_nodes = {1};
    // The scan has already written to the port, so its frames are dropped to make index 0 the open
    // request.
    port.written.clear();
    ASSERT_TRUE(loader.start_upload());
    ASSERT_TRUE(tick_until([&] { return !port.written.empty(); }, 100));
    const Bytes open = port.written[0];
    EXPECT_EQ(open, with_crc({1, 2, 1, 1}));
    // 49 ticks stay just short of the 50 tick limit, and the 2 that follow step over it, which
    // pins the resend to that limit within a tick.
    tick(49);
    EXPECT_EQ(port.written.size(), 1u);
    EXPECT_FALSE(logged(LogList::upload, "No Response... Trying Again."));
    tick(2);
    ASSERT_EQ(port.written.size(), 2u);
    EXPECT_TRUE(logged(LogList::upload, "No Response... Trying Again."));
    // Twelve periods are more than the remaining nine resends need, so an eleventh resend would
    // show up here. The total stays at 11: one original and ten repeats.
    tick(50 * 12);
    ASSERT_EQ(port.written.size(), 11u);
    for (const Bytes& w : port.written) EXPECT_EQ(w, open);
    EXPECT_TRUE(logged(LogList::upload, "No Response From Display I/O."));
    EXPECT_TRUE(loader.upload_running());  // waits for EXIT
    ASSERT_EQ(screens.reports.size(), 1u);
    EXPECT_EQ(screens.reports[0], "no reply from Display I/O after 10 resends; the upload waits for EXIT");
}

// The boards are scanned in a mixed order to show that the upload sorts them itself. DI.HEX,
// MI.HEX and MC.HEX serve nodes 1, 14 and 15, while nodes 3 and 7 need the absent FH.HEX and are
// reported as Fan/Heater #2 and #6, one less than their node numbers. Node 9 appears in neither
// list.
TEST_F(UploadTest, BoardsGoInTheirOrderAndOnlyWithTheirFile) {
    make_folder({{"DI.HEX", pattern(10)}, {"MI.HEX", pattern(20)}, {"MC.HEX", pattern(30)}});
    peer.entries = {{102, 215, 15, 0, 1}, {102, 215, 14, 9, 1}, {102, 215, 3, 10, 1},
                    {102, 215, 1, 8, 1}, {102, 215, 7, 10, 1}, {102, 215, 9, 11, 1}};
    scan_and_select(kFolder);
    EXPECT_EQ(loader.boards_to_program(),
              (std::vector<std::string>{"Display I/O", "Main I/O", "Moisture Control"}));
    EXPECT_EQ(loader.missing_file_lines(),
              (std::vector<std::string>{
                  "Fan/Heater #2 Program File Not present... Fan/Heater #2 will not be progammed!",
                  "Fan/Heater #6 Program File Not present... Fan/Heater #6 will not be progammed!",
              }));
    upload();
    EXPECT_EQ(opened_nodes(), (std::vector<int>{1, 14, 15}));
    // The highlight values are positions in the list of boards to program, not node numbers.
    EXPECT_EQ(screens.highlighted, (std::vector<int>{0, 1, 2}));
}

// With no firmware in the folder each scanned board gets a line. The order is fixed as display,
// main, moisture and then the fan/heaters by number, whatever order the scan gave: nodes 5 and 2
// come out last, as #1 and #4.
TEST_F(UploadTest, MissingFilesAreListedInTheirOrder) {
    make_folder({});
    peer.entries = {{1, 1, 5, 10, 1}, {1, 1, 15, 0, 1}, {1, 1, 2, 10, 1}, {1, 1, 14, 9, 1},
                    {1, 1, 1, 8, 1}};
    scan_and_select(kFolder);
    EXPECT_EQ(loader.missing_file_lines(),
              (std::vector<std::string>{
                  "Display IO Program File Not present... Display IO will not be programmed!",
                  "Main IO Program File Not present... Main IO will not be programmed!",
                  "Moisture Control Program File not present... M/C will not be programmed!",
                  "Fan/Heater #1 Program File Not present... Fan/Heater #1 will not be progammed!",
                  "Fan/Heater #4 Program File Not present... Fan/Heater #4 will not be progammed!",
              }));
    EXPECT_TRUE(loader.boards_to_program().empty());
}

TEST_F(UploadTest, ACorruptFileStopsTheUploadBeforeAnyBoardIsWritten) {
    make_folder({{"DI.HEX", pattern(64)}});
    std::string bad = hex_text(pattern(64));
    bad[bad.find('\n', bad.find('\n') + 1) - 1] ^= 1;  // the checksum of line 2
    write_file(std::string(kFolder) + "/FH.HEX", bad);
    peer.entries = {{102, 215, 1, 8, 1}, {102, 215, 2, 10, 1}};
    scan_and_select(kFolder);
    // From here on an empty port proves that nothing was sent. DI.HEX is intact, so its board
    // would have been written if files were checked only when their turn came.
    port.written.clear();
    EXPECT_FALSE(loader.start_upload());
    tick(200);
    EXPECT_TRUE(port.written.empty());
    EXPECT_FALSE(loader.upload_running());
    EXPECT_TRUE(logged(LogList::upload,
                       "FH.HEX refused, line 2: record checksum is 69, the record needs 68"))
        << ::testing::PrintToString(screens.upload);
    EXPECT_TRUE(logged(LogList::upload, "UPLOAD NOT STARTED: NO BOARD HAS BEEN PROGRAMMED."));
}

TEST_F(UploadTest, TheHeaderListsTheFolderAndItsFiles) {
    make_folder({{"DI.HEX", pattern(10)}});
    // With no boards found, the log holds the header alone, without lines about boards.
    peer.entries = {};
    scan_and_select(kFolder);
    ASSERT_TRUE(loader.start_upload());
    char size[8];
    // The size shown is that of the hex text on disk, not of the 10 byte image, padded with zeros
    // to six digits. The buffer of 8 has room for those digits and the terminator.
    std::snprintf(size, sizeof size, "%06zu", hex_text(pattern(10)).size());
    // Compared before the first tick, so start_upload itself must have written the whole header.
    EXPECT_EQ(screens.upload, (std::vector<std::string>{
                                  "Starting Program Upload...  Please Wait.",
                                  "   ",
                                  "Program Selection is CAN_DRYER_P001",
                                  "   ",
                                  "  This Program File Contains:",
                                  std::string("         DI.HEX.........................") + size,
                                  std::string(86, '-'),
                              }));
}

TEST_F(UploadTest, TheDisplayProgramsAreCopiedAndAFailureIsSaid) {
    make_folder({});
    // Removing one source file makes its copy fail while the other two must still succeed.
    std::filesystem::remove(dir.path() / "disk" / kFolder / "Dryer.exe");
    peer.entries = {};
    scan_and_select(kFolder);
    std::vector<std::string> seen;
    ASSERT_TRUE(loader.start_upload());
    ASSERT_TRUE(tick_until([&] {
        for (const std::string& l : screens.upload)
            if (seen.empty() || seen.back() != l) seen.push_back(l);
        return !loader.upload_running();
    }));
    // The one failed copy raises two boxes, first the pair of paths and then the message, and the
    // two good copies raise none.
    EXPECT_EQ(screens.boxes, (std::vector<std::string>{
                                 "\\Hard Disk\\Dryer.exe|\\Hard Disk\\CAN_DRYER_P001\\Dryer.exe",
                                 " FILE COPY FAILURE|Failure to copy Dryer.exe to Hard Disk!",
                             }));
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Kestrun.exe successfully copied to Hard Disk."),
              seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "OrvaneDryer.exe successfully copied to Hard Disk."),
              seen.end());
    // Reads the copy back from the disk's root, so a success message without a real copy would not
    // pass.
    std::ifstream copied(dir.path() / "disk" / "Kestrun.exe");
    std::string text;
    std::getline(copied, text);
    EXPECT_EQ(text, "program Kestrun.exe");
}

TEST_F(UploadTest, ExitStopsTheUploadAtOnce) {
    make_folder({{"DI.HEX", pattern(4096)}});
    peer.entries = {{102, 215, 1, 8, 1}};
    scan_and_select(kFolder);
    ASSERT_TRUE(loader.start_upload());
    // 4096 bytes make 16 blocks, so stopping at the third leaves plenty unsent and a late stop
    // would be noticed.
    ASSERT_TRUE(tick_until([&] { return blocks(1).size() == 3; }));
    loader.stop_upload();
    // Counted right after the stop: not even a closing request may follow in the next 500 ticks.
    const std::size_t sent = peer.requests.size();
    tick(500);
    EXPECT_EQ(peer.requests.size(), sent);
}

}  // namespace
}  // namespace orvane::loader::test
