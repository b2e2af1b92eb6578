// Runs on an offscreen display of 1024 x 768 (see CMakeLists.txt): a panel larger than the
// surface the screens are laid out for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "platform/ui/screen_window.h"

namespace orvane::ui {
namespace {

// Finds a top-level window by object name, since the test itself holds only the root; nullptr when
// there is none.
QWidget* window_named(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

TEST(LargeDisplay, FullScreenCentresTheSurfaceOverBlackWithoutAPointer) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768))
        << "the test's display configuration was not used";
    RootSurface root;
    root.show_on_panel(true);

    // The 640 x 480 surface is centred: (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144.
    EXPECT_EQ(root.geometry(), QRect(192, 144, 640, 480));
    EXPECT_EQ(root.cursor().shape(), Qt::BlankCursor);
    QWidget* backdrop = window_named("backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->isVisible());
    EXPECT_EQ(backdrop->geometry(), QRect(0, 0, 1024, 768));
    EXPECT_EQ(backdrop->cursor().shape(), Qt::BlankCursor);
    EXPECT_TRUE(backdrop->windowFlags() & Qt::WindowTransparentForInput);
    // Point (5, 5) lies in the border left free by the surface.
    EXPECT_EQ(backdrop->grab().toImage().pixelColor(5, 5), QColor(Qt::black));
}

TEST(LargeDisplay, AWindowOnADesktopKeepsThePointer) {
    RootSurface root;
    root.show_on_panel(false);
    EXPECT_EQ(root.size(), QSize(640, 480));
    // Blanking the pointer belongs to the full-screen case only.
    EXPECT_NE(root.cursor().shape(), Qt::BlankCursor);
}

}  // namespace
}  // namespace orvane::ui
