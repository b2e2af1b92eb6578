#pragma once

// A Display I/O board for tests, on a pseudo-terminal: it answers every packet of the display
// with a status frame, keeps the items the display wrote, and takes them into its frame as the
// board does, so the display sees its changes echoed. Packets are read apart from the link's
// own code, so a wrong address, width or byte order shows.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dryer/link/crc16.h"
#include "dryer/link/testing/pty_board.h"

namespace orvane::testing {

class EchoBoard {
public:
    struct Item {
        std::uint16_t address;
        std::vector<std::uint8_t> data;
    };

    EchoBoard() : thread_([this] { run(); }) {}
    ~EchoBoard() {
        stop_ = true;
        thread_.join();
    }
    EchoBoard(const EchoBoard&) = delete;
    EchoBoard& operator=(const EchoBoard&) = delete;

    bool ok() const { return pty_.ok(); }
    const std::string& port() const { return pty_.slave_path(); }

    void set(std::size_t k, std::uint8_t v) {
        std::lock_guard lock(mutex_);
        image_[k] = v;
    }
    void set_s16le(std::size_t k, std::int16_t v) {
        set(k, static_cast<std::uint8_t>(v & 0xFF));
        set(k + 1, static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    void set_min_sec(std::size_t k, std::uint8_t minutes, std::uint8_t seconds) {
        set(k, minutes);
        set(k + 1, seconds);
    }
    std::uint8_t get(std::size_t k) const {
        std::lock_guard lock(mutex_);
        return image_[k];
    }
    // Whether written items go into the frame (the board taking them) or are ignored.
    void take_writes(bool on) { take_writes_ = on; }

    // Good packets seen so far, and every item in them in the order they came.
    std::size_t packets() const {
        std::lock_guard lock(mutex_);
        return packets_;
    }
    std::vector<Item> items() const {
        std::lock_guard lock(mutex_);
        return items_;
    }
    // The items for `address` that came after the first `skip` items.
    std::vector<Item> items_at(std::uint16_t address, std::size_t skip = 0) const {
        std::vector<Item> out;
        const std::vector<Item> all = items();
        for (std::size_t i = skip; i < all.size(); ++i)
            if (all[i].address == address) out.push_back(all[i]);
        return out;
    }

private:
    void run() {
        while (!stop_) {
            const std::vector<std::uint8_t> chunk = pty_.receive_if_any(std::chrono::milliseconds(50));
            if (chunk.empty()) continue;
            take(chunk);
            std::vector<std::uint8_t> frame(302, 0);
            {
                std::lock_guard lock(mutex_);
                for (std::size_t k = 3; k < 300; ++k) frame[k] = image_[k];
            }
            crc16_append(frame.data(), 300);
            pty_.send(frame);
        }
    }

    void take(const std::vector<std::uint8_t>& p) {
        if (p.size() < 4 || p[0] != p.size() || !crc16_check(p.data(), p.size() - 2)) return;
        std::vector<Item> found;
        std::size_t at = 2;
        for (unsigned i = 0; i < p[1]; ++i) {
            if (at + 3 > p.size() - 2) return;
            const auto address = static_cast<std::uint16_t>(p[at] << 8 | p[at + 1]);
            const std::size_t n = p[at + 2];
            if (at + 3 + n > p.size() - 2) return;
            found.push_back({address, {p.begin() + static_cast<long>(at + 3),
                                       p.begin() + static_cast<long>(at + 3 + n)}});
            at += 3 + n;
        }
        std::lock_guard lock(mutex_);
        ++packets_;
        for (const Item& item : found) {
            items_.push_back(item);
            if (!take_writes_) continue;
            for (std::size_t k = 0; k < item.data.size() && item.address + k < 300; ++k)
                if (item.address + k >= 3) image_[item.address + k] = item.data[k];
        }
    }

    PtyBoard pty_;
    mutable std::mutex mutex_;
    std::uint8_t image_[300] = {};
    std::vector<Item> items_;
    std::size_t packets_ = 0;
    std::atomic<bool> take_writes_{true};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace orvane::testing
