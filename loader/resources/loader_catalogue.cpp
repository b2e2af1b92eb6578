/*
 * Supplies the loader's dialogs and its two bitmaps, all built in code instead of loaded from
 * resource files. The dialog templates sit in one static list, and the bitmaps are given as
 * drawing functions with their sizes. loader_catalogue joins them into a single DrawnCatalogue,
 * which looks templates up by resource number and calls a drawing function when its bitmap is
 * first asked for.
 */
#include "loader/resources/loader_catalogue.h"

#include <QPainter>
#include <QPainterPath>
#include <vector>

#include "platform/catalogue/built_catalogue.h"

namespace orvane::loader {
namespace {

using catalogue::control;
using catalogue::disabled;
using ui::ControlType;

// The list is static because DrawnCatalogue keeps a reference to it, not a copy. Control ids need
// to be unique only within one dialog: 1004 is SCAN AGAIN in the scan dialog and the folder list
// in the selection dialog. Rectangles are x, y, width and height inside the dialog's size.
const std::vector<ui::DialogTemplate>& templates() {
    using T = ControlType;
    // clang-format off
    static const std::vector<ui::DialogTemplate> list = {
        {dlg::splash, "Bootloader", {380, 230}, {
            control(T::static_text, ctl::splash_version, "Bootloader Version 0.02", {20, 15, 340, 24}),
            control(T::static_text, ctl::splash_text, "Firmware loader for the dryer's control boards",
                    {20, 42, 340, 22}),
            // The picture (bitmap 113) is painted at (110, 70).
            disabled(control(T::push_button, ctl::splash_button, "Starting...", {140, 185, 100, 32})),
        }},
        {dlg::scan, " SCANNING NETWORK...", {630, 440}, {
            control(T::list_box, ctl::scan_list, "", {5, 5, 620, 365}),
            control(T::push_button, ctl::scan_again, "SCAN AGAIN", {5, 378, 200, 55}),
            control(T::push_button, ctl::scan_exit, "EXIT", {425, 378, 200, 55}),
        }},
        {dlg::select_program, " SELECT DRYER PROGRAM...", {420, 330}, {
            control(T::list_box, ctl::folder_list, "", {10, 10, 230, 310}),
            control(T::push_button, ctl::move_up, "MOVE UP", {255, 10, 155, 55}),
            control(T::push_button, ctl::move_down, "MOVE DOWN", {255, 75, 155, 55}),
            control(T::push_button, ctl::accept_exit, "ACCEPT / EXIT", {255, 255, 155, 65}),
        }},
        {dlg::upload, " UPLOAD PROGRESS...", {630, 444}, {
            control(T::list_box, ctl::upload_log, "", {5, 5, 620, 290}),
            control(T::list_box, ctl::board_list, "", {5, 302, 250, 137}),
            control(T::push_button, ctl::start_upload, "START UPLOAD", {265, 302, 175, 70}),
            control(T::push_button, ctl::upload_exit, "EXIT", {450, 302, 175, 70}),
        }},
        {dlg::warning, " Warning / Error Messages", {630, 260}, {
            control(T::list_box, ctl::warning_list, "", {5, 5, 620, 185}),
            control(T::push_button, ctl::warning_ok, "OK / EXIT", {215, 198, 200, 55}),
        }},
    };
    // clang-format on
    return list;
}

// The window icon: a board with a chip and a download arrow.
QImage draw_icon() {
    // The image must be 32 by 32, the size registered for kIconBitmap in loader_catalogue, because
    // that size is reported without drawing. The alpha format and transparent fill keep the area
    // around the board see-through.
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x10, 0x40, 0x10), 1));
    p.setBrush(QColor(0x20, 0x90, 0x30));
    p.drawRoundedRect(QRectF(2, 12, 28, 18), 2, 2);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    // The chip spans x 11 to 21, so its centre is x = 16, the same line the arrow is drawn on.
    p.drawRect(QRectF(11, 16, 10, 10));
    p.setPen(QPen(QColor(0x20, 0x40, 0xC0), 3, Qt::SolidLine, Qt::RoundCap));
    // The shaft and both strokes of the head meet near (16, 11), just above the board's top edge
    // at 12. The round caps join the three strokes without gaps.
    p.drawLine(QPointF(16, 1), QPointF(16, 10));
    p.drawLine(QPointF(11, 6), QPointF(16, 11));
    p.drawLine(QPointF(21, 6), QPointF(16, 11));
    return img;
}

// The splash picture: the display panel sending firmware down a cable to three boards.
QImage draw_splash_picture() {
    // The size must match the one registered for kSplashBitmap. At 160 wide and painted at x =
    // 110, the picture is centred in the 380 wide splash dialog, and it ends at y = 175, above the
    // button at 185.
    QImage img(160, 105, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The panel.
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(0x50, 0x50, 0x58));
    p.drawRoundedRect(QRectF(55, 2, 50, 38), 3, 3);
    p.setBrush(QColor(0x90, 0xC8, 0xF0));
    p.drawRect(QRectF(60, 6, 40, 28));
    p.setPen(QPen(QColor(0x10, 0x30, 0x90), 2));
    // Three lines of text on the screen, each 8 longer than the one before: they end at x = 74, 82
    // and 90, inside the screen's right edge at 100.
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(64, 12 + 8 * i), QPointF(64 + 10 + 8 * i, 12 + 8 * i));
    // The cable and its branches.
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2.5));
    // The cable leaves the panel at the middle of its bottom edge, x = 55 + 25 = 80 and y = 2 + 38
    // = 40.
    p.drawLine(QPointF(80, 40), QPointF(80, 58));
    p.drawLine(QPointF(27, 58), QPointF(133, 58));
    // The branches end at y = 68 on the boards' top edges. Their x values are the board positions
    // below plus half the width of 44: 5 + 22 = 27, 58 + 22 = 80 and 111 + 22 = 133, so both lists
    // have to change together.
    for (int x : {27, 80, 133}) p.drawLine(QPointF(x, 58), QPointF(x, 68));
    // Three boards with their chips.
    for (int x : {5, 58, 111}) {
        p.setPen(QPen(QColor(0x10, 0x40, 0x10), 1.5));
        p.setBrush(QColor(0x20, 0x90, 0x30));
        p.drawRoundedRect(QRectF(x, 68, 44, 32), 2, 2);
        p.setBrush(QColor(0x20, 0x20, 0x20));
        p.drawRect(QRectF(x + 14, 76, 16, 16));
        p.setPen(QPen(QColor(0xE0, 0xC0, 0x40), 1));
        // Four pins above and four below the chip, at x + 16, 20, 24 and 28. They fill the 2 units
        // just outside the chip, whose edges are at y = 76 and y = 92.
        for (int k = 0; k < 4; ++k) {
            p.drawLine(QPointF(x + 16 + 4 * k, 74), QPointF(x + 16 + 4 * k, 76));
            p.drawLine(QPointF(x + 16 + 4 * k, 92), QPointF(x + 16 + 4 * k, 94));
        }
    }
    // A download arrow beside the panel.
    p.setPen(QPen(QColor(0xD0, 0x30, 0x20), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(125, 8), QPointF(125, 36));
    p.drawLine(QPointF(116, 27), QPointF(125, 37));
    p.drawLine(QPointF(134, 27), QPointF(125, 37));
    return img;
}

}  // namespace

const ui::ResourceCatalogue& loader_catalogue() {
    // Built on the first call and shared by later ones, so images already drawn are kept.
    // templates() finishes its own static list before this object is complete, so the list is
    // destroyed after the object that refers to it.
    static const catalogue::DrawnCatalogue drawn(
        templates(), {{kIconBitmap, ui::Size{32, 32}, draw_icon},
                      {kSplashBitmap, ui::Size{160, 105}, draw_splash_picture}});
    return drawn;
}

}  // namespace orvane::loader
