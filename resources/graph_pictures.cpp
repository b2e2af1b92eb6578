/*
 * Paints the graph's trace buttons, one picture for on and one for off per trace. Label and colour
 * come from kToggles, and draw binds a trace and a state into a function taking only an image,
 * which the table pairs with a number. All the drawing happens in draw_toggle.
 */
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "resources/pictures.h"

namespace orvane::resources {
namespace {

// The graph's six trace toggles: lit in the trace's colour while the trace is drawn, dark and
// sunken while it is not.
struct Toggle {
    const char* label;
    QColor colour;
};
const Toggle kToggles[] = {
    {"MOIST IN", QColor(0, 255, 0)},        {"TEMP IN", QColor(255, 128, 64)},
    {"MOIST OUT", QColor(0, 255, 255)},     {"TEMP OUT", QColor(255, 0, 255)},
    {"GRAIN TEMP", QColor(255, 255, 0)},    {"MR OUTPUT", QColor(255, 0, 0)},
};

void draw_toggle(QImage& img, const Toggle& t, bool on) {
    QPainter p(&img);
    const QRect r = img.rect();
    const QColor face = on ? QColor(0x20, 0x20, 0x20) : QColor(0x70, 0x70, 0x70);
    p.fillRect(r, face);
    const QColor light = on ? QColor(0xA0, 0xA0, 0xA0) : QColor(0x40, 0x40, 0x40);
    const QColor dark = on ? QColor(0x00, 0x00, 0x00) : QColor(0xB0, 0xB0, 0xB0);
    // Two nested outlines make the raised or sunken edge; the light and dark colours trade places
    // between on and off, so the same lines serve both.
    for (int i = 0; i < 2; ++i) {
        const QRect e = r.adjusted(i, i, -1 - i, -1 - i);
        p.setPen(light);
        p.drawLine(e.topLeft(), e.topRight());
        p.drawLine(e.topLeft(), e.bottomLeft());
        p.setPen(dark);
        p.drawLine(e.bottomLeft(), e.bottomRight());
        p.drawLine(e.topRight(), e.bottomRight());
    }
    // A sample of the trace's line, then its name.
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = on ? t.colour : QColor(0xA8, 0xA8, 0xA8);
    p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
    const int mid = r.height() / 2;
    p.drawLine(QPointF(8, mid + 4), QPointF(14, mid - 3));
    p.drawLine(QPointF(14, mid - 3), QPointF(20, mid + 1));
    QFont f(QStringLiteral("DejaVu Sans Condensed"));
    f.setBold(true);
    f.setPixelSize(14);
    const QRect text(26, 2, r.width() - 30, r.height() - 4);
    // Shrinks the label a pixel at a time until it fits the 80 pixels left beside the sample line,
    // but never below 8, where it is drawn whatever its width.
    while (f.pixelSize() > 8 &&
           QFontMetrics(f).horizontalAdvance(QString::fromUtf8(t.label)) > text.width())
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    p.setPen(on ? QColor(Qt::white) : QColor(0x38, 0x38, 0x38));
    p.drawText(text, Qt::AlignCenter, QString::fromUtf8(t.label));
}

// Trace indexes kToggles, so it must stay within 0 to 5.
template <int Trace, bool On>
void draw(QImage& img) {
    draw_toggle(img, kToggles[Trace], On);
}

constexpr ui::Size kToggleSize{110, 33};
// Trace t has its on picture at 229 + 2t and its off picture one higher: trace 3 uses 235 and 236.
constexpr PictureEntry kPictures[] = {
    {229, kToggleSize, draw<0, true>}, {230, kToggleSize, draw<0, false>},
    {231, kToggleSize, draw<1, true>}, {232, kToggleSize, draw<1, false>},
    {233, kToggleSize, draw<2, true>}, {234, kToggleSize, draw<2, false>},
    {235, kToggleSize, draw<3, true>}, {236, kToggleSize, draw<3, false>},
    {237, kToggleSize, draw<4, true>}, {238, kToggleSize, draw<4, false>},
    {239, kToggleSize, draw<5, true>}, {240, kToggleSize, draw<5, false>},
};

}  // namespace

std::span<const PictureEntry> graph_pictures() {
    return kPictures;
}

}  // namespace orvane::resources
