#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvane::logging {

// The three log files: the long-term log (16-byte records) and the graph and day files (the
// same 18-byte samples).
enum class LogFormat { long_term, graph, day };

std::optional<LogFormat> parse_format(std::string_view word);  // "long-term", "graph", "day"
std::size_t record_size(LogFormat format);

struct CsvOptions {
    bool celsius = false;    // temperatures in degrees C instead of F
    bool tower = false;      // the metering roll speed is in hundredths of an RPM
    bool skip_tail = false;  // leave out a partial record at the end instead of refusing
};

// The format of a file from its name (the names the display gives its logs and their copies),
// else from its size when only one record size divides it. An empty result carries why not.
struct Detection {
    std::optional<LogFormat> format;
    std::string error;
};
Detection detect_format(std::string_view file_name, std::uint64_t size);

std::string csv_header(LogFormat format, const CsvOptions& options);
// Appends one line per whole record of `records`; a partial record at the end is left out.
void append_csv_rows(std::string& out, LogFormat format, std::span<const std::uint8_t> records,
                     const CsvOptions& options);

// Writes the CSV of a log file to `out`: the header, then a line per record. `format` empty:
// detected. An error line (without the program name) when the file is refused or cannot be
// read or the output cannot be written.
struct Export {
    bool ok = false;
    std::uint64_t records = 0;
    std::string error;
};
Export export_csv(const std::filesystem::path& file, std::optional<LogFormat> format,
                  const CsvOptions& options, std::FILE* out);

}  // namespace orvane::logging
