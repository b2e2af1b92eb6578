/*
 * Creates the screen windows, the draw graph and their buttons once, in the constructor, and lets
 * the rest of the program reach them by ScreenId and control id. A screen button's click goes to
 * its window's on_command, which passes it on to on_screen_command together with the screen's id.
 * windows_ and main_buttons_ hold the pointers that the later calls look up; for a screen without
 * a window those calls do nothing or answer false. Dialogs are started by run_dialog(), which
 * returns when the dialog has ended, and the other dialog calls reach a dialog only while it is
 * the topmost one.
 */
#include "dryer/shell/dryer_screens.h"

#include "platform/ui/window_parts.h"

namespace orvane {
namespace {

struct MainButton {
    int id;
    const char* text;
    int left;
    int normal;
    int pressed;
};
// Has to keep the order of kMainButtons: create_main_buttons() fills main_buttons_ by position in
// this table, and main_button() finds an id's position in kMainButtons and uses it as the index.
constexpr MainButton kMainButtonTable[] = {
    {cmd::timers, "TIMERS", 20, 111, 110}, {cmd::temps, "TEMPS", 144, 109, 108},
    {cmd::setup, "SETUP", 268, 107, 106},  {cmd::view, "VIEW", 392, 113, 112},
    {cmd::misc, "MISC", 516, 105, 104},
};
// Measured in the main window, like the `left` of each button; create_main_buttons() converts both
// to the bar's own coordinates.
constexpr int kMainButtonTop = 427;
constexpr int kGreyedMoistureControl = 320;

struct ScreenButton {
    ScreenId screen;
    int id;
    const char* text;
    ui::Rect rect;
    int normal;  // 0: a plain push button
    int pressed;
};
// clang-format off
constexpr ScreenButton kScreenButtons[] = {
    {ScreenId::view_selection, cmd::chart_view, "CHART VIEW BUTTON", {10, 10, 200, 50}, 283, 282},
    {ScreenId::view_selection, cmd::graph_view, "GRAPH VIEW BUTTON", {10, 70, 200, 50}, 285, 284},
    {ScreenId::view_selection, cmd::manuals, "MANUALS BUTTON", {10, 130, 200, 50}, 262, 261},
    {ScreenId::view_selection, cmd::history, "HISTORY BUTTON", {230, 10, 200, 50}, 279, 278},
    {ScreenId::view_selection, cmd::system_info, "HISTORY BUTTON", {230, 70, 200, 50}, 439, 438},
    {ScreenId::view_selection, cmd::software_info, "SOFTWARE INFO BUTTON", {230, 130, 200, 50}, 526, 525},
    {ScreenId::view_selection, cmd::exit_view, "EXIT VIEW BUTTON", {151, 190, 158, 41}, 137, 136},
    {ScreenId::timer_select, cmd::timer_select_return, "RETURN", {240, 390, 159, 41}, 137, 136},
    {ScreenId::temp_select, cmd::temp_select_return, "RETURN", {240, 395, 159, 41}, 137, 136},
    {ScreenId::setup_selection, cmd::to_extended_setup, "MORE SETUP", {440, 90, 175, 50}, 613, 614},
    {ScreenId::setup_selection, cmd::setup_select_return, "RETURN", {230, 395, 159, 41}, 137, 136},
    {ScreenId::extended_setup_selection, cmd::to_hardware_setup, "RETURN", {230, 395, 159, 41}, 137, 136},
    {ScreenId::batch_drying, cmd::batch_hi_heat, "HI HEAT", {7, 55, 110, 25}, 0, 0},
    {ScreenId::batch_drying, cmd::batch_lo_heat, "LO HEAT", {7, 140, 110, 25}, 0, 0},
    {ScreenId::batch_drying, cmd::batch_dry, "DRY", {5, 110, 110, 55}, 0, 0},
    {ScreenId::batch_drying, cmd::batch_cool, "COOL", {138, 110, 110, 55}, 0, 0},
    {ScreenId::batch_drying, cmd::batch_unload, "UNLOAD", {273, 110, 110, 55}, 0, 0},
};
// clang-format on

std::size_t index(ScreenId id) { return static_cast<std::size_t>(id); }

}  // namespace

DryerScreens::DryerScreens(ui::RootSurface& root, const DryerModel& model)
    : root_(root), model_(model) {
    // The bar behind the main buttons comes first so the buttons, its children, sit on it.
    for (const ScreenEntry& s : kScreens) {
        auto* w = new ui::ScreenWindow(
            root_, ui::WindowLayout{s.class_name, s.title, s.caption, s.rect, s.background, s.topmost});
        windows_[index(s.id)] = w;
        const ScreenId id = s.id;
        // on_screen_command is looked at when the click comes, not now, so it may be set after
        // construction; until then clicks are dropped. The id is captured by value because `s`
        // ends with the loop.
        w->on_command = [this, id](int control) {
            if (on_screen_command) on_screen_command(id, control);
        };
        w->set_shown(s.shown_at_start);
    }
    // These three come after the loop because each puts its widgets inside windows made there: the
    // graph window, the button bar and the screens named in kScreenButtons. None of them checks
    // for a missing window, so those screens must be in kScreens.
    create_draw_graph();
    create_main_buttons();
    create_screen_buttons();

    // The main window's own text, seen only where no window covers it.
    root_.on_paint = [](ui::Canvas& c) {
        c.text("BETA VERSION OF SOFTWARE", ui::Rect::from_corners(25, 250, 200, 300), {12, 400},
               ui::colors::red, ui::align_left | ui::align_single_line);
    };
    // Black between its buttons, whatever its class background.
    window(ScreenId::view_selection)->on_paint = [](ui::Canvas& c) {
        c.fill_rect({0, 0, c.size().width, c.size().height}, ui::colors::black);
    };
}

void DryerScreens::create_draw_graph() {
    const ScreenEntry& s = kDrawGraph;
    auto* w = new ui::ScreenWindow(
        root_, ui::WindowLayout{s.class_name, s.title, s.caption, s.rect, s.background, s.topmost});
    // It lives inside the graph window, so it shows and hides with it as well as by itself.
    w->setParent(window(ScreenId::graph)->client());
    // Set after setParent(), because Qt moves a widget to (0, 0) when its parent changes. The
    // rectangle counts from the corner of the graph window's client area.
    w->setGeometry(s.rect.left, s.rect.top, s.rect.width, s.rect.height);
    w->set_shown(false);
    windows_[index(s.id)] = w;
}

void DryerScreens::create_main_buttons() {
    // Children of the button bar: hidden with it when a selection screen takes over.
    ui::ScreenWindow* bar = window(ScreenId::button_bar);
    // A child is placed relative to its parent, so the bar's corner is taken off: with a bar
    // starting at x 15, a button at 20 would go to x 5 inside it.
    const ui::Rect bar_rect = bar->description().rect;
    for (std::size_t i = 0; i < std::size(kMainButtonTable); ++i) {
        const MainButton& b = kMainButtonTable[i];
        auto* button = new ui::BitmapButton(
            bar->client(), b.id, b.text,
            {b.left - bar_rect.left, kMainButtonTop - bar_rect.top, 105, 40}, b.normal, b.pressed);
        if (b.id == cmd::misc) {
            // Chooses the bitmap each time the button asks for its face, so the model's flag is
            // read afresh. While moisture control is unavailable the greyed bitmap is used,
            // pressed or not; repaint_main_button() gets a change of the flag onto the screen.
            button->face = [this, b](bool pressed) {
                if (model_.moisture_control_unavailable.is_set()) return kGreyedMoistureControl;
                return pressed ? b.pressed : b.normal;
            };
        }
        button->show();
        main_buttons_[i] = button;
    }
}

void DryerScreens::create_screen_buttons() {
    for (const ScreenButton& b : kScreenButtons) {
        ui::ControlTemplate t;
        // The normal bitmap decides the type: CHART VIEW with 283 becomes a bitmap button, HI HEAT
        // with 0 a push button.
        t.type = b.normal ? ui::ControlType::bitmap_button : ui::ControlType::push_button;
        t.id = b.id;
        t.text = b.text;
        t.rect = b.rect;
        t.bitmap_normal = b.normal;
        t.bitmap_pressed = b.pressed;
        // Its clicks reach the window's on_command by its id.
        ui::create_control(window(b.screen)->client(), t)->show();
    }
    // The heat stage buttons wait for the batch button arrangement.
    show_control(ScreenId::batch_drying, cmd::batch_hi_heat, false);
    // LO HEAT covers y 140 to 165 and DRY y 110 to 165 in nearly the same column, so showing both
    // at once would make them overlap.
    show_control(ScreenId::batch_drying, cmd::batch_lo_heat, false);
    show_control(ScreenId::batch_drying, cmd::batch_dry, false);
}

// The range check comes before the array access, so ScreenId::count or anything above it gives
// null instead of an out of range read. The calls below rely on that null to ignore such a screen.
ui::ScreenWindow* DryerScreens::window(ScreenId id) const {
    return id < ScreenId::count ? windows_[index(id)] : nullptr;
}

ui::BitmapButton* DryerScreens::main_button(int id) const {
    for (std::size_t i = 0; i < kMainButtons.size(); ++i)
        if (kMainButtons[i] == id) return main_buttons_[i];
    return nullptr;
}

bool DryerScreens::exists(ScreenId id) const { return window(id) != nullptr; }

void DryerScreens::show(ScreenId id, bool shown) {
    if (auto* w = window(id)) w->set_shown(shown);
}

bool DryerScreens::visible(ScreenId id) const {
    auto* w = window(id);
    return w && w->shown();
}

void DryerScreens::repaint(ScreenId id, std::optional<ui::Rect> area) {
    if (auto* w = window(id)) w->request_repaint(area);
}

void DryerScreens::show_main_buttons(bool shown) {
    // The buttons are children of the bar, so Qt keeps them off the screen while the bar is
    // hidden, even when they are set visible here.
    for (auto* b : main_buttons_) b->setVisible(shown);
}

void DryerScreens::repaint_main_button(int id) {
    if (auto* b = main_button(id)) b->update();
}

bool DryerScreens::control_pushed(ScreenId id, int control) const {
    auto* w = window(id);
    return w && ui::is_pushed(w->client(), control);
}

void DryerScreens::show_control(ScreenId id, int control, bool shown) {
    if (auto* w = window(id)) ui::show_control(w->client(), control, shown);
}

void DryerScreens::enable_control(ScreenId id, int control, bool enabled) {
    if (auto* w = window(id)) ui::enable_control(w->client(), control, enabled);
}

bool DryerScreens::run_dialog(int resource, ScreenId /*owner*/) {
    // Every dialog is modal on the one surface; the owner only matters for its position.
    const bool meter_roll = resource == dlg::meter_roll_speed;
    // Raised before the dialog starts and lowered once it has ended, so the flag covers the whole
    // run. Relaxed order is enough for the flag itself, but it does not order access to other
    // data.
    if (meter_roll) meter_roll_dialog_open.store(true, std::memory_order_relaxed);
    auto handler = dialog_handlers.find(resource);
    // The map holds functions that make a handler, so each run gets a new one. A resource without
    // an entry still runs, with an empty handler. The result tells only whether the dialog ran,
    // not which button ended it.
    const bool ran =
        ui::Dialog::run(root_, resource, handler == dialog_handlers.end() ? ui::DialogHandler{}
                                                                         : handler->second())
            .has_value();
    if (meter_roll) meter_roll_dialog_open.store(false, std::memory_order_relaxed);
    return ran;
}

namespace {
// Looks at the topmost dialog only. When another dialog lies over the wanted one this gives null,
// so dialog_open() answers false and a repaint or command for the lower dialog is dropped.
ui::Dialog* open_dialog(int resource) {
    ui::Dialog* d = ui::Dialog::top();
    return d && d->resource() == resource ? d : nullptr;
}
}  // namespace

bool DryerScreens::dialog_open(int resource) const { return open_dialog(resource) != nullptr; }

void DryerScreens::repaint_dialog(int resource, std::optional<ui::Rect> area) {
    if (auto* d = open_dialog(resource)) d->request_repaint(area);
}

bool DryerScreens::dialog_control_pushed(int resource, int control) const {
    auto* d = open_dialog(resource);
    return d && ui::is_pushed(d->client(), control);
}

// Nothing is sent unless the dialog is topmost and really has the control.
void DryerScreens::dialog_command(int resource, int control) {
    // The command alone, as the button would send it: a click would let go of a button that is
    // held down, and end its press-and-hold repeat after one step.
    if (auto* d = open_dialog(resource))
        if (QWidget* c = ui::find_control(d->client(), control)) ui::route_command(c, control);
}

// Calls the handler directly, as if the control had been clicked. The window has to exist, but it
// need not be shown, and the control itself is not looked up.
void DryerScreens::screen_command(ScreenId id, int control) {
    if (on_screen_command && exists(id)) on_screen_command(id, control);
}

}  // namespace orvane
