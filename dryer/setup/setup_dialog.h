#pragma once

// What the setup dialogs share: how a dialog starts from the dryer's values, how it hands back
// what changed, and where it sits on the screen.

#include <QPointer>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "dryer/model/dryer_model.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace orvane::setup {

// The value a dialog starts from: what the board confirmed, or the request still waiting for
// its echo, which opening a dialog must not undo.
inline std::uint8_t current(const DryerModel& m, std::uint16_t address, const Flag& pending) {
    return pending.is_set() ? m.requested_params.get(address) : m.dryer_status.get(address);
}

// Copies the confirmed bytes into the requested ones, unless a request for them is still out.
inline void start_from_confirmed(DryerModel& m, std::uint16_t address, std::size_t n,
                                 const Flag& pending) {
    if (pending.is_set()) return;
    for (std::size_t i = 0; i < n; ++i)
        m.requested_params.set(address + i, m.dryer_status.get(address + i));
}

// Sends the requested bytes when they differ from the confirmed ones; true when it did.
inline bool request_if_changed(DryerModel& m, std::uint16_t address, std::size_t n, Flag& pending) {
    if (m.requested_params.equals(address, m.dryer_status, address, n)) return false;
    pending.set();
    return true;
}

// Requested bytes a dialog edits, and the flag that sends them to the board.
struct Field {
    std::uint16_t address;
    std::size_t size;
    Flag PendingFlags::*pending;
};

inline void start_from_confirmed(DryerModel& m, std::span<const Field> fields) {
    for (const Field& f : fields) start_from_confirmed(m, f.address, f.size, m.pending.*f.pending);
}

inline void request_if_changed(DryerModel& m, std::span<const Field> fields) {
    for (const Field& f : fields) request_if_changed(m, f.address, f.size, m.pending.*f.pending);
}

// Bit helpers for the requested copy of a byte.
inline void set_bits(DryerModel& m, std::uint16_t address, std::uint8_t mask, bool on) {
    const std::uint8_t v = m.requested_params.get(address);
    m.requested_params.set(address, static_cast<std::uint8_t>(on ? v | mask : v & ~mask));
}
inline bool requested_bits(const DryerModel& m, std::uint16_t address, std::uint8_t mask) {
    return (m.requested_params.get(address) & mask) != 0;
}

inline void enable_all(ui::Dialog& d, std::initializer_list<int> ids, bool on) {
    for (int id : ids) ui::enable_control(d.client(), id, on);
}

// A status frame asked for a repaint: the open dialog, if any, shows the requested values again.
template <typename Setup>
void refresh(const QPointer<ui::Dialog>& open, Setup& setup) {
    if (open) {
        setup.show_state(*open);
        open->request_repaint();
    }
}

// Most setup dialogs open centred over the page, 20 pixels higher.
inline void raise_by_20(ui::Dialog& d) {
    d.move(d.x(), std::max(0, d.y() - 20));
}

}  // namespace orvane::setup
