/*
 * Describes the service dialogs as data: their builders set a resource number, a title and a
 * client size, then append controls with pixel rectangles, and service_dialogs() collects the
 * results into one list. No press is handled here, and the read-only fields start empty. Ids
 * repeat from dialog to dialog, so an id has a meaning only together with its dialog: 1146 is the
 * month in one, the bin number in another and the moisture setpoint in a third.
 */
#include <string>

#include "platform/ui/canvas.h"
#include "platform/catalogue/built_catalogue.h"
#include "resources/dialog_families.h"

namespace orvane::resources {

namespace {

using catalogue::control;
using ui::ControlTemplate;
using ui::ControlType;
using T = ControlType;

// Given to captions and group boxes, several of which share it within one dialog, so it cannot
// pick out a control. A control whose text or state is to change needs an id of its own.
constexpr int kNoId = -1;
// Both styles hold the text to a single line; a text that should wrap must be given neither.
constexpr unsigned kCentred = ui::align_center | ui::align_vcenter | ui::align_single_line;
constexpr unsigned kLine = ui::align_left | ui::align_vcenter | ui::align_single_line;

// One field of the clock with its name above, UP above the field and DOWN below it.
void clock_column(std::vector<ControlTemplate>& c, const char* name, int left, int top, int up,
                  int field, int down, const char* up_text = "UP", const char* down_text = "DOWN") {
    // Offsets from top: name 0 to 16, UP 18 to 50, field 54 to 86, DOWN 90 to 122. A column at top
    // 25 ends at 147, within the DATE box that ends at 155. Columns start 140 apart, which leaves
    // 10 pixels between neighbours, so a wider kWidth needs the callers' left values moved too.
    constexpr int kWidth = 130;
    c.push_back(control(T::static_text, kNoId, name, {left, top, kWidth, 16}, kCentred));
    c.push_back(control(T::push_button, up, up_text, {left, top + 18, kWidth, 32}));
    c.push_back(control(T::edit_readonly, field, "", {left, top + 54, kWidth, 32}, kLine));
    c.push_back(control(T::push_button, down, down_text, {left, top + 90, kWidth, 32}));
}

ui::DialogTemplate set_time_date() {
    ui::DialogTemplate t{.resource = 199,
                         .title = "Set Time / Date - 18",
                         .client_size = {600, 366},
                         .controls = {}};
    auto& c = t.controls;
    c.push_back(control(T::group_box, kNoId, "DATE", {10, 5, 580, 150}));
    // The ids go in screen order: UP, field, DOWN. The date columns give UP the higher number of
    // its pair, 1056 over 1055, while HOUR has UP 1210 and DOWN 1211, so a pair cannot be worked
    // out by rule.
    clock_column(c, "MONTH", 25, 25, 1056, 1146, 1055);
    clock_column(c, "DATE", 165, 25, 1058, 1147, 1057);
    clock_column(c, "YEAR", 305, 25, 1060, 1148, 1059);
    clock_column(c, "DAY OF WEEK", 445, 25, 1062, 1149, 1061);
    c.push_back(control(T::group_box, kNoId, "TIME", {10, 160, 580, 150}));
    clock_column(c, "HOUR", 25, 180, 1210, 1150, 1211);
    clock_column(c, "MINUTE", 165, 180, 1046, 1151, 1045);
    // The same column with the upper button labelled AM and the lower one PM; the ids still go in
    // as up, field, down.
    clock_column(c, "AM / PM", 305, 180, 1048, 1152, 1047, "AM", "PM");
    c.push_back(control(T::push_button, 1008, "ACCEPT / EXIT", {150, 318, 140, 40}));
    c.push_back(control(T::push_button, 1009, "CANCEL", {310, 318, 140, 40}));
    return t;
}

ui::DialogTemplate printer_setup() {
    // Each grain type is a button with its mark beside it; the program sets the marks.
    ui::DialogTemplate t{.resource = 322,
                         .title = " MOISTURE CONTROL PRINTER SETUP - 16",
                         .client_size = {520, 332},
                         .controls = {}};
    auto& c = t.controls;
    c.push_back(control(T::push_button, 1053, "PRINT MOISTURE CONTROL SUMMARY", {10, 10, 500, 40}));
    c.push_back(control(T::group_box, kNoId, "Printer", {10, 58, 245, 122}));
    c.push_back(control(T::option_box, 1052, "Printer is ENABLED", {25, 78, 215, 26}));
    c.push_back(control(T::option_box, 1051, "Printer is DISABLED", {25, 106, 215, 26}));
    c.push_back(control(T::push_button, 1050, "SELECT", {25, 136, 215, 36}));
    c.push_back(control(T::group_box, kNoId, "Grain Type", {265, 58, 245, 220}));
    // Keeps a grain's mark, button and name in one row, so the loop below cannot pair a mark with
    // the wrong grain.
    const struct {
        int mark;
        int button;
        const char* name;
    } grains[] = {{1319, 1056, "CORN"},
                  {1320, 1057, "WHEAT"},
                  {1321, 1058, "SOYBEANS"},
                  {1322, 1059, "RICE"}};
    for (int i = 0; i < 4; ++i) {
        // Rows are 48 apart for buttons 40 high: y is 78, 126, 174 and 222, and the last row ends
        // at 262 inside the box that ends at 278. The mark is 30 high and starts 5 lower, which
        // centres it on its button. A fifth grain would end at 310, out of the box and over ACCEPT
        // / EXIT.
        const int y = 78 + i * 48;
        c.push_back(control(T::option_box, grains[i].mark, "", {280, y + 5, 20, 30}));
        c.push_back(control(T::push_button, grains[i].button, grains[i].name, {305, y, 190, 40}));
    }
    c.push_back(control(T::group_box, kNoId, "Select Bin #", {10, 186, 245, 92}));
    c.push_back(control(T::edit_readonly, 1146, "", {25, 212, 70, 50}, ui::align_center));
    c.push_back(control(T::push_button, 1054, "INCREASE", {105, 206, 135, 30}));
    c.push_back(control(T::push_button, 1055, "DECREASE", {105, 240, 135, 30}));
    c.push_back(control(T::push_button, 1229, "ACCEPT / EXIT", {160, 286, 200, 40}));
    return t;
}

ui::DialogTemplate watchdog_setup() {
    // Both groups are marked by the program, each as one choice.
    ui::DialogTemplate t{
        .resource = 206, .title = "WATCHDOG SETUP", .client_size = {420, 276}, .controls = {}};
    auto& c = t.controls;
    c.push_back(control(T::group_box, kNoId, "Connection Type", {10, 5, 400, 64}));
    c.push_back(control(T::option_box, 1193, "Direct Serial", {25, 28, 130, 30}));
    c.push_back(control(T::option_box, 1194, "MODEM", {165, 28, 100, 30}));
    // Built as a local first because push_back stores a copy: disabled has to be set before that,
    // or the change would miss the control in the list.
    ControlTemplate ethernet = control(T::option_box, 1195, "ETHERNET", {275, 28, 125, 30});
    ethernet.disabled = true;
    c.push_back(ethernet);
    c.push_back(control(T::group_box, kNoId, "MODEM Setup ", {10, 76, 400, 140}));
    c.push_back(
        control(T::static_text, kNoId, "How many rings before connect?", {25, 96, 370, 20}, kLine));
    // The ids 1197 to 1200 follow the order of the choices, 1, 5, 10 and 15 rings; they do not
    // carry the count themselves.
    c.push_back(control(T::option_box, 1197, "1 RING", {25, 122, 170, 30}));
    c.push_back(control(T::option_box, 1198, "5 RINGS", {215, 122, 170, 30}));
    c.push_back(control(T::option_box, 1199, "10 RINGS", {25, 170, 170, 30}));
    c.push_back(control(T::option_box, 1200, "15 RINGS", {215, 170, 170, 30}));
    c.push_back(control(T::push_button, 1128, "ACCEPT / EXIT", {60, 228, 140, 40}));
    c.push_back(control(T::push_button, 1129, "CANCEL", {220, 228, 140, 40}));
    return t;
}

ui::DialogTemplate user_settings() {
    ui::DialogTemplate t{
        .resource = 479, .title = "USER SETTINGS - 20", .client_size = {420, 234}, .controls = {}};
    auto& c = t.controls;
    // Given 36 pixels and no kLine, so this long sentence is not tied to a single line; the
    // shorter one further down has kLine and 20 pixels.
    c.push_back(control(T::static_text, kNoId,
                        "Press SAVE SETTINGS to store current dryer settings for retrieval later.",
                        {15, 10, 390, 36}));
    c.push_back(control(T::push_button, 2, "SAVE SETTINGS", {15, 50, 390, 42}));
    c.push_back(control(T::static_text, kNoId, "Press RESTORE SETTINGS to restore saved settings.",
                        {15, 104, 390, 20}, kLine));
    c.push_back(control(T::push_button, 3, "RESTORE SETTINGS", {15, 128, 390, 42}));
    c.push_back(control(T::push_button, 1287, "CANCEL", {140, 184, 140, 40}));
    return t;
}

ui::DialogTemplate system_information() {
    // The program fills the six fields at every paint.
    ui::DialogTemplate t{.resource = 440,
                         .title = " SYSTEM INFORMATION / SOFTWARE VERSION - 32",
                         .client_size = {460, 254},
                         .controls = {}};
    auto& c = t.controls;
    // The ids are computed, so 1245 to 1249 must stay consecutive and in the order of the lines; i
    // = 4 gives id 1249 at y 124, ending at 148. The sixth field follows at 152, taller and
    // without kLine.
    for (int i = 0; i < 5; ++i)
        c.push_back(control(T::static_text, 1245 + i, "", {15, 12 + i * 28, 430, 24}, kLine));
    c.push_back(control(T::static_text, 1250, "", {15, 152, 430, 40}));
    c.push_back(control(T::push_button, 1244, "EXIT", {160, 204, 140, 40}));
    return t;
}

ui::DialogTemplate release_information() {
    ui::DialogTemplate t{.resource = 524,
                         .title = "Software Release Information - 30",
                         .client_size = {580, 356},
                         .controls = {}};
    auto& c = t.controls;
    const char* lines[] = {
        "VERSION 1.06",
        "- The moisture setpoint is typed on its own keypad, opened from the M/C button.",
        "- System information shows the time, the date and the free memory as they change.",
        "- Watchdog setup: how many rings the modem waits before it answers.",
        "- A time set on the display is kept when the display restarts.",
        "",
        "VERSION 1.05",
        "- Printer setup: bin number and grain type for the moisture control summary.",
        "- User settings: the dryer's settings can be saved and restored later.",
        "- The display sends its clock to the dryer every second.",
    };
    int y = 10;
    for (const char* line : lines) {
        // An empty string gets no control but still moves y on, which makes the gap between
        // versions: the sixth entry would sit at y 140, and the next one is placed at 166. The ten
        // entries end at 268. One more still fits above the EXIT button at 306; a second would
        // start at 296 and overlap it.
        if (*line != '\0')
            c.push_back(control(T::static_text, kNoId, line, {15, y, 550, 24}, kLine));
        y += 26;
    }
    c.push_back(control(T::push_button, 1332, "EXIT", {220, 306, 140, 40}));
    return t;
}

ui::DialogTemplate moisture_setpoint() {
    ui::DialogTemplate t{.resource = 225,
                         .title = " MOISTURE SETPOINT - 26",
                         .client_size = {300, 172},
                         .controls = {}};
    auto& c = t.controls;
    c.push_back(control(T::edit_readonly, 1146, "", {20, 15, 260, 50}, ui::align_center));
    // 1157 is MODIFY SETPOINT in this dialog, while in the keypad's template the same number is
    // the 7 key.
    c.push_back(control(T::push_button, 1157, "MODIFY SETPOINT", {20, 75, 260, 40}));
    c.push_back(control(T::push_button, 1045, "EXIT", {20, 122, 260, 40}));
    return t;
}

ui::DialogTemplate moisture_keypad() {
    // Narrow enough to leave the setpoint dialog's field in view beside it.
    ui::DialogTemplate t{
        .resource = 224, .title = "MODIFY M/C SETPOINT", .client_size = {190, 265}, .controls = {}};
    auto& c = t.controls;
    constexpr int kKey = 55, kTall = 45, kStep = 60, kRow = 50;
    // Ids rise in reading order from the 7 key, so a digit is not its id less a constant: 1157 is
    // 7, 1160 is 4 and 1163 is 1. This table and the next must change together. Row 1, column 2
    // gives id 1162, labelled 6, at (130, 60).
    const int rows[3][3] = {{1157, 1158, 1159}, {1160, 1161, 1162}, {1163, 1164, 1165}};
    const char* digits[3][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            c.push_back(control(T::push_button, rows[r][k], digits[r][k],
                                {10 + k * kStep, 10 + r * kRow, kKey, kTall}));
    c.push_back(control(T::push_button, 1166, "0", {10, 160, kKey, kTall}));
    // Spans two keys and the gap between them, 55 + 5 + 55 = 115; ACCEPT below spans three, 175.
    // Both end at x 185, level with the right-hand keys.
    c.push_back(control(T::push_button, 1167, "DELETE", {70, 160, 115, kTall}));
    c.push_back(control(T::push_button, 1168, "ACCEPT", {10, 210, 175, kTall}));
    return t;
}

}  // namespace

const std::vector<ui::DialogTemplate>& service_dialogs() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays good.
    static const std::vector<ui::DialogTemplate> templates = {
        set_time_date(),      printer_setup(),       watchdog_setup(),    user_settings(),
        system_information(), release_information(), moisture_setpoint(), moisture_keypad(),
    };
    return templates;
}

}  // namespace orvane::resources
