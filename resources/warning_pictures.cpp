/*
 * Draws the help button in both states, a warning triangle and two lost-connection pictures, and
 * lists them in kPictures by number and size. An entry's draw function expects an image of the
 * size beside it. The triangle follows the image's measures, while the lost-connection pictures
 * use fixed coordinates, so another size in the table would crop or pad them, not scale them.
 */
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "resources/pictures.h"

namespace orvane::resources {
namespace {

// The help button: a blue face with a question mark and "HELP", drawn inset when pressed.
void draw_help_button(QImage& img, bool pressed) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, img.width(), img.height());
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, pressed ? QColor(0x20, 0x40, 0x90) : QColor(0x50, 0x80, 0xD8));
    g.setColorAt(1, pressed ? QColor(0x30, 0x58, 0xB0) : QColor(0x20, 0x48, 0xA0));
    p.fillRect(r, g);
    const QColor light(0xE8, 0xF0, 0xFF), dark(0x10, 0x20, 0x40);
    // The two-pixel pen runs one pixel inside the edge, so its full width stays in the image. Left
    // and top share one colour, right and bottom the other, and pressing swaps the two.
    p.setPen(QPen(pressed ? dark : light, 2));
    p.drawLine(QPointF(1, img.height() - 1), QPointF(1, 1));
    p.drawLine(QPointF(1, 1), QPointF(img.width() - 1, 1));
    p.setPen(QPen(pressed ? light : dark, 2));
    p.drawLine(QPointF(img.width() - 1, 1), QPointF(img.width() - 1, img.height() - 1));
    p.drawLine(QPointF(img.width() - 1, img.height() - 1), QPointF(1, img.height() - 1));
    // Comes after the border, so the disc and the text move while the edge stays put.
    if (pressed) p.translate(2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(30, 25), 17, 17);
    QFont f;
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x20, 0x48, 0xA0));
    // This square is the disc's bounding box, 30 - 17 = 13 and 25 - 17 = 8, which centres the mark
    // on it.
    p.drawText(QRectF(13, 8, 34, 34), Qt::AlignCenter, "?");
    p.setPen(Qt::white);
    f.setPixelSize(24);
    // The painter holds its own copy of the font, so the new size takes effect with this second
    // setFont().
    p.setFont(f);
    p.drawText(QRectF(55, 0, img.width() - 60, img.height()), Qt::AlignCenter, "HELP");
}

// PictureEntry's function pointer takes just the image, so the two states need a function each.
void draw_help_button_up(QImage& img) {
    draw_help_button(img, false);
}
void draw_help_button_pressed(QImage& img) {
    draw_help_button(img, true);
}

// A red-rimmed warning triangle with an exclamation mark.
void draw_warning_sign(QImage& img) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = img.width(), h = img.height();
    // The corners lie 2 pixels inside because the 4-pixel pen reaches 2 beyond the line, and round
    // joins keep the tips from sticking out further. At 46 by 44 they are (23, 2), (44, 42) and
    // (2, 42).
    const QPolygonF triangle{{w / 2, 2}, {w - 2, h - 2}, {2, h - 2}};
    p.setPen(QPen(QColor(0xD0, 0, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xFF, 0xD8, 0x00));
    p.drawPolygon(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(w / 2 - 3, h * 0.3, 6, h * 0.38), 2, 2);
    p.drawEllipse(QPointF(w / 2, h * 0.8), 3.5, 3.5);
}

// The display panel with a broken cable.
void draw_lost_panel(QImage& img) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawRoundedRect(QRectF(2, 2, 60, 46), 4, 4);
    p.setBrush(QColor(0x60, 0x90, 0xC0));
    p.drawRect(QRectF(8, 8, 48, 34));
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 48), QPointF(32, 62));
    p.drawLine(QPointF(32, 62), QPointF(48, 62));
    p.setPen(QPen(QColor(0xE0, 0x10, 0x10), 3, Qt::SolidLine, Qt::RoundCap));
    // The cross is centred on (59, 62), level with the cable's loose end at (48, 62).
    p.drawLine(QPointF(54, 56), QPointF(64, 68));
    p.drawLine(QPointF(64, 56), QPointF(54, 68));
}

// The dryer tower the panel has lost, with a question mark over it; room on the left keeps the
// reconnect bar in view.
void draw_lost_dryer(QImage& img) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(0xB8, 0xB8, 0xB0));
    p.drawRect(QRectF(70, 40, 60, 170));
    p.setBrush(QColor(0x90, 0x90, 0x88));
    const QPolygonF roof{{64, 40}, {100, 14}, {136, 40}};
    p.drawPolygon(roof);
    p.setPen(QPen(QColor(0x70, 0x70, 0x68), 1));
    // Seven lines, y 60 to 180, kept between x 72 and 128 so that they stay inside the tower's
    // outline at 70 and 130.
    for (int y = 60; y < 200; y += 20) p.drawLine(QPointF(72, y), QPointF(128, y));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(0x40, 0x40, 0x40));
    p.drawEllipse(QPointF(100, 224), 14, 8);
    QFont f;
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0xD0, 0, 0));
    p.drawText(QRectF(130, 0, 40, 60), Qt::AlignCenter, "?");
}

// The numbers are not in ascending order, so a search has to compare entries one by one.
constexpr PictureEntry kPictures[] = {
    {205, {200, 50}, draw_help_button_up}, {204, {200, 50}, draw_help_button_pressed},
    {517, {46, 44}, draw_warning_sign},    {259, {70, 70}, draw_lost_panel},
    {260, {170, 240}, draw_lost_dryer},
};

}  // namespace

std::span<const PictureEntry> warning_pictures() {
    return kPictures;
}

}  // namespace orvane::resources
