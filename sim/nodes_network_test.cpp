/*
 * Exercises the simulated network at two levels. The NodesNetwork cases hand request bytes
 * straight to receive() with a made-up time and compare the replies, so nothing waits on a clock.
 * The NodesProcess case starts the real program, talks to it over its pseudo-terminal and then
 * reads the image file it leaves behind. Both build requests with the same helpers, and an upload
 * runs in a fixed order: open the link, erase, set the start address, send blocks from 0 up,
 * close. A reply carries the request's first byte with the top bit set, so 0x01 is answered by
 * 0x81.
 */
#include "sim/nodes_network.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>

#include "platform/core/testing/child_process.h"
#include "platform/core/testing/temp_folder.h"
#include "sim/nodes_options.h"
#include "sim/test_support.h"

namespace orvane::sim {
namespace {

using test::Bytes;
using test::with_crc;
using Clock = NodesNetwork::Clock;

// Everything the network sends back for `request`, in one piece.
Bytes ask(NodesNetwork& n, const Bytes& request, Clock::time_point at = Clock::time_point{}) {
    // Joins the parts in the order given and drops their due times, so a case that cares about a
    // split reply has to call receive() itself.
    Bytes out;
    for (const auto& o : n.receive(request, at)) out.insert(out.end(), o.bytes.begin(), o.bytes.end());
    return out;
}

Bytes open_link(std::uint8_t node) { return with_crc({1, 2, node, 1}); }
Bytes close_link(std::uint8_t node) { return with_crc({1, 2, node, 0}); }
const Bytes kErase = with_crc({2, 2, 0, 0xFF});
const Bytes kStart = with_crc({3, 1, 0});
// One data block: three header bytes and 256 bytes of `fill`, which is why the resize goes to 259,
// then the CRC. A distinct fill per block lets a test tell from the flash which block landed
// where.
Bytes block(std::uint8_t number, std::uint8_t fill) {
    Bytes b{4, 0, number};
    b.resize(259, fill);
    return with_crc(b);
}

NetworkOptions boards(std::vector<NetworkBoard> b) {
    NetworkOptions o;
    o.boards = std::move(b);
    return o;
}

TEST(NodesNetwork, ScanReplyListsTheBoardsInFiveByteEntries) {
    NodesNetwork n(boards({{8, 1, 102, 215, 1}, {10, 3, 101, 200, 4}}));
    const Bytes reply = ask(n, {0x05, 0x00, 0x02, 0xE0});
    // 2 header bytes, 160 bytes of entries and 2 of CRC. At five bytes an entry that is room for
    // 32 boards, whatever the number present.
    ASSERT_EQ(reply.size(), 164u);
    EXPECT_EQ(reply[0], 0x85);
    EXPECT_EQ(reply[1], 160);
    // An entry is ordered boot version, firmware version, node, type, status, unlike NetworkBoard,
    // which starts with type and node.
    EXPECT_EQ(Bytes(reply.begin() + 2, reply.begin() + 12), (Bytes{102, 215, 1, 8, 1, 101, 200, 3, 10, 4}));
    EXPECT_EQ(reply[12 + 4], 0);  // the next entry is empty
    EXPECT_TRUE(crc16_check(reply.data(), 162));
}

TEST(NodesNetwork, AnUploadLandsInTheNodesFlashAndAResentBlockInItsPlace) {
    NodesNetwork n(boards({{10, 3, 102, 215, 1}}));
    EXPECT_EQ(ask(n, open_link(3)), with_crc({0x81, 2, 3, 1}));
    EXPECT_EQ(ask(n, kErase), with_crc({0x82, 3, 0, 0, 1}));
    EXPECT_EQ(ask(n, kStart), with_crc({0x83, 2, 0, 1}));
    EXPECT_EQ(ask(n, block(0, 0x11)), with_crc({0x84, 1, 1}));
    EXPECT_EQ(ask(n, block(1, 0x22)), with_crc({0x84, 1, 1}));
    EXPECT_EQ(ask(n, block(1, 0x33)), with_crc({0x84, 1, 1}));  // sent again: same place
    // Block 1 was the last one taken, so only a repeat of 1 or the next number fits here. The
    // refusal is a reply ending in 0, not silence.
    EXPECT_EQ(ask(n, block(5, 0x44)), with_crc({0x84, 1, 0}));  // out of order: refused
    EXPECT_EQ(ask(n, close_link(3)), with_crc({0x81, 2, 3, 0}));
    const auto& f = n.flash(3);
    EXPECT_EQ(f[0], 0x11);
    EXPECT_EQ(f[255], 0x11);
    EXPECT_EQ(f[256], 0x33);
    EXPECT_EQ(f[511], 0x33);
    // Two blocks fill bytes 0 to 511. Byte 512 still being erased shows that neither the resent
    // block nor the refused one was appended.
    EXPECT_EQ(f[512], 0xFF);
    EXPECT_EQ(n.flash(2)[0], 0xFF);
}

TEST(NodesNetwork, RequestsOutOfTurnOrToAbsentBoardsFail) {
    NodesNetwork n(boards({{8, 1, 102, 215, 1}}));
    EXPECT_EQ(ask(n, kErase), with_crc({0x82, 3, 0, 0, 0}));     // no link open
    // The last byte tells the outcomes apart: 1 for an opened link, 0 for a closed one, 2 when no
    // board has that node id.
    EXPECT_EQ(ask(n, open_link(5)), with_crc({0x81, 2, 5, 2}));  // nobody at 5
    EXPECT_EQ(ask(n, open_link(1)), with_crc({0x81, 2, 1, 1}));
    EXPECT_EQ(ask(n, block(0, 1)), with_crc({0x84, 1, 0}));      // not erased, no address
    Bytes bad = open_link(1);
    bad.back() ^= 1;
    EXPECT_TRUE(ask(n, bad).empty());  // a bad CRC gets no reply
}

TEST(NodesNetwork, FaultsOnRequest) {
    NodesNetwork n(boards({{8, 1, 102, 215, 1}}));
    std::string out;
    ASSERT_EQ(n.command("silence 2", out).status, CommandResult::Status::ok);
    EXPECT_TRUE(ask(n, open_link(1)).empty());
    EXPECT_TRUE(ask(n, open_link(1)).empty());
    // The count of 2 is used up by the two requests above, so this one is answered. It also leaves
    // the link open for the steps below.
    EXPECT_EQ(ask(n, open_link(1)), with_crc({0x81, 2, 1, 1}));

    ASSERT_EQ(n.command("fail data 1", out).status, CommandResult::Status::ok);
    ask(n, kErase);
    ask(n, kStart);
    EXPECT_EQ(ask(n, block(0, 1)), with_crc({0x84, 1, 0}));
    // The same block number is accepted after the forced failure, so a failed block must not count
    // as received.
    EXPECT_EQ(ask(n, block(0, 1)), with_crc({0x84, 1, 1}));

    ASSERT_EQ(n.command("split on 80", out).status, CommandResult::Status::ok);
    const auto parts = n.receive(block(1, 2), Clock::time_point{});
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].due - parts[0].due, std::chrono::milliseconds(80));
    Bytes joined = parts[0].bytes;
    joined.insert(joined.end(), parts[1].bytes.begin(), parts[1].bytes.end());
    EXPECT_EQ(joined, with_crc({0x84, 1, 1}));

    EXPECT_EQ(n.command("fail everything 3", out).status, CommandResult::Status::error);
}

TEST(NodesNetwork, BoardsFromTheCommandLine) {
    std::string why;
    const auto b = parse_board("fh:4:1.02:215:3", why);
    ASSERT_TRUE(b) << why;
    EXPECT_EQ(b->type, 10);
    EXPECT_EQ(b->node, 4);
    EXPECT_EQ(b->boot_version, 102);
    EXPECT_EQ(b->firmware_version, 215);
    EXPECT_EQ(b->status, 3);
    // In turn: an unknown kind, no node, a boot version without a firmware version, 3.00 (300 as a
    // number, too big for the byte field) and a version with one decimal.
    for (const char* bad : {"xx:1", "fh", "fh:3:1.02", "fh:3:3.00:1", "fh:3:1.2:1.00"})
        EXPECT_FALSE(parse_board(bad, why)) << bad;
    const std::string_view args[] = {"--board", "di:1", "--board", "fh:3", "--board", "fh:3"};
    const NodesParsed p = parse_nodes_options(args);
    ASSERT_TRUE(p.options) << p.error;
    // Both boards at node 3 are kept, since a shared node id is how a conflicting address is set
    // up.
    EXPECT_EQ(p.options->network.boards.size(), 3u);
}

// The program over its pty: the image of a node reaches the image folder when its link
// closes.
TEST(NodesProcess, WritesANodesImageWhenItsLinkCloses) {
    orvane::test::TempFolder dir;
    orvane::test::ChildProcess sim(DRYER_SIM_PATH,
                                   {"nodes", "--pty", "--board", "mi:14", "--image-dir", dir.path().string()},
                                   true);
    const std::string pty = sim.read_line();
    ASSERT_FALSE(pty.empty());
    const int fd = ::open(pty.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    auto exchange = [&](const Bytes& request, std::size_t reply_size) {
        EXPECT_EQ(::write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
        Bytes reply;
        // The deadline bounds a missing reply to ten seconds. The loop then returns what it has,
        // and the caller's comparison fails instead of the test hanging.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (reply.size() < reply_size && std::chrono::steady_clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            std::uint8_t buf[256];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) reply.insert(reply.end(), buf, buf + n);
        }
        return reply;
    };
    termios t{};
    tcgetattr(fd, &t);
    // Raw mode turns off line buffering, echo and character translation; without it the terminal
    // could hold back or alter binary replies, which contain no line ends to wait for.
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    EXPECT_EQ(exchange({0x05, 0x00, 0x02, 0xE0}, 164).size(), 164u);
    EXPECT_EQ(exchange(open_link(14), 6), with_crc({0x81, 2, 14, 1}));
    exchange(kErase, 7);
    exchange(kStart, 6);
    EXPECT_EQ(exchange(block(0, 0x5A), 5), with_crc({0x84, 1, 1}));
    EXPECT_EQ(exchange(close_link(14), 6), with_crc({0x81, 2, 14, 0}));
    ::close(fd);
    // The file is opened as soon as the close reply is in, so the program has to finish writing
    // the image before it sends that reply.
    std::ifstream image(dir.path() / "node-14.bin", std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(image), {}};
    ASSERT_EQ(bytes.size(), 65536u);
    EXPECT_EQ(bytes[0], 0x5A);
    EXPECT_EQ(bytes[255], 0x5A);
    EXPECT_EQ(bytes[256], 0xFF);
    EXPECT_EQ(sim.terminate(), 0);
}

}  // namespace
}  // namespace orvane::sim
