/*
 * Reads Intel-HEX text in one pass, line by line, into a flash image. Each record must pass the
 * digit, length and checksum tests, in that order, before its type is acted on. The first fault
 * returns through refuse() with the current line number, and success is returned only at an
 * end-of-file record. Data is stored as it is met, so a late refusal leaves earlier records in the
 * image.
 */
#include "loader/folders/intel_hex.h"

#include <cstdio>

namespace orvane::loader {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The newline is missing because lines are already split on it; the carriage return is here so
// that CR LF files read the same.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string hex2(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFFu);
    return buf;
}

// Spaces, control characters and bytes from 0x7F up are shown by their code, such as "character
// 01". The unsigned cast keeps high bytes from turning negative.
std::string shown(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7F) return std::string("'") + c + "'";
    return "character " + hex2(u);
}

HexResult refuse(int line, std::string reason) {
    HexResult r;
    r.error = {line, std::move(reason)};
    return r;
}

}  // namespace

std::string HexError::text() const {
    return "line " + std::to_string(line) + ": " + reason;
}

HexResult parse_intel_hex(std::string_view text, FlashImage& image) {
    image.fill(0xFF);
    std::size_t image_end = 0;
    bool any_data = false;
    int line_no = 0;
    std::size_t pos = 0;

    while (pos < text.size()) {
        ++line_no;
        const std::size_t eol = text.find('\n', pos);
        const std::size_t stop = eol == std::string_view::npos ? text.size() : eol;
        const std::string_view line = trimmed(text.substr(pos, stop - pos));
        // After a last line without a newline this is one past the text size, which ends the loop.
        pos = stop + 1;
        // Blank lines are skipped but still counted, so reported numbers match the file.
        if (line.empty()) continue;
        if (line.front() != ':') return refuse(line_no, "text outside a record");

        const std::string_view digits = line.substr(1);
        // Checking every digit first means hex_value cannot return -1 in the arithmetic below.
        for (char c : digits) {
            if (hex_value(c) < 0) return refuse(line_no, shown(c) + " is not a hex digit");
        }
        if (digits.size() % 2 != 0) return refuse(line_no, "odd number of hex digits");
        // Ten digits are the five bytes each record has: count, two address bytes, type and
        // checksum.
        if (digits.size() < 10) return refuse(line_no, "record too short");

        std::uint8_t bytes[5 + 255];
        const std::size_t n = digits.size() / 2;
        const std::size_t count = static_cast<std::size_t>(hex_value(digits[0]) * 16 + hex_value(digits[1]));
        // These two tests leave n equal to count + 5, at most 260, which is the size of `bytes`.
        // They must stay ahead of the loop that fills it.
        if (n < count + 5) return refuse(line_no, "record too short for its byte count");
        if (n > count + 5) return refuse(line_no, "characters after the record's checksum");
        unsigned sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            bytes[i] = static_cast<std::uint8_t>(hex_value(digits[2 * i]) * 16 +
                                                 hex_value(digits[2 * i + 1]));
            sum += bytes[i];
        }
        // All bytes including the checksum must add up to 0 modulo 256. For :0300300002337A1E the
        // first seven add up to E2, and E2 + 1E = 100.
        if ((sum & 0xFFu) != 0) {
            // Takes the checksum back out of the sum and negates the rest: with 1F in place of 1E
            // the sum is 101, and 1F - 101 leaves 1E in the low byte.
            const unsigned needed = (bytes[n - 1] - sum) & 0xFFu;
            return refuse(line_no, "record checksum is " + hex2(bytes[n - 1]) +
                                       ", the record needs " + hex2(needed));
        }

        const std::size_t address = static_cast<std::size_t>(bytes[1]) << 8 | bytes[2];
        const std::uint8_t type = bytes[3];
        const std::uint8_t* data = bytes + 4;
        switch (type) {
            case 0x00: {
                // One byte at FFFE ends at 65,535 and fits; two bytes there, or one at FFFF, do
                // not.
                if (address + count > kImageSize)
                    return refuse(line_no, "data runs past the end of the 65,535-byte image");
                for (std::size_t i = 0; i < count; ++i) image[address + i] = data[i];
                // A data record with no bytes does not count as data, so a file holding only such
                // records is refused at its end.
                if (count > 0) {
                    any_data = true;
                    // Records may come in any address order, so the end only ever grows.
                    if (address + count > image_end) image_end = address + count;
                }
                break;
            }
            case 0x01:
                if (!any_data) return refuse(line_no, "no data before the end-of-file record");
                return HexResult{true, image_end, {}};
            case 0x02:
            case 0x04:
                if (count != 2) return refuse(line_no, "address record of the wrong length");
                if (data[0] != 0 || data[1] != 0)
                    return refuse(line_no, "address record moves data beyond 64 KiB");
                break;
            case 0x03:
            case 0x05:
                // A start address: the board starts its program where its boot loader says.
                break;
            default:
                return refuse(line_no, "record type " + hex2(type) + " is not known");
        }
    }
    return refuse(line_no == 0 ? 1 : line_no, "the file ends without an end-of-file record");
}

}  // namespace orvane::loader
