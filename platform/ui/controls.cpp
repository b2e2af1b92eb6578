/*
 * Creates controls from templates and lets the program reach them by number afterwards.
 * create_control picks a Qt widget for the template's type, places it and stores its id in a
 * dynamic property; find_control searches a container's descendants for that property, and the
 * other functions that take an id go through it. Window text comes from a second property where a
 * control has one, otherwise from the widget itself. A click ends in route_command with the id as
 * it stands at that moment.
 */
#include "platform/ui/controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTreeWidget>

#include "platform/ui/resource_catalogue.h"
#include "platform/ui/window_parts.h"

namespace orvane::ui {

namespace {

constexpr char kIdProperty[] = "control_id";
// The window text of a control that does not show it (bitmap buttons).
constexpr char kTextProperty[] = "window_text";

// A check or option box that only the program marks: a touch reports the click and leaves the
// mark as it was.
template <class Box>
class MarkedByProgram : public Box {
public:
    using Box::Box;

protected:
    // Qt calls this during a click, before it emits clicked. Doing nothing here keeps the mark
    // while the click is still reported; setChecked does not pass through here, so check_control
    // still works.
    void nextCheckState() override {}
};

// A push button whose text wraps at word boundaries, as the panel's multi-line buttons do.
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // The style would draw the label on one line. The button is therefore drawn with an empty text
    // first, and the saved label is then painted over it with word wrap, inside the contents area
    // the style reports.
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QString label = opt.text;
        opt.text.clear();
        p.drawControl(QStyle::CE_PushButton, opt);
        const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::ButtonText));
        p.drawText(room, Qt::AlignCenter | Qt::TextWordWrap, label);
    }
};

QString qstring(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The property is asked first because a BitmapButton is also a QAbstractButton, whose own text
// stays empty. The test is for a valid property, not a filled one, so a stored empty text is an
// answer too. Widgets without a text give an empty string.
std::string window_text(const QWidget* c) {
    if (const QVariant v = c->property(kTextProperty); v.isValid()) {
        return v.toString().toStdString();
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(c)) return b->text().toStdString();
    if (auto* l = qobject_cast<const QLabel*>(c)) return l->text().toStdString();
    if (auto* e = qobject_cast<const QLineEdit*>(c)) return e->text().toStdString();
    if (auto* g = qobject_cast<const QGroupBox*>(c)) return g->title().toStdString();
    return {};
}

// The id is looked up when the click comes, not when the connection is made. create_control relies
// on this: it connects its buttons before it gives them their id.
void route_clicks(QAbstractButton* b) {
    QObject::connect(b, &QAbstractButton::clicked, b, [b] { route_command(b, control_id(b)); });
}

Qt::Alignment horizontal_alignment(unsigned align) {
    // Centre wins when both bits are set; with neither bit the text goes to the left.
    if (align & align_center) return Qt::AlignHCenter;
    return (align & align_right) ? Qt::AlignRight : Qt::AlignLeft;
}

}  // namespace

BitmapButton::BitmapButton(QWidget* parent, int id, std::string text, Rect rect, int normal_bitmap,
                           int pressed_bitmap)
    : QAbstractButton(parent), normal_(normal_bitmap), pressed_(pressed_bitmap) {
    // The text must be stored before set_control_id runs, because that function derives the object
    // name from it.
    setProperty(kTextProperty, qstring(text));
    setAccessibleName(qstring(text));
    set_control_id(this, id);
    setGeometry(rect.left, rect.top, rect.width, rect.height);
    // A touch leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    route_clicks(this);
    show();  // visible on creation, also on a surface that is already shown
}

int BitmapButton::id() const {
    return control_id(this);
}

void BitmapButton::paintEvent(QPaintEvent*) {
    const bool pressed = isDown();
    // A face function, when set, decides for both states and the pair is ignored. With the pair
    // 105 and 104 and no face function, an idle button draws 105 and a held one 104.
    const int number = face ? face(pressed) : (pressed ? pressed_ : normal_);
    QPainter p(this);
    if (const QImage* img = catalogue().bitmap(number)) {
        p.drawImage(QPoint(0, 0), *img);
    } else {
        // A number the catalogue has no image for gives a plain grey face instead of an unpainted
        // one.
        p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    }
}

// The search goes down through nested widgets but does not test the container itself. When two
// controls share an id, the first in Qt's child order is returned.
QWidget* find_control(const QWidget* container, int id) {
    if (container == nullptr) return nullptr;
    for (QWidget* w : container->findChildren<QWidget*>()) {
        if (control_id(w) == id) return w;
    }
    return nullptr;
}

int control_id(const QWidget* control) {
    const QVariant v = control->property(kIdProperty);
    bool ok = false;
    const int id = v.toInt(&ok);
    // A widget without the property, or with a value that does not convert to a number, counts as
    // having no id.
    return v.isValid() && ok ? id : -1;
}

void set_control_id(QWidget* control, int id) {
    control->setProperty(kIdProperty, id);
    const std::string text = window_text(control);
    // The name is fixed from the text at this moment; set_control_text does not change it later. A
    // list box with id 1051 and no text becomes control_1051.
    control->setObjectName(text.empty() ? QStringLiteral("control_%1").arg(id) : qstring(text));
}

bool is_pushed(const QWidget* container, int id) {
    auto* b = find_control_as<QAbstractButton>(container, id);
    return b != nullptr && b->isDown();
}

bool set_control_text(const QWidget* container, int id, const std::string& utf8) {
    QWidget* c = find_control(container, id);
    if (c == nullptr) return false;
    const QString text = qstring(utf8);
    // This branch has to precede the button branch: a BitmapButton would match that one as well,
    // and window_text would go on returning the old property. The accessible name is kept in step
    // with the text.
    if (c->property(kTextProperty).isValid()) {
        c->setProperty(kTextProperty, text);
        c->setAccessibleName(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
        b->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(c)) {
        l->setText(text);
    } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
        e->setText(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
        g->setTitle(text);
    } else {
        return false;
    }
    return true;
}

std::string control_text(const QWidget* container, int id) {
    const QWidget* c = find_control(container, id);
    return c == nullptr ? std::string() : window_text(c);
}

bool enable_control(const QWidget* container, int id, bool enabled) {
    QWidget* c = find_control(container, id);
    if (c == nullptr) return false;
    c->setEnabled(enabled);
    return true;
}

bool show_control(const QWidget* container, int id, bool shown) {
    QWidget* c = find_control(container, id);
    if (c == nullptr) return false;
    c->setVisible(shown);
    return true;
}

bool check_control(const QWidget* container, int id, bool checked) {
    auto* b = find_control_as<QAbstractButton>(container, id);
    // Push buttons are refused here, since they are not checkable. Marking a box emits no clicked
    // signal, so no command is sent.
    if (b == nullptr || !b->isCheckable()) return false;
    b->setChecked(checked);
    return true;
}

bool is_checked(const QWidget* container, int id) {
    auto* b = find_control_as<QAbstractButton>(container, id);
    return b != nullptr && b->isChecked();
}

bool click_control(const QWidget* container, int id) {
    // Visibility is tested up to the top-level window, so a control whose parent is hidden is
    // refused even if it was not hidden itself.
    auto* b = find_control_as<QAbstractButton>(container, id);
    // A touch cannot reach a disabled or hidden control.
    if (b == nullptr || !b->isEnabled() || !b->isVisibleTo(b->window())) return false;
    // The click handlers run before this returns, and the button is not touched afterwards, as a
    // handler may have destroyed it.
    b->click();
    return true;
}

// The parent owns the new widget, so the caller must not delete it through a second owner. The
// cases build and connect the widget; place, id, stacking and state are applied after the switch.
QWidget* create_control(QWidget* parent, const ControlTemplate& t) {
    const QString text = qstring(t.text);
    QWidget* w = nullptr;
    switch (t.type) {
        case ControlType::push_button: {
            auto* b =
                t.multiline ? new WrappingButton(text, parent) : new QPushButton(text, parent);
            b->setProperty(kWrapsText, t.multiline);
            route_clicks(b);
            w = b;
            break;
        }
        case ControlType::bitmap_button:
            // The constructor sets place, id and click routing itself, which is why the shared
            // step below leaves this type out.
            w = new BitmapButton(parent, t.id, t.text, t.rect, t.bitmap_normal, t.bitmap_pressed);
            break;
        case ControlType::check_box: {
            auto* b = t.automatic ? new QCheckBox(text, parent)
                                  : new MarkedByProgram<QCheckBox>(text, parent);
            route_clicks(b);
            w = b;
            break;
        }
        case ControlType::option_box: {
            auto* b = t.automatic ? new QRadioButton(text, parent)
                                  : new MarkedByProgram<QRadioButton>(text, parent);
            // Automatic boxes exclude the others of their parent; the program marks the rest.
            b->setAutoExclusive(t.automatic);
            route_clicks(b);
            w = b;
            break;
        }
        case ControlType::group_box: {
            auto* g = new QGroupBox(text, parent);
            // Only a frame around its neighbours: it must not take their touches.
            g->setAttribute(Qt::WA_TransparentForMouseEvents);
            w = g;
            break;
        }
        case ControlType::static_text: {
            auto* l = new QLabel(text, parent);
            // Text wraps unless the single-line bit is set.
            l->setWordWrap(!(t.align & align_single_line));
            l->setAlignment(horizontal_alignment(t.align) |
                            ((t.align & align_vcenter) ? Qt::AlignVCenter : Qt::AlignTop));
            // A label may lie over a button, which must still get the touch.
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            w = l;
            break;
        }
        case ControlType::edit_readonly: {
            auto* e = new QLineEdit(text, parent);
            e->setReadOnly(true);
            e->setAlignment(horizontal_alignment(t.align) | Qt::AlignVCenter);
            w = e;
            break;
        }
        case ControlType::list_box:
            w = new QListWidget(parent);
            break;
        case ControlType::list_view: {
            auto* v = new QTreeWidget(parent);
            v->setRootIsDecorated(false);
            v->setItemsExpandable(false);
            v->setUniformRowHeights(true);
            v->setAllColumnsShowFocus(true);
            v->setSelectionBehavior(QAbstractItemView::SelectRows);
            // QTreeWidget starts with one column; the list view starts with none, so columns come
            // only from later calls.
            v->setColumnCount(0);
            v->header()->setStretchLastSection(false);
            w = v;
            break;
        }
        case ControlType::progress_bar: {
            auto* p = new QProgressBar(parent);
            p->setRange(0, 100);
            p->setValue(0);
            p->setTextVisible(false);
            w = p;
            break;
        }
        case ControlType::scroll_bar:
            // The longer side decides: 200 by 16 is horizontal, while a square comes out vertical.
            w = new QScrollBar(t.rect.width > t.rect.height ? Qt::Horizontal : Qt::Vertical,
                               parent);
            break;
    }
    if (t.type != ControlType::bitmap_button) {
        w->setGeometry(t.rect.left, t.rect.top, t.rect.width, t.rect.height);
        set_control_id(w, t.id);
    }
    // Puts the frame behind siblings that were created before it; later ones are stacked above it
    // anyway.
    if (t.type == ControlType::group_box) w->lower();
    w->setEnabled(!t.disabled);
    // A child added to a parent that is already shown stays hidden until told otherwise, so
    // visibility is set in both cases. For a bitmap button this also undoes the show in its
    // constructor when the template says hidden.
    w->setVisible(!t.hidden);
    return w;
}

}  // namespace orvane::ui
