// Runs on an offscreen display of 1280 x 1024 (see CMakeLists.txt): twice the panel's size both
// ways, so a full-screen program draws its surface twice as large, in the middle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QScreen>
#include <cstdlib>

#include "platform/ui/qt_canvas.h"
#include "platform/ui/screen_window.h"

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";  // fontconfig's caches, kept to the end of the process
}

namespace orvane::ui {
namespace {

TEST(PanelScale, AWholeFactorWhenTheDisplayHoldsThePanelTwiceOrMoreBothWays) {
    const struct {
        QSize display;
        int scale;
    } cases[] = {
        {{640, 480}, 1},   {{800, 480}, 1},    {{1024, 768}, 1},  {{1279, 1024}, 1},
        {{1280, 959}, 1},  {{1280, 960}, 2},   {{1280, 1024}, 2}, {{1920, 1080}, 2},
        {{1920, 1440}, 3}, {{2560, 1440}, 3},  {{2560, 1920}, 4}, {{320, 240}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(panel_scale(c.display), c.scale) << c.display.width() << "x" << c.display.height();
    }
}

QImage shown(RootSurface& root) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QApplication::processEvents();
        if (QBackingStore* store = root.backingStore()) {
            if (auto* image = dynamic_cast<QImage*>(store->paintDevice());
                image && !image->isNull() && image->pixelColor(200, 100) == QColor(Qt::red)) {
                return *image;
            }
        }
        if (waited.elapsed() > 30'000) return {};
    }
}

TEST(PanelScale, FullScreenOnTwiceThePanelDrawsItTwiceAsLargeInTheMiddle) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 1280 x 1024 device pixels seen at a factor of 2.
    ASSERT_EQ(screen->geometry(), QRect(0, 0, 640, 512));
    ASSERT_EQ(screen->devicePixelRatio(), 2.0);

    RootSurface root;
    root.on_paint = [](Canvas& canvas) { canvas.fill_rect({100, 50, 1, 1}, colors::red); };
    root.show_on_panel(true);

    // Device pixels (0, 32) to (1279, 991): the panel's own rows 0 to 479, doubled.
    EXPECT_EQ(root.geometry(), QRect(0, 16, 640, 480));
    EXPECT_EQ(root.devicePixelRatio(), 2.0);
    EXPECT_EQ(root.cursor().shape(), Qt::BlankCursor);
    const QImage drawn = shown(root);
    ASSERT_EQ(drawn.size(), QSize(1280, 960));
    for (const QPoint p : {QPoint(200, 100), QPoint(201, 100), QPoint(200, 101), QPoint(201, 101)})
        EXPECT_EQ(drawn.pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(199, 100), QPoint(202, 100), QPoint(200, 99), QPoint(200, 102)})
        EXPECT_EQ(drawn.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();

    // The screenshot (and the remote view) stay the panel's 640 x 480.
    const QImage image = root.image();
    ASSERT_EQ(image.size(), QSize(640, 480));
    EXPECT_EQ(image.pixelColor(100, 50), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(101, 50), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(100, 51), QColor(Qt::black));
}

}  // namespace
}  // namespace orvane::ui

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    orvane::ui::prepare_panel_scale(argv[0]);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
