/*
 * Turns a binary log file into CSV text. export_csv settles the format, from the caller or else
 * from the file's name and size, checks that the size is a whole number of records, then reads,
 * converts and writes chunk by chunk. The rows are built by append_csv_rows from small helpers
 * that work in whole tenths or hundredths, so no floating point is involved. The column order is
 * fixed in two places, csv_header and append_csv_rows, and they must change together.
 */
#include "dryer/logging/csv_export.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <vector>

#include "dryer/logging/records.h"

namespace orvane::logging {
namespace {

// The order must be that of the LogFormat enumerators, because parse_format casts the index to the
// enum.
constexpr std::string_view kFormatWords[] = {"long-term", "graph", "day"};

// Folds only the letters A to Z, so the result does not depend on the locale.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(prefix[i])) return false;
    }
    return true;
}

// The largest 64-bit number has 20 digits, so the buffer always suffices and the result of
// to_chars needs no check.
void put_unsigned(std::string& out, unsigned long long v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// A value in tenths with one decimal: -53 -> "-5.3".
void put_tenths(std::string& out, long long tenths) {
    // The sign is written apart from the digits because the whole part may be 0: -5 must give
    // "-0.5". The negation is done in unsigned arithmetic, where even the lowest long long has a
    // defined result.
    if (tenths < 0) out += '-';
    const unsigned long long a = tenths < 0 ? 0ull - static_cast<unsigned long long>(tenths)
                                            : static_cast<unsigned long long>(tenths);
    put_unsigned(out, a / 10);
    out += '.';
    out += static_cast<char>('0' + a % 10);
}

// Hundredths with two decimals.
void put_hundredths(std::string& out, unsigned v) {
    put_unsigned(out, v / 100);
    out += '.';
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

// Expects v below 100; higher digits would be dropped.
void put_two(std::string& out, unsigned v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

// Tenths of a degree F, in the unit asked for, rounded to the nearest tenth.
long long temperature_tenths(long long f_tenths, bool celsius) {
    if (!celsius) return f_tenths;
    // 320 is 32.0 degrees F in tenths. Integer division cuts towards zero, so 4 is added away from
    // zero first to round: 700 (70.0 F) gives 1900, then 1904 / 9 = 211, or 21.1 C; 0 F gives
    // -1600, then -1604 / 9 = -178, or -17.8 C.
    const long long n = (f_tenths - 320) * 5;
    return n >= 0 ? (n + 4) / 9 : (n - 4) / 9;
}

void put_time(std::string& out, unsigned h, unsigned m, unsigned s) {
    put_two(out, h);
    out += ':';
    put_two(out, m);
    out += ':';
    put_two(out, s);
}

// The grain temperature comes in whole degrees and is scaled to tenths here, while the other two
// are in tenths already. Moisture is a percentage and does not depend on the unit.
void put_readings(std::string& out, int grain_f, int in_tenths, unsigned moist_in, int out_tenths,
                  unsigned moist_out, const CsvOptions& o) {
    put_tenths(out, temperature_tenths(grain_f * 10LL, o.celsius));
    out += ',';
    put_tenths(out, temperature_tenths(in_tenths, o.celsius));
    out += ',';
    put_tenths(out, moist_in);
    out += ',';
    put_tenths(out, temperature_tenths(out_tenths, o.celsius));
    out += ',';
    put_tenths(out, moist_out);
}

const char* unit_name(LogFormat f) {
    return f == LogFormat::long_term ? "long-term log" : f == LogFormat::graph ? "graph" : "day";
}

}  // namespace

std::optional<LogFormat> parse_format(std::string_view word) {
    for (std::size_t i = 0; i < std::size(kFormatWords); ++i)
        if (word == kFormatWords[i]) return static_cast<LogFormat>(i);
    return std::nullopt;
}

std::size_t record_size(LogFormat format) {
    return format == LogFormat::long_term ? kLongTermRecordSize : kSampleRecordSize;
}

// The name decides before the size does. By size alone, 160 bytes fits only 16-byte records and 36
// only 18-byte ones, but 144 fits both, and so does an empty file, so these are refused rather
// than guessed.
Detection detect_format(std::string_view name, std::uint64_t size) {
    // The long-term log and its copies on the flash drive, then the graph and the day files.
    if (starts_with_ignoring_case(name, "LongTermDataLog")) return {LogFormat::long_term, {}};
    if (starts_with_ignoring_case(name, "GRAPH_DATA_LOG_24HR")) return {LogFormat::graph, {}};
    if (starts_with_ignoring_case(name, "DATA_LOG_24HR")) return {LogFormat::day, {}};
    const bool long_term = size % kLongTermRecordSize == 0;
    const bool sample = size % kSampleRecordSize == 0;
    if (long_term && !sample) return {LogFormat::long_term, {}};
    // Day files have the same record size and cannot be told apart here. The rows and the header
    // come out the same for both, so the choice only affects the wording of messages.
    if (sample && !long_term) return {LogFormat::graph, {}};
    if (long_term) {
        return {std::nullopt, "its name does not say which log it is and " +
                                  std::to_string(size) +
                                  " bytes fits 16- and 18-byte records alike; give --format "
                                  "long-term, graph or day"};
    }
    return {std::nullopt, "its name does not say which log it is and " + std::to_string(size) +
                              " bytes is no whole number of 16- or 18-byte records; give "
                              "--format (and --skip-tail)"};
}

std::string csv_header(LogFormat format, const CsvOptions& o) {
    const std::string unit = o.celsius ? "(C)" : "(F)";
    std::string h = format == LogFormat::long_term ? "Time," : "Date,Time,";
    h += "Grain Temp " + unit + ",Incoming Temp " + unit + ",Incoming Moisture (%),Outgoing Temp " +
         unit + ",Outgoing Moisture (%),";
    h += format == LogFormat::long_term ? "Meter Roll Speed (RPM),Bin" : "Meter Roll Output (%)";
    return h + "\n";
}

// Adds to out without clearing it, and leaves out a last piece shorter than a record.
void append_csv_rows(std::string& out, LogFormat format, std::span<const std::uint8_t> records,
                     const CsvOptions& o) {
    const std::size_t size = record_size(format);
    for (std::size_t at = 0; at + size <= records.size(); at += size) {
        const auto r = records.subspan(at, size);
        if (format == LogFormat::long_term) {
            const LongTermValues v = read_long_term(r);
            put_time(out, v.hour, v.minute, v.second);
            out += ',';
            put_readings(out, v.grain_temp_f, v.incoming_temp_tenths, v.incoming_moisture_tenths,
                         v.outgoing_temp_tenths, v.outgoing_moisture_tenths, o);
            out += ',';
            // The same stored number has a different scale by dryer type: 1234 is 12.34 for a
            // tower and 123.4 otherwise.
            if (o.tower) {
                put_hundredths(out, v.meter_roll_rpm);
            } else {
                put_tenths(out, v.meter_roll_rpm);
            }
            out += ',';
            put_unsigned(out, v.bin);
        } else {
            const SampleValues v = read_sample(r);
            put_unsigned(out, v.month);
            out += '/';
            put_unsigned(out, v.day);
            out += ',';
            put_time(out, v.hour, v.minute, v.second);
            out += ',';
            put_readings(out, v.grain_temp_f, v.incoming_temp_tenths, v.incoming_moisture_tenths,
                         v.outgoing_temp_tenths, v.outgoing_moisture_tenths, o);
            out += ',';
            put_unsigned(out, v.meter_roll_output);
        }
        out += '\n';
    }
}

// ok is set only after the last write has been flushed, so an early return always reports failure,
// with a reason in error. Rows of earlier chunks may have been written by then. The caller keeps
// out, which is not closed here.
Export export_csv(const std::filesystem::path& file, std::optional<LogFormat> format,
                  const CsvOptions& options, std::FILE* out) {
    Export result;
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(file, ec);
    if (!in || ec) {
        result.error = file.string() + ": cannot read it: " +
                       (ec ? ec.message() : std::string(std::strerror(errno)));
        return result;
    }
    if (!format) {
        const Detection d = detect_format(file.filename().string(), size);
        if (!d.format) {
            result.error = file.string() + ": " + d.error;
            return result;
        }
        format = d.format;
    }
    const std::size_t record = record_size(*format);
    // Stops before any output, so a file with a broken tail yields no partial CSV unless the
    // caller accepts the loss.
    if (size % record != 0 && !options.skip_tail) {
        result.error = file.string() + ": " + std::to_string(size) +
                       " bytes is no whole number of " + std::to_string(record) + "-byte " +
                       unit_name(*format) + " records (" + std::to_string(size % record) +
                       " bytes over); --skip-tail leaves them out";
        return result;
    }

    std::string text = csv_header(*format, options);
    // Whole records per read: 16 and 18 both divide 144.
    std::vector<std::uint8_t> chunk(144 * 1024);
    // Leaves the tail out of the reading: 1000 bytes of 16-byte records give 992, or 62 records.
    std::uint64_t left = size - size % record;
    while (left > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
        in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(want));
        // The size was taken before reading, so a file that shrinks meanwhile shows up here as a
        // short read.
        if (static_cast<std::size_t>(in.gcount()) != want) {
            result.error = file.string() + ": the file ended early while reading it";
            return result;
        }
        append_csv_rows(text, *format, {chunk.data(), want}, options);
        result.records += want / record;
        left -= want;
        if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
            result.error = std::string("cannot write the CSV: ") + std::strerror(errno);
            return result;
        }
        // Keeps the buffer to one chunk of rows. The header left with the first chunk.
        text.clear();
    }
    // Text is left over only when the loop did not run, so a file with no whole record still
    // yields the header.
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
        result.error = std::string("cannot write the CSV: ") + std::strerror(errno);
        return result;
    }
    // fwrite may only fill the stream's buffer; an error such as a full disk can first appear when
    // it is flushed.
    if (std::fflush(out) != 0) {
        result.error = std::string("cannot write the CSV: ") + std::strerror(errno);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace orvane::logging
