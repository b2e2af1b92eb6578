/*
 * Turns the arguments after "nodes" into a NodesSimOptions or one error message. The parser walks
 * the arguments once, from left to right, and stops at the first problem or at --help. The link
 * options go through take_link_option, which the display command line uses too, and board
 * descriptions go through parse_board. The default boards are filled in only after the walk, when
 * it is known that none were given.
 */
#include "sim/nodes_options.h"

#include <charconv>

namespace orvane::sim {
namespace {

// This text is written by hand and not built from the parser, so the defaults and ranges it states
// have to be changed together with the code that applies them.
constexpr std::string_view kUsage = R"(usage: dryer-sim nodes [--pty | --port DEV] [options]

Simulates the dryer network as BootLoader reaches it through the Display I/O board: answers
the scan, link, erase, start address and data block requests and keeps each node's flash.

Link:
  --pty                  create a pseudo-terminal and print its path as the first line (default)
  --port DEV             use the serial device DEV (38400 baud, 8E1)
Boards:
  --board KIND:NODE[:BOOT:FIRMWARE[:STATUS]]
                         a board on the network (repeatable); KIND di, mi, fh, fhi or mc;
                         versions as 1.02 or 102 (default 1.02 and 2.15); STATUS the scan's
                         status byte: 1 nothing to report, 2 invalid, 4 conflicting address
                         (default 1). Two boards with one NODE make a conflicting address.
                         Without --board: di:1 fh:2 fh:3 mi:14
  --image-dir DIR        write each node's flash to DIR/node-N.bin when its link closes
Faults:
  --split MS             send every reply in two parts, MS milliseconds apart
  --help                 show this text

Commands on standard input, one per line:
  silence K              no reply to the next K requests
  fail open|close|erase|start|data K
                         failure replies to the next K requests of that kind
  split on [MS] | split off
                         replies in two parts, MS apart (default 100)
  add KIND:NODE[:BOOT:FIRMWARE[:STATUS]]   a board joins the network
  remove NODE            the boards at NODE leave
  dump NODE FILE         write the node's flash (65,536 bytes) to FILE
  boards                 list the boards
  quit                   exit
SIGTERM and SIGINT end the simulator with exit status 0.
)";

NodesParsed fail(std::string message) {
    return NodesParsed{std::nullopt, std::move(message)};
}

}  // namespace

std::string_view nodes_usage() {
    return kUsage;
}

NodesParsed parse_nodes_options(std::span<const std::string_view> args) {
    NodesSimOptions o;
    bool have_link = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Steps i onto the value, so the loop's own increment then passes over it. Nothing is
        // consumed when the option is the last argument.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        const auto missing = [&] { return fail("option " + std::string(arg) + " needs a value"); };
        if (arg == "--help" || arg == "-h") {
            // Returns at once: arguments after --help are not looked at, while a mistake before it
            // has already been reported.
            o.help = true;
            return {o, {}};
        }
        // An engaged result means the argument was a link option: empty text when it was accepted,
        // otherwise the reason to refuse it.
        if (const auto link = take_link_option(args, i, have_link, o.link, o.port)) {
            if (!link->empty()) return fail(*link);
        } else if (arg == "--board") {
            const auto v = value();
            if (!v) return missing();
            std::string why;
            const auto b = parse_board(*v, why);
            if (!b) return fail(why);
            o.network.boards.push_back(*b);
        } else if (arg == "--image-dir") {
            const auto v = value();
            if (!v || v->empty()) return missing();
            o.network.image_dir = std::string(*v);
        } else if (arg == "--split") {
            const auto v = value();
            if (!v) return missing();
            unsigned ms = 0;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), ms);
            // The end check refuses trailing text such as "80ms", and the unsigned type refuses
            // "-5". A value of 0 passes and still sets the split, with both parts due together.
            if (ec != std::errc{} || end != v->data() + v->size() || ms > 60000)
                return fail("bad value '" + std::string(*v) + "' for --split (expected 0-60000)");
            o.network.split = std::chrono::milliseconds(ms);
        } else {
            return fail("unknown option '" + std::string(arg) + "' (see dryer-sim nodes --help)");
        }
    }
    // Given boards replace the defaults and do not add to them: a lone "--board fh:3" makes a
    // network of one board.
    if (o.network.boards.empty()) o.network.boards = default_boards();
    return {o, {}};
}

}  // namespace orvane::sim
