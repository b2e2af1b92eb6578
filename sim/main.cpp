// dryer-sim: stands in for the dryer's Display I/O board on a pseudo-terminal or a serial port.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "sim/display_board.h"
#include "sim/line.h"
#include "sim/nodes_options.h"
#include "sim/options.h"
#include "version.h"

namespace orvane::sim {
namespace {

using Clock = std::chrono::steady_clock;

// A display polls several times a second; this long without a packet, it has gone.
constexpr std::chrono::seconds kDisplayGone{2};

int run(const SimOptions& options) {
    std::optional<SimRun> sim = start_sim_run(options.link == SimOptions::Link::pty, options.port);
    if (!sim) return 1;
    const SimLine& line = sim->line;

    DisplayBoard board(options.board, Clock::now());
    std::array<std::uint8_t, 512> buffer{};

    auto last_packet = Clock::now();
    for (;;) {
        const auto now = Clock::now();
        board.advance(now);
        // A display killed without closing the line leaves the pty in exclusive mode, which a
        // real line loses with its last close but the slave end held here keeps: its next
        // start could not open the line. Once the display has gone quiet the mode is cleared.
        if (line.keep_open && now - last_packet >= kDisplayGone) line.clear_exclusive();
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(board.next_wakeup(now) - now);
        if (line.keep_open) wait = std::min<std::chrono::milliseconds>(wait, kDisplayGone);
        const int timeout_ms = static_cast<int>(std::max<long long>(0, wait.count()));

        std::size_t received = 0;
        std::vector<std::string> lines;
        if (const auto status = sim->wait(timeout_ms, buffer, received, lines)) return *status;

        if (received > 0) {
            last_packet = Clock::now();
            const auto reply =
                board.receive(std::span<const std::uint8_t>(buffer.data(), received), Clock::now());
            if (!reply.empty()) write_line(line.fd.get(), reply);
        }
        for (const std::string& text : lines) {
            const CommandResult result = board.command(text);
            if (result.status == CommandResult::Status::quit) return 0;
            // Errors and reports both go to standard error: standard output names the
            // line, and the display that started the simulator stops reading it.
            std::size_t from = 0;
            while (from < result.message.size()) {
                const std::size_t end = result.message.find('\n', from);
                const std::string one = result.message.substr(from, end - from);
                std::fprintf(stderr, "dryer-sim: %s\n", one.c_str());
                if (end == std::string::npos) break;
                from = end + 1;
            }
            // Under OrvaneDryer --simulate nothing reads standard output after the first
            // line; the typist sees standard error.
            if (!result.output.empty() &&
                (std::printf("%s\n", result.output.c_str()) < 0 || std::fflush(stdout) != 0)) {
                std::fprintf(stderr, "dryer-sim: %s\n", result.output.c_str());
            }
        }
    }
}

}  // namespace
}  // namespace orvane::sim

int main(int argc, char** argv) {
    using namespace orvane::sim;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "nodes")
        return run_nodes(std::span<const std::string_view>(args).subspan(1));
    const ParsedOptions parsed = parse_options(args);
    if (!parsed.options) {
        std::fprintf(stderr, "dryer-sim: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options->version) {
        std::printf("dryer-sim %s\n", orvane::kVersion);
        return 0;
    }
    if (parsed.options->help) {
        std::fwrite(usage().data(), 1, usage().size(), stdout);
        return 0;
    }
    return run(*parsed.options);
}
