// dryer-logs: turns the display's log files into CSV that a spreadsheet opens.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dryer/logging/csv_export.h"
#include "version.h"

namespace {

// Printed whole by --help. The default family named here has to agree with the initial value in
// CsvOptions, because main sets `tower` only when --family is given.
constexpr const char* kUsage = R"(usage: dryer-logs [options] FILE

Writes a log file of the dryer display as CSV: a header row, then one row per record.
FILE is the long-term log (LongTermDataLog.dat, or its copy LongTermDataLog*.DAT from the
flash drive), a graph file (GRAPH_DATA_LOG_24HR*.DAT) or a day file (DATA_LOG_24HR*.DAT).
The format comes from the name, else from the size, else from --format.

Temperatures are in degrees F with tenths, moistures in percent with tenths, times of day
as HH:MM:SS; graph and day rows start with the month/day.

Options:
  --format long-term|graph|day   the kind of file, whatever its name
  --celsius                      temperatures in degrees C
  --family length|tower          the dryer family: tower dryers log the metering roll
                                 speed in hundredths of an RPM, the others in tenths
                                 (default length)
  --skip-tail                    leave out a partial record at the end of the file
                                 (without it such a file is refused)
  -o, --output FILE              write the CSV to FILE instead of standard output
  --help                         show this text
  --version                      show the version
)";

// Returns the exit status so that main can report and leave in one statement. Status 2 stands for
// a bad command line, 1 for a failed export or output file.
int usage_error(const std::string& message) {
    std::fprintf(stderr, "dryer-logs: %s (see dryer-logs --help)\n", message.c_str());
    return 2;
}

}  // namespace

// Checks the whole command line before opening a file, in one pass from left to right. A repeated
// option takes its last value, and --help or --version acts where it is met, so `--bogus --help`
// still ends with status 2.
int main(int argc, char** argv) {
    using namespace orvane::logging;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    CsvOptions options;
    std::optional<LogFormat> format;
    std::string input;
    std::string output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // Takes the next argument and moves `i` past it, so the loop does not see it again; call
        // it once per option. The argument is taken as it stands, even if it starts with a dash.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("dryer-logs %s\n", orvane::kVersion);
            return 0;
        }
        if (a == "--celsius") {
            options.celsius = true;
        } else if (a == "--skip-tail") {
            options.skip_tail = true;
        } else if (a == "--format") {
            const auto v = value();
            if (!v) return usage_error("--format needs long-term, graph or day");
            format = parse_format(*v);
            if (!format) return usage_error("unknown format '" + std::string(*v) + "'");
        } else if (a == "--family") {
            const auto v = value();
            if (!v || (*v != "length" && *v != "tower"))
                return usage_error("--family needs length or tower");
            // Assigned either way, so a later `--family length` undoes an earlier `--family
            // tower`.
            options.tower = *v == "tower";
        } else if (a == "-o" || a == "--output") {
            const auto v = value();
            if (!v || v->empty()) return usage_error(std::string(a) + " needs a file");
            output = std::string(*v);
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("unknown option '" + std::string(a) + "'");
        } else if (input.empty()) {
            // A lone "-" also arrives here, as the option test wants more than one character, and
            // is used as a file name.
            input = std::string(a);
        } else {
            return usage_error("give one log file");
        }
    }
    if (input.empty()) return usage_error("no log file given");

    std::FILE* out = stdout;
    if (!output.empty()) {
        // Opening for writing empties an existing file at once, before the log is read.
        out = std::fopen(output.c_str(), "wb");
        if (out == nullptr) {
            std::fprintf(stderr, "dryer-logs: cannot write %s: %s\n", output.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    const Export result = export_csv(input, format, options, out);
    bool ok = result.ok;
    std::string error = result.error;
    // fclose writes out what is still buffered, so a full disk may show up only here. `ok` is
    // tested last: the file is closed after a failed export too, and the export's own error is
    // kept.
    if (out != stdout && std::fclose(out) != 0 && ok) {
        ok = false;
        error = "cannot write " + output + ": " + std::strerror(errno);
    }
    if (!ok) {
        // Removes the output so that a partial CSV is not mistaken for a finished one. It is
        // already closed at this point.
        if (out != stdout) std::remove(output.c_str());
        std::fprintf(stderr, "dryer-logs: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
