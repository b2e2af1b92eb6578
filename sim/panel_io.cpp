/*
 * Keeps the panel bits of the board's data image and turns them into text. Two tables, kLights and
 * kSwitches, tie names to a byte and bit, and the functions that set or report bits look them up
 * there. Only drive needs state of its own: it remembers the second each light was last driven and
 * has to be called again as time passes, or an activated bit stays set past its time. The rest is
 * static and works on the caller's image alone.
 */
#include "sim/panel_io.h"

namespace orvane::sim {
namespace {

namespace fr = orvane::frame;

constexpr std::uint8_t kDefaultsOn = 0x20;  // run_flags bit 5: the DEFAULTS dip switch is on

// The light outputs in pin order: J1 counts bits upwards from bit 0, J2 downwards from bit 7.
struct Light {
    const char* pin;
    const char* name;
    unsigned connector;  // 0: J1, bytes 177 and 239; 1: J2, bytes 178 and 240
    unsigned bit;
};
// drive reaches these entries by position, through the index tables below, so reordering or
// inserting a row means changing those too. Entry 0, the spare output, has no index there and is
// never driven.
constexpr std::array<Light, 16> kLights{{
    {"J1-01", "SPARE", 0, 0},    {"J1-02", "BURNER 6", 0, 1}, {"J1-03", "FAN 6", 0, 2},
    {"J1-04", "BURNER 5", 0, 3}, {"J1-05", "FAN 5", 0, 4},    {"J1-06", "BURNER 4", 0, 5},
    {"J1-07", "FAN 4", 0, 6},    {"J1-08", "BURNER 3", 0, 7}, {"J2-01", "FAN 3", 1, 7},
    {"J2-02", "BURNER 2", 1, 6}, {"J2-03", "FAN 2", 1, 5},    {"J2-04", "BURNER 1", 1, 4},
    {"J2-05", "FAN 1", 1, 3},    {"J2-06", "LOAD", 1, 2},     {"J2-07", "UNLOAD", 1, 1},
    {"J2-08", "START", 1, 0},
}};
// Index into kLights of plenum p's fan and burner.
constexpr std::array<unsigned, 6> kFanLight{12, 10, 8, 6, 4, 2};
// Position 0 is plenum 1: its fan is entry 12 and its burner entry 11.
constexpr std::array<unsigned, 6> kBurnerLight{11, 9, 7, 5, 3, 1};
constexpr unsigned kLoadLight = 13, kUnloadLight = 14, kStartLight = 15;

struct Switch {
    const char* name;
    const char* label;  // as the display's switch test names it
    unsigned byte;
    unsigned bit;
};
// clang-format off
constexpr Switch kSwitches[] = {
    {"burner6-on", "BURNER 6 ON", 182, 0}, {"burner6-auto", "BURNER 6 AUTO", 182, 7},
    {"fan6-on", "FAN 6 ON", 182, 6},       {"fan6-auto", "FAN 6 AUTO", 182, 5},
    {"burner5-on", "BURNER 5 ON", 182, 4}, {"burner5-auto", "BURNER 5 AUTO", 182, 3},
    {"spare3", "SPARE #3", 182, 2},        {"fan5-on", "FAN 5 ON", 182, 1},
    {"fan5-auto", "FAN 5 AUTO", 181, 7},   {"burner4-on", "BURNER 4 ON", 181, 6},
    {"burner4-auto", "BURNER 4 AUTO", 181, 5}, {"fan4-on", "FAN 4 ON", 181, 4},
    {"fan4-auto", "FAN 4 AUTO", 181, 3},   {"burner3-on", "BURNER 3 ON", 181, 2},
    {"burner3-auto", "BURNER 3 AUTO", 181, 1}, {"spare2", "SPARE #2", 181, 0},
    {"fan3-on", "FAN 3 ON", 180, 7},       {"fan3-auto", "FAN 3 AUTO", 180, 6},
    {"burner2-on", "BURNER 2 ON", 180, 5}, {"burner2-auto", "BURNER 2 AUTO", 180, 4},
    {"fan2-on", "FAN 2 ON", 180, 3},       {"fan2-auto", "FAN 2 AUTO", 180, 2},
    {"burner1-on", "BURNER 1 ON", 180, 1}, {"burner1-auto", "BURNER 1 AUTO", 180, 0},
    {"spare1", "SPARE #1", 179, 7},        {"fan1-on", "FAN 1 ON", 179, 6},
    {"fan1-auto", "FAN 1 AUTO", 179, 5},   {"load-auto", "LOAD AUTO", 179, 4},
    {"load-on", "LOAD ON", 179, 3},        {"unload2", "UNLOAD 2 SPEED", 179, 2},
    {"unload1", "UNLOAD 1 SPEED", 179, 1}, {"stop", "STOP", 179, 0},
    {"start", "START", 183, 0},            {"manual", "MANUAL", 183, 1},
    {"aux", "AUX", 183, 2},                {"defaults", "DEFAULTS", 183, 3},
    {"mr-push", "MR PUSH BUTON", 183, 4},  {"mr-left", "MR LEFT", 183, 5},
    {"mr-right", "MR RIGHT", 183, 6},
};
// clang-format on

void put_bit(PanelIo::Image& im, unsigned at, unsigned bit, bool on) {
    // The other seven bits of the byte belong to other lights, switches or flags and must survive.
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    im[at] = static_cast<std::uint8_t>(on ? im[at] | mask : im[at] & ~mask);
}

bool bit(const PanelIo::Image& im, unsigned at, unsigned n) { return (im[at] >> n) & 1u; }

// Names must match exactly, including case; null means there is no such switch.
const Switch* find_switch(std::string_view name) {
    for (const Switch& s : kSwitches)
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

void PanelIo::drive(const Driven& driven, long long second, Image& im) {
    std::array<bool, 16> now{};
    for (unsigned p = 0; p < 6; ++p) {
        now[kFanLight[p]] = driven.fan[p];
        now[kBurnerLight[p]] = driven.burner[p];
    }
    now[kLoadLight] = driven.load;
    now[kUnloadLight] = driven.unload;
    now[kStartLight] = driven.start;
    for (std::size_t i = 0; i < kLights.size(); ++i) {
        // The time is noted before the test, so a light driven now shows at once. Driven last in
        // second 100, it stays set through 110 and clears at 111. The starting value of -11 gives
        // an age of 11 at second 0, so nothing shows as activated before it has been driven.
        if (now[i]) last_driven_[i] = second;
        const Light& l = kLights[i];
        put_bit(im, fr::light_outputs_b.at(l.connector), l.bit,
                second - last_driven_[i] <= kRecentSeconds);
    }
}

bool PanelIo::set_shorted(std::string_view pin, bool on, Image& im) {
    for (const Light& l : kLights) {
        if (pin != l.pin) continue;
        put_bit(im, fr::light_outputs.at(l.connector), l.bit, on);
        return true;
    }
    return false;
}

bool PanelIo::set_switch(std::string_view name, bool on, Image& im) {
    const Switch* s = find_switch(name);
    if (s == nullptr) return false;
    put_bit(im, s->byte, s->bit, on);
    // This switch is held in two places, and both are changed together; the other run flags keep
    // their values.
    if (name == "defaults") {
        im[fr::run_flags.offset] = static_cast<std::uint8_t>(
            on ? im[fr::run_flags.offset] | kDefaultsOn : im[fr::run_flags.offset] & ~kDefaultsOn);
    }
    return true;
}

// With three fitted, AUTO is set for 1 to 3 and cleared for 4 to 6, and the ON switches of all six
// are cleared. The names are built to match kSwitches; a renamed row would be skipped silently,
// because the result of set_switch is not looked at.
void PanelIo::automatic_fan_heaters(unsigned fitted, Image& im) {
    for (unsigned p = 1; p <= 6; ++p) {
        const std::string n = std::to_string(p);
        set_switch("fan" + n + "-auto", p <= fitted, im);
        set_switch("burner" + n + "-auto", p <= fitted, im);
        set_switch("fan" + n + "-on", false, im);
        set_switch("burner" + n + "-on", false, im);
    }
}

std::string PanelIo::switch_names() {
    std::string out;
    for (const Switch& s : kSwitches) {
        if (!out.empty()) out += ' ';
        out += s.name;
    }
    return out;
}

std::string PanelIo::lights_text(const Image& im) {
    std::string activated, shorted;
    for (const Light& l : kLights) {
        // Each entry brings its own leading space and trailing comma; the last comma is taken off
        // below, giving for example "lights activated: J2-05 FAN 1; shorted: none".
        const std::string entry = std::string(" ") + l.pin + " " + l.name + ",";
        if (bit(im, fr::light_outputs_b.at(l.connector), l.bit)) activated += entry;
        if (bit(im, fr::light_outputs.at(l.connector), l.bit)) shorted += entry;
    }
    for (std::string* s : {&activated, &shorted}) {
        if (s->empty()) *s = " none";
        else s->pop_back();
    }
    return "lights activated:" + activated + "; shorted:" + shorted;
}

std::string PanelIo::switches_text(const Image& im) {
    std::string on;
    for (const Switch& s : kSwitches) {
        if (!bit(im, s.byte, s.bit)) continue;
        on += std::string(on.empty() ? " " : ", ") + s.label;
    }
    return "switches on:" + (on.empty() ? std::string(" none") : on);
}

}  // namespace orvane::sim
