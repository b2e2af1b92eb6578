/*
 * Turns the argument list into panel settings, the program's own text options and loose words, in
 * one pass from left to right. The first help, version or error ends the pass, and settings read
 * before it are already stored in the caller's objects. The default data folder comes from the
 * environment.
 */
#include "platform/program/command_line.h"

#include <charconv>
#include <cstdlib>

namespace orvane::program {
namespace {

// A variable that is set but empty counts as unset.
std::string env_or(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args, std::string_view program,
                              PanelOptions& panel, std::span<const TextOption> texts,
                              bool take_words) {
    CommandLine line;
    const auto fail = [&](std::string message) {
        line.error = std::move(message);
        return line;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The value after an option; an empty one counts as missing.
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            // Moving i on makes the loop skip the value, so a value may itself look like an
            // option: --screenshot --help takes --help as the file name.
            out = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            line.help = true;
            return line;
        }
        if (a == "--version") {
            line.version = true;
            return line;
        }
        std::string* text = a == "--screenshot" ? &panel.screenshot : nullptr;
        for (const TextOption& t : texts)
            if (a == t.name) text = t.target;
        if (a == "--fullscreen") {
            panel.fullscreen = true;
        } else if (text) {
            if (!value(*text)) return fail(a + " needs a value");
        } else if (a == "--exit-after") {
            std::string v;
            int ms = 0;
            const bool ok = value(v);
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), ms);
            // The whole text has to be a positive int: 250 passes, while 250ms stops at the m, 0
            // is not above zero and 99999999999 is out of range.
            if (!ok || ec != std::errc() || end != v.data() + v.size() || ms <= 0)
                return fail("--exit-after needs a number of milliseconds");
            panel.exit_after_ms = ms;
        } else if (take_words && (a.size() <= 1 || a[0] != '-' || !line.words.empty())) {
            // Known options are matched before this branch, so they still act as options after a
            // word; an unknown -x becomes a word there.
            line.words.push_back(a);
        } else {
            return fail("unknown option " + a + " (see " + std::string(program) + " --help)");
        }
    }
    // Checked after the loop, so the two options may come in either order.
    if (!panel.screenshot.empty() && panel.exit_after_ms == 0)
        return fail("--screenshot needs --exit-after MS");
    return line;
}

std::string panel_usage(std::string_view until) {
    return "  --fullscreen        fill the whole screen instead of a 640 x 480 window (default off)\n"
           "  --screenshot FILE   with --exit-after: write a PNG of the screen to FILE (default none)\n"
           "  --exit-after MS     end after MS milliseconds (default: run until " +
           std::string(until) +
           ")\n"
           "  --help              show this text and end\n"
           "  --version           show the version and end\n";
}

std::string data_home() {
    const std::string home = env_or("HOME", ".");
    return env_or("XDG_DATA_HOME", home + "/.local/share");
}

}  // namespace orvane::program
