/*
 * Compares one status frame with the confirmed state in the model, copies what changed, reacts to
 * it, and clears request flags once the board reports what was requested. Pass walks the decoded
 * groups in field-table order: visit updates the state for a group, then echo tests the requests
 * that end in it. While an early byte is handled, later ones still hold the previous frame's
 * values, and several handlers depend on that. Repaints are collected during the walk and sent at
 * its end, so a window is not redrawn again for every byte that changed.
 */
#include "dryer/link/status_decoder.h"

#include <algorithm>
#include <array>
#include <bit>

#include "dryer/link/command_items.h"
#include "dryer/model/frame_layout.h"
#include "dryer/link/repaint_map.h"

namespace orvane {
namespace {

constexpr std::uint32_t kRecordHoldOffSeconds = 100;
constexpr std::uint32_t kLongestLoadSeconds = 86400;
constexpr std::uint8_t kSelectionBits = 0x3F;  // bits 0-5 of byte 159; bit 7 is the knob's
constexpr std::uint8_t kCriteriaMask = 0x70;   // drying criteria bits of byte 257
constexpr std::uint8_t kTimeCriterionOnly = 0x10;

// The decoded and copied fields, one group per element, in offset order.
struct Group {
    std::uint16_t offset;
    std::uint8_t width;
};

// Counts array elements rather than fields, because the size of kGroups must be known before it is
// filled. Its filter has to match the one in kGroups.
constexpr std::size_t count_groups() {
    std::size_t n = 0;
    for (const frame::Field& f : frame::kFields)
        if (f.use != frame::Use::not_decoded) n += f.count;
    return n;
}

// Each array element becomes its own group, so a change in one element is compared, copied and
// repainted without touching its neighbours.
constexpr auto kGroups = [] {
    std::array<Group, count_groups()> groups{};
    std::size_t n = 0;
    for (const frame::Field& f : frame::kFields) {
        if (f.use == frame::Use::not_decoded) continue;
        for (unsigned i = 0; i < f.count; ++i) groups[n++] = {f.at(i), f.width};
    }
    return groups;
}();

// Items whose flag clears by comparing confirmed and requested bytes, indexed by the offset of
// their last byte, so the test runs once that byte has been visited.
constexpr bool echoes_by_comparison(ItemEcho e) {
    return e == ItemEcho::general || e == ItemEcho::masked_bit6_217 ||
           e == ItemEcho::masked_bits01;
}

// Items sorted by the offset of their last byte, with start marking where each offset's run
// begins. The extra last entry gives the final offset an end as well. Positions and item numbers
// are stored in one byte, which limits the command list to 255 items.
struct EchoIndex {
    std::array<std::uint8_t, frame::kDataSize + 1> start{};  // items of offset k: start[k]..start[k+1]
    std::array<std::uint8_t, kCommandItems.size()> items{};
};

constexpr EchoIndex kEchoIndex = [] {
    EchoIndex index{};
    std::size_t n = 0;
    for (std::size_t k = 0; k < frame::kDataSize; ++k) {
        index.start[k] = static_cast<std::uint8_t>(n);
        for (std::size_t i = 0; i < kCommandItems.size(); ++i) {
            const CommandItem& item = kCommandItems[i];
            // An item at address 10 with two bytes is filed under 11, so it is compared only after
            // both bytes have been visited.
            if (echoes_by_comparison(item.echo) && item.address + item.n - 1u == k)
                index.items[n++] = static_cast<std::uint8_t>(i);
        }
    }
    index.start[frame::kDataSize] = static_cast<std::uint8_t>(n);
    return index;
}();

// Links a running time to its reload flag. Each timer case in visit needs a row here, since
// reload_timer relies on finding one.
struct ReloadTimer {
    std::uint16_t offset;
    Flag PendingFlags::*flag;
};
constexpr ReloadTimer kReloadTimers[] = {
    {frame::hi_heat_timer_remaining.offset, &PendingFlags::pending_hi_heat_timer_reload},
    {frame::cool_timer_remaining.offset, &PendingFlags::pending_cool_timer_reload},
    {frame::unload_timer_remaining.offset, &PendingFlags::pending_unload_timer_reload},
    {frame::lo_heat_timer_remaining.offset, &PendingFlags::pending_lo_heat_timer_reload},
};

// The work on a single frame. It keeps references to the model and the frame pointer, so both must
// outlive it, and its repaint masks start empty.
class Pass {
public:
    Pass(DryerModel& model, DecoderEvents& events, const std::uint8_t* frame)
        : m_(model), status_(model.dryer_status), req_(model.requested_params),
          p_(model.pending), ev_(events), f_(frame) {}

    void run() {
        for (const Group& g : kGroups) {
            visit(g);
            // Runs even when visit found no change, so a request for a value the board already
            // reports is confirmed too.
            echo(g);
            // By now the counter bytes have been copied, while the calibration command byte is
            // still to come. A flag raised here can thus be confirmed by its echo in this same
            // pass.
            if (g.offset == frame::status_byte_168.offset) bushel_zero_handshake();
        }
        // These dialogs are repainted on each frame while their flag is set, whether or not a byte
        // changed. Testing after the loop means a flag cleared by an echo in this pass no longer
        // counts.
        if (p_.display_settings_request.is_set())
            whole_ |= mask(Window::continuous_flow_setup_dialog, Window::staged_batch_setup_dialog);
        if (p_.pending_batch_max_time.is_set()) whole_ |= mask(Window::staged_batch_setup_dialog);
        flush_repaints();
    }

private:
    bool differs(std::size_t k, std::size_t n) const { return !status_.equals(k, f_ + k, n); }

    // Stores all n bytes but marks only the repaint entry of the first, so a wide field must have
    // its windows listed at its first offset.
    void copy(std::size_t k, std::size_t n) {
        status_.store(k, f_ + k, n);
        mark_repaint(k);
    }

    void mark_repaint(std::size_t k) {
        const Repaint& r = repaint_map()[k];
        whole_ |= r.whole;
        // Each step takes the lowest set bit as the window number, and w &= w - 1 then removes
        // that bit.
        for (WindowMask w = r.per_plenum; w != 0; w &= w - 1)
            plenums_[static_cast<unsigned>(std::countr_zero(w))] |=
                static_cast<std::uint8_t>(1u << (r.plenum - 1));
    }

    void flush_repaints() {
        for (unsigned w = 0; w < static_cast<unsigned>(Window::count); ++w) {
            const auto window = static_cast<Window>(w);
            // A whole repaint, sent as plenum 0, covers the parts, so the per-plenum marks of that
            // window are skipped.
            if (whole_ & mask(window)) {
                ev_.repaint(window, 0);
                continue;
            }
            for (unsigned p = 1; p <= 6; ++p)
                if (plenums_[w] & (1u << (p - 1))) ev_.repaint(window, p);
        }
    }

    void visit(const Group& g) {
        const std::uint16_t k = g.offset;
        switch (k) {
            case 9: case 14: case 19: case 252: return reload_timer(k);
            case 156: case 157: case 158: return speed_setpoint(k);
            case 159: return control_block();
            // Byte 159 handles these three together with itself, so they are not copied into the
            // confirmed state here.
            case 160: case 161: case 162: return;  // part of the control block
            case 185: return active_warning();
            default: break;
        }
        if (!differs(k, g.width)) return;
        // Must be read before copy overwrites it. Only the first byte of the group is kept, so
        // on_change cannot see the old value of the others.
        const std::uint8_t old = status_.get(k);
        copy(k, g.width);
        on_change(k, old);
    }

    void on_change(std::uint16_t k, std::uint8_t old) {
        const std::uint8_t now = status_.get(k);
        switch (k) {
            // In batch drying with other criteria than time alone, the moisture flag is left as it
            // was.
            case 8:
                if (ev_.main_screen_active()) ev_.view_arrangement();
                ev_.batch_button_arrangement();
                if (!batch_drying())
                    m_.moisture_control_unavailable.clear();
                else if (time_criterion_only())
                    m_.moisture_control_unavailable.set();
                break;
            // Keeps the lowest remaining time seen during a load. It is only lowered here;
            // load_motor_changed raises it again when the next load starts.
            case 24: {
                const std::uint32_t t = status_.min_sec(k).total_seconds();
                if (m_.load_min_remaining_seconds.load(std::memory_order_relaxed) > t)
                    m_.load_min_remaining_seconds.store(t, std::memory_order_relaxed);
                break;
            }
            case 58: load_motor_changed(old, now); break;
            case 179:
                m_.moisture_control_unavailable.assign(batch_drying() &&
                                                       ((now & 0x02) || time_criterion_only()));
                m_.metering_switch_mark.set();
                break;
            // For example, 0x83 to 0x03 raises the flag and 0x82 to 0x02 does not. Byte 159 has
            // already been handled, so control_block first tests the flag in the next frame.
            case 187:
                // Automatic VARIABLE control ending hands the confirmed speeds back.
                if ((old & 0x07) == 3 && (old & 0x80) && !(now & 0x80))
                    p_.pending_meter_roll_speeds_restore.set();
                break;
            // The request is raised only while it has not been acknowledged, and it is dropped
            // when bit 5 goes off.
            case 188:
                m_.defaults_switch_request.assign((now & 0x20) &&
                                                  !m_.defaults_switch_acknowledged.is_set());
                break;
            case 257:
                m_.moisture_control_unavailable.assign(batch_drying() && time_criterion_only());
                break;
            // Bit 7 selects the unit and bit 6 the layout. Bit 6 is compared with layout_memory
            // and not with the old status byte; a step from 0x40 to 0xC0 changes the unit but
            // leaves the view alone.
            case 266: {
                m_.display_celsius.assign(now & 0x80);
                const std::uint8_t seen = m_.layout_memory.load(std::memory_order_relaxed);
                m_.layout_memory.store(now, std::memory_order_relaxed);
                if ((seen ^ now) & 0x40) ev_.view_arrangement();
                break;
            }
            default: break;
        }
    }

    bool batch_drying() const { return status_.get(frame::drying_mode.offset) == frame::kDryingBatch; }
    // Byte 257 as confirmed so far: at bytes 8 and 179 that is still the previous frame's.
    bool time_criterion_only() const {
        // All three criteria bits are compared: 0x91 passes because it masks to 0x10, but 0x30
        // fails because a second criterion is on.
        return (status_.get(frame::batch_options.offset) & kCriteriaMask) == kTimeCriterionOnly;
    }

    // Times a load by the edges of bit 7: the rising edge resets the minimum, the falling edge
    // computes the duration. With a setpoint of 300 seconds and a lowest remaining time of 180,
    // the load took 120 seconds.
    void load_motor_changed(std::uint8_t old, std::uint8_t now) {
        // Bit 4 of byte 179 (load in automatic) is still the previous frame's value here.
        if (!((old ^ now) & 0x80) || !status_.bit(frame::switch_inputs.offset, 4)) return;
        const std::uint32_t setpoint =
            status_.min_sec(frame::out_of_grain_timer_setpoint.offset).total_seconds();
        if (!(old & 0x80)) {
            // One above the setpoint, so that a first reading equal to the setpoint still
            // registers as lower.
            m_.load_min_remaining_seconds.store(setpoint + 1, std::memory_order_relaxed);
            return;
        }
        // Signed, because with no reading since the start the minimum is still setpoint + 1 and
        // the result is -1, which the clamp turns into 0.
        const std::int64_t took =
            std::int64_t{setpoint} - m_.load_min_remaining_seconds.load(std::memory_order_relaxed);
        m_.previous_load_seconds.store(
            static_cast<std::uint32_t>(std::clamp<std::int64_t>(took, 0, kLongestLoadSeconds)),
            std::memory_order_relaxed);
        whole_ |= mask(Window::out_of_grain_child);
    }

    // A reload request freezes the running time until the board reports the reloaded value.
    void reload_timer(std::uint16_t k) {
        Flag* flag = nullptr;
        for (const ReloadTimer& t : kReloadTimers)
            if (t.offset == k) flag = &(p_.*t.flag);
        if (flag->is_set()) {
            // Returning before the copy is what freezes the time. Only an exact match releases it:
            // with 20:00 requested, a frame showing 12:34 changes nothing.
            if (!req_.equals(k, f_ + k, 2)) return;
            flag->clear();
        }
        // Also reached right after the flag is cleared, so the reloaded value is stored in the
        // frame that confirms it.
        if (differs(k, 2)) copy(k, 2);
    }

    // The speed setpoints confirm only in the frame in which they change.
    void speed_setpoint(std::uint16_t k) {
        if (!differs(k, 1)) return;
        copy(k, 1);
        static constexpr Flag PendingFlags::*kFlags[] = {&PendingFlags::pending_meter_roll_speed_high,
                                                         &PendingFlags::pending_meter_roll_speed_med,
                                                         &PendingFlags::pending_meter_roll_speed_low};
        // The table order follows the offsets: 156 is high, 157 medium and 158 low.
        Flag& flag = p_.*kFlags[k - 156];
        if (flag.is_set() && status_.get(k) == req_.get(k)) flag.clear();
    }

    // The control block follows the board unless the operator drives the speeds from the
    // touch screen.
    void control_block() {
        constexpr std::uint16_t k = frame::meter_roll_control.offset;
        if (!m_.touch_screen_metering_speed.is_set()) {
            // Only a change of the knob bit stores byte 159 in the confirmed state. It also asks
            // for the dialog, unless that is already open.
            if ((f_[k] ^ status_.get(k)) & 0x80) {
                if (!ev_.meter_roll_dialog_open()) m_.meter_roll_dialog_request.set();
                status_.set(k, f_[k]);
                whole_ |= mask(Window::meter_roll_dialog);
            }
            // Compared and stored without bits 6 and 7, so the request byte never takes over the
            // knob bit.
            const auto selection = static_cast<std::uint8_t>(f_[k] & kSelectionBits);
            if (selection != req_.get(k)) {
                req_.set(k, selection);
                whole_ |= mask(Window::meter_roll_dialog);
            }
            for (std::uint16_t s = k + 1; s <= k + 3; ++s) {
                // While a control request is pending, the requested speeds are kept, or the old
                // speeds in the frame would overwrite them before the board could echo them.
                if (f_[s] != req_.get(s) && !p_.pending_meter_roll_control.is_set()) {
                    req_.set(s, f_[s]);
                    whole_ |= mask(Window::meter_roll_dialog);
                }
            }
            if (control_block_echoed()) p_.pending_meter_roll_control.clear();
        } else if (control_block_echoed()) {
            p_.pending_meter_roll_speeds_to_control.clear();
        }
        // Compares the block's speeds with the confirmed setpoints, which were visited just before
        // and so already belong to this frame. This and the next test run in both modes.
        if (status_.equals(frame::meter_roll_speed_high.offset, f_ + k + 1, 3))
            p_.pending_meter_roll_speeds_restore.clear();
        // Looks at byte 161 alone. When the frame's speeds were copied into the request above, the
        // two are equal and the flag clears as well.
        if (f_[k + 2] == req_.get(k + 2)) p_.pending_meter_roll_mid_speed_init.clear();
    }

    // Bit 7 of byte 159 belongs to the knob, so only the selection bits and the speeds count.
    bool control_block_echoed() const {
        // A frame byte of 0x82 matches a request of 0x02, since the difference 0x80 lies outside
        // the selection bits.
        constexpr std::uint16_t k = frame::meter_roll_control.offset;
        return ((f_[k] ^ req_.get(k)) & kSelectionBits) == 0 && req_.equals(k + 1, f_ + k + 1, 3);
    }

    void active_warning() {
        constexpr std::uint16_t k = frame::active_warning.offset;
        // Warning and node are compared as a pair, so the same warning from another node counts as
        // a change.
        if (!differs(k, 2)) return;
        copy(k, 2);
        const std::uint8_t warning = f_[k];
        const std::uint8_t node = f_[k + 1];
        // Because the memory survives a zero, a warning that goes away and comes back is
        // recognised as the same one and is not recorded again until the hold-off has reached 0.
        if (warning == 0) return;  // the memory keeps the last real warning
        const bool same = warning == m_.active_warning_id.load(std::memory_order_relaxed) &&
                          node == m_.active_warning_node.load(std::memory_order_relaxed);
        if (!same || m_.record_hold_off.load(std::memory_order_relaxed) == 0) {
            m_.record_hold_off.store(kRecordHoldOffSeconds, std::memory_order_relaxed);
            ev_.record_shutdown(node, warning);
        }
        m_.active_warning_id.store(warning, std::memory_order_relaxed);
        m_.active_warning_node.store(node, std::memory_order_relaxed);
    }

    // The operator's request to zero the bushel counter goes out until the counter reads zero
    // and the board echoes the cleared request bit.
    void bushel_zero_handshake() {
        constexpr std::uint16_t k = frame::calibration_command.offset;
        if (!(req_.get(k) & 0x08)) return;
        if (status_.u32le(frame::total_bushels.offset) == 0)
            req_.set(k, static_cast<std::uint8_t>(req_.get(k) & ~0x08));
        // Raised on each frame while the request bit was set on entry, including the one that has
        // just cleared it, so that the cleared byte is sent too.
        p_.pending_calibration_command.set();
    }

    void echo(const Group& g) {
        // Covers the items whose last byte lies inside the group: a group at 9 with width 2 takes
        // the runs of offsets 9 and 10.
        const unsigned from = kEchoIndex.start[g.offset];
        const unsigned to = kEchoIndex.start[g.offset + g.width];
        for (unsigned i = from; i < to; ++i) {
            const CommandItem& item = kCommandItems[kEchoIndex.items[i]];
            Flag& flag = p_.*item.flag;
            if (flag.is_set() && echoed(item)) flag.clear();
        }
    }

    bool echoed(const CommandItem& item) const {
        switch (item.echo) {
            // Looks at byte 217 whatever the item's address is; only bit 6 has to agree.
            case ItemEcho::masked_bit6_217: return ((status_.get(217) ^ req_.get(217)) & 0x40) == 0;
            case ItemEcho::masked_bits01:
                return ((status_.get(item.address) ^ req_.get(item.address)) & 0x03) == 0;
            default: return status_.equals(item.address, req_, item.address, item.n);
        }
    }

    DryerModel& m_;
    ByteArea& status_;
    // Not just read: control_block copies board values into it, and bushel_zero_handshake
    // withdraws a bit.
    ByteArea& req_;
    PendingFlags& p_;
    DecoderEvents& ev_;
    const std::uint8_t* f_;
    WindowMask whole_ = 0;
    // One entry per window, where bit p - 1 stands for plenum p.
    std::array<std::uint8_t, static_cast<unsigned>(Window::count)> plenums_{};
};

}  // namespace

// The frame must cover the decoded fields, since no length is passed or checked. A new Pass for
// each call keeps repaint marks from carrying over to the next frame.
void decode_status_frame(DryerModel& model, DecoderEvents& events, const std::uint8_t* frame) {
    Pass(model, events, frame).run();
}

}  // namespace orvane
