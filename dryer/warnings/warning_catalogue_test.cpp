#include "dryer/warnings/warning_catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace orvane {
namespace {

std::string code_of(unsigned node, unsigned warning) {
    char code[8];
    std::snprintf(code, sizeof code, "%02X%02X", node, warning);
    return code;
}

TEST(WarningCatalogue, HeaderLines) {
    const char* headers[] = {
        "PLACE HOLDER MESSAGE",
        "0100 - BEGIN DISPLAY I/O ERROR",
        "0200 - BEGIN FAN/HEATER #1 WARNINGS",
        "0300 - BEGIN FAN/HEATER #2 WARNINGS",
        "0400 - BEGIN FAN/HEATER #3 WARNINGS",
        "0500 - BEGIN FAN/HEATER #4 WARNINGS",
        "0600 - BEGIN FAN/HEATER #5 WARNINGS",
        "0700 - BEGIN FAN/HEATER #6 WARNINGS",
        "0800 - BEGIN FH #1 INTERFACE WARNINGS",
        "0900 - BEGIN FH #2 INTERFACE WARNINGS",
        "0A00 - BEGIN FH #3 INTERFACE WARNINGS",
        "0B00 - BEGIN FH #4 INTERFACE WARNINGS",
        "0C00 - BEGIN FH #5 INTERFACE WARNINGS",
        "0D00 - BEGIN FH #6 INTERFACE WARNINGS",
        "0E00 - BEGIN MAIN I/O WARNINGS",
        "0F00 - BEGIN MOISTURE CONTROL WARNINGS",
    };
    for (std::uint8_t node = 0; node < 16; ++node)
        EXPECT_EQ(warning_message(node, 0), headers[node]) << int{node};
}

TEST(WarningCatalogue, SampleTextsOfEachNode) {
    struct Case {
        std::uint8_t node, warning;
        const char* text;
    };
    const Case cases[] = {
        {1, 1, "0101 - DISPLAY I/O NETWORK CONNECTION FAILED"},
        {1, 10, "010A - STAGED BATCH DRY AND COOL SHUTDOWN"},
        {2, 18, "0212 - FAN #1 HAD AIRLFOW BEFORE FAN POWER"},
        {2, 20, "0214 - J4-02 GAS PRESSURE LOW LIMIT"},
        {3, 1, "0301 - FAN #2 MOTOR OVERLOAD"},
        {4, 5, "0405 - BURNER #3 GRAIN OVERHEAT"},
        {5, 11, "050B - BURNER #4 PLENUM OVERHEAT (THERMISTOR)"},
        {6, 16, "0610 - GRAIN #5 TEMPERATURE SENSOR OPEN"},
        {7, 19, "0713 - FAN #6 NETWORK CONNECTION FAILED"},
        {14, 5, "0E05 - MAIN I/O - REAR DISCHARGE DOOR OPENED"},
        {14, 24, "0E18 - MAIN I/O J2-02 - METERING MOTOR OVERLOAD)"},
        {14, 25, "0E19 - MAIN I/O J2-06 - USER SAFETY 4 OPEN"},
        {15, 3, "0F03 - MAX GRAIN TEMPERATURE EXCEEDED"},
    };
    for (const Case& c : cases) EXPECT_EQ(warning_message(c.node, c.warning), c.text);
}

TEST(WarningCatalogue, EveryTextStartsWithTheCodeOfItsSlot) {
    int texts = 0;
    for (unsigned node = 1; node < 16; ++node) {
        for (unsigned w = 0; w < kCatalogueSlots; ++w) {
            const std::string_view t =
                warning_message(static_cast<std::uint8_t>(node), static_cast<std::uint8_t>(w));
            if (t.empty()) continue;
            ++texts;
            EXPECT_EQ(t.substr(0, 7), code_of(node, w) + " - ") << t;
            EXPECT_LT(t.size(), 100u);
        }
    }
    // 11 + 21 + 5 x 20 + 6 + 26 + 4
    EXPECT_EQ(texts, 168);
}

TEST(WarningCatalogue, EmptySlots) {
    struct Case {
        std::uint8_t node, warning;
    };
    const Case cases[] = {{0, 1},  {1, 11}, {1, 29},  {2, 21},  {3, 20},
                          {7, 20}, {8, 1},  {13, 29}, {14, 26}, {15, 4}};
    for (const Case& c : cases)
        EXPECT_TRUE(warning_message(c.node, c.warning).empty())
            << int{c.node} << '/' << int{c.warning};
}

TEST(WarningCatalogue, PairsOutsideTheTableAreEmpty) {
    const std::uint8_t nodes[] = {16, 17, 200, 255};
    for (std::uint8_t n : nodes) {
        EXPECT_TRUE(warning_message(n, 0).empty());
        EXPECT_TRUE(warning_message(n, 1).empty());
        EXPECT_TRUE(node_name(n).empty());
    }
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
    EXPECT_EQ(help_text_path(1, 10), "\\Hard Disk\\WarningBitmaps\\NID_01_WARNING_ID_10.txt");
    EXPECT_EQ(help_picture_path(7, 5), "\\Hard Disk\\WarningBitmaps\\NID_02_WARNING_ID_05.bmp");
    EXPECT_EQ(help_text_path(4, 5), "\\Hard Disk\\WarningBitmaps\\NID_02_WARNING_ID_05.txt");
    EXPECT_EQ(help_text_path(8, 0), "\\Hard Disk\\WarningBitmaps\\NID_08_WARNING_ID_00.txt");
    EXPECT_EQ(help_picture_path(14, 25), "\\Hard Disk\\WarningBitmaps\\NID_14_WARNING_ID_25.bmp");
    const char* frames[] = {"IMG_0141", "IMG_0142", "IMG_0143", "IMG_0144",
                            "IMG_0144", "IMG_0144", "IMG_0144"};
    for (unsigned f = 0; f < 7; ++f)
        EXPECT_EQ(door_picture_path(f),
                  std::string("\\Hard Disk\\WarningBitmaps\\") + frames[f] + ".bmp");
}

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
