/*
 * Exercises the lookup, naming, path and decoding functions through general rules, limits and
 * chosen samples, without repeating every message text. Messages are checked against a code
 * computed from their position, so a text placed in the wrong slot shows up. The remaining tests
 * cover ids just outside the tables, the node dependence of the two special warnings, and short or
 * malformed codes. The tests share no state and can run in any order.
 */
#include "dryer/warnings/warning_catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace orvane {
namespace {

// Computes the expected prefix from the ids alone, in upper-case hexadecimal: node 14, warning 25
// gives "0E19". Ids up to 255 fill four characters plus the terminator.
std::string code_of(unsigned node, unsigned warning) {
    char code[8];
    std::snprintf(code, sizeof code, "%02X%02X", node, warning);
    return code;
}

// Starts at node 1 because the single text of node 0 is a placeholder without a code.
TEST(WarningCatalogue, EveryTextStartsWithTheCodeOfItsSlot) {
    int texts = 0;
    for (unsigned node = 1; node < 16; ++node) {
        for (unsigned w = 0; w < kCatalogueSlots; ++w) {
            const std::string_view t =
                warning_message(static_cast<std::uint8_t>(node), static_cast<std::uint8_t>(w));
            if (t.empty()) continue;
            // The count is needed because empty slots are skipped: without it, a text missing from
            // the table would go unnoticed.
            ++texts;
            // Seven characters cover the four-digit code and the " - " after it.
            EXPECT_EQ(t.substr(0, 7), code_of(node, w) + " - ") << t;
            EXPECT_LT(t.size(), 100u);
        }
    }
    // 11 + 21 + 5 x 20 + 6 + 26 + 4
    EXPECT_EQ(texts, 168);
}

// 16 and 30 are the first values outside the table, and 255 is the largest an id can hold.
TEST(WarningCatalogue, PairsOutsideTheTableAreEmpty) {
    const std::uint8_t nodes[] = {16, 17, 200, 255};
    for (std::uint8_t n : nodes) {
        EXPECT_TRUE(warning_message(n, 0).empty());
        EXPECT_TRUE(warning_message(n, 1).empty());
        EXPECT_TRUE(node_name(n).empty());
    }
    // Nodes 1 and 15 exist, so only the warning id can make these lookups empty.
    const std::uint8_t warnings[] = {30, 31, 255};
    for (std::uint8_t w : warnings) {
        EXPECT_TRUE(warning_message(1, w).empty());
        EXPECT_TRUE(warning_message(15, w).empty());
    }
}

TEST(WarningCatalogue, NodeNames) {
    const char* names[] = {"",
                           "DISPLAY I/O",
                           "FAN/HEATER #1",
                           "FAN/HEATER #2",
                           "FAN/HEATER #3",
                           "FAN/HEATER #4",
                           "FAN/HEATER #5",
                           "FAN/HEATER #6",
                           "FAN/HEATER INT #1",
                           "FAN/HEATER INT #2",
                           "FAN/HEATER INT #3",
                           "FAN/HEATER INT #4",
                           "FAN/HEATER INT #5",
                           "FAN/HEATER INT #6",
                           "MAIN I/O",
                           "MOISTURE CONT"};
    for (std::uint8_t node = 0; node < 16; ++node) {
        EXPECT_EQ(node_name(node), names[node]);
        EXPECT_LT(node_name(node).size(), 25u);
    }
}

TEST(WarningCatalogue, HelpFileNames) {
    // Warning 10 appears as "10" in the file name, although its message code ends in "0A".
    EXPECT_EQ(help_text_path(1, 10), "\\Hard Disk\\WarningBitmaps\\NID_01_WARNING_ID_10.txt");
    EXPECT_EQ(help_picture_path(7, 5), "\\Hard Disk\\WarningBitmaps\\NID_02_WARNING_ID_05.bmp");
    EXPECT_EQ(help_text_path(4, 5), "\\Hard Disk\\WarningBitmaps\\NID_02_WARNING_ID_05.txt");
    EXPECT_EQ(help_text_path(8, 0), "\\Hard Disk\\WarningBitmaps\\NID_08_WARNING_ID_00.txt");
    EXPECT_EQ(help_picture_path(14, 25), "\\Hard Disk\\WarningBitmaps\\NID_14_WARNING_ID_25.bmp");
    // Expected pictures for frames 0 to 6; from frame 3 on the picture stays the same.
    const char* frames[] = {"IMG_0141", "IMG_0142", "IMG_0143", "IMG_0144",
                            "IMG_0144", "IMG_0144", "IMG_0144"};
    for (unsigned f = 0; f < 7; ++f)
        EXPECT_EQ(door_picture_path(f),
                  std::string("\\Hard Disk\\WarningBitmaps\\") + frames[f] + ".bmp");
}

// Holds the warning id at 5 and varies the node, since the node alone decides which special case
// applies.
TEST(WarningCatalogue, SpecialWarnings) {
    for (std::uint8_t node = 0; node < 16; ++node) {
        EXPECT_EQ(is_grain_overheat(node, 5), node >= 2 && node <= 7) << int{node};
        EXPECT_EQ(is_door_opened(node, 5), node == 14) << int{node};
        EXPECT_FALSE(is_grain_overheat(node, 4));
    }
}

TEST(WarningCatalogue, DecodesTheCodeOfAMessage) {
    struct Case {
        const char* message;
        WarningPair pair;
    };
    // Covers a normal message, digits that need the factor 16 (0x13 = 19), the largest pair, and
    // inputs with missing or unrecognised digits.
    const Case cases[] = {
        {"0E05 - MAIN I/O - REAR DISCHARGE DOOR OPENED", {14, 5}},
        {"0213 - FAN #1", {2, 19}},
        {"FFFF", {255, 255}},
        {"", {0, 0}},
        {"0e05", {0, 5}},  // lower case counts as 0
        {"0E", {14, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_warning_code(c.message), c.pair) << c.message;
}

}  // namespace
}  // namespace orvane
