#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The display's few persisted preferences: one-byte binary values under a key, kept in an INI
// file. Sections are keys, lines NAME=hex:03 are values; keys and names ignore case as the
// registry does. The file is rewritten whole through a temporary file and a rename, so a power
// cut leaves either the old or the new file.
class Registry {
public:
    explicit Registry(std::filesystem::path settings_file);

    // nullopt when the file, the key or the value is missing, or the value is not one byte.
    std::optional<std::uint8_t> load(std::string_view key, std::string_view value_name) const;

    // A value written by hand as plain text (NAME=text, blanks around it dropped); nullopt when
    // the file, the key or the value is missing.
    std::optional<std::string> load_text(std::string_view key, std::string_view value_name) const;

    // Creates the file, its folder and the key as needed; keeps every other line. False when the
    // file could not be read or written, or the names cannot be written in the file's layout.
    bool store(std::string_view key, std::string_view value_name, std::uint8_t value);

    // A value as plain text (NAME=text), as load_text reads it back. False as store does, and
    // for text that would not read back the same (line breaks, blanks at either end).
    bool store_text(std::string_view key, std::string_view value_name, std::string_view text);

    const std::filesystem::path& settings_file() const { return settings_file_; }

private:
    std::filesystem::path settings_file_;
};

}  // namespace orvane
