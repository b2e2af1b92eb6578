/*
 * Feeds short hand-made HEX texts to parse_intel_hex and checks the stored bytes, the image end
 * and the exact refusal texts. The local parse() gives each text its own image, so no test sees
 * bytes left by another. Apart from the cases about checksums, digits or length, records carry
 * valid checksums, so that the intended check is the one that answers.
 */
#include "loader/folders/intel_hex.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvane::loader {
namespace {

struct Parsed {
    HexResult result;
    // The image is 65,535 bytes, so it lives on the heap and only a pointer moves when a Parsed is
    // returned.
    std::unique_ptr<FlashImage> image = std::make_unique<FlashImage>();
};

// make_unique sets the image to zeros, so any 0xFF a test finds was put there by the parser.
Parsed parse(std::string_view text) {
    Parsed p;
    p.result = parse_intel_hex(text, *p.image);
    return p;
}

TEST(IntelHex, TheRecordExampleStoresThreeBytesAndRaisesTheImageEnd) {
    const Parsed p = parse(":0300300002337A1E\n:00000001FF\n");
    ASSERT_TRUE(p.result.ok) << p.result.error.text();
    // Three bytes from 0x30 fill 0x30 to 0x32, and the end is one past the last.
    EXPECT_EQ(p.result.image_end, 0x33u);
    EXPECT_EQ((*p.image)[0x30], 0x02);
    EXPECT_EQ((*p.image)[0x31], 0x33);
    EXPECT_EQ((*p.image)[0x32], 0x7A);
    // The first byte, the neighbours on both sides of the record and the last byte of the image
    // must all be untouched.
    for (std::size_t a : {0x00u, 0x2Fu, 0x33u, 0xFFFEu}) EXPECT_EQ((*p.image)[a], 0xFF) << a;
}

TEST(IntelHex, GapsStayErasedAndLowerCaseDigitsCount) {
    // Two records with a gap, one written in lower case, CR LF line ends.
    const Parsed p = parse(":020000001234B8\r\n:02010a00abcd7b\r\n:00000001ff\r\n");
    ASSERT_TRUE(p.result.ok) << p.result.error.text();
    // The second record puts two bytes at 0x10A, so the end is 0x10C; the gap before it does not
    // matter.
    EXPECT_EQ(p.result.image_end, 0x10Cu);
    EXPECT_EQ((*p.image)[0x000], 0x12);
    EXPECT_EQ((*p.image)[0x001], 0x34);
    EXPECT_EQ((*p.image)[0x10A], 0xAB);
    EXPECT_EQ((*p.image)[0x10B], 0xCD);
    // ASSERT rather than EXPECT, so a broken fill stops at the first wrong byte instead of
    // reporting hundreds.
    for (std::size_t a = 0x002; a < 0x10A; ++a) ASSERT_EQ((*p.image)[a], 0xFF) << a;
}

TEST(IntelHex, TextAfterTheEndOfFileRecordIsIgnored) {
    const Parsed p = parse(":0300300002337A1E\n:00000001FF\n:020000001234B8\nnot a record at all\n");
    ASSERT_TRUE(p.result.ok) << p.result.error.text();
    // The record after the end would have put 0x12 here. The image end alone could not show this,
    // as that record ends at 2, below 0x33.
    EXPECT_EQ((*p.image)[0x000], 0xFF);
    EXPECT_EQ(p.result.image_end, 0x33u);
}

TEST(IntelHex, AddressRecordsOfBaseZeroAndStartAddressesChangeNothing) {
    // Types 04 and 02 carry base 0, and type 05 carries a four-byte start address. The image end
    // comes from the data record at 0x30 alone.
    const Parsed p = parse(":020000040000FA\n:020000020000FC\n:0400000500001000E7\n"
                           ":0300300002337A1E\n:00000001FF\n");
    ASSERT_TRUE(p.result.ok) << p.result.error.text();
    EXPECT_EQ(p.result.image_end, 0x33u);
}

TEST(IntelHex, TheLastByteOfTheImageIsWritable) {
    // FFFE + 1 equals the image size exactly, the largest end that is accepted.
    const Parsed p = parse(":01FFFE00AA58\n:00000001FF\n");
    ASSERT_TRUE(p.result.ok) << p.result.error.text();
    EXPECT_EQ(p.result.image_end, 65535u);
    EXPECT_EQ((*p.image)[0xFFFE], 0xAA);
}

TEST(IntelHex, MalformedFilesAreRefusedNamingTheLine) {
    struct Case {
        const char* name;
        const char* text;
        // The full text from HexError::text(), so the line number is checked along with the
        // reason.
        const char* error;
    };
    // Each text must get past the checks that run before the one it aims at: "0300" has an even
    // digit count and so reaches the length test. In the control character case the digit 3 is
    // written as \x33, because a plain 3 after \x01 would be read as part of that escape.
    const Case cases[] = {
        {"bad checksum", ":0300300002337A1F\n:00000001FF\n",
         "line 1: record checksum is 1F, the record needs 1E"},
        {"not a digit", ":020000001234B8\n:03003000023G7A1E\n:00000001FF\n",
         "line 2: 'G' is not a hex digit"},
        {"odd digits", ":0300300002337A1E0\n:00000001FF\n", "line 1: odd number of hex digits"},
        {"short record", ":0300300002337A\n:00000001FF\n",
         "line 1: record too short for its byte count"},
        {"shorter than a header", ":0300\n", "line 1: record too short"},
        {"long record", ":020000001234B800\n:00000001FF\n",
         "line 1: characters after the record's checksum"},
        {"past the image", ":02FFFE00AABB9C\n:00000001FF\n",
         "line 1: data runs past the end of the 65,535-byte image"},
        {"at address FFFF", ":01FFFF00AA57\n:00000001FF\n",
         "line 1: data runs past the end of the 65,535-byte image"},
        {"unknown type", ":020000001234B8\n:00000006FA\n:00000001FF\n",
         "line 2: record type 06 is not known"},
        {"linear base", ":020000040001F9\n:020000001234B8\n:00000001FF\n",
         "line 1: address record moves data beyond 64 KiB"},
        {"no end of file", ":0300300002337A1E\n:020000001234B8\n",
         "line 2: the file ends without an end-of-file record"},
        {"empty file", "", "line 1: the file ends without an end-of-file record"},
        {"text between records", ":020000001234B8\nhello\n:00000001FF\n",
         "line 2: text outside a record"},
        {"control character", ":02000000\x01\x33\n", "line 1: character 01 is not a hex digit"},
        {"no data", "\n:00000001FF\n", "line 2: no data before the end-of-file record"},
    };
    // The case name is added to both messages, as the loop would otherwise not tell which text
    // failed.
    for (const Case& c : cases) {
        const Parsed p = parse(c.text);
        EXPECT_FALSE(p.result.ok) << c.name;
        EXPECT_EQ(p.result.error.text(), c.error) << c.name;
    }
}

}  // namespace
}  // namespace orvane::loader
