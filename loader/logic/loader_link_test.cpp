/*
 * Drives the loader tick by tick against the fixture's port and screens, and checks the bytes
 * sent, the log lines and the link state. A test prepares a request by a direct call, lets one
 * tick send it and feeds the answer with port.arrive(). An answer needs two more ticks: the first
 * stores its bytes, the second hands it to dispatch(). The last tests pin down the timing of
 * split, late and absent replies and of the splash.
 */
#include "loader/logic/testing/loader_fixture.h"

namespace orvane::loader::test {
namespace {

using LoaderLinkTest = LoaderFixture;

TEST_F(LoaderLinkTest, EachRequestGoesOutAsTheseBytes) {
    struct Case {
        const char* name;
        std::function<void(Loader&)> prepare;
        Bytes wire;
        const char* log;  // the request's line in the upload log
    };
    // The last two bytes of each wire entry are the CRC. The erase line reads "Invalid Node"
    // because no link has been opened, so current_node_ is still 0.
    const Case cases[] = {
        {"open link", [](Loader& l) { l.prepare_open_link(3); }, {0x01, 0x02, 0x03, 0x01, 0x61, 0x28},
         "<< Attempting to Open Link to Fan/Heater #2..."},
        {"close link", [](Loader& l) { l.prepare_close_link(3); },
         {0x01, 0x02, 0x03, 0x00, 0xA0, 0xE8}, "<< Attempting to Close Link to Fan/Heater #2..."},
        {"erase", [](Loader& l) { l.prepare_erase(); }, {0x02, 0x02, 0x00, 0xFF, 0xE0, 0x1C},
         "<< Invalid Node"},
        {"start address", [](Loader& l) { l.prepare_start_address(); }, {0x03, 0x01, 0x00, 0x80, 0x50},
         " << Sending Flash Starting Address..."},
        {"scan", [](Loader& l) { l.prepare_scan(); }, {0x05, 0x00, 0x02, 0xE0}, nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a count of one proves that the tick sent this request and
        // nothing else.
        port.written.clear();
        screens.upload.clear();
        c.prepare(loader);
        EXPECT_TRUE(port.written.empty()) << c.name << ": sent only at the end of a tick";
        tick();
        ASSERT_EQ(port.written.size(), 1u) << c.name;
        EXPECT_EQ(port.written[0], c.wire) << c.name;
        // The scan request has no upload line to compare; its text goes to the scan list, checked
        // after the loop.
        if (c.log) {
            EXPECT_EQ(screens.upload, std::vector<std::string>{c.log}) << c.name;
        }
    }
    // The scan list is not cleared between cases, so this also shows that the other requests write
    // nothing to it.
    EXPECT_EQ(screens.scan, (std::vector<std::string>{"Scan of Network in Progress...", "  "}));
}

TEST_F(LoaderLinkTest, RepliesAreMatchedByTheirCode) {
    struct Case {
        const char* name;
        std::function<void(Loader&)> prepare;
        Bytes reply;  // with a CRC of zeros: the loader does not check it
        std::vector<std::string> log;
        int current_node;
    };
    // "open answered closed" asks for node 3 but is answered for node 9, and the log must name
    // node 9. State 7 fails an open yet still closes a link. The 0x84 replies follow a start
    // address request, which works because dispatch() goes by the reply code.
    const Case cases[] = {
        {"link open", [](Loader& l) { l.prepare_open_link(3); }, {0x81, 2, 3, 1, 0, 0},
         {">> Link with Fan/Heater #2 Open.", "  "}, 3},
        {"open answered closed", [](Loader& l) { l.prepare_open_link(3); }, {0x81, 2, 9, 0, 0, 0},
         {">> Link with Fan/Heater Interface #2 Closed.", "  "}, 0},
        {"link failed", [](Loader& l) { l.prepare_open_link(3); }, {0x81, 2, 3, 7, 0, 0},
         {">> Link with Fan/Heater #2 Failed."}, 0},
        {"link closed", [](Loader& l) { l.prepare_close_link(3); }, {0x81, 2, 3, 0, 0, 0},
         {">> Link with Fan/Heater #2 Closed.", "  "}, 0},
        {"close answered oddly", [](Loader& l) { l.prepare_close_link(3); }, {0x81, 2, 3, 7, 0, 0},
         {">> Link with Fan/Heater #2 Closed.", "  "}, 0},
        {"erased", [](Loader& l) { l.prepare_erase(); }, {0x82, 3, 0, 0, 1, 0, 0},
         {">> Erasing of Fan/Heater #2 Done.", "  "}, 3},
        {"erase failed", [](Loader& l) { l.prepare_erase(); }, {0x82, 3, 0, 0, 2, 0, 0},
         {">> Erasing of Fan/Heater #2 Failed."}, 3},
        {"address accepted", [](Loader& l) { l.prepare_start_address(); }, {0x83, 2, 0, 1, 0, 0},
         {" >> Flash Start Address Accepted.", "  "}, 3},
        {"address refused", [](Loader& l) { l.prepare_start_address(); }, {0x83, 2, 1, 0, 0, 0},
         {" >> Flash Start Address NOT Accepted."}, 3},
        {"write failed", [](Loader& l) { l.prepare_start_address(); }, {0x84, 1, 0, 0, 0},
         {" >> Flash Write Failed!"}, 3},
        {"block written", [](Loader& l) { l.prepare_start_address(); }, {0x84, 1, 1, 0, 0}, {}, 3},
        {"not a reply", [](Loader& l) { l.prepare_start_address(); }, {0x99, 1, 1, 0, 0}, {}, 3},
    };
    for (const Case& c : cases) {
        // Each case starts with the link to node 3 open, as during an upload.
        loader.prepare_open_link(3);
        tick();
        port.arrive(with_crc({0x81, 2, 3, 1}));
        // One tick reads the bytes and the next dispatches them, which sets the current node.
        tick(2);
        ASSERT_EQ(loader.current_node(), 3);

        c.prepare(loader);
        tick();
        // Cleared after the request has gone out, so that only the lines caused by the reply are
        // compared.
        screens.upload.clear();
        port.arrive(c.reply);
        tick(2);
        EXPECT_EQ(screens.upload, c.log) << c.name;
        // Replies that close or fail the link leave node 0; the others, the unknown code included,
        // keep node 3.
        EXPECT_EQ(loader.current_node(), c.current_node) << c.name;
    }
}

TEST_F(LoaderLinkTest, AReplyInTwoPartsIsCompleteTheTickAfterItsFirstByte) {
    loader.prepare_open_link(3);
    tick();
    // This tick stores both bytes but does not take the reply yet, so the loader is still waiting.
    port.arrive({0x81, 0x02});
    tick();
    EXPECT_TRUE(loader.awaiting_reply());
    // The next tick marks the reply as ready because bytes are already stored, then reads these
    // four before dispatch() runs, so the payload is whole in time.
    port.arrive({0x03, 0x01, 0x48, 0xE8});
    tick();
    EXPECT_FALSE(loader.awaiting_reply());
    EXPECT_EQ(loader.current_node(), 3);
    EXPECT_EQ(screens.upload.back(), "  ");
    EXPECT_EQ(screens.upload[screens.upload.size() - 2], ">> Link with Fan/Heater #2 Open.");
}

TEST_F(LoaderLinkTest, BytesThatCameTooLateNeverCountAsAnEarlierReplys) {
    // A good block reply first, then one whose payload misses the tick after its first byte:
    // the block must not count as written on the strength of the earlier reply's byte.
    loader.prepare_start_address();
    tick();
    // This reply leaves a 1 in the payload byte that tells a written block from a failed one.
    port.arrive({0x84, 0x01, 0x01, 0xF1, 0xB9});
    tick(2);
    loader.prepare_start_address();
    tick();
    screens.upload.clear();
    // Only the code arrives, so the second tick dispatches a payload of zeros, and 0 in its first
    // byte means a failed write.
    port.arrive({0x84});
    tick(2);
    EXPECT_EQ(screens.upload, std::vector<std::string>{" >> Flash Write Failed!"});
}

TEST_F(LoaderLinkTest, NoReplyWithinAHundredTicksIsSaidInBothLists) {
    loader.prepare_scan();
    tick();  // sent
    tick(100);
    EXPECT_FALSE(logged(LogList::upload, "No Response From Display I/O."));
    // Sending sets the counter to 100 and the hundred ticks above bring it to 0; this one finds it
    // there and gives up.
    tick();
    EXPECT_TRUE(logged(LogList::upload, "No Response From Display I/O."));
    EXPECT_TRUE(logged(LogList::scan, "No Response From Display I/O."));
    EXPECT_FALSE(loader.awaiting_reply());
}

TEST_F(LoaderLinkTest, TheSplashClosesOnceFiftyTicksHavePassed) {
    tick(49);
    EXPECT_EQ(screens.splash_closed, 0);
    // The fiftieth tick raises the count to kSplashTicks and closes the splash in the same step.
    tick();
    EXPECT_GE(screens.splash_closed, 1);
}

}  // namespace
}  // namespace orvane::loader::test
