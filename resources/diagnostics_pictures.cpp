// Pictures of the diagnostics dialogs: the board's three-position dip switch with its DEFAULTS
// switch set back to OFF.

#include <QFont>
#include <QPainter>
#include <QPolygonF>

#include "resources/pictures.h"

namespace orvane::resources {
namespace {

// Draws in fixed pixel coordinates made for the 220 by 100 entry in kPictures; only the caption's
// width follows the image. It fills no background, so whatever the image already holds stays
// visible around the switch.
void draw_defaults_dip_switch(QImage& img) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("DejaVu Sans Condensed"));
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);

    // The switch body with three slides, ON at the top.
    const QRectF body(35, 16, 150, 56);
    p.setPen(QPen(QColor(0x60, 0x08, 0x08), 1.5));
    p.setBrush(QColor(0xC8, 0x18, 0x18));
    p.drawRoundedRect(body, 4, 4);
    p.setPen(Qt::black);
    p.drawText(QRectF(35, 0, 40, 15), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ON"));
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF{{63, 3}, {58, 12}, {68, 12}});
    p.drawText(QRectF(145, 0, 40, 15), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("OFF"));

    const char* names[] = {"MANUAL", "AUX", "DEFAULTS"};
    QFont small = f;
    small.setPixelSize(10);
    for (int i = 0; i < 3; ++i) {
        // Slots are 20 wide and start 50 apart, at x = 55, 105 and 155.
        const qreal x = body.left() + 20 + i * 50;
        const QRectF slot(x, body.top() + 8, 20, 40);
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        p.setBrush(QColor(0x30, 0x30, 0x30));
        p.drawRect(slot);
        // Every slide down, at OFF.
        p.setBrush(Qt::white);
        // The slot runs from y = 24 to 64, so the slide fills 46 to 62 and keeps a 2 pixel margin
        // at the sides and the bottom.
        p.drawRect(QRectF(x + 2, slot.bottom() - 18, 16, 16));
        p.setPen(Qt::white);
        p.setFont(small);
        p.drawText(QRectF(x, body.top() - 1, 20, 10), Qt::AlignCenter, QString::number(i + 1));
        p.setPen(Qt::black);
        p.drawText(QRectF(x - 18, body.bottom() + 1, 56, 13), Qt::AlignCenter,
                   QString::fromLatin1(names[i]));
        // The caption at the end relies on the larger font being put back here.
        p.setFont(f);
    }

    // The DEFAULTS switch marked, with an arrow down to OFF.
    const qreal x = body.left() + 20 + 2 * 50;
    p.setPen(QPen(QColor(0xF0, 0xC0, 0x00), 3));
    p.setBrush(Qt::NoBrush);
    // Here x repeats the loop's formula for i = 2, giving 155, and must change with it. The frame
    // stands 5 pixels outside the slot on each side, and without NoBrush the white brush left by
    // the loop would paint over it.
    p.drawRoundedRect(QRectF(x - 5, body.top() + 3, 30, 50), 3, 3);
    p.setPen(QPen(QColor(0x10, 0x60, 0x10), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(body.right() + 16, body.top() + 4), QPointF(body.right() + 16, body.bottom() - 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x60, 0x10));
    p.drawPolygon(QPolygonF{{body.right() + 8, body.bottom() - 12},
                            {body.right() + 24, body.bottom() - 12},
                            {body.right() + 16, body.bottom()}});
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 87, img.width(), 13), Qt::AlignCenter, QStringLiteral("RESET DEFAULTS: OFF"));
}

// The size belongs to the coordinates above: the caption's box ends at y = 100, the last row of
// the picture.
constexpr PictureEntry kPictures[] = {
    {254, {220, 100}, draw_defaults_dip_switch},
};

}  // namespace

std::span<const PictureEntry> diagnostics_pictures() { return kPictures; }

}  // namespace orvane::resources
