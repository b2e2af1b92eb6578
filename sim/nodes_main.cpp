// `dryer-sim nodes`: the boards' network behind the Display I/O board, on a line.

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>

#include "sim/line.h"
#include "sim/nodes_options.h"

namespace orvane::sim {

// Serves the network in a single loop: each round sends the replies that are due, waits until the
// next one is due or something arrives, then feeds what came to the network and queues its
// answers. Returns 2 on bad options, 1 when the line cannot be opened, 0 on quit, and otherwise
// the status that wait gives.
int run_nodes(std::span<const std::string_view> args) {
    const NodesParsed parsed = parse_nodes_options(args);
    if (!parsed.options) {
        std::fprintf(stderr, "dryer-sim: %s\n", parsed.error.c_str());
        return 2;
    }
    const NodesSimOptions& options = *parsed.options;
    if (options.help) {
        std::fwrite(nodes_usage().data(), 1, nodes_usage().size(), stdout);
        return 0;
    }
    std::optional<SimRun> sim = start_sim_run(options.link == SimOptions::Link::pty, options.port);
    if (!sim) return 1;
    const SimLine& line = sim->line;

    using Clock = NodesNetwork::Clock;
    NodesNetwork network(options.network);
    std::deque<NodesNetwork::Output> outgoing;  // in order of their due times
    std::array<std::uint8_t, 1024> buffer{};

    for (;;) {
        const auto now = Clock::now();
        while (!outgoing.empty() && outgoing.front().due <= now) {
            write_line(line.fd.get(), outgoing.front().bytes);
            outgoing.pop_front();
        }
        // -1 lets poll wait without limit when nothing is queued. Otherwise the time left is
        // rounded up: 0.4 ms cut to 0 would make the loop spin until the reply is due.
        int timeout_ms = -1;
        if (!outgoing.empty()) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(outgoing.front().due - now);
            timeout_ms = static_cast<int>(std::max<long long>(0, wait.count()));
        }
        std::size_t received = 0;
        std::vector<std::string> lines;
        if (const auto status = sim->wait(timeout_ms, buffer, received, lines)) return *status;

        if (received > 0) {
            const std::span<const std::uint8_t> bytes(buffer.data(), received);
            for (auto& out : network.receive(bytes, Clock::now())) {
                // upper_bound puts a reply after those due at the same moment, so equal times keep
                // their order. The front is then the earliest, which the sending loop and the
                // timeout rely on.
                const auto at = std::upper_bound(
                    outgoing.begin(), outgoing.end(), out.due,
                    [](Clock::time_point t, const NodesNetwork::Output& o) { return t < o.due; });
                outgoing.insert(at, std::move(out));
            }
        }
        for (const std::string& text : lines) {
            std::string out;
            const CommandResult result = network.command(text, out);
            if (!out.empty()) {
                std::fputs(out.c_str(), stdout);
                std::fflush(stdout);
            }
            // Checked after the command's output has been printed. Replies still queued are
            // dropped.
            if (result.status == CommandResult::Status::quit) return 0;
            if (result.status == CommandResult::Status::error)
                std::fprintf(stderr, "dryer-sim: %s\n", result.message.c_str());
        }
    }
}

}  // namespace orvane::sim
