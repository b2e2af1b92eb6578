#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

inline constexpr std::size_t kHelpTextBuffer = 8192;  // bytes of a help file that are read
inline constexpr std::size_t kHelpLineLength = 498;   // characters kept of one line

inline constexpr std::string_view kNoHelpText = "NO TEXT FILE AVAILABLE.";

// Splits single-byte help text into list lines (UTF-8): a line feed ends a line, a carriage
// return ends the line's text, a tab becomes four spaces. Text after the last line feed is
// not a line. A longer line keeps its first kHelpLineLength characters.
std::vector<std::string> split_help_text(std::string_view bytes);

// The lines of a help file, read from its first kHelpTextBuffer bytes; nullopt when the file
// cannot be opened.
std::optional<std::vector<std::string>> read_help_text(const std::filesystem::path& file);

// Single-byte (Latin-1) text as UTF-8.
std::string latin1_to_utf8(std::string_view bytes);

}  // namespace orvane
