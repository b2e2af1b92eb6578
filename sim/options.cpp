/*
 * Parses the command line of the display simulator and holds its help text. parse_options walks
 * the arguments once, writing into a single SimOptions that starts out with the defaults, and
 * returns either that or one line of error. The small parsers above it return nullopt for text
 * they can't use in full, and the caller words the message, since only it knows the option and the
 * expected range. take_link_option stands outside the anonymous namespace because the nodes
 * command line calls it as well.
 */
#include "sim/options.h"

#include <charconv>
#include <cmath>

namespace orvane::sim {
namespace {

// The layout matters to options_test.cpp, which cuts this text into entries: an option starts
// after exactly two spaces and its continuation lines are indented by at least three. Entries
// other than --help and --version must contain the word "default".
constexpr std::string_view kUsage = R"(usage: dryer-sim display [--pty | --port DEV] [options]
       dryer-sim nodes [--pty | --port DEV] [options]   (the boards' network for BootLoader,
                                                         see dryer-sim nodes --help)

Simulates the Display I/O board of the dryer: answers every packet from the display with one
302-byte status frame and runs a plausible dryer behind it.

Link:
  --pty                  create a pseudo-terminal and print its path as the first line (default)
  --port DEV             use the serial device DEV (38400 baud, 8E1) (default: --pty)
Dryer:
  --fans N               fan/heaters: 1, 2, 3, 4 or 6 (default 2)
  --modules N            dryer modules: 1 to 3 (default 1)
  --family length|tower  models named by length, or tower dryer (default length)
  --mode continuous|batch  drying mode (default continuous)
  --celsius              the display shows degrees Celsius (default: Fahrenheit)
  --data-log on|off      long-term data logging on the board (default on)
  --speed X              simulated seconds per real second (default 1)
Faults:
  --silence-after S      stop answering S seconds after start, until `resume` (default: never)
  --bad-crc              send frames with a wrong CRC (default: off)
  --short-frames         send frames of 301 bytes (default: off)
  --warn-at S:NODE:WARN  at simulated second S raise warning WARN of node NODE; repeatable
                         (default: none)
  --version              print the version and exit
  --help                 show this text and exit

Commands on standard input, one per line:
  silence | resume       stop or restart answering (packets are read and dropped meanwhile)
  badcrc on|off          frames with a wrong CRC
  short on|off           frames of 301 bytes
  warn NODE WARN         raise a warning (byte 186 node id, byte 185 warning id)
  clear                  no warning
  mode batch|continuous  change the drying mode
  fans N                 change the number of fan/heaters
  knob                   turn the metering knob (toggles bit 7 of byte 159)
  datalog on|off         switch long-term data logging (bit 0 of byte 289)
  show                   report the settings the board holds (on standard error)
  switch NAME on|off     a panel switch or dip switch: fan1-auto, burner1-on, load-auto,
                         unload1, stop, start, defaults, mr-left, ... (`switch` alone lists them)
  shorted PIN on|off     report the wiring of light output J1-01 ... J2-08 shorted
  show lights|switches|calibration
                         print the lights recently driven and shorted, the switches that are
                         on, or the calibrations the display has sent (on standard output, or
                         on standard error when nothing reads it, as under --simulate)
  quit                   exit
The end of standard input ends the commands, not the simulator.
SIGTERM and SIGINT end the simulator with exit status 0.
)";

// Accepts text only when the whole of it is one number: "5x", " 5", "+5" and the empty string all
// give nullopt, as does a value too large for T. With an unsigned T a minus sign is refused too.
template <typename T>
std::optional<T> parse_number(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::chrono::milliseconds> parse_seconds(std::string_view text) {
    const auto seconds = parse_number<double>(text);
    // from_chars reads "inf" and "nan" as doubles, and a NaN would pass both range comparisons, so
    // the finite check is needed. The upper limit keeps the result, at most 1e12 ms, well inside
    // what llround can return.
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || *seconds > 1e9) return std::nullopt;
    // Rounds to the nearest millisecond, so 1.5 becomes 1500 and 0.0004 becomes 0.
    return std::chrono::milliseconds{std::llround(*seconds * 1000.0)};
}

std::optional<ScheduledWarning> parse_warning(std::string_view text) {
    const std::size_t first = text.find(':');
    // When there is no first colon the search starts at npos and finds nothing; npos + 1 would
    // wrap to 0 and search from the beginning. For "30:14:5" the colons are at 2 and 5, which
    // leaves "30", "14" and "5".
    const std::size_t second = text.find(':', first == std::string_view::npos ? first : first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) return std::nullopt;
    const auto at = parse_seconds(text.substr(0, first));
    const auto node = parse_number<unsigned>(text.substr(first + 1, second - first - 1));
    const auto warning = parse_number<unsigned>(text.substr(second + 1));
    // Node and warning are read as unsigned and checked before the casts below; otherwise 300
    // would quietly turn into 44. A third colon stays in the warning text and makes its number
    // fail.
    if (!at || !node || !warning || *node > 255 || *warning > 255) return std::nullopt;
    return ScheduledWarning{*at, static_cast<std::uint8_t>(*node),
                            static_cast<std::uint8_t>(*warning)};
}

ParsedOptions fail(std::string message) {
    return ParsedOptions{std::nullopt, std::move(message)};
}

}  // namespace

// Has three outcomes: nullopt leaves the argument for the caller's other options, an empty string
// means taken, and any other text is the error to show. Callers must test the optional first and
// then the text.
std::optional<std::string> take_link_option(std::span<const std::string_view> args,
                                            std::size_t& i, bool& have_link,
                                            SimOptions::Link& link, std::string& port) {
    const std::string_view arg = args[i];
    if (arg != "--pty" && arg != "--port") return std::nullopt;
    // Any second link option is refused, a repeated --pty included.
    if (have_link) return "give only one of --pty and --port";
    have_link = true;
    // --pty writes nothing: both option structs start with Link::pty, and have_link rules out an
    // earlier --port that would need undoing.
    if (arg == "--port") {
        if (i + 1 >= args.size()) return "option --port needs a value";
        link = SimOptions::Link::port;
        port = std::string(args[++i]);
    }
    return std::string();
}

std::string_view usage() {
    return kUsage;
}

// Options and the word "display" may come in any order, and a later setting of the same option
// overwrites an earlier one, apart from the link options and --warn-at.
ParsedOptions parse_options(std::span<const std::string_view> args) {
    SimOptions o;
    DryerConfig& dryer = o.board.dryer;
    bool have_command = false;
    bool have_link = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        // A copy of the view, so the messages below still name the option after value() has moved
        // i on to its value.
        const std::string_view arg = args[i];
        // The value after an option that takes one.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) return std::nullopt;
            // The next argument is taken as it is, even with a leading dash. That is how
            // "--silence-after -1" reaches the range check and gets a message about its value.
            return args[++i];
        };
        const auto missing = [&] { return fail("option " + std::string(arg) + " needs a value"); };
        const auto bad = [&](std::string_view v, std::string_view expected) {
            return fail("bad value '" + std::string(v) + "' for " + std::string(arg) +
                        " (expected " + std::string(expected) + ")");
        };

        if (arg == "--help" || arg == "-h") {
            o.help = true;
            // --help and --version return before the check for a command at the end, so they work
            // on their own.
            return ParsedOptions{o, {}};
        }
        if (arg == "--version") {
            o.version = true;
            return ParsedOptions{o, {}};
        }
        // Only the first "display" is the command. A second one matches no branch until the last
        // and is reported as an unexpected argument.
        if (arg == "display" && !have_command) {
            have_command = true;
        } else if (arg == "nodes" && !have_command) {
            return fail("dryer-sim nodes takes its own options: dryer-sim nodes --help");
        } else if (const auto link = take_link_option(args, i, have_link, o.link, o.port)) {
            if (!link->empty()) return fail(*link);
        } else if (arg == "--fans") {
            const auto v = value();
            if (!v) return missing();
            const auto n = parse_number<unsigned>(*v);
            // fan_heater_code decides which counts exist, so 5 is refused although 4 and 6 are
            // fine.
            if (!n || !fan_heater_code(*n)) return bad(*v, "1, 2, 3, 4 or 6");
            dryer.fan_heaters = *n;
        } else if (arg == "--modules") {
            const auto v = value();
            if (!v) return missing();
            const auto n = parse_number<unsigned>(*v);
            if (!n || *n < 1 || *n > 3) return bad(*v, "1 to 3");
            dryer.modules = *n;
        } else if (arg == "--family") {
            const auto v = value();
            if (!v) return missing();
            if (*v != "length" && *v != "tower") return bad(*v, "length or tower");
            dryer.family = *v == "tower" ? Family::tower : Family::length;
        } else if (arg == "--mode") {
            const auto v = value();
            if (!v) return missing();
            if (*v != "continuous" && *v != "batch") return bad(*v, "continuous or batch");
            dryer.batch = *v == "batch";
        } else if (arg == "--celsius") {
            dryer.celsius = true;
        } else if (arg == "--data-log") {
            const auto v = value();
            if (!v) return missing();
            if (*v != "on" && *v != "off") return bad(*v, "on or off");
            dryer.data_log = *v == "on";
        } else if (arg == "--speed") {
            const auto v = value();
            if (!v) return missing();
            const auto x = parse_number<double>(*v);
            // Zero is refused along with negative speeds, so simulated time can't be made to stand
            // still from here.
            if (!x || !std::isfinite(*x) || *x <= 0 || *x > 10000) return bad(*v, "0 < X <= 10000");
            o.board.speed = *x;
        } else if (arg == "--silence-after") {
            const auto v = value();
            if (!v) return missing();
            const auto s = parse_seconds(*v);
            if (!s) return bad(*v, "seconds");
            o.board.silence_after = *s;
        } else if (arg == "--bad-crc") {
            o.board.bad_crc = true;
        } else if (arg == "--short-frames") {
            o.board.short_frames = true;
        } else if (arg == "--warn-at") {
            const auto v = value();
            if (!v) return missing();
            const auto w = parse_warning(*v);
            if (!w) return bad(*v, "S:NODE:WARN, node and warning 0-255");
            // Warnings add up in the order given; they are not sorted by time.
            o.board.warnings.push_back(*w);
        } else if (!arg.empty() && arg[0] == '-') {
            return fail("unknown option '" + std::string(arg) + "' (see dryer-sim --help)");
        } else {
            return fail("unexpected argument '" + std::string(arg) + "' (see dryer-sim --help)");
        }
    }
    // Checked only after the loop because the command may follow the options. "--fans 2" alone
    // parses without complaint and fails here, as does an empty command line.
    if (!have_command) return fail("missing the board to simulate: dryer-sim display ...");
    return ParsedOptions{o, {}};
}

}  // namespace orvane::sim
