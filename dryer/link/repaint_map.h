#pragma once

#include <array>
#include <cstdint>

#include "dryer/link/decoder_events.h"
#include "dryer/model/frame_layout.h"

namespace orvane {

using WindowMask = std::uint32_t;
static_assert(static_cast<unsigned>(Window::count) <= 32);

constexpr WindowMask mask(Window w) { return WindowMask{1} << static_cast<unsigned>(w); }
template <typename... W>
constexpr WindowMask mask(Window w, W... rest) {
    return mask(w) | mask(rest...);
}

// What a change of one byte repaints: whole windows, and windows of which only the part that
// shows one plenum is redrawn.
struct Repaint {
    WindowMask whole = 0;
    WindowMask per_plenum = 0;
    std::uint8_t plenum = 0;  // 1-6 when per_plenum is set
};

// The repaint for a change at each frame offset.
const std::array<Repaint, frame::kDataSize>& repaint_map();

}  // namespace orvane
