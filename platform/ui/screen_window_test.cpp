/*
 * Checks the root surface and its windows mostly by pixels: each test builds a RootSurface, puts
 * ScreenWindows on it, shows them and reads colours from a grabbed image. A grab renders widgets
 * that are not on screen, so the root itself is shown just where a test needs real paint events or
 * real visibility. The repaint tests let pending paints finish before they reset what they
 * recorded. changed_areas() is also tested by itself, on hand-made lists of calls.
 */
#include "platform/ui/screen_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/testing/temp_folder.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/testing/ui_test_support.h"

namespace orvane::ui {
namespace {

using test::color_at;
using test::grab_image;

constexpr Color kCaptionBlue{0x00, 0x00, 0x80};

TEST(RootSurfaceTest, IsAFramelessPanelSizedSurfaceWhoseScreenshotReadsBack) {
    RootSurface root;
    EXPECT_EQ(root.size(), QSize(640, 480));
    EXPECT_TRUE(root.windowFlags() & Qt::FramelessWindowHint);
    root.show_on_panel(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));

    orvane::test::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string file = (folder.path() / "surface.png").string();
    ASSERT_TRUE(root.save_screenshot(file));
    QImage shot;
    ASSERT_TRUE(shot.load(QString::fromStdString(file)));
    EXPECT_EQ(shot.size(), QSize(640, 480));
    // With no window and no on_paint, the surface is its own black fill.
    EXPECT_EQ(color_at(shot, 320, 240), colors::black);

    // The folder does not exist, so the save must return false rather than appear to succeed.
    EXPECT_FALSE(root.save_screenshot((folder.path() / "missing" / "x.png").string()));
}

// The outer rectangle is in root coordinates and the expected client rectangle in the window's
// own.
struct ClientCase {
    bool caption;
    Rect rect;
    QRect client;  // in window coordinates
};

TEST(ScreenWindowTest, ClientAreaSitsBelowTheCaptionInsideTheFrame) {
    // The frame takes 2 pixels on each side and the caption 20 more at the top. For 450 x 275 that
    // leaves 450 - 4 = 446 by 275 - 20 - 4 = 251, starting at (2, 22). Without a caption the
    // client fills the window.
    const ClientCase cases[] = {
        {true, {100, 50, 450, 275}, QRect(2, 22, 446, 251)},
        {true, {0, 0, 640, 475}, QRect(2, 22, 636, 451)},
        {false, {240, 0, 400, 40}, QRect(0, 0, 400, 40)},
    };
    RootSurface root;
    for (const ClientCase& c : cases) {
        SCOPED_TRACE(c.caption ? "captioned" : "plain");
        ScreenWindow w(root,
                       {.class_name = "W", .title = " T", .caption = c.caption, .rect = c.rect});
        EXPECT_EQ(w.geometry(), test::qrect(c.rect));
        EXPECT_EQ(w.client()->geometry(), c.client);
        // client_size() is computed from the layout and not read from the widget, so the two must
        // be checked against each other.
        EXPECT_EQ(w.client_size(), (Size{c.client.width(), c.client.height()}));
        EXPECT_EQ(w.client()->mapTo(&root, QPoint(0, 0)),
                  QPoint(c.rect.left + c.client.left(), c.rect.top + c.client.top()));
        // isVisibleTo() ignores that the root is not shown; isVisible() would be false here even
        // for a window that had been shown.
        EXPECT_FALSE(w.isVisibleTo(&root)) << "windows start hidden";
    }
}

TEST(ScreenWindowTest, CaptionedWindowDrawsFrameTitleBarAndBackground) {
    RootSurface root;
    ScreenWindow titled(root, {.class_name = "VIEW_SELECTION_WINDOW",
                               .title = "  VIEW SELECTION WINDOW - 04",
                               .caption = true,
                               .rect = {100, 50, 450, 275},
                               .background = colors::white});
    ScreenWindow untitled(root, {.class_name = "EMPTY",
                                 .title = "",
                                 .caption = true,
                                 .rect = {0, 340, 300, 100},
                                 .background = colors::grey});
    titled.set_shown(true);
    untitled.set_shown(true);
    // White pixels in the title bar of a captioned window with its top-left at (left, top).
    auto white_in_bar = [](const QImage& shot, int left, int top, int width) {
        int white = 0;
        // Covers the 20 caption rows inside the 2-pixel frame, so light frame edges are not
        // counted as title text.
        for (int y = top + 2; y < top + 22; ++y) {
            for (int x = left + 2; x < left + width - 2; ++x) {
                if (color_at(shot, x, y) == colors::white) ++white;
            }
        }
        return white;
    };
    const QImage shot = grab_image(root);
    // Ten pixels from the right edge, well past the end of the title, so the plain bar colour is
    // expected.
    EXPECT_EQ(color_at(shot, 100 + 440, 50 + 10), kCaptionBlue);
    // The exact count depends on the font, so a low bound is enough to show that text was drawn.
    EXPECT_GT(white_in_bar(shot, 100, 50, 450), 50) << "the title is drawn in white";
    EXPECT_EQ(white_in_bar(shot, 0, 340, 300), 0) << "an empty title draws nothing";
    // The window's outermost left column, at a height well below the title bar; the next check
    // takes the last column, 449 of a width of 450.
    EXPECT_EQ(color_at(shot, 100, 200), (Color{0xDF, 0xDF, 0xDF})) << "raised outer edge";
    EXPECT_EQ(color_at(shot, 100 + 449, 200), (Color{0x40, 0x40, 0x40})) << "dark lower right";
    EXPECT_EQ(color_at(shot, 300, 200), colors::white) << "client background";
    EXPECT_EQ(color_at(shot, 150, 420), colors::grey);
    EXPECT_EQ(color_at(shot, 600, 10), colors::black) << "the root shows where no window is";

    titled.set_title("");
    EXPECT_EQ(titled.title(), "");
    // The new grab paints the caption again, now from the emptied title.
    EXPECT_EQ(white_in_bar(grab_image(root), 100, 50, 450), 0);
}

TEST(ScreenWindowTest, OnPaintDrawsTheClientThroughTheOffscreenImage) {
    RootSurface root;
    ScreenWindow w(root, {.class_name = "CUSTOM_VIEW_WINDOW",
                          .title = " PLENUM(S)",
                          .caption = true,
                          .rect = {240, 245, 400, 175},
                          .background = colors::black});
    Size painted_size;
    w.on_paint = [&painted_size](Canvas& c) {
        painted_size = c.size();
        c.fill_rect({10, 10, 20, 20}, colors::red);
    };
    w.set_shown(true);
    const QImage shot = grab_image(root);
    // Client (0, 0) lies at (242, 267) on the root: the window's corner plus 2 for the frame
    // across, and plus 22 for frame and caption down.
    const QPoint origin = w.client()->mapTo(&root, QPoint(0, 0));
    EXPECT_EQ(painted_size, w.client_size());
    EXPECT_EQ(color_at(shot, origin.x() + 15, origin.y() + 15), colors::red);
    // The first pixel of the square belongs to it; it runs from 10 to 29, so the check at 30 below
    // is just outside.
    EXPECT_EQ(color_at(shot, origin.x() + 10, origin.y() + 10), colors::red);
    EXPECT_EQ(color_at(shot, origin.x() + 30, origin.y() + 30), colors::black);
    EXPECT_EQ(color_at(shot, origin.x() + 5, origin.y() + 5), colors::black);
}

TEST(ScreenWindowTest, RequestRepaintPaintsTheClientAgain) {
    RootSurface root;
    ScreenWindow w(root, {.class_name = "W", .rect = {0, 0, 100, 100}});
    bool painted = false;
    w.on_paint = [&painted](Canvas&) { painted = true; };
    w.set_shown(true);
    root.show_on_panel(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    ASSERT_TRUE(QTest::qWaitFor([&painted] { return painted; }));
    // Lets paints that are still queued run now, so they cannot set the flag again after it is
    // cleared.
    QApplication::processEvents();

    painted = false;
    w.request_repaint(Rect{10, 10, 5, 5});
    EXPECT_TRUE(QTest::qWaitFor([&painted] { return painted; }));
    painted = false;
    // No changed_areas is set on this window, so a request without an area updates the whole
    // client.
    w.request_repaint();
    EXPECT_TRUE(QTest::qWaitFor([&painted] { return painted; }));
}

// A window asked to repaint whole ten times a second for one moving square: only where the
// calls differ is painted again, and the picture is the one a whole repaint makes.
TEST(ScreenWindowTest, PaintChangesOnlyRepaintsWhereTheCallsDiffer) {
    RootSurface root;
    ScreenWindow w(root, {.class_name = "W", .rect = {0, 0, 200, 100}});
    int square_x = 10;
    int acted = 0;
    std::vector<Rect> exposed;  // of the real paints
    paint_changes_only(
        w,
        [&](Canvas& c) {
            // paint_changes_only() also runs this painter on a RecordingCanvas to compare its
            // calls, so those runs are left out of the list of real paints.
            if (!dynamic_cast<RecordingCanvas*>(&c)) exposed.push_back(c.exposed());
            c.fill_rect({0, 0, 200, 100}, colors::black);
            c.fill_rect({square_x, 10, 10, 10}, colors::red);
            c.fill_rect({150, 70, 20, 20}, colors::green);
        },
        [&acted] { ++acted; });
    w.set_shown(true);
    root.show_on_panel(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    ASSERT_TRUE(QTest::qWaitFor([&exposed] { return !exposed.empty(); }));
    EXPECT_EQ(exposed.back(), (Rect{0, 0, 200, 100})) << "the first paint is whole";
    QApplication::processEvents();

    // Nothing changed: no paint. A small area asked for afterwards is the next paint.
    exposed.clear();
    acted = 0;
    // The calls equal those of the last paint, so no update is queued, but the act callback has
    // run once to find that out.
    w.request_repaint();
    EXPECT_EQ(acted, 1) << "acts as often as a whole repaint would";
    // A request with an area skips the comparison. If the request before it had queued anything,
    // the first paint would cover more than this 5 x 5 corner.
    w.request_repaint(Rect{0, 90, 5, 5});
    ASSERT_TRUE(QTest::qWaitFor([&exposed] { return !exposed.empty(); }));
    EXPECT_EQ(exposed.front(), (Rect{0, 90, 5, 5}));

    // The square moves: its old and new places are painted, the green square is not.
    exposed.clear();
    square_x = 50;
    w.request_repaint();
    ASSERT_TRUE(QTest::qWaitFor([&exposed] { return !exposed.empty(); }));
    // The old place starts at (10, 10) and the new one ends at (59, 19), so one exposed rectangle
    // spans both. The green square starts at x = 150 and must stay outside it.
    const Rect r = exposed.front();
    EXPECT_TRUE(r.contains({10, 10}) && r.contains({59, 19})) << r.left << "," << r.width;
    EXPECT_FALSE(r.contains({155, 75}));
    const QImage shot = grab_image(root);
    // The square's old place is background again; its new place is checked next.
    EXPECT_EQ(color_at(shot, 15, 15), colors::black);
    EXPECT_EQ(color_at(shot, 55, 15), colors::red);
    EXPECT_EQ(color_at(shot, 160, 80), colors::green);
}

// Two lists of calls and the areas expected between them, with the old call's area ahead of the
// new one's.
struct ChangeCase {
    const char* name;
    std::vector<RecordingCanvas::Call> before, after;
    std::vector<Rect> expected;
};

TEST(ChangedAreasTest, AreTheCallsThatDifferBeforeAndAfter) {
    using Kind = RecordingCanvas::Kind;
    const RecordingCanvas::Call fill{.kind = Kind::fill_rect, .rect = {0, 0, 10, 10}};
    const RecordingCanvas::Call text{.kind = Kind::text, .rect = {20, 30, 40, 15}, .text = "ON"};
    RecordingCanvas::Call off = text;
    off.text = "OFF";
    const RecordingCanvas::Call line{
        .kind = Kind::line, .points = {{5, 5}, {15, 5}}, .pen_width = 1};
    RecordingCanvas::Call longer = line;
    longer.points[1] = {25, 5};
    const RecordingCanvas::Call unknown{.kind = Kind::bitmap, .points = {{0, 0}}, .resource = -1};
    RecordingCanvas::Call other_unknown = unknown;
    other_unknown.resource = -2;
    const Rect whole{0, 0, 300, 200};
    // Lists of different length give the whole canvas. A text's box grows by 4 on each side: {20,
    // 30, 40, 15} becomes {16, 26, 48, 23}, listed twice because ON and OFF share a box. A line
    // with pen 1 grows by 2: from x = 5 to 15 it covers 3 to 17, a width of 15, and drawn on to 25
    // a width of 25. Without a known size a bitmap's extent cannot be worked out, so again
    // everything is repainted.
    const ChangeCase cases[] = {
        {"the same", {fill, text}, {fill, text}, {}},
        {"one call more", {fill}, {fill, text}, {whole}},
        {"a text, with room for its ink", {fill, text}, {fill, off},
         {{16, 26, 48, 23}, {16, 26, 48, 23}}},
        {"a line, with its pen", {line}, {longer}, {{3, 3, 15, 5}, {3, 3, 25, 5}}},
        {"a bitmap of no known size", {unknown}, {other_unknown}, {whole}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(changed_areas(c.before, c.after, {300, 200}), c.expected);
    }
}

// The order in which windows are shown, which may repeat one, and the colour that must win where
// they overlap.
struct StackCase {
    const char* name;
    std::vector<int> show_order;  // indexes into the windows below
    Color at_overlap;
};

TEST(ScreenWindowTest, TopmostWindowsStayAboveTheOthers) {
    // 0: topmost red, 1: normal blue, 2: normal green; all overlap at (150, 150).
    const StackCase cases[] = {
        {"normal shown after topmost", {0, 1}, colors::red},
        {"topmost shown after normal", {1, 0}, colors::red},
        {"later normal above earlier", {1, 2}, colors::green},
        {"re-shown normal comes up", {1, 2, 1}, colors::blue},
        {"two normals after topmost", {0, 2, 1}, colors::red},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case, so no stacking is left over from the one before. The windows
        // are declared after it and so are destroyed before their parent.
        RootSurface root;
        ScreenWindow windows[] = {
            {root,
             {.class_name = "TOP",
              .rect = {0, 0, 200, 200},
              .background = colors::red,
              .topmost = true}},
            {root, {.class_name = "A", .rect = {100, 100, 200, 200}, .background = colors::blue}},
            {root, {.class_name = "B", .rect = {120, 120, 200, 200}, .background = colors::green}},
        };
        for (int i : c.show_order) windows[i].set_shown(true);
        EXPECT_EQ(color_at(grab_image(root), 150, 150), c.at_overlap);
    }
}

TEST(ScreenWindowTest, HiddenWindowLeavesWhatIsBeneath) {
    RootSurface root;
    ScreenWindow below(root,
                       {.class_name = "B", .rect = {0, 0, 100, 100}, .background = colors::blue});
    ScreenWindow above(root,
                       {.class_name = "A", .rect = {0, 0, 100, 100}, .background = colors::red});
    below.set_shown(true);
    above.set_shown(true);
    // Needed because shown() is isVisible(), which stays false while the root itself is hidden.
    root.show_on_panel(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    EXPECT_TRUE(above.shown());
    EXPECT_EQ(color_at(grab_image(root), 50, 50), colors::red);
    // The window below is not shown again or asked to repaint: hiding the upper one must be enough
    // to reveal it.
    above.set_shown(false);
    EXPECT_FALSE(above.shown());
    EXPECT_EQ(color_at(grab_image(root), 50, 50), colors::blue);
}

}  // namespace
}  // namespace orvane::ui
