// `dryer-sim nodes`: the boards' network behind the Display I/O board, on a line.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>

#include "sim/line.h"
#include "sim/nodes_options.h"

namespace orvane::sim {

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
    LineReader commands;
    bool reading_commands = true;
    std::deque<NodesNetwork::Output> outgoing;  // in order of their due times
    std::array<std::uint8_t, 1024> buffer{};

    for (;;) {
        const auto now = Clock::now();
        while (!outgoing.empty() && outgoing.front().due <= now) {
            write_line(line.fd.get(), outgoing.front().bytes);
            outgoing.pop_front();
        }
        int timeout_ms = -1;
        if (!outgoing.empty()) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(outgoing.front().due - now);
            timeout_ms = static_cast<int>(std::max<long long>(0, wait.count()));
        }
        std::array<pollfd, 3> fds{{
            {line.fd.get(), POLLIN, 0},
            {sim->signals.get(), POLLIN, 0},
            {reading_commands ? STDIN_FILENO : -1, POLLIN, 0},
        }};
        if (::poll(fds.data(), fds.size(), timeout_ms) < 0) {
            if (errno == EINTR) continue;
            std::fprintf(stderr, "dryer-sim: poll: %s\n", std::strerror(errno));
            return 1;
        }
        if (fds[1].revents != 0) return 0;

        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(line.fd.get(), buffer.data(), buffer.size());
            if (n > 0) {
                for (auto& out : network.receive(
                         std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)),
                         Clock::now())) {
                    const auto at = std::upper_bound(
                        outgoing.begin(), outgoing.end(), out.due,
                        [](Clock::time_point t, const NodesNetwork::Output& o) { return t < o.due; });
                    outgoing.insert(at, std::move(out));
                }
            }
        } else if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            std::fprintf(stderr, "dryer-sim: lost %s\n", line.name.c_str());
            return 1;
        }

        if (reading_commands && fds[2].revents != 0) {
            std::vector<std::string> lines;
            reading_commands = commands.read(STDIN_FILENO, lines);
            for (const std::string& text : lines) {
                std::string out;
                const CommandResult result = network.command(text, out);
                if (!out.empty()) {
                    std::fputs(out.c_str(), stdout);
                    std::fflush(stdout);
                }
                if (result.status == CommandResult::Status::quit) return 0;
                if (result.status == CommandResult::Status::error)
                    std::fprintf(stderr, "dryer-sim: %s\n", result.message.c_str());
            }
        }
    }
}

}  // namespace orvane::sim
