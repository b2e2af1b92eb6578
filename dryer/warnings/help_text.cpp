/*
 * Reads a help file into display lines: a bounded block of raw bytes is split at newlines, and
 * each line is converted from Latin-1 to UTF-8 as it is stored.
 */
#include "dryer/warnings/help_text.h"

#include <fstream>

namespace orvane {

std::string latin1_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else {
            // Two bytes cover the upper half of Latin-1: 0xE9 becomes 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::vector<std::string> split_help_text(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool ended = false;  // a carriage return ended the text of this line
    for (char ch : bytes) {
        if (ch == '\n') {
            // Converting only here keeps the length limit counted in source characters, not UTF-8
            // bytes.
            lines.push_back(latin1_to_utf8(line));
            line.clear();
            ended = false;
        } else if (ended) {
            continue;
        } else if (ch == '\r') {
            ended = true;
        } else if (ch == '\t') {
            // A tab is four spaces wherever it stands, fewer if the line fills up.
            for (int i = 0; i < 4 && line.size() < kHelpLineLength; ++i) line.push_back(' ');
        } else if (line.size() < kHelpLineLength) {
            line.push_back(ch);
        }
    }
    return lines;
}

std::optional<std::vector<std::string>> read_help_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string buffer(kHelpTextBuffer, '\0');
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // A short file sets the stream's fail state but gcount() still holds the bytes read; trimming
    // drops the zero padding.
    buffer.resize(static_cast<std::size_t>(in.gcount()));
    return split_help_text(buffer);
}

}  // namespace orvane
