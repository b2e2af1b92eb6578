/*
 * Gives the decoder tests their two ends: a frame to fill byte by byte, and a listener that stores
 * what the decoder asks for. The decoder's calls append to the lists and counters under a mutex,
 * and its two questions are answered from plain fields that the test sets. The lists keep the
 * order of the calls, and results add up over frames until reset().
 */
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "dryer/link/decoder_events.h"
#include "dryer/model/frame_layout.h"

namespace orvane::testing {

// Records the decoder's call-outs, so a test can say what a frame asked of the screens.
class RecordingEvents : public DecoderEvents {
public:
    // Equality covers both members, so a test can compare whole lists of calls.
    struct RepaintCall {
        Window window;
        unsigned plenum;
        friend bool operator==(const RepaintCall&, const RepaintCall&) = default;
    };

    void repaint(Window window, unsigned plenum) override {
        std::lock_guard lock(mutex_);
        repaints.push_back({window, plenum});
    }
    bool main_screen_active() override { return main_screen; }
    void view_arrangement() override {
        std::lock_guard lock(mutex_);
        ++view_arrangements;
    }
    void batch_button_arrangement() override {
        std::lock_guard lock(mutex_);
        ++batch_button_arrangements;
    }
    void record_shutdown(std::uint8_t node_id, std::uint8_t warning_id) override {
        std::lock_guard lock(mutex_);
        shutdowns.emplace_back(node_id, warning_id);
    }
    bool meter_roll_dialog_open() override { return dialog_open; }

    // The plenum must match exactly: with the default 0 a repaint of a single plenum is not found.
    bool repainted(Window w, unsigned plenum = 0) const {
        std::lock_guard lock(mutex_);
        for (const RepaintCall& r : repaints)
            if (r.window == w && r.plenum == plenum) return true;
        return false;
    }
    // Clears only what was recorded; main_screen and dialog_open keep the test's settings.
    void reset() {
        std::lock_guard lock(mutex_);
        repaints.clear();
        shutdowns.clear();
        view_arrangements = 0;
        batch_button_arrangements = 0;
    }

    bool main_screen = true;
    bool dialog_open = false;
    std::vector<RepaintCall> repaints;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> shutdowns;  // node, warning
    int view_arrangements = 0;
    int batch_button_arrangements = 0;

private:
    mutable std::mutex mutex_;
};

// A status frame under construction: 300 data bytes and room for the CRC.
struct FrameBytes {
    std::array<std::uint8_t, frame::kFrameSize> bytes{};

    std::uint8_t& operator[](std::size_t k) { return bytes[k]; }
    const std::uint8_t* data() const { return bytes.data(); }
    // Low byte first, in two's complement: 436 is stored as B4 01 and -2 as FE FF.
    void s16le(std::size_t k, std::int16_t v) {
        bytes[k] = static_cast<std::uint8_t>(v & 0xFF);
        bytes[k + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }
    void min_sec(std::size_t k, std::uint8_t m, std::uint8_t s) {
        bytes[k] = m;
        bytes[k + 1] = s;
    }
};

}  // namespace orvane::testing
