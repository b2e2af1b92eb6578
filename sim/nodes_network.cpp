/*
 * Plays the boards' side of a flash loading protocol and keeps the nodes' flash in memory. Bytes
 * go into receive, which gathers them into requests in pending_ and checks the CRC; answer then
 * applies silence and splitting around reply_to, which changes the session state and builds the
 * reply. A download runs in the order open, erase, start, data blocks, close, and an erase, start
 * or data block that comes too early is refused. Typed lines reach command, which changes the
 * boards, fault counters and split setting that later requests meet.
 */
#include "sim/nodes_network.h"

#include <algorithm>
#include <fstream>

#include "dryer/link/crc16.h"
#include "sim/command_words.h"

namespace orvane::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A request that stops arriving half-way is dropped after this long.
constexpr std::chrono::milliseconds kStaleRequest{500};

// "2.15" or "215": the version number shown as 2.15.
std::optional<std::uint8_t> version(std::string_view text) {
    // With a point, exactly two digits must follow: "2.5" is refused, as it would otherwise come
    // out as 205. "2.15" gives 2 * 100 + 15 = 215, while "2.56" gives 256, which does not fit the
    // byte.
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos) {
        const auto v = number(text, 255);
        return v ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*v)) : std::nullopt;
    }
    const auto whole = number(text.substr(0, dot), 2);
    const std::string_view frac = text.substr(dot + 1);
    const auto hundredths = frac.size() == 2 ? number(frac, 99) : std::nullopt;
    if (!whole || !hundredths || *whole * 100 + *hundredths > 255) return std::nullopt;
    return static_cast<std::uint8_t>(*whole * 100 + *hundredths);
}

std::optional<std::uint8_t> type_of(std::string_view kind) {
    if (kind == "di") return 8;
    if (kind == "mi") return 9;
    if (kind == "fh") return 10;
    if (kind == "fhi") return 11;
    if (kind == "mc") return 0;
    return std::nullopt;
}

// Bytes a request takes, by its code; 0 for a byte that starts none.
std::size_t request_size(std::uint8_t code) {
    switch (code) {
        case 1:
        case 2: return 6;
        case 3: return 5;
        case 4: return 261;
        case 5: return 4;
        default: return 0;
    }
}

Bytes with_crc(Bytes body) {
    body.resize(body.size() + 2);
    crc16_append(body.data(), body.size() - 2);
    return body;
}

CommandResult error(std::string message) {
    return CommandResult{CommandResult::Status::error, std::move(message)};
}

}  // namespace

std::vector<NetworkBoard> default_boards() {
    return {{8, 1, 102, 215, 1}, {10, 2, 102, 215, 1}, {10, 3, 102, 215, 1}, {9, 14, 102, 215, 1}};
}

// Splits at the colons, so parts has at least one entry even for empty text. Three parts are
// refused, as a boot version needs a firmware version beside it. "di:1:1.02:2.15" gives type 8,
// node 1 and versions 102 and 215, and the status keeps its default. Nodes up to 255 are accepted,
// though only 1 to 15 can be opened.
std::optional<NetworkBoard> parse_board(std::string_view text, std::string& error_text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string_view::npos ? colon : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    NetworkBoard b;
    const auto type = type_of(parts[0]);
    const auto node = parts.size() > 1 ? number(parts[1], 255) : std::nullopt;
    if (!type || !node || parts.size() == 3 || parts.size() > 5) {
        error_text = "bad board '" + std::string(text) +
                     "' (expected KIND:NODE[:BOOT:FIRMWARE[:STATUS]], KIND di, mi, fh, fhi or mc)";
        return std::nullopt;
    }
    b.type = *type;
    b.node = static_cast<std::uint8_t>(*node);
    if (parts.size() >= 4) {
        const auto boot = version(parts[2]);
        const auto firmware = version(parts[3]);
        if (!boot || !firmware) {
            error_text = "bad versions in '" + std::string(text) + "' (expected 1.02 or 102, up to 2.55)";
            return std::nullopt;
        }
        b.boot_version = *boot;
        b.firmware_version = *firmware;
    }
    if (parts.size() == 5) {
        const auto status = number(parts[4], 255);
        if (!status) {
            error_text = "bad status in '" + std::string(text) + "' (expected 0-255)";
            return std::nullopt;
        }
        b.status = static_cast<std::uint8_t>(*status);
    }
    return b;
}

NodesNetwork::NodesNetwork(NetworkOptions options) : options_(std::move(options)) {
    // Flash starts out as an erase request leaves it, all 0xFF. Nodes index the array directly,
    // hence the count from 1.
    for (int id = 1; id <= 15; ++id) flash_[id].fill(0xFF);
}

const std::array<std::uint8_t, kFlashSize>& NodesNetwork::flash(int node) const {
    return flash_.at(std::clamp(node, 1, 15));
}

bool NodesNetwork::write_image(int node, const std::filesystem::path& file) const {
    const auto& f = flash(node);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
    return static_cast<bool>(out);
}

const NetworkBoard* NodesNetwork::board(int node) const {
    // With two boards on one address the first answers.
    for (const NetworkBoard& b : options_.boards)
        if (b.node == node) return &b;
    return nullptr;
}

std::vector<NodesNetwork::Output> NodesNetwork::receive(std::span<const std::uint8_t> bytes,
                                                        Clock::time_point now) {
    std::vector<Output> out;
    // The age counts from the request's first byte, not its last, and is looked at only when more
    // bytes come. With half a request at 0 ms and the rest at 600 ms, the half is dropped and the
    // rest is searched for a new start.
    if (!pending_.empty() && now - pending_since_ > kStaleRequest) pending_.clear();
    for (const std::uint8_t b : bytes) {
        if (pending_.empty()) {
            if (request_size(b) == 0) continue;  // not the start of a request: skipped
            pending_since_ = now;
        }
        pending_.push_back(b);
        if (pending_.size() == request_size(pending_[0])) {
            const Bytes request = std::move(pending_);
            // A moved-from vector has no guaranteed content, and the next byte must find it empty.
            pending_.clear();
            // A request with a bad CRC is not for us; the loader will resend it.
            if (crc16_check(request.data(), request.size() - 2)) answer(request, now, out);
        }
    }
    return out;
}

// Uses up one armed failure. Callers test it first in their conditions, so a failure is spent even
// on a request that would be refused anyway. After "fail erase 2" the next two erases fail and the
// third is judged normally.
bool NodesNetwork::take_fault(Fault f) {
    int& n = failures_[static_cast<std::size_t>(f)];
    if (n == 0) return false;
    --n;
    return true;
}

void NodesNetwork::answer(std::span<const std::uint8_t> request, Clock::time_point now,
                          std::vector<Output>& out) {
    // Silence comes before reply_to, so a swallowed request changes nothing: a silenced erase
    // leaves the flash as it was and spends no armed failure.
    if (silent_requests_ > 0) {
        --silent_requests_;
        return;
    }
    Bytes reply = reply_to(request);
    if (reply.empty()) return;
    if (options_.split && reply.size() > 1) {
        // A 6-byte reply goes out as 3 and 3 bytes, the second half due later by the split time.
        // Nothing waits here; the caller has to send each part when it is due.
        const auto half = static_cast<std::ptrdiff_t>(reply.size() / 2);
        out.push_back({now, Bytes(reply.begin(), reply.begin() + half)});
        out.push_back({now + *options_.split, Bytes(reply.begin() + half, reply.end())});
        return;
    }
    out.push_back({now, std::move(reply)});
}

std::vector<std::uint8_t> NodesNetwork::reply_to(std::span<const std::uint8_t> r) {
    switch (r[0]) {
        case 1: {
            const std::uint8_t node = r[2];
            // Zero here closes, any other value opens. The last body byte answers 0 for closed, 1
            // for opened and 2 for refused.
            if (r[3] == 0) {
                const Fault f = Fault::close;
                if (take_fault(f)) return with_crc({0x81, 2, node, 2});
                // Saved before open_node_ is cleared, since that picks the flash and names the
                // file; the node in the request is only echoed.
                if (open_node_ != 0 && !options_.image_dir.empty())
                    write_image(open_node_, std::filesystem::path(options_.image_dir) /
                                                ("node-" + std::to_string(open_node_) + ".bin"));
                open_node_ = 0;
                return with_crc({0x81, 2, node, 0});
            }
            if (take_fault(Fault::open) || board(node) == nullptr || node < 1 || node > 15)
                return with_crc({0x81, 2, node, 2});
            open_node_ = node;
            // Each open starts over: erase and start must come again before data is taken.
            erased_ = address_set_ = false;
            last_block_.reset();
            return with_crc({0x81, 2, node, 1});
        }
        case 2: {
            if (take_fault(Fault::erase) || open_node_ == 0) return with_crc({0x82, 3, 0, 0, 0});
            flash_[open_node_].fill(0xFF);
            erased_ = true;
            return with_crc({0x82, 3, 0, 0, 1});
        }
        case 3: {
            if (take_fault(Fault::start) || open_node_ == 0 || !erased_)
                return with_crc({0x83, 2, 0, 0});
            address_set_ = true;
            last_block_.reset();
            block_offset_ = 0;
            return with_crc({0x83, 2, 0, 1});
        }
        case 4: {
            const std::uint8_t number = r[2];
            if (take_fault(Fault::data) || !address_set_) return with_crc({0x84, 1, 0});
            // A block sent again after a lost reply lands where it did the first time.
            std::size_t at = block_offset_;
            // Blocks must follow one another, and only the latest may repeat. After block 1 at
            // offset 256, another 1 lands at 256 and a 2 at 512. The cast lets the 8-bit number
            // wrap, so 0 follows 255 while the offset goes on growing.
            if (last_block_ && number != *last_block_) {
                if (number != static_cast<std::uint8_t>(*last_block_ + 1)) return with_crc({0x84, 1, 0});
                at = block_offset_ + 256;
            } else if (!last_block_ && number != 0) {
                return with_crc({0x84, 1, 0});
            }
            if (at + 256 > kFlashSize) return with_crc({0x84, 1, 0});
            std::copy_n(r.begin() + 3, 256, flash_[open_node_].begin() + static_cast<std::ptrdiff_t>(at));
            block_offset_ = at;
            last_block_ = number;
            return with_crc({0x84, 1, 1});
        }
        case 5: {
            // The table has a fixed size of 32 entries of 5 bytes, unused ones left zero, so the
            // reply is 2 + 160 + 2 = 164 bytes even without boards. Boards past the 32nd are left
            // out. The third board's entry starts at 2 + 5 * 2 = 12.
            Bytes reply{0x85, 160};
            reply.resize(2 + 160, 0);
            std::size_t i = 0;
            for (const NetworkBoard& b : options_.boards) {
                if (i == 32) break;
                const Bytes entry{b.boot_version, b.firmware_version, b.node, b.type, b.status};
                std::copy(entry.begin(), entry.end(), reply.begin() + 2 + static_cast<std::ptrdiff_t>(5 * i++));
            }
            return with_crc(reply);
        }
        default: return {};
    }
}

// A known verb with the wrong number of words falls through to the unknown-command error, as
// "silence" alone does. Counts given to silence and fail replace the earlier ones rather than add
// to them.
CommandResult NodesNetwork::command(std::string_view line, std::string& out) {
    const auto w = words(line);
    if (w.empty()) return {};
    const std::string_view verb = w[0];
    if (verb == "quit") return {CommandResult::Status::quit, {}};
    if (verb == "silence" && w.size() == 2) {
        const auto k = number(w[1], 1000000);
        if (!k) return error("silence K: K a number of requests");
        silent_requests_ = static_cast<int>(*k);
        return {};
    }
    if (verb == "fail" && w.size() == 3) {
        const std::pair<std::string_view, Fault> kinds[] = {
            {"open", Fault::open}, {"close", Fault::close}, {"erase", Fault::erase},
            {"start", Fault::start}, {"data", Fault::data}};
        const auto k = number(w[2], 1000000);
        for (const auto& [name, fault] : kinds) {
            if (w[1] == name && k) {
                failures_[static_cast<std::size_t>(fault)] = static_cast<int>(*k);
                return {};
            }
        }
        return error("fail open|close|erase|start|data K");
    }
    if (verb == "split" && (w.size() == 2 || w.size() == 3)) {
        if (w[1] == "off" && w.size() == 2) {
            options_.split.reset();
            return {};
        }
        const auto ms = w.size() == 3 ? number(w[2], 60000) : std::optional<unsigned>(100);
        if (w[1] == "on" && ms) {
            options_.split = std::chrono::milliseconds(*ms);
            return {};
        }
        return error("split on [MS] | split off");
    }
    if (verb == "add" && w.size() == 2) {
        std::string why;
        const auto b = parse_board(w[1], why);
        if (!b) return error(why);
        options_.boards.push_back(*b);
        return {};
    }
    if (verb == "remove" && w.size() == 2) {
        const auto node = number(w[1], 255);
        if (!node) return error("remove NODE");
        // Takes out every board on the address. Its flash stays, and a session already open goes
        // on, since erase, start and data do not look at the boards.
        std::erase_if(options_.boards, [&](const NetworkBoard& b) { return b.node == *node; });
        return {};
    }
    if (verb == "dump" && w.size() == 3) {
        const auto node = number(w[1], 15);
        if (!node || *node < 1) return error("dump NODE FILE: NODE 1-15");
        if (!write_image(static_cast<int>(*node), std::string(w[2])))
            return error("cannot write " + std::string(w[2]));
        return {};
    }
    if (verb == "boards" && w.size() == 1) {
        for (const NetworkBoard& b : options_.boards) {
            out += "node " + std::to_string(b.node) + " type " + std::to_string(b.type) + " boot " +
                   std::to_string(b.boot_version) + " firmware " +
                   std::to_string(b.firmware_version) + " status " + std::to_string(b.status) + "\n";
        }
        return {};
    }
    return error("unknown command '" + std::string(line) + "' (see dryer-sim --help)");
}

}  // namespace orvane::sim
