// The technician's dialogs: system diagnostics with its light and switch tests, the DEFAULTS
// dip switch notice, and the three calibrations (moisture sensors, unload bushels, metering-roll
// output voltage).

#include <array>
#include <string>

#include "platform/ui/canvas.h"
#include "platform/catalogue/built_catalogue.h"
#include "resources/dialog_families.h"

namespace orvane::resources {

namespace {

using catalogue::control;
using ui::ControlType;
using ui::Rect;
using T = ControlType;

// Given to group boxes and static texts, which are not addressed by id. In switch_test it also
// marks the pins that get no check box.
constexpr int kNoId = -1;
// Used for the read-only value fields and, in meter_roll_voltage, for a one-line reminder.
constexpr unsigned kCentred = ui::align_center | ui::align_vcenter | ui::align_single_line;
constexpr unsigned kLeftLine = ui::align_left | ui::align_vcenter | ui::align_single_line;

// Ids are local to a dialog and recur with other meanings: 1045 is a button here, a SHORTED box in
// light_outputs and a pin in switch_test. Handlers must therefore know which template they serve.
ui::DialogTemplate system_diagnostics() {
    ui::DialogTemplate t{.resource = 168,
                         .title = "System Diagnostics - 14",
                         .client_size = {440, 300},
                         .controls = {}};
    // The template starts with no controls and is filled through this reference, so t must stay in
    // place until it is returned.
    auto& c = t.controls;
    c.push_back(control(T::push_button, 1048, "Check Light Outputs", {10, 10, 200, 40}));
    c.push_back(control(T::push_button, 1049, "Check Switch Wiring", {10, 58, 200, 40}));
    c.push_back(control(T::push_button, 1044, "Setup Metering Rolls", {10, 106, 200, 40}));
    c.push_back(control(T::push_button, 1138, "Calibrate Moisture Sensors", {10, 154, 200, 40}));
    c.push_back(control(T::push_button, 1046, "Set MR Speed Via Screen", {10, 202, 200, 40}));
    // Positions count from the dialog's corner, not from the group box. The frame spans x 225 to
    // 430 and y 4 to 106, and the check box and button below are placed by hand to fall inside it;
    // moving the frame means moving them too.
    c.push_back(control(T::group_box, kNoId, "AIRSWITCH TESTING", {225, 4, 205, 102}));
    c.push_back(control(T::check_box, 1047, "Air Switch Testing Disabled", {237, 24, 185, 24}));
    c.push_back(control(T::push_button, 1045, "DISABLE Testing", {237, 56, 181, 40}));
    c.push_back(control(T::push_button, 1050, "Help", {225, 154, 205, 40}));
    c.push_back(control(T::push_button, 1043, "Exit", {225, 202, 205, 40}));
    // Runs the full width under both columns because of its long text: 250 + 40 ends at 290,
    // within the client height of 300.
    c.push_back(control(T::push_button, 1052, "Disable metering rolls sensor failure shutdown",
                        {10, 250, 420, 40}));
    return t;
}

ui::DialogTemplate light_outputs() {
    // Both ids are written out because no fixed offset links them: J1-01 pairs 1045 with 1047,
    // J1-02 pairs 1046 with 1062. The shorted id comes first here, although the ACTIVATED box is
    // the one drawn on the left.
    struct Output {
        const char* name;
        int shorted;
        int activated;
    };
    // J1 in the left column, J2 in the right, each from its pin 01 down.
    constexpr std::array<Output, 16> kOutputs{{
        {"J1-01 / SPARE", 1045, 1047},    {"J1-02 / BURNER 6", 1046, 1062},
        {"J1-03 / FAN 6", 1048, 1063},    {"J1-04 / BURNER 5", 1049, 1064},
        {"J1-05 / FAN 5", 1050, 1065},    {"J1-06 / BURNER 4", 1051, 1066},
        {"J1-07 / FAN 4", 1052, 1067},    {"J1-08 / BURNER 3", 1053, 1068},
        {"J2-01 / FAN 3", 1054, 1069},    {"J2-02 / BURNER 2", 1055, 1070},
        {"J2-03 / FAN 2", 1056, 1071},    {"J2-04 / BURNER 1", 1057, 1072},
        {"J2-05 / FAN 1", 1058, 1073},    {"J2-06 / LOAD", 1059, 1074},
        {"J2-07 / UNLOAD", 1060, 1075},   {"J2-08 / START", 1061, 1076},
    }};
    ui::DialogTemplate t{.resource = 202,
                         .title = "Display I/O Switch Light Outputs - 28",
                         .client_size = {570, 425},
                         .controls = {}};
    auto& c = t.controls;
    for (std::size_t i = 0; i < kOutputs.size(); ++i) {
        // The first eight entries fill the left column and the rest the right. Entry 8 (J2-01)
        // starts again at the top, at (290, 4); entry 15 lands at y = 4 + 7 * 46 = 326 and ends at
        // 368, ten above the buttons. A ninth row would run into them.
        const int x = i < 8 ? 8 : 290;
        const int y = 4 + static_cast<int>(i % 8) * 46;
        c.push_back(control(T::group_box, kNoId, kOutputs[i].name, {x, y, 272, 42}));
        c.push_back(control(T::check_box, kOutputs[i].activated, "ACTIVATED", {x + 12, y + 17, 115, 20}));
        c.push_back(control(T::check_box, kOutputs[i].shorted, "SHORTED", {x + 145, y + 17, 115, 20}));
    }
    c.push_back(control(T::push_button, 1044, "HELP", {8, 378, 272, 42}));
    c.push_back(control(T::push_button, 1124, "EXIT", {290, 378, 272, 42}));
    return t;
}

ui::DialogTemplate switch_test() {
    // Four connectors of ten pins each: the inputs in wiring order, their grounds and supplies.
    struct Pin {
        // The ids do not follow pin order (the second connector starts 1071, 1070, 1069, then
        // 1051), so they cannot be worked out from the position.
        int id;  // kNoId for a fixed pin
        // The leading spaces of a fixed pin's text are its gap from the label, since the two are
        // joined into one string.
        const char* text;  // a fixed pin's text follows its label as it stands
    };
    // clang-format off
    constexpr std::array<std::array<Pin, 10>, 4> kConnectors{{
        {{{kNoId, "       DC GROUND"}, {kNoId, "       DC GROUND"}, {kNoId, "      +12VDC"},
          {1045, "BURNER 6 ON"}, {1046, "BURNER 6 AUTO"}, {1047, "FAN 6 ON"},
          {1048, "FAN 6 AUTO"}, {1049, "BURNER 5 ON"}, {1050, "BURNER 5 AUTO"},
          {kNoId, "      +12VDC"}}},
        {{{1071, "SPARE #3"}, {1070, "FAN 5 ON"}, {1069, "FAN 5 AUTO"},
          {1051, "BURNER 4 ON"}, {1052, "BURNER 4 AUTO"}, {1053, "FAN 4 ON"},
          {1054, "FAN 4 AUTO"}, {1055, "BURNER 3 ON"}, {1056, "BURNER 3 AUTO"},
          {kNoId, "      +12VDC"}}},
        {{{1074, "SPARE #2"}, {1073, "FAN 3 ON"}, {1072, "FAN 3 AUTO"},
          {1057, "BURNER 2 ON"}, {1058, "BURNER 2 AUTO"}, {1059, "FAN 2 ON"},
          {1060, "FAN 2 AUTO"}, {1061, "BURNER 1 ON"}, {1062, "BURNER 1 AUTO"},
          {kNoId, "      +12VDC"}}},
        {{{1077, "SPARE #1"}, {1076, "FAN 1 ON"}, {1075, "FAN 1 AUTO"},
          {1063, "LOAD AUTO"}, {1064, "LOAD ON"}, {1065, "UNLOAD 2 SPEED"},
          {1066, "UNLOAD 1 SPEED"}, {1067, "STOP"}, {1068, "START"},
          {kNoId, "       DC GROUND"}}},
    }};
    // clang-format on
    ui::DialogTemplate t{.resource = 203,
                         .title = "Display I/O Switch Test - 31",
                         .client_size = {556, 356},
                         .controls = {}};
    auto& c = t.controls;
    for (std::size_t j = 0; j < kConnectors.size(); ++j) {
        // Columns start at x = 1, 139, 277 and 415; the last ends at 551, inside the width of 556.
        const int x = 1 + static_cast<int>(j) * 138;
        // The array index starts at 0 but the connectors at J3, so the four come out as J3 to J6.
        const std::string connector = "J" + std::to_string(3 + j);
        c.push_back(control(T::group_box, kNoId, connector, {x, 2, 136, 214}));
        for (std::size_t p = 0; p < kConnectors[j].size(); ++p) {
            const Pin& pin = kConnectors[j][p];
            const int y = 20 + static_cast<int>(p) * 19;
            // Pads the pin number to two digits: p = 0 on the first connector gives "J3-01", p = 9
            // gives "J3-10".
            const std::string label =
                connector + (p + 1 < 10 ? "-0" : "-") + std::to_string(p + 1);
            if (pin.id == kNoId) {
                c.push_back(control(T::static_text, kNoId, label + pin.text,
                                    {x + 4, y, 130, 19}, kLeftLine));
            } else {
                // An input pin needs two controls: the label stays fixed while the check box
                // beside it carries the id that code can reach. The label ends at x + 29, one
                // short of the box.
                c.push_back(control(T::static_text, kNoId, label, {x + 4, y, 25, 19}, kLeftLine));
                c.push_back(control(T::check_box, pin.id, pin.text, {x + 30, y, 105, 19}));
            }
        }
    }
    // Adds a titled frame and fills it with check boxes column by column, top to bottom. rows is a
    // divisor and must be at least 1; nothing checks that the boxes fit in r, so the caller sizes
    // it.
    auto group = [&c](const char* title, Rect r, std::initializer_list<std::pair<int, const char*>> boxes,
                      int rows) {
        c.push_back(control(T::group_box, kNoId, title, r));
        int i = 0;
        for (const auto& [id, text] : boxes) {
            // With rows = 4, the sixth box, COMP (i = 5), gets column 1, row 1, and so lands at
            // (277 + 9 + 134, 222 + 18 + 20) = (420, 260).
            const int column = i / rows, row = i % rows;
            c.push_back(control(T::check_box, id, text,
                                {r.left + 9 + column * 134, r.top + 18 + row * 20, 118, 20}));
            ++i;
        }
    };
    group("3 POS DIPSWITCH", {1, 222, 136, 84},
          {{1130, "MANUAL"}, {1131, "AUX"}, {1132, "DEFAULTS"}}, 3);
    group("MR ENCODER", {139, 222, 136, 84},
          {{1127, "MR PUSH BUTON"}, {1128, "MR LEFT"}, {1129, "MR RIGHT"}}, 3);
    // Twenty taller than its neighbours for a fourth row: 18 + 4 * 20 = 98 fits in 104 but not in
    // 84.
    group("DRYER TYPE SW", {277, 222, 274, 104},
          {{1133, "PORT"}, {1134, "AF"}, {1135, "FT SERIES"}, {1136, "TOWER"},
           {1137, "M/C"}, {1138, "COMP"}, {1139, "AUX 1"}, {1140, "AUX 2"}},
          4);
    // Ends at x = 275, short of the DRYER TYPE SW frame at 277, which reaches down to y = 326
    // beside it. A wider button would overlap that frame.
    c.push_back(control(T::push_button, 1126, "EXIT", {1, 312, 274, 40}));
    return t;
}

ui::DialogTemplate defaults_switch() {
    // Bitmap 254, the dip switch, is painted at (90, 96).
    ui::DialogTemplate t{.resource = 179,
                         .title = "Please turn off DEFAULTS dipswitch! - 33",
                         .client_size = {380, 250},
                         .controls = {}};
    auto& c = t.controls;
    // These sentences go without the single-line flag that kLeftLine carries, as they are long for
    // a width of 360.
    c.push_back(control(T::static_text, kNoId,
                        "The RESET DEFAULTS dip switch on the back of the control switch board "
                        "is ON.",
                        {10, 8, 360, 40}));
    c.push_back(control(T::static_text, kNoId,
                        "Switch it back to OFF, as in the picture below, then touch EXIT.",
                        {10, 52, 360, 40}));
    // The gap between the text, which ends at y = 92, and this button at 200 is kept for the
    // painted picture.
    c.push_back(control(T::push_button, 1101, "EXIT", {120, 200, 140, 40}));
    return t;
}

ui::DialogTemplate moisture_sensor_calibration() {
    // The readings are painted on the left, (5, 0)-(325, 205); each offset sits on the right
    // between its pair of step buttons.
    ui::DialogTemplate t{.resource = 223,
                         .title = " MOISTURE SENSOR CALIBRATION - 13",
                         .client_size = {620, 310},
                         .controls = {}};
    auto& c = t.controls;
    // top is where the name goes; the buttons and field follow 18 below. The ids keep no common
    // order between down, field and up, so check each one by its role: swapping down and up would
    // reverse the arrows.
    struct Offset {
        const char* name;
        int top;
        int down, field, up;
    };
    // Rows within a pair are 60 apart, and 68 separates the wet pair from the dry one. A row is 18
    // + 38 = 56 high, so the last ends at 246, above the buttons at 258.
    constexpr Offset kOffsets[] = {
        {"WET MOIST OFFSET", 2, 1150, 1146, 1149},
        {"WET TEMP OFFSET", 62, 1155, 1156, 1154},
        {"DRY MOIST OFFSET", 130, 1046, 1148, 1045},
        {"DRY TEMP OFFSET", 190, 1048, 1153, 1047},
    };
    for (const Offset& o : kOffsets) {
        c.push_back(control(T::static_text, kNoId, o.name, {335, o.top, 280, 18}, kLeftLine));
        c.push_back(control(T::push_button, o.down, "<<<", {335, o.top + 18, 70, 38}));
        // Blank in the template; the value has to be filled in while the dialog runs.
        c.push_back(control(T::edit_readonly, o.field, "", {412, o.top + 18, 126, 38}, kCentred));
        c.push_back(control(T::push_button, o.up, ">>>", {545, o.top + 18, 70, 38}));
    }
    c.push_back(control(T::push_button, 1151, "HELP", {335, 258, 135, 44}));
    c.push_back(control(T::push_button, 1147, "ACCEPT", {480, 258, 135, 44}));
    return t;
}

ui::DialogTemplate unload_bushels_setup() {
    ui::DialogTemplate t{.resource = 226,
                         .title = " UNLOAD BUSHELS SETUP SCREEN - 17",
                         .client_size = {420, 240},
                         .controls = {}};
    auto& c = t.controls;
    // Each value field sits on the left with its own buttons on the right: INCREASE and DECREASE
    // beside the calibration, CLEAR level with the total.
    c.push_back(control(T::static_text, kNoId, "BUSHEL COUNTER CALIBRATION", {10, 8, 190, 20}, kLeftLine));
    c.push_back(control(T::edit_readonly, 1146, "", {10, 30, 190, 44}, kCentred));
    c.push_back(control(T::push_button, 1171, "INCREASE", {215, 8, 195, 44}));
    c.push_back(control(T::push_button, 1172, "DECREASE", {215, 58, 195, 44}));
    c.push_back(control(T::static_text, kNoId, "TOTAL BUSHELS", {10, 108, 190, 20}, kLeftLine));
    c.push_back(control(T::edit_readonly, 1147, "", {10, 130, 190, 44}, kCentred));
    c.push_back(control(T::push_button, 1174, "CLEAR", {215, 130, 195, 44}));
    c.push_back(control(T::push_button, 1173, "ACCEPT", {10, 188, 190, 44}));
    c.push_back(control(T::push_button, 1175, "HELP", {215, 188, 195, 44}));
    return t;
}

ui::DialogTemplate meter_roll_voltage() {
    ui::DialogTemplate t{.resource = 252,
                         .title = "Meter Rolls Output Voltage Setup - 27",
                         .client_size = {460, 260},
                         .controls = {}};
    auto& c = t.controls;
    // Both speeds share one layout and differ in name, left edge and ids. The minimum side's
    // buttons are 1215 and 1216, the maximum side's 1045 and 1046, so neither set can be derived
    // from the other.
    struct Side {
        const char* name;
        int left;
        int up, down, percent, volts;
    };
    constexpr Side kSides[] = {
        {"Minimum Speed", 10, 1215, 1216, 1146, 1148},
        {"Maximum Speed", 235, 1045, 1046, 1147, 1149},
    };
    for (const Side& s : kSides) {
        c.push_back(control(T::group_box, kNoId, s.name, {s.left, 5, 215, 190}));
        c.push_back(control(T::push_button, s.up, "UP", {s.left + 10, 26, 90, 44}));
        c.push_back(control(T::push_button, s.down, "DOWN", {s.left + 10, 78, 90, 44}));
        // The percent field is level with UP and the volts field with DOWN, but that is layout
        // only: each button belongs to the side as a whole.
        c.push_back(control(T::edit_readonly, s.percent, "", {s.left + 110, 26, 95, 44}, kCentred));
        c.push_back(control(T::edit_readonly, s.volts, "", {s.left + 110, 78, 95, 44}, kCentred));
        c.push_back(control(T::static_text, kNoId, "Meter rolls need to be on!",
                            {s.left + 10, 138, 195, 40}, kCentred));
    }
    c.push_back(control(T::push_button, 1217, "DEFAULT", {10, 205, 140, 46}));
    c.push_back(control(T::push_button, 1219, "ACCEPT", {160, 205, 140, 46}));
    c.push_back(control(T::push_button, 1220, "CANCEL", {310, 205, 140, 46}));
    return t;
}

}  // namespace

// Builds the templates on the first call and returns the same vector from then on, so references
// into it stay good until the program shuts down. C++ makes that first build happen once even if
// threads race. A new dialog function has to be added to this list, or its template is never
// handed out.
const std::vector<ui::DialogTemplate>& diagnostics_dialogs() {
    static const std::vector<ui::DialogTemplate> templates = {
        system_diagnostics(),   light_outputs(),
        switch_test(),          defaults_switch(),
        moisture_sensor_calibration(), unload_bushels_setup(),
        meter_roll_voltage(),
    };
    return templates;
}

}  // namespace orvane::resources
