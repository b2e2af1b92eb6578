/*
 * Checks the two canvases that views can paint through. The recording canvas is tested by
 * comparing the calls it keeps with expected ones and by querying them; the Qt canvas paints into
 * a small black image whose pixels are then probed. One test joins both: it measures the ink of a
 * recorded text and compares it with what the Qt canvas really paints. In the painting tests an
 * inner block ends the canvas before the image is read.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/testing/temp_folder.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/testing/ui_test_support.h"
#include "resources/bitmaps.h"

namespace orvane::ui {

// GoogleTest finds this by argument-dependent lookup and uses it to print a Call in a failed
// comparison. It has to stand in the namespace of RecordingCanvas; inside the unnamed namespace
// below it would not be found.
void PrintTo(const RecordingCanvas::Call& call, std::ostream* os) {
    *os << to_string(call);
}

namespace {

using Kind = RecordingCanvas::Kind;
using test::color_at;

// One drawing call and the record it must leave. Fields that expected does not name keep their
// defaults, so a call that also filled an unrelated field would fail the comparison.
struct RecordCase {
    const char* name;
    std::function<void(Canvas&)> draw;
    RecordingCanvas::Call expected;
};

TEST(RecordingCanvasTest, KeepsEveryCallWithItsArguments) {
    const Point zigzag[] = {{0, 0}, {5, 9}, {10, 0}};
    const RecordCase cases[] = {
        {"fill",
         [](Canvas& c) {
             c.fill_rect({1, 2, 3, 4}, colors::yellow);
         },
         {.kind = Kind::fill_rect, .rect = {1, 2, 3, 4}, .color = colors::yellow}},
        {"line",
         [](Canvas& c) {
             c.line({0, 1}, {20, 21}, 3, colors::green);
         },
         {.kind = Kind::line,
          .points = {{0, 1}, {20, 21}},
          .pen_width = 3,
          .color = colors::green}},
        {"polyline",
         [&zigzag](Canvas& c) { c.polyline(zigzag, 2, colors::blue); },
         {.kind = Kind::polyline,
          .points = {{0, 0}, {5, 9}, {10, 0}},
          .pen_width = 2,
          .color = colors::blue}},
        {"pixel",
         [](Canvas& c) {
             c.pixel({7, 8}, colors::white);
         },
         {.kind = Kind::pixel, .points = {{7, 8}}, .color = colors::white}},
        {"text",
         [](Canvas& c) {
             // The record holds a position and a size, not corners: from 5 to 390 is a width of
             // 385, and from 0 to 45 a height of 45.
             c.text("DRYER STOPPED", Rect::from_corners(5, 0, 390, 45), {34, 700}, colors::red,
                    align_center | align_vcenter | align_single_line);
         },
         {.kind = Kind::text,
          .rect = {5, 0, 385, 45},
          .color = colors::red,
          .font = {34, 700},
          .align = align_center | align_vcenter | align_single_line,
          .text = "DRYER STOPPED"}},
        {"bitmap",
         [](Canvas& c) {
             c.bitmap(111, {20, 427});
         },
         {.kind = Kind::bitmap, .points = {{20, 427}}, .resource = 111}},
        {"bitmap file",
         [](Canvas& c) {
             // The file does not exist, yet the call has to be recorded all the same.
             c.bitmap_file("/no/such/W1.bmp", {3, 4});
         },
         {.kind = Kind::bitmap_file, .points = {{3, 4}}, .file = "/no/such/W1.bmp"}},
        {"picture file, a block of it",
         [](Canvas& c) {
             // With a block size the target is kept twice: as the point (10, 0) and as the
             // rectangle of 500 x 400 that starts there.
             c.bitmap_file("/no/such/W1.bmp", {10, 0}, {500, 400});
         },
         {.kind = Kind::bitmap_file,
          .rect = {10, 0, 500, 400},
          .points = {{10, 0}},
          .file = "/no/such/W1.bmp"}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        c.draw(canvas);
        // Fatal on purpose, because the next line reads element 0.
        ASSERT_EQ(canvas.calls().size(), 1u);
        EXPECT_EQ(canvas.calls()[0], c.expected);
    }
}

TEST(RecordingCanvasTest, FindsTextsAndReportsWhatItKnows) {
    RecordingCanvas canvas({400, 175});
    EXPECT_EQ(canvas.size(), (Size{400, 175}));
    canvas.text("PLENUM 1", {0, 0, 100, 20}, {}, colors::white, align_left);
    canvas.fill_rect({0, 0, 10, 10}, colors::black);
    canvas.text("180 F", {0, 20, 100, 20}, {}, colors::green, align_left);
    canvas.text("PLENUM 1", {0, 40, 100, 20}, {}, colors::red, align_left);

    const auto texts = canvas.texts();
    // The fill between the texts is left out, so index 1 is the second text and not the second
    // call.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1]->text, "180 F");
    ASSERT_NE(canvas.find_text("PLENUM 1"), nullptr);
    EXPECT_EQ(canvas.find_text("PLENUM 1")->color, colors::red) << "the one drawn last";
    // Only the whole text matches; the start of one is not enough.
    EXPECT_EQ(canvas.find_text("PLENUM"), nullptr);
    EXPECT_EQ(canvas.of_kind(Kind::fill_rect).size(), 1u);

    // The recording canvas paints nothing but still reports whether the resource or the file can
    // be had, so code that acts on the result can be tested with it.
    EXPECT_TRUE(canvas.bitmap(111, {}));
    EXPECT_FALSE(canvas.bitmap(99999, {}));
    orvane::test::TempFolder folder;
    const auto file = folder.path() / "pic.bmp";
    // Only the return value for a readable file matters here, so the pixels are left unset.
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(file.string())));
    EXPECT_TRUE(canvas.bitmap_file(file, {}));
    EXPECT_FALSE(canvas.bitmap_file(folder.path() / "none.bmp", {}));

    canvas.clear();
    EXPECT_TRUE(canvas.calls().empty());
}

// The fill is needed because a new QImage of a given size starts with undefined pixels, and the
// tests take each pixel that is not black as drawn.
QImage black_image(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

TEST(QtCanvasTest, FillsDrawsLinesAndPixels) {
    QImage img = black_image(100, 60);
    {
        QtCanvas canvas(img);
        EXPECT_EQ(canvas.size(), (Size{100, 60}));
        canvas.fill_rect({10, 10, 20, 10}, colors::red);
        canvas.line({0, 40}, {99, 40}, 3, colors::green);
        canvas.pixel({5, 55}, colors::yellow);
        const Point l[] = {{60, 0}, {60, 20}, {90, 20}};
        canvas.polyline(l, 1, colors::blue);
    }
    struct Probe {
        int x, y;
        Color expected;
    };
    // The probes sit on both sides of each edge. The fill covers columns 10 to 29 and rows 10 to
    // 19, so (29, 19) is red while (30, 15) and (15, 20) stay black. The line of width 3 around
    // row 40 covers rows 39 to 41. The point (75, 10) lies halfway between the ends of the
    // polyline, so it would turn blue if the shape were closed.
    const Probe probes[] = {
        {10, 10, colors::red},   {29, 19, colors::red},   {30, 15, colors::black},
        {15, 20, colors::black}, {50, 39, colors::green}, {50, 40, colors::green},
        {50, 41, colors::green}, {50, 43, colors::black}, {5, 55, colors::yellow},
        {6, 55, colors::black},  {60, 10, colors::blue},  {75, 20, colors::blue},
        {75, 10, colors::black},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(color_at(img, p.x, p.y), p.expected) << "at " << p.x << "," << p.y;
    }
}

// Bounds of the pixels that are not black.
QRect inked(const QImage& img) {
    // Starts as a null rectangle, which takes on the first pixel united with it. An image that is
    // all black therefore gives an empty result.
    QRect r;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (color_at(img, x, y) != colors::black) r |= QRect(x, y, 1, 1);
        }
    }
    return r;
}

struct TextCase {
    const char* name;
    unsigned align;
    // Where the ink must lie in the 300 x 100 image, text box (50, 10)-(250, 90).
    std::function<bool(const QRect&)> placed;
};

TEST(QtCanvasTest, TextIsAlignedInItsRectangle) {
    const Rect box{50, 10, 200, 80};
    // The limits leave a few pixels for the space around glyphs: left ink starts within 6 pixels
    // of column 50, right ink ends within 6 of column 249, the last one in the box. The centred
    // case aims at (150, 50), the middle of the box.
    const TextCase cases[] = {
        {"left top", align_left | align_single_line,
         [](const QRect& r) { return r.left() < 56 && r.top() < 20 && r.right() < 200; }},
        {"right", align_right | align_single_line,
         [](const QRect& r) { return r.right() > 243 && r.left() > 100; }},
        {"centred both ways", align_center | align_vcenter | align_single_line,
         [](const QRect& r) {
             return std::abs(r.center().x() - 150) <= 3 && std::abs(r.center().y() - 50) <= 4;
         }},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        QImage img = black_image(300, 100);
        {
            QtCanvas canvas(img);
            canvas.text("STOP", box, {20, 700}, colors::red, c.align);
        }
        const QRect ink = inked(img);
        // Without any ink the placement checks below would say nothing about alignment.
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(test::qrect(box).contains(ink));
        EXPECT_TRUE(c.placed(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
}

TEST(QtCanvasTest, TextWrapsUnlessSingleLineAndFollowsTheFontHeight) {
    // Returns the bounds of the painted pixels. It hides the function of the same name that the
    // next test uses to measure a recorded call. The image is wider than the text box, so ink past
    // column 119 would show up.
    auto ink_of = [](unsigned align, Font f) {
        QImage img = black_image(300, 200);
        {
            QtCanvas canvas(img);
            canvas.text("GRAIN DRYER DISPLAY", {0, 0, 120, 200}, f, colors::white, align);
        }
        return inked(img);
    };
    const QRect wrapped = ink_of(align_left, {16, 400});
    const QRect single = ink_of(align_left | align_single_line, {16, 400});
    EXPECT_GT(wrapped.height(), 2 * single.height());
    EXPECT_LE(single.right(), 119) << "clipped to its rectangle";
    const QRect big = ink_of(align_left | align_single_line, {32, 400});
    // Twice the font height should give about twice the ink; asking for more than one and a half
    // times leaves room for rounding and hinting.
    EXPECT_GT(big.height(), single.height() * 3 / 2);
}

// Each case is recorded and measured, then painted and compared. Fitting goes by the ink of the
// glyphs and not by the font height: the 80 pixel font fits a box 75 high, but not one 30 high.
TEST(TextInkTest, MeasuresWhereTheQtCanvasPutsTheGlyphs) {
    struct Case {
        const char* text;
        Rect box;
        Font font;
        unsigned align;
        bool fits;
    };
    // Drawn in the middle of a large image, so a text that does not fit is only clipped by
    // its own rectangle.
    const Case cases[] = {
        {"88", Rect::from_corners(100, 115, 190, 190), {66, 900}, align_right | align_single_line,
         true},
        {"188", Rect::from_corners(100, 115, 190, 190), {66, 900}, align_right | align_single_line,
         false},
        {"Plenum 1 Sensor Shorted", Rect::from_corners(100, 100, 200, 120), {16, 600},
         align_left | align_single_line, false},
        {"LOW FIRE", Rect::from_corners(100, 100, 200, 120), {16, 600},
         align_left | align_single_line, true},
        {"248 \u00B0F ", Rect::from_corners(100, 100, 350, 175), {80, 900},
         align_center | align_vcenter | align_single_line, true},
        {"248 \u00B0F ", Rect::from_corners(100, 100, 350, 130), {80, 900},
         align_center | align_vcenter | align_single_line, false},
        {"Trying to Reconnect...", Rect::from_corners(105, 105, 425, 150), {24, 700}, align_left,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingCanvas recorded;
        recorded.text(c.text, c.box, c.font, colors::white, c.align);
        const RecordingCanvas::Call& call = *recorded.texts().front();
        EXPECT_EQ(fits(call), c.fits) << to_string(call);
        // The list of misfits has to agree with fits() for the same single text.
        EXPECT_EQ(recorded.texts_not_fitting().size(), c.fits ? 0u : 1u);

        QImage img = black_image(600, 300);
        {
            QtCanvas canvas(img);
            canvas.text(c.text, c.box, c.font, colors::white, c.align);
        }
        const QRect drawn = inked(img);
        const Rect ink = ink_of(call);
        if (c.fits) {
            // Anti-aliasing may leave a faint pixel either side.
            EXPECT_NEAR(drawn.left(), ink.left, 1);
            // QRect::right() is the last column inside, while Rect::right() is one past it, so ink
            // in columns 100 to 109 gives 109 + 1 against 110. The bottom edge below is handled
            // the same way.
            EXPECT_NEAR(drawn.right() + 1, ink.right(), 1);
            EXPECT_NEAR(drawn.top(), ink.top, 1);
            EXPECT_NEAR(drawn.bottom() + 1, ink.bottom(), 1);
        } else {
            // Cut: the panel shows less than the glyphs need.
            EXPECT_LT(drawn.width() * drawn.height(), ink.width * ink.height);
        }
    }
}

TEST(QtCanvasTest, DrawsCatalogueBitmapsAndPictureFiles) {
    const QImage* face = resources::bitmap(111);
    ASSERT_NE(face, nullptr);
    // The margin of 10 leaves a black border of 5 around the bitmap drawn at (5, 5). The 4 x 3
    // picture at the origin fits inside that border, so the two do not overlap.
    QImage img = black_image(face->width() + 10, face->height() + 10);
    orvane::test::TempFolder folder;
    const auto file = folder.path() / "help.bmp";
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "BMP"));
    {
        QtCanvas canvas(img);
        EXPECT_TRUE(canvas.bitmap(111, {5, 5}));
        EXPECT_FALSE(canvas.bitmap(99999, {0, 0}));
        EXPECT_TRUE(canvas.bitmap_file(file, {0, 0}));
        EXPECT_FALSE(canvas.bitmap_file(folder.path() / "none.bmp", {0, 0}));
    }
    // The face is converted first because QImage comparison also takes the pixel format into
    // account.
    EXPECT_EQ(img.copy(5, 5, face->width(), face->height()), face->convertToFormat(img.format()));
    // Column 3, row 2 is the last pixel of the 4 x 3 picture; (4, 3) is the first one diagonally
    // outside it.
    EXPECT_EQ(color_at(img, 3, 2), colors::green);
    EXPECT_EQ(color_at(img, 4, 3), colors::black);
}

TEST(QtCanvasTest, BitmapInAnAreaOfSeveralRectanglesLandsInEachWhole) {
    const QImage* face = resources::bitmap(111);
    ASSERT_NE(face, nullptr);
    // The size keeps the two areas apart: the first ends at column 14 and the second starts at the
    // width minus 5, which is 15 for a bitmap 20 wide. The same holds for the rows.
    ASSERT_GE(face->width(), 20);
    ASSERT_GE(face->height(), 20);
    const QImage expected = face->convertToFormat(QImage::Format_RGB32);
    QImage img = black_image(face->width() + 10, face->height() + 10);
    // Two corners of the bitmap, which sits at (5, 5).
    const QRect top_left(0, 0, 15, 15);
    const QRect bottom_right(face->width() - 5, face->height() - 5, 15, 15);
    QRegion area(top_left);
    area += bottom_right;
    {
        // The canvas gets both the bounding rectangle and the exact region; the bounding rectangle
        // alone would also take in the gap between the corners.
        QtCanvas canvas(img, area.boundingRect(), area);
        EXPECT_TRUE(canvas.bitmap(111, {5, 5}));
    }
    // The first area covers columns 0 to 14 and the bitmap starts at 5, so its first 10 x 10
    // pixels show. In the opposite corner the last 10 x 10 show, which proves that the second area
    // gets its own part of the bitmap and not the start again.
    EXPECT_EQ(img.copy(5, 5, 10, 10), expected.copy(0, 0, 10, 10));
    EXPECT_EQ(img.copy(face->width() - 5, face->height() - 5, 10, 10),
              expected.copy(face->width() - 10, face->height() - 10, 10, 10));
    // Between the two rectangles nothing is drawn.
    EXPECT_EQ(color_at(img, 5 + face->width() / 2, 5), colors::black);
    EXPECT_EQ(color_at(img, 5, 5 + face->height() / 2), colors::black);
}

}  // namespace
}  // namespace orvane::ui
