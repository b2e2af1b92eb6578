/*
 * Supplies the installer's dialogs and pictures from code, with no resource files to load. The
 * dialogs are tables of controls with positions in pixels; the buttons and the window icon are
 * painted with QPainter, and the dryer picture comes from a function of its own. kFaces ties each
 * main button's two bitmap ids to its label, colour and glyph, and draw_button turns such a row
 * into an image, raised or pressed. installer_catalogue joins the dialogs and bitmaps into one
 * catalogue, built at the first call and shared from then on.
 */
#include "installer/resources/installer_catalogue.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <iterator>
#include <vector>

#include "installer/resources/installer_picture.h"
#include "platform/catalogue/built_catalogue.h"
#include "platform/ui/canvas.h"

namespace orvane::installer {
namespace {

using catalogue::control;
using catalogue::disabled;
using ui::ControlType;

// The list is built at the first call and kept, so the returned reference stays valid. Rectangles
// are left, top, width and height inside the dialog's size: the copy dialog's OK button starts at
// 391 and is 200 wide, which ends at 591 and leaves the same 5 pixels as on the left. That button
// starts out disabled, while CANCEL can be pressed from the beginning.
const std::vector<ui::DialogTemplate>& templates() {
    using T = ControlType;
    // Both styles keep a text on one line, so a longer wording does not wrap and has to fit the
    // width of its control.
    constexpr unsigned kCentred = ui::align_center | ui::align_vcenter | ui::align_single_line;
    constexpr unsigned kLine = ui::align_left | ui::align_vcenter | ui::align_single_line;
    // clang-format off
    static const std::vector<ui::DialogTemplate> list = {
        // The icon (bitmap 101) is painted at (14, 16).
        {dlg::about, "About CopyOrvaneFiles", {280, 110}, {
            control(T::static_text, ctl::about_text, "Copy Dryer Files Ver 0.02", {60, 20, 210, 22}, kLine),
            control(T::push_button, ctl::about_ok, "OK", {60, 66, 90, 32}),
            control(T::push_button, ctl::about_cancel, "Cancel", {165, 66, 90, 32}),
        }},
        {dlg::search, "Searching for USB flash drive...", {360, 180}, {
            control(T::static_text, ctl::search_text, "Searching... Please wait.", {10, 8, 340, 22}, kCentred),
            control(T::progress_bar, ctl::search_progress, "", {10, 36, 340, 22}),
            control(T::static_text, ctl::search_hint, "Make sure drive is plugged into display.  If not,", {10, 68, 340, 20}, kCentred),
            control(T::static_text, ctl::search_hint2, "please insert drive and wait.", {10, 88, 340, 20}, kCentred),
            control(T::push_button, ctl::cancel_search, "CANCEL SEARCH", {95, 120, 170, 50}),
        }},
        {dlg::program_list, "Select file to copy from USB to Dryer", {420, 330}, {
            control(T::list_box, ctl::program_list, "", {10, 10, 230, 310}),
            control(T::push_button, ctl::newest, "NEWEST", {255, 10, 155, 50}),
            control(T::static_text, ctl::newest_note, "(Bottom File)", {255, 62, 155, 20}, kCentred),
            control(T::push_button, ctl::up, "UP", {255, 90, 155, 50}),
            control(T::push_button, ctl::down, "DOWN", {255, 150, 155, 50}),
            control(T::push_button, ctl::copy_to_dryer, "COPY TO DRYER", {255, 210, 155, 55}),
            control(T::push_button, ctl::list_cancel, "CANCEL", {255, 275, 155, 45}),
        }},
        // At most 600 wide with its frame: it opens 20 pixels right of the centre.
        {dlg::copy, "Copying dryer files from USB flash drive.", {596, 396}, {
            control(T::list_box, ctl::copy_list, "", {5, 5, 586, 330}),
            control(T::push_button, ctl::copy_cancel, "CANCEL", {5, 342, 200, 48}),
            disabled(control(T::push_button, ctl::copy_ok, "OK", {391, 342, 200, 48})),
        }},
    };
    // clang-format on
    return list;
}

// The four main buttons: a face colour, a label and an icon drawn in code.
enum class Glyph { play, chip, usb_stick, window };

// One row describes both states of a button. normal and pressed are the bitmap ids under which the
// two images are filed, and the rest is shared, so the states cannot differ in label or colour.
struct Face {
    int normal;
    int pressed;
    const char* label;
    QColor colour;
    Glyph glyph;
};

// The rows must live as long as the catalogue, because the drawing functions made in bitmaps refer
// to them. A longer label here can shrink the lettering on all the buttons, since label_font picks
// one size that fits them all.
const Face kFaces[] = {
    {bmp::start, bmp::start_pressed, "START DRYER", QColor(0x8C, 0xD8, 0x8C), Glyph::play},
    {bmp::install, bmp::install_pressed, "Install Dryer Software", QColor(0xA8, 0xC4, 0xEC),
     Glyph::chip},
    {bmp::get_program, bmp::get_program_pressed, "Get Program From USB Flash",
     QColor(0xF4, 0xD4, 0x84), Glyph::usb_stick},
    {bmp::exit, bmp::exit_pressed, "Exit To Windows", QColor(0xD8, 0xD8, 0xD8), Glyph::window},
};

// Used both for drawing the images and for the size given to the catalogue, so the two stay equal.
constexpr QSize kButtonSize(250, 60);

// The parts are fractions of the box, so the same drawing serves the button and the much smaller
// window icon. Body and plug take 0.68 and 0.3 of the width, which leaves 2 percent free at the
// right. Pen width and corner radius are fixed and do not scale.
void draw_usb_stick(QPainter& p, const QRectF& box) {
    // A stick lying on its side: body, connector and the contact windows.
    const qreal h = box.height() * 0.42;
    const QRectF body(box.left(), box.center().y() - h / 2, box.width() * 0.68, h);
    // The plug starts where the body ends and is 64 percent as high. The offset of 18 percent
    // above leaves the same below, which centres it on the body.
    const QRectF plug(body.right(), body.top() + h * 0.18, box.width() * 0.3, h * 0.64);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(0x30, 0x50, 0xA0));
    p.drawRoundedRect(body, 3, 3);
    p.setBrush(QColor(0xD8, 0xD8, 0xD8));
    p.drawRect(plug);
    p.setBrush(Qt::black);
    const qreal s = plug.height() * 0.25;
    p.drawRect(QRectF(plug.left() + plug.width() * 0.3, plug.top() + s, s, s));
    p.drawRect(QRectF(plug.left() + plug.width() * 0.62, plug.top() + s, s, s));
}

// Each glyph sets its own pen, brush and smoothing. The save and restore pair keeps them from
// reaching the caller, which goes on to draw the label with the same painter.
void draw_glyph(QPainter& p, Glyph g, const QRectF& box) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    switch (g) {
        case Glyph::play: {
            p.setPen(QPen(QColor(0x10, 0x50, 0x10), 1.5));
            p.setBrush(QColor(0x20, 0xA0, 0x30));
            p.drawEllipse(box.adjusted(1, 1, -1, -1));
            // The left inset is larger than the right, as a triangle's weight lies near its
            // upright side. In a 40 pixel box it runs from 14.4 to 30.4, which puts its centre of
            // gravity at about 19.7, close to the middle of the circle.
            const QRectF t = box.adjusted(box.width() * 0.36, box.height() * 0.26,
                                          -box.width() * 0.24, -box.height() * 0.26);
            p.setBrush(Qt::white);
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygonF{t.topLeft(), QPointF(t.right(), t.center().y()), t.bottomLeft()});
            break;
        }
        case Glyph::chip: {
            const QRectF c = box.adjusted(box.width() * 0.2, box.height() * 0.3, -box.width() * 0.2,
                                          -box.height() * 0.05);
            p.setPen(QPen(QColor(0xB0, 0x90, 0x30), 1.5));
            // Four pins at 20, 40, 60 and 80 percent of the chip's width. They are drawn before
            // the body, whose outline then covers their upper ends.
            for (int k = 0; k < 4; ++k) {
                const qreal x = c.left() + c.width() * (0.2 + 0.2 * k);
                p.drawLine(QPointF(x, c.bottom()), QPointF(x, c.bottom() + 3));
            }
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(QColor(0x28, 0x28, 0x28));
            p.drawRect(c);
            p.setPen(QPen(QColor(0xD0, 0x30, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
            // The arrow comes after the chip so that its tip lies on top of it. In a 40 pixel box
            // the chip begins 12 pixels down and the tip is at 18, with the two barbs starting
            // level with the chip's top edge.
            const qreal x = box.center().x();
            p.drawLine(QPointF(x, box.top()), QPointF(x, c.top() + 6));
            p.drawLine(QPointF(x - 6, c.top()), QPointF(x, c.top() + 6));
            p.drawLine(QPointF(x + 6, c.top()), QPointF(x, c.top() + 6));
            break;
        }
        case Glyph::usb_stick:
            draw_usb_stick(p, box);
            break;
        case Glyph::window: {
            const QRectF w = box.adjusted(2, box.height() * 0.12, -2, -box.height() * 0.12);
            p.setPen(QPen(Qt::black, 1.2));
            p.setBrush(Qt::white);
            p.drawRect(w);
            p.setBrush(QColor(0x20, 0x40, 0xB0));
            p.drawRect(QRectF(w.left(), w.top(), w.width(), w.height() * 0.22));
            p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
            // Three lines of mock text at 42, 60 and 78 percent of the height, each 6 pixels
            // shorter than the one above. In a 40 pixel box the window is 36 wide and the lines
            // are 28, 22 and 16 long.
            for (int k = 0; k < 3; ++k) {
                const qreal y = w.top() + w.height() * (0.42 + 0.18 * k);
                p.drawLine(QPointF(w.left() + 4, y), QPointF(w.right() - 4 - 6 * k, y));
            }
            break;
        }
    }
    p.restore();
}

// Two-pixel 3-D edge: raised faces are lit from the top left, pressed ones sunken.
void draw_edge(QPainter& p, const QRect& r, const QColor& face, bool sunken) {
    const QColor highlight = face.lighter(140);
    const QColor shadow = face.darker(170);
    const QColor dark(0x20, 0x20, 0x20);
    // Draws a ring one pixel wide. The right and bottom of a QRect are its last pixels, so the
    // lines stay inside the image. The second colour is drawn last and therefore takes the bottom
    // left and top right corners.
    auto frame = [&p](const QRect& f, const QColor& tl, const QColor& br) {
        p.setPen(tl);
        p.drawLine(f.topLeft(), f.topRight());
        p.drawLine(f.topLeft(), f.bottomLeft());
        p.setPen(br);
        p.drawLine(f.bottomLeft(), f.bottomRight());
        p.drawLine(f.topRight(), f.bottomRight());
    };
    // The outer ring comes first, then one a pixel further in. A sunken edge swaps light and dark
    // between the two sides, which turns the same two rings from raised to pressed.
    frame(r, sunken ? shadow : highlight, sunken ? highlight : dark);
    frame(r.adjusted(1, 1, -1, -1), sunken ? dark : face.lighter(115),
          sunken ? face.lighter(115) : shadow);
}

// One bold size for every face, the largest at which each label fits its box, wrapped onto a
// second line where it must be.
QFont label_font(const QRect& box) {
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setWeight(QFont::Bold);
    // Tries 20 pixels first and steps down to 8, stopping at the first size that suits all the
    // labels. If none does, the font stays at 8. Sizes in pixels keep the result independent of
    // the screen's resolution setting.
    for (int px = 20; px >= 8; --px) {
        font.setPixelSize(px);
        const QFontMetrics m(font);
        const bool all_fit = std::all_of(std::begin(kFaces), std::end(kFaces), [&](const Face& f) {
            // The measured rectangle can grow beyond the box: in width when a single word is too
            // long to wrap, in height when the wrapped lines are too many. That is why both are
            // compared.
            const QRect need = m.boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap,
                                              QString::fromUtf8(f.label));
            return need.width() <= box.width() && need.height() <= box.height();
        });
        if (all_fit) break;
    }
    return font;
}

// The edge is painted before the painter is moved, so it stays in place while the icon and label
// shift with the press. Font and text box are the same in both states, which keeps the label from
// changing size when the button goes down.
QImage draw_button(const Face& f, bool pressed) {
    QImage img(kButtonSize, QImage::Format_RGB32);
    img.fill(f.colour);
    QPainter p(&img);
    draw_edge(p, img.rect(), f.colour, pressed);
    // Pressed, the same face sits two pixels down and right.
    if (pressed) p.translate(2, 2);
    // The clip rectangle is given in the painter's moved coordinates, so the pressed state takes
    // the 2 pixels off again. In both states it covers pixels 2 to 247 across and 2 to 57 down,
    // which keeps the shifted face off the two-pixel edge.
    p.setClipRect(QRect(2, 2, kButtonSize.width() - 4, kButtonSize.height() - 4)
                      .translated(pressed ? -2 : 0, pressed ? -2 : 0));
    const int icon = 40;
    draw_glyph(p, f.glyph, QRectF(10, (kButtonSize.height() - icon) / 2.0, icon, icon));
    // The text begins 6 pixels right of the icon, at 56, and is 250 - 40 - 26 = 184 wide. It ends
    // at 240, leaving the same 10 pixels that the icon has on the left.
    const QRect text_box(10 + icon + 6, 4, kButtonSize.width() - icon - 26, kButtonSize.height() - 8);
    const QString label = QString::fromUtf8(f.label);
    p.setFont(label_font(text_box));
    p.setPen(Qt::black);
    p.drawText(text_box, Qt::AlignCenter | Qt::TextWordWrap, label);
    return img;
}

// The window icon: a flash drive over a disk, with an arrow between them.
QImage draw_icon() {
    // This format has an alpha channel, unlike the RGB32 of the buttons, so the area around the
    // drawing stays see-through.
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw_usb_stick(p, QRectF(1, 0, 22, 14));
    p.setPen(QPen(QColor(0xD0, 0x30, 0x20), 2.5, Qt::SolidLine, Qt::RoundCap));
    // The shaft ends at 18, just above the disk's top at 20, and the two barbs meet it there.
    p.drawLine(QPointF(24, 4), QPointF(24, 18));
    p.drawLine(QPointF(20, 14), QPointF(24, 18));
    p.drawLine(QPointF(28, 14), QPointF(24, 18));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0x90, 0x90, 0x98));
    p.drawRoundedRect(QRectF(3, 20, 26, 10), 2, 2);
    p.setBrush(QColor(0x30, 0xD0, 0x30));
    p.drawEllipse(QRectF(23, 23, 4, 4));
    return img;
}

// Pairs each bitmap id with its size and the function that draws it. The size is stated separately
// from the image, so a drawing function that changes its dimensions needs the entry here changed
// too.
std::vector<catalogue::DrawnCatalogue::Bitmap> bitmaps() {
    const ui::Size button{kButtonSize.width(), kButtonSize.height()};
    std::vector<catalogue::DrawnCatalogue::Bitmap> list = {
        {bmp::icon, ui::Size{32, 32}, draw_icon},
        {bmp::picture, ui::Size{kPictureSize.width(), kPictureSize.height()}, draw_dryer_picture},
    };
    for (const Face& f : kFaces) {
        // The lambda keeps a reference to the row in kFaces, which outlives the loop. Were f a
        // copy made for each pass, the reference would dangle as soon as that pass ended.
        list.push_back({f.normal, button, [&f] { return draw_button(f, false); }});
        list.push_back({f.pressed, button, [&f] { return draw_button(f, true); }});
    }
    return list;
}

}  // namespace

const ui::ResourceCatalogue& installer_catalogue() {
    // Built once, at the first call, and C++ makes that safe with several threads. templates()
    // finishes its own static list before drawn is complete, so at exit the list is destroyed
    // after the catalogue that was made from it.
    static const catalogue::DrawnCatalogue drawn(templates(), bitmaps());
    return drawn;
}

}  // namespace orvane::installer
