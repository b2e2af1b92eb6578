/*
 * Turns the dryer model and the link's state into one set of readings for publishing. The link
 * decides first: until a frame has been decoded, the readings go out marked unknown and otherwise
 * at their defaults. After that, raw values are read from the status bytes, while the state, mode,
 * control and column texts come from the same view code that draws the screen. Temperatures pass
 * through one conversion, so they share the unit the display is set to.
 */
#include "dryer/app/monitor_readings.h"

#include <cstdio>

#include "dryer/model/frame_layout.h"
#include "dryer/shell/periodic_tasks.h"
#include "dryer/views/plenum_panels.h"
#include "dryer/views/state_bar.h"
#include "dryer/views/status_columns.h"
#include "dryer/warnings/warning_catalogue.h"

namespace orvane {
namespace {

// No arrangement gives 0, so the caller's loop over the plenums does not run and the list stays
// empty.
unsigned plenum_count(PlenumArrangement a) {
    switch (a) {
        case PlenumArrangement::one:
            return 1;
        case PlenumArrangement::two:
            return 2;
        case PlenumArrangement::three:
            return 3;
        case PlenumArrangement::four:
            return 4;
        case PlenumArrangement::six:
            return 6;
        case PlenumArrangement::none:
            break;
    }
    return 0;
}

// The number of a status column cell ("RPM 12.3" -> "12.3"); a cell without one, such as
// "DISABLED", stays as it is.
std::string cell_number(const std::string& cell) {
    const std::size_t space = cell.find(' ');
    return space == std::string::npos ? cell : cell.substr(space + 1);
}

// Formats a count of tenths without floating point: 153 gives "15.3" and 7 gives "0.7".
std::string tenths(unsigned value) {
    return std::to_string(value / 10) + "." + std::to_string(value % 10);
}

}  // namespace

DryerReadings read_dryer(const DryerModel& m, const LinkState& link) {
    DryerReadings r;
    r.known = link.frames_decoded.load(std::memory_order_relaxed) > 0;
    r.link_online = r.known && !link.lost();
    if (!r.known) return r;

    const ByteArea& s = m.dryer_status;
    const bool si = m.display_celsius.is_set();
    const auto shown = [si](int fahrenheit) {
        return si ? fahrenheit_to_celsius(static_cast<std::int16_t>(fahrenheit)) : fahrenheit;
    };
    r.si_units = si;

    // A flashing line counts in its visible phase.
    const std::uint8_t steady = TaskState::kSlowBlink;
    r.state = StateBar(m, steady).line().text;
    r.mode = views::drying_type_cell(s);
    r.control = views::control_state_cell(s).text;

    const PlenumArrangement arrangement = plenum_arrangement(s);
    // Plenums are numbered from 1; plenum_index() turns that number into the position used in the
    // frame's tables.
    for (unsigned p = 1; p <= plenum_count(arrangement); ++p) {
        const unsigned i = frame::plenum_index(p);
        PlenumReading pr;
        pr.temperature = shown(s.s16le(frame::plenum_temperature.at(i)));
        int setpoint = s.s16le(frame::plenum_setpoint.at(i));
        // The single panel of a staged batch with dual plenum shows the setpoint in force.
        if (arrangement == PlenumArrangement::one &&
            s.get(frame::drying_mode.offset) == frame::kDryingBatch &&
            s.bit(frame::batch_options.offset, 1) && s.bit(frame::ignition_status.at(i), 4))
            setpoint = s.s16le(frame::plenum_second_setpoint.at(frame::plenum_second_index(1)));
        pr.setpoint = shown(setpoint);
        pr.burner = burner_word(s, p, arrangement).text;
        r.plenums.push_back(std::move(pr));
    }

    const std::uint8_t source = s.get(frame::grain_temp_source.offset);
    // Sources 0 and 1 are used as they are; a larger value is read as 2, which limits what reaches
    // the index lookup.
    r.grain_temperature = shown(s.s16le(
        frame::grain_temperature.at(frame::grain_temperature_index(source <= 1 ? source : 2u))));
    r.moisture_in = tenths(s.u16be(frame::moisture_in.offset));
    r.moisture_out = tenths(s.u16be(frame::moisture_out.offset));
    // Whole degrees from tenths, then converted, as the temperature cell shows them.
    r.grain_temp_in = shown(s.s16be(frame::grain_temp_in.offset) / 10);
    r.grain_temp_out = shown(s.s16be(frame::grain_temp_out.offset) / 10);
    r.roll_speed = cell_number(views::roll_speed_cell(s));
    r.throughput = cell_number(views::throughput_cell(m));
    r.bushels = cell_number(views::total_cell(m));

    const std::uint8_t warning = s.get(frame::active_warning.offset);
    const std::uint8_t node = s.get(frame::active_warning.offset + 1);
    // Either byte being set counts as a warning. With both zero, the code and text keep their
    // defaults.
    if (warning != 0 || node != 0) {
        char code[8];
        // The node comes first, in hexadecimal: node 4 with warning 5 gives "0405". Two bytes make
        // four digits, which fit the buffer with the terminator.
        std::snprintf(code, sizeof code, "%02X%02X", node, warning);
        r.warning_code = code;
        r.warning_text = warning_message(node, warning);
    }
    return r;
}

}  // namespace orvane
