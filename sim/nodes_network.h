#pragma once

// The dryer network as BootLoader sees it through the Display I/O board: one reply to every
// loader request, a flash image kept per node, and the faults a tester can switch on. No I/O
// here; the caller feeds bytes and time in and writes out what comes back when it is due.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/display_board.h"

namespace orvane::sim {

// One board on the network, as its scan entry describes it.
struct NetworkBoard {
    std::uint8_t type = 8;  // 0 Moisture Control, 8 Display I/O, 9 Main I/O, 10 Fan/Heater, 11 F/H Interface
    std::uint8_t node = 1;
    std::uint8_t boot_version = 102;      // 1.02
    std::uint8_t firmware_version = 215;  // 2.15
    std::uint8_t status = 1;              // bit 0 nothing to report, 1 invalid, 2 conflicting address
};

struct NetworkOptions {
    std::vector<NetworkBoard> boards;
    std::string image_dir;                    // each node's image is written here when its link closes
    std::optional<std::chrono::milliseconds> split;  // replies in two parts this far apart
};

// The boards when none are given: Display I/O, two Fan/Heaters and the Main I/O.
std::vector<NetworkBoard> default_boards();

// "fh:3", "di:1:1.02:2.15", "fh:4:102:215:3": kind, node id, boot and firmware versions,
// status. Kinds: di, mi, fh, fhi, mc.
std::optional<NetworkBoard> parse_board(std::string_view text, std::string& error);

inline constexpr std::size_t kFlashSize = 65536;

class NodesNetwork {
public:
    using Clock = std::chrono::steady_clock;

    struct Output {
        Clock::time_point due;
        std::vector<std::uint8_t> bytes;
    };

    explicit NodesNetwork(NetworkOptions options);

    // Takes the bytes that arrived at `now`; returns what to send back, and when.
    std::vector<Output> receive(std::span<const std::uint8_t> bytes, Clock::time_point now);

    // One line typed by whoever drives the simulator; `out` gets what it prints.
    CommandResult command(std::string_view line, std::string& out);

    // A node's flash (erased bytes 0xFF until written); every node id 1-15 has one.
    const std::array<std::uint8_t, kFlashSize>& flash(int node) const;
    bool write_image(int node, const std::filesystem::path& file) const;
    const std::vector<NetworkBoard>& boards() const { return options_.boards; }

private:
    enum class Fault : std::uint8_t { open, close, erase, start, data, count };

    void answer(std::span<const std::uint8_t> request, Clock::time_point now,
                std::vector<Output>& out);
    std::vector<std::uint8_t> reply_to(std::span<const std::uint8_t> request);
    bool take_fault(Fault f);
    const NetworkBoard* board(int node) const;

    NetworkOptions options_;
    std::vector<std::uint8_t> pending_;  // a request not yet complete
    Clock::time_point pending_since_{};
    std::map<int, std::array<std::uint8_t, kFlashSize>> flash_;
    int open_node_ = 0;
    bool erased_ = false;
    bool address_set_ = false;
    std::optional<std::uint8_t> last_block_;
    std::size_t block_offset_ = 0;
    int silent_requests_ = 0;
    std::array<int, static_cast<std::size_t>(Fault::count)> failures_{};
};

}  // namespace orvane::sim
