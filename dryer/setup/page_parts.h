#pragma once

// What the setup pages build alike: titled child windows and bitmap buttons.

#include <functional>
#include <string>
#include <utility>

#include "platform/ui/controls.h"
#include "platform/ui/screen_window.h"

namespace orvane::setup {

// A titled child window inside the page's client area, shown at once; its paint and clicks
// go to the page.
inline ui::ScreenWindow* add_child_window(ui::ScreenWindow& page, const char* class_name,
                                          const char* title, ui::Rect rect, ui::Color face,
                                          std::function<void(ui::Canvas&)> paint,
                                          std::function<void(int id)> command) {
    auto* w = new ui::ScreenWindow(*page.client(),
                                   ui::WindowLayout{class_name, title, true, rect, face, false});
    w->on_paint = std::move(paint);
    w->on_command = std::move(command);
    w->set_shown(true);
    return w;
}

// A button drawn with the bitmaps of its normal and pressed faces.
inline void add_bitmap_button(QWidget* parent, int id, ui::Rect rect, int normal, int pressed,
                              bool hidden = false, std::string text = {}) {
    ui::ControlTemplate t;
    t.type = ui::ControlType::bitmap_button;
    t.id = id;
    t.text = std::move(text);
    t.rect = rect;
    t.bitmap_normal = normal;
    t.bitmap_pressed = pressed;
    t.hidden = hidden;
    ui::create_control(parent, t);
}

}  // namespace orvane::setup
