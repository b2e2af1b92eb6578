#pragma once

#include <string>
#include <vector>

#include "platform/ui/geometry.h"

namespace orvane::ui {

enum class ControlType {
    push_button,
    bitmap_button,  // owner-drawn with a bitmap pair
    check_box,
    option_box,  // radio button
    group_box,
    static_text,
    edit_readonly,
    list_box,
    list_view,  // report style, columns given by the dialog
    progress_bar,
    scroll_bar,
};

struct ControlTemplate {
    ControlType type = ControlType::push_button;
    int id = 0;
    std::string text{};
    Rect rect{};  // in dialog client coordinates
    int bitmap_normal = 0;
    int bitmap_pressed = 0;
    // Check and option boxes: true when a touch toggles the box itself; otherwise only the
    // program marks it, and a touch just reports the click.
    bool automatic = false;
    bool hidden = false;
    bool disabled = false;
    unsigned align = 0;  // static texts and read-only edits: Align flags of canvas.h
    bool multiline = false;  // push buttons: the text wraps onto as many lines as it needs
};

// A dialog resource: its number, caption and the controls with their ids and texts.
struct DialogTemplate {
    int resource = 0;
    std::string title{};
    Size client_size{};
    std::vector<ControlTemplate> controls{};
};

// The dialog templates of the installed catalogue (resource_catalogue.h), by resource number;
// nullptr when there is none.
const DialogTemplate* find_dialog_template(int resource);

}  // namespace orvane::ui
