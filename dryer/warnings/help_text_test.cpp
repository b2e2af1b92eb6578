/*
 * Checks how help text becomes list lines, first from bytes in memory and then from real files.
 * The table test covers the splitting rules alone. The fixture tests write a file into a temporary
 * folder and read it back, so they also cover the limit on the bytes read and the answer for a
 * missing file.
 */
#include "dryer/warnings/help_text.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/testing/temp_folder.h"

namespace orvane {
namespace {

using Lines = std::vector<std::string>;

TEST(HelpText, LineRules) {
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"plain", "ONE\nTWO\n", {"ONE", "TWO"}},
        {"crlf", "ONE\r\nTWO\r\n", {"ONE", "TWO"}},
        {"last line without a line feed", "ONE\nTWO", {"ONE"}},
        {"no line feed at all", "ONLY", {}},
        {"empty lines", "\n\nA\n", {"", "", "A"}},
        {"tab", "A\tB\n\t\n", {"A    B", "    "}},
        {"carriage return ends the text", "SHOWN\rHIDDEN\nNEXT\n", {"SHOWN", "NEXT"}},
        {"single-byte text", "80\xB0 F\n", {"80\xC2\xB0 F"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_help_text(c.bytes), c.lines) << c.name;
}

class HelpFile : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& bytes) {
        const auto file = dir.path() / "help.txt";
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the caller reads it.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    test::TempFolder dir;
};

TEST_F(HelpFile, MissingFile) {
    EXPECT_EQ(read_help_text(dir.path() / "none.txt"), std::nullopt);
}

TEST_F(HelpFile, AFileOfExactlyTheBufferIsShownWhole) {
    // 128 lines of 63 characters and a line feed: 8192 bytes.
    std::string bytes;
    Lines expected;
    for (int i = 0; i < 128; ++i) {
        std::string line = std::to_string(i);
        // Pads the number to 63 characters; with the line feed that is 64 bytes, and 128 * 64 =
        // 8192. The number in front keeps the lines distinct, so a lost or repeated one shows.
        line.resize(63, static_cast<char>('A' + i % 26));
        bytes += line + "\n";
        expected.push_back(line);
    }
    ASSERT_EQ(bytes.size(), kHelpTextBuffer);
    EXPECT_EQ(read_help_text(write(bytes)), expected);
}

TEST_F(HelpFile, ALongerFileShowsTheLinesOfItsFirstBufferFull) {
    std::string bytes(kHelpTextBuffer - 4, 'x');
    // 8188 x's, the line feed and "AFT" fill the 8192 bytes. That tail has no line feed inside the
    // buffer, so it does not become a second line.
    bytes += "\nAFTER\n";  // "AFTER" and its line feed lie past the buffer
    const auto lines = read_help_text(write(bytes));
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 1u);
    EXPECT_EQ(lines->front().size(), kHelpLineLength);
}

TEST_F(HelpFile, ALineOfTwoThousandCharactersIsCut) {
    std::string long_line;
    for (int i = 0; i < 2000; ++i) long_line.push_back(static_cast<char>('a' + i % 26));
    const auto lines = read_help_text(write("FIRST\n" + long_line + "\nLAST\n"));
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_EQ((*lines)[0], "FIRST");
    EXPECT_EQ((*lines)[1], long_line.substr(0, kHelpLineLength));
    EXPECT_EQ((*lines)[2], "LAST");
}

TEST_F(HelpFile, TabsNearTheEndOfALongLineStayWithinTheLine) {
    // 496 letters leave room for two characters: the first tab gives two of its four spaces, and
    // the other tabs and the "b" are dropped.
    const std::string line = std::string(kHelpLineLength - 2, 'a') + "\t\t\tb\n";
    const auto lines = read_help_text(write(line));
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 1u);
    EXPECT_EQ((*lines)[0], std::string(kHelpLineLength - 2, 'a') + "  ");
}

}  // namespace
}  // namespace orvane
