// Dialogs of the drying mode and moisture control setup, the unload limits, the plenum
// temperature manager, the burner settings and the staged batch setup.

#include <string>

#include "platform/ui/canvas.h"
#include "resources/dialog_families.h"

namespace orvane::resources {

namespace {

using ui::ControlTemplate;
using ui::ControlType;
using ui::Rect;

constexpr int kStatic = -1;  // labels nobody looks up

// Helpers that keep each template to one line per control.
struct Builder {
    // Refers to the controls of the template being built and owns nothing, so the template must
    // outlive the builder. The helpers append, and direct push_back calls on the same vector mix
    // in freely: the order of the calls is the order of the controls.
    std::vector<ControlTemplate>& c;

    void button(int id, const char* text, Rect r) {
        c.push_back({ControlType::push_button, id, text, r});
    }
    void group(int id, const char* text, Rect r) {
        c.push_back({ControlType::group_box, id, text, r});
    }
    // A box the program marks; a touch only reports the click.
    void indicator(int id, const char* text, Rect r) {
        c.push_back({ControlType::check_box, id, text, r});
    }
    // The four-value initialiser stops at the rectangle, so the alignment is set afterwards.
    // Number fields with a unit behind them pass align_right, which brings the digits up against
    // the unit.
    void field(int id, Rect r, unsigned align = ui::align_center) {
        ControlTemplate t{ControlType::edit_readonly, id, "", r};
        t.align = align;
        c.push_back(t);
    }
    // Takes no id and uses kStatic, so a text that needs an id of its own has to be pushed by
    // hand. An align argument replaces both default flags: a caller that still wants one line must
    // pass align_single_line again.
    void label(const char* text, Rect r, unsigned align = ui::align_left | ui::align_single_line) {
        ControlTemplate t{ControlType::static_text, kStatic, text, r};
        t.align = align;
        c.push_back(t);
    }
};

// Each mode is a button with a mark beside it. The 24-pixel mark is centred on the 50-pixel
// button: 15 + (50 - 24) / 2 = 28, and 80 + 13 = 93 for the second row.
ui::DialogTemplate drying_mode() {
    ui::DialogTemplate t{.resource = 512,
                         .title = "Drying Mode Selection - 07",
                         .client_size = {420, 225},
                         .controls = {}};
    Builder b{t.controls};
    b.button(1298, "CONTINUOUS FLOW", Rect{15, 15, 190, 50});
    b.indicator(1297, "CONTINUOUS FLOW", Rect{220, 28, 190, 24});
    b.button(1299, "STAGED BATCH", Rect{15, 80, 190, 50});
    b.indicator(1046, "STAGED BATCH", Rect{220, 93, 190, 24});
    // Builder has no helper for picture buttons, so this one is filled in by hand.
    ControlTemplate setup{ControlType::bitmap_button, 1300, "MOISTURE CONTROL SETUP",
                          Rect{15, 150, 200, 60}};
    // 227 and 228 are the released and pressed faces in mode_pictures.cpp. They are drawn at 200
    // by 60, the size of this rectangle, so a new size has to be set in both places.
    setup.bitmap_normal = 227;
    setup.bitmap_pressed = 228;
    t.controls.push_back(setup);
    b.button(1009, "HELP", Rect{240, 150, 80, 60});
    b.button(1008, "ACCEPT", Rect{330, 150, 80, 60});
    return t;
}

// Six group boxes in a grid of three columns at x 5, 210 and 415. Each is 200 wide, which leaves 5
// pixels between columns and 5 at the right edge of the 620-pixel client area.
ui::DialogTemplate continuous_flow() {
    ui::DialogTemplate t{.resource = 515,
                         .title = "CONTINUOUS FLOW SETUP - 08",
                         .client_size = {620, 370},
                         .controls = {}};
    Builder b{t.controls};
    b.group(1318, "Continuous Flow Control Schemes", Rect{5, 5, 200, 130});
    b.button(1308, "TEMPERATURE", Rect{15, 30, 140, 40});
    // The text is empty because the button to the left already names the choice. The mark sits 8
    // pixels below the button's top, which centres 24 pixels on 40.
    b.indicator(1310, "", Rect{165, 38, 24, 24});
    b.button(1309, "MOISTURE", Rect{15, 82, 140, 40});
    b.indicator(1311, "", Rect{165, 90, 24, 24});

    b.group(1320, "Temp Based Options", Rect{210, 5, 200, 130});
    b.button(1312, "2 SPEED", Rect{220, 30, 140, 40});
    b.indicator(1046, "", Rect{370, 38, 24, 24});
    b.button(1313, "5 SPEED", Rect{220, 82, 140, 40});
    b.indicator(1047, "", Rect{370, 90, 24, 24});

    b.group(1321, "Moisture Based Options", Rect{415, 5, 200, 130});
    b.button(1314, "VARIABLE", Rect{425, 30, 140, 40});
    b.indicator(1048, "", Rect{575, 38, 24, 24});
    b.button(1315, "5 SPEED", Rect{425, 82, 140, 40});
    // The id skips from 1048 to 1050 because 1049 is taken in this template by the DISABLED mark
    // of the upper moisture sensor.
    b.indicator(1050, "", Rect{575, 90, 24, 24});

    b.group(1322, "5 Speed Setup", Rect{5, 145, 200, 155});
    b.button(1316, "AUTO CENTERING", Rect{15, 168, 180, 40});
    b.indicator(1051, "ENABLED", Rect{25, 213, 160, 24});
    b.button(1317, "5 SPEED SETUP", Rect{15, 245, 180, 44});

    b.group(1323, "Upper Moisture Sensor", Rect{210, 145, 200, 155});
    b.button(1333, "SELECT", Rect{220, 168, 180, 40});
    b.indicator(1334, "ENABLED", Rect{230, 218, 160, 24});
    b.indicator(1049, "DISABLED", Rect{230, 248, 160, 24});

    b.group(1324, "Safety Parameters", Rect{415, 145, 200, 155});
    b.button(1326, "DISABLE", Rect{425, 168, 180, 40});
    b.button(1325, "MAX GRAIN TEMP", Rect{425, 220, 110, 44});
    b.field(1330, Rect{540, 228, 65, 28});

    b.button(1009, "HELP", Rect{15, 312, 150, 48});
    b.button(1008, "ACCEPT", Rect{455, 312, 150, 48});
    return t;
}

ui::DialogTemplate bracketed_setup() {
    // Rows of the band edges: outer above (42-62), inner above (67-87), the setpoint, inner
    // below (127-147), outer below (152-172); the selected pair is framed from x 151 to 330.
    ui::DialogTemplate t{.resource = 435,
                         .title = "BRACKETED 5 SPEED MOISTURE CONTROL SETUP - 23",
                         .client_size = {480, 250},
                         .controls = {}};
    Builder b{t.controls};
    const unsigned centre = ui::align_center | ui::align_single_line;
    // Pushed by hand because this heading has an id, 1250, while label() would give it kStatic
    // like the other headings.
    ControlTemplate left{ControlType::static_text, 1250, "MOISTURE", Rect{120, 4, 120, 16}};
    left.align = centre;
    t.controls.push_back(left);
    b.label("METERING SPEED", Rect{238, 4, 96, 16}, centre);
    b.label("Offset", Rect{240, 24, 44, 16}, centre);
    b.label("Actual", Rect{285, 24, 44, 16}, centre);

    // The four arrays run in parallel, with index 0 for the outer band above and index 4 for the
    // outer band below. Index 2 is the setpoint; the zeros there are fillers that the loop does
    // not read, since it takes the other branch for that row.
    const int rows[5] = {42, 67, 97, 127, 152};
    const int bands[5] = {1151, 1152, 1153, 1154, 1155};
    const int offsets[5] = {1150, 1149, 0, 1147, 1146};
    const int actuals[5] = {1160, 1159, 0, 1158, 1156};
    for (int i = 0; i < 5; ++i) {
        // Three pixels down puts the 15-pixel field inside its 20-pixel band: row 0 runs from 45
        // to 60 within 42 to 62.
        const int y = rows[i] + 3;
        b.field(bands[i], Rect{156, y, 80, 15});
        if (i == 2) {
            // The setpoint has no offset, so one field spans both columns, from x 241 to 326, the
            // same right edge as the actual fields (286 + 40).
            b.field(1148, Rect{241, y, 85, 15});
        } else {
            b.field(offsets[i], Rect{241, y, 42, 15});
            b.field(actuals[i], Rect{286, y, 40, 15});
        }
    }
    // Each INC button covers the height of the two upper bands (42 to 87) and each DEC button that
    // of the two lower ones (127 to 172). The columns end at x 125 and begin again at 355, clear
    // of the frame between 151 and 330.
    b.button(1242, "INC", Rect{15, 42, 110, 45});
    b.button(2, "DEC", Rect{15, 127, 110, 45});
    b.button(1243, "INC", Rect{355, 42, 110, 45});
    b.button(3, "DEC", Rect{355, 127, 110, 45});
    b.button(1244, "SELECT", Rect{15, 192, 140, 48});
    b.button(1246, "SELECT DEFAULTS", Rect{170, 192, 140, 48});
    b.button(1245, "ACCEPT / EXIT", Rect{325, 192, 140, 48});
    return t;
}

// The maximum and minimum blocks have the same layout, so both come from one table and one loop;
// only ids, title and top differ.
ui::DialogTemplate unload_parameters() {
    ui::DialogTemplate t{.resource = 513,
                         .title = "Unload Parameters - 11",
                         .client_size = {520, 305},
                         .controls = {}};
    Builder b{t.controls};
    struct Group {
        int group, bph, percent, up, down, note;
        const char* title;
        int top;
    };
    // Values are matched to the members of Group by position, so a member added or moved there
    // must be added or moved in both rows. The second top, 125, is the first block's 5 plus its
    // height of 110 and a gap of 10.
    const Group groups[2] = {{1304, 1146, 1147, 1300, 1301, 1302, "Set Maximum Unload Rate", 5},
                             {1305, 1148, 1149, 1045, 1046, 1303, "Set Minimum Unload Rate", 125}};
    for (const Group& g : groups) {
        b.group(g.group, g.title, Rect{10, g.top, 500, 110});
        // Offsets are relative to the top of the block: for the minimum block this field is at y
        // 155 and the note below at 201, inside a box that ends at 235.
        b.field(g.bph, Rect{25, g.top + 30, 80, 30}, ui::align_right);
        b.label("BPH", Rect{110, g.top + 36, 40, 18});
        b.field(g.percent, Rect{155, g.top + 30, 55, 30}, ui::align_right);
        b.label("%", Rect{215, g.top + 36, 20, 18});
        b.button(g.up, "INCREASE", Rect{265, g.top + 25, 110, 40});
        b.button(g.down, "DECREASE", Rect{385, g.top + 25, 110, 40});
        // Starts empty but carries an id, so it is built by hand with the same alignment that
        // label() would use.
        ControlTemplate note{ControlType::static_text, g.note, "", Rect{25, g.top + 76, 470, 20}};
        note.align = ui::align_left | ui::align_single_line;
        t.controls.push_back(note);
    }
    b.button(1009, "HELP", Rect{10, 250, 150, 48});
    b.button(1010, "CANCEL", Rect{185, 250, 150, 48});
    b.button(1008, "ACCEPT", Rect{360, 250, 150, 48});
    return t;
}

// The two adjustable values sit side by side, so here the table varies the left edge and the
// vertical positions are fixed in the loop. With a width of 235, the boxes run from 10 to 245 and
// from 255 to 490.
ui::DialogTemplate plenum_manager() {
    ui::DialogTemplate t{.resource = 514,
                         .title = "PLENUM TEMPERATURE MANAGER - 12",
                         .client_size = {500, 300},
                         .controls = {}};
    Builder b{t.controls};
    b.button(1304, "SELECT ON / OFF", Rect{15, 15, 170, 50});
    b.indicator(1305, "ON", Rect{205, 16, 90, 22});
    b.indicator(1306, "OFF", Rect{205, 42, 90, 22});
    struct Group {
        int group, field, up, down;
        const char* title;
        int left;
    };
    const Group groups[2] = {{1309, 1146, 1307, 1045, "Time Between Steps", 10},
                             {1310, 1147, 1308, 1046, "Size of Temperature Steps", 255}};
    for (const Group& g : groups) {
        b.group(g.group, g.title, Rect{g.left, 80, 235, 150});
        b.field(g.field, Rect{g.left + 20, 108, 195, 32});
        b.button(g.up, "INCREASE", Rect{g.left + 15, 160, 100, 50});
        b.button(g.down, "DECREASE", Rect{g.left + 120, 160, 100, 50});
    }
    b.button(1010, "CANCEL", Rect{10, 245, 150, 48});
    // HELP is 1011 here, while the other dialogs of this file that use 1008 for ACCEPT have HELP
    // at 1009. A handler cannot be shared between them by id alone.
    b.button(1011, "HELP", Rect{175, 245, 150, 48});
    b.button(1008, "ACCEPT", Rect{340, 245, 150, 48});
    return t;
}

ui::DialogTemplate burner_differential() {
    // The dialog paints each plenum's value above its button: plenums 3, 2, 1 on the left
    // (x 15), 6, 5, 4 on the right (x 197), at y 20, 112 and 205.
    ui::DialogTemplate t{.resource = 170,
                         .title = "MODIFYING BURNER DIFFERENTIAL SETTINGS - 15",
                         .client_size = {600, 300},
                         .controls = {}};
    Builder b{t.controls};
    const int left_ids[3] = {1088, 1090, 1092};   // PLENUM #3, #2, #1
    const int right_ids[3] = {1103, 1104, 1105};  // PLENUM #6, #5, #4
    const char* left_texts[3] = {"PLENUM #3", "PLENUM #2", "PLENUM #1"};
    const char* right_texts[3] = {"PLENUM #6", "PLENUM #5", "PLENUM #4"};
    // Each button starts 22 pixels below the painted value (20, 112, 205). If a button moves, the
    // position at which its value is painted has to move as well.
    const int tops[3] = {42, 134, 227};
    for (int i = 0; i < 3; ++i) {
        b.button(left_ids[i], left_texts[i], Rect{15, tops[i], 165, 50});
        b.button(right_ids[i], right_texts[i], Rect{197, tops[i], 165, 50});
    }
    // The ids fall as the degrees rise: 1102 stands for 1 degree and 1098 for 5, so the degrees
    // are 1103 minus the id. The order of this array must be kept for that to hold.
    const int value_ids[5] = {1102, 1101, 1100, 1099, 1098};
    for (int i = 0; i < 5; ++i) {
        const std::string text = "+/- " + std::to_string(i + 1) + " DEGREES";
        // The last of the five buttons spans y 194 to 234 and so clears the HELP row at 245.
        t.controls.push_back(
            {ControlType::push_button, value_ids[i], text, Rect{390, 10 + i * 46, 200, 40}});
    }
    b.button(1094, "HELP", Rect{390, 245, 95, 45});
    b.button(1108, "ACCEPT / EXIT", Rect{495, 245, 95, 45});
    return t;
}

// Six equal blocks, one for each fan/heater, with a row of five buttons below that includes one
// for each of the three modes across all blocks.
ui::DialogTemplate burner_mode() {
    ui::DialogTemplate t{.resource = 177,
                         .title = "Select Burner Mode - 10",
                         .client_size = {620, 305},
                         .controls = {}};
    Builder b{t.controls};
    struct Group {
        int select, hi_lo, on_off, automatic;
    };
    // The check box ids run on without a gap, three to a block: the first box of block i is 1045 +
    // 3 * i, so block 4 starts at 1057. The last, 1062, is followed directly by CANCEL at 1063.
    const Group groups[6] = {{1090, 1045, 1046, 1047}, {1091, 1048, 1049, 1050},
                             {1092, 1051, 1052, 1053}, {1093, 1054, 1055, 1056},
                             {1094, 1057, 1058, 1059}, {1095, 1060, 1061, 1062}};
    for (int i = 0; i < 6; ++i) {
        // The remainder gives the column and the quotient the row. For i = 4 that is column 1, row
        // 1, so "Fan/Heater #5" lands at x 210, y 125 with group id 1084.
        const int x = 5 + (i % 3) * 205, y = 5 + (i / 3) * 120;
        const std::string title = "Fan/Heater #" + std::to_string(i + 1);
        t.controls.push_back({ControlType::group_box, 1080 + i, title, Rect{x, y, 200, 112}});
        b.button(groups[i].select, "SELECT", Rect{x + 10, y + 40, 80, 40});
        const int boxes[3] = {groups[i].hi_lo, groups[i].on_off, groups[i].automatic};
        const char* texts[3] = {"HI / LO", "ON / OFF", "AUTO"};
        for (int k = 0; k < 3; ++k) {
            // Not made with indicator(), which leaves the automatic flag at its default.
            ControlTemplate box{ControlType::check_box, boxes[k], texts[k],
                                Rect{x + 100, y + 22 + k * 28, 95, 24}};
            box.automatic = true;  // toggles itself when touched
            t.controls.push_back(box);
        }
    }
    // The ids are listed in the order of the buttons from left to right, not by number. At a step
    // of 123 and a width of 117 the last button ends at x 614, within the 620-pixel client area.
    const int ids[5] = {1064, 1065, 1066, 1063, 1044};
    const char* texts[5] = {"ALL HI/LO", "ALL ON/OFF", "ALL AUTO", "CANCEL", "ACCEPT"};
    for (int i = 0; i < 5; ++i)
        t.controls.push_back(
            {ControlType::push_button, ids[i], texts[i], Rect{5 + i * 123, 250, 117, 48}});
    return t;
}

// The criteria repeat every 200 pixels, with buttons at x 15, 215 and 415 and marks at 172, 372
// and 572.
ui::DialogTemplate staged_batch() {
    ui::DialogTemplate t{.resource = 516,
                         .title = "STAGED BATCH SETUP - 09",
                         .client_size = {620, 420},
                         .controls = {}};
    Builder b{t.controls};
    b.group(1322, "Staged Batch Drying Criteria", Rect{5, 5, 610, 115});
    b.button(1311, "TIME", Rect{15, 28, 150, 42});
    b.indicator(1046, "", Rect{172, 37, 24, 24});
    b.button(1312, "TEMPERATURE", Rect{215, 28, 150, 42});
    b.indicator(1047, "", Rect{372, 37, 24, 24});
    b.button(1045, "MOISTURE", Rect{415, 28, 150, 42});
    b.indicator(1048, "", Rect{572, 37, 24, 24});
    // One field under all three criteria, 590 wide, with its text left empty in the template.
    b.field(1148, Rect{15, 80, 590, 30});

    b.group(1323, "Temperature Based Options", Rect{5, 128, 300, 152});
    b.button(1313, "SINGLE", Rect{15, 150, 110, 40});
    b.indicator(1049, "Single Plenum", Rect{138, 158, 160, 24});
    b.button(1314, "DUAL *", Rect{15, 198, 110, 40});
    b.indicator(1050, "Dual Plenum", Rect{138, 206, 160, 24});
    // The footnote is split by hand because label() defaults to a single line; the second part
    // starts where the first one ends, 243 + 16 = 259.
    b.label("*Dual mode only available", Rect{15, 243, 280, 16});
    b.label("on single fan model", Rect{15, 259, 280, 16});

    b.group(1324, "Moisture Based Options", Rect{315, 128, 300, 152});
    b.button(1315, "FULL", Rect{325, 150, 110, 38});
    b.indicator(1051, "FULL HEAT", Rect{448, 157, 160, 24});
    b.button(1316, "1/3 - 2/3", Rect{325, 192, 110, 38});
    b.indicator(1052, "2/3 HEAT", Rect{448, 199, 160, 24});
    b.button(1317, "1/2 - 1/2", Rect{325, 234, 110, 38});
    b.indicator(1053, "1/2 HEAT", Rect{448, 241, 160, 24});

    b.group(1326, "Safety Parameters", Rect{5, 288, 610, 72});
    b.button(1321, "DISABLE", Rect{15, 310, 110, 42});
    b.button(1319, "MAX TIME", Rect{140, 310, 110, 42});
    b.field(1146, Rect{255, 317, 80, 28});
    b.button(1320, "MAX GRAIN TEMP", Rect{350, 310, 145, 42});
    b.field(1147, Rect{505, 317, 100, 28});

    b.button(1009, "HELP", Rect{5, 368, 150, 46});
    b.button(1008, "ACCEPT", Rect{465, 368, 150, 46});
    return t;
}

}  // namespace

// Runs the eight builders on the first call and keeps their results for the life of the program.
// The entries do not follow the resource numbers (512, 515, 435 and so on), so a position in the
// vector says nothing about which dialog it holds.
const std::vector<ui::DialogTemplate>& mode_dialogs() {
    static const std::vector<ui::DialogTemplate> templates = {
        drying_mode(),    continuous_flow(),     bracketed_setup(), unload_parameters(),
        plenum_manager(), burner_differential(), burner_mode(),     staged_batch(),
    };
    return templates;
}

}  // namespace orvane::resources
