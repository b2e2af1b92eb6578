#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/ui/dialog_template.h"
#include "platform/ui/geometry.h"

namespace orvane::ui {

// A push button painted from a pair of catalogue bitmaps (up and pressed), as the panel's
// large buttons are. The window text is kept for lookup but never drawn.
class BitmapButton : public QAbstractButton {
public:
    BitmapButton(QWidget* parent, int id, std::string text, Rect rect, int normal_bitmap,
                 int pressed_bitmap);

    int id() const;
    // Bitmap number for the face: overrides the pair, e.g. a greyed face.
    std::function<int(bool pressed)> face;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int normal_;
    int pressed_;
};

// Property set on push buttons whose text wraps onto several lines.
inline constexpr char kWrapsText[] = "wraps_text";

// Controls are found by their id inside a window's client area or a dialog.
QWidget* find_control(const QWidget* container, int id);
int control_id(const QWidget* control);            // -1 when it has none
void set_control_id(QWidget* control, int id);     // also sets the window text's object name
bool is_pushed(const QWidget* container, int id);  // the button is held down right now
bool set_control_text(const QWidget* container, int id, const std::string& utf8);
std::string control_text(const QWidget* container, int id);
bool enable_control(const QWidget* container, int id, bool enabled);
bool show_control(const QWidget* container, int id, bool shown);
bool check_control(const QWidget* container, int id, bool checked);
bool is_checked(const QWidget* container, int id);
// Clicks a control as a touch would (press and release); false when there is none.
bool click_control(const QWidget* container, int id);

// The control of `id` as a given widget type (QListWidget, QTreeWidget, QProgressBar, ...);
// nullptr when there is none or it is of another type.
template <class W>
W* find_control_as(const QWidget* container, int id) {
    return qobject_cast<W*>(find_control(container, id));
}

// Creates a control from its template as a child of `parent` (a window's client area or a
// dialog's), with its id and text. Clicks of its buttons, check and option boxes go to the
// on_command of the window (or the dialog's command handler) it sits in.
QWidget* create_control(QWidget* parent, const ControlTemplate& t);

}  // namespace orvane::ui
