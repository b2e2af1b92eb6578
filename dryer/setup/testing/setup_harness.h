#pragma once

// An in-process OrvaneDryer for the setup tests: its pages, dialogs opened by real clicks,
// screenshots, and a check that every text drawn fits where it is drawn.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <filesystem>
#include <functional>
#include <string>

#include "dryer/app/testing/app_harness.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/testing/ui_test_support.h"

namespace orvane::test {

class SetupHarness : public AppHarness {
public:
    ui::ScreenWindow* window(ScreenId id) const { return app->screens().window(id); }
    // A child window of a page, by its class name.
    ui::ScreenWindow* child(ScreenId page, const char* class_name) const {
        return window(page)->findChild<ui::ScreenWindow*>(class_name);
    }
    void click_main(int id) { app->screens().main_button(id)->click(); }
    static bool click(QWidget* container, int id) { return ui::click_control(container, id); }
    static bool visible(QWidget* container, int id) {
        QWidget* c = ui::find_control(container, id);
        return c != nullptr && !c->isHidden();
    }

    // Runs `inside` in the next dialog to open, then `open` (which opens it). Returns the
    // dialog's resource, or 0 when none opened. `inside` must close the dialog.
    int with_dialog(const std::function<void()>& open, const std::function<void(ui::Dialog&)>& inside) {
        int seen = 0;
        ui::test::soon([&] {
            ui::Dialog* d = ui::Dialog::top();
            if (d == nullptr) return;
            seen = d->resource();
            inside(*d);
            if (ui::Dialog::top() == d) d->end(-1);  // a failed step must not hang the test
        });
        open();
        QApplication::processEvents();
        return seen;
    }

    // What the dialog's procedure paints, recorded.
    ui::RecordingCanvas paint_dialog(ui::Dialog& d) {
        ui::RecordingCanvas c({d.client()->width(), d.client()->height()});
        app->screens().dialog_handlers.at(d.resource())().paint(d, c);
        return c;
    }
    static ui::RecordingCanvas paint(ui::ScreenWindow* w) {
        ui::RecordingCanvas c(w->client_size());
        w->on_paint(c);
        return c;
    }

    // A PNG of the whole surface in the build's screenshot folder.
    QImage screenshot(const std::string& name) {
        QApplication::processEvents();
        const QImage image = ui::test::grab_image(app->root()).convertToFormat(QImage::Format_RGB32);
        const std::filesystem::path file = std::filesystem::path(ORVANE_SCREENSHOT_DIR) / name;
        std::filesystem::create_directories(file.parent_path());
        EXPECT_TRUE(image.save(QString::fromStdString(file.string()))) << name;
        return image;
    }

    // Every text of the recording lies inside its canvas and fits its rectangle in the
    // panel's font.
    static void expect_texts_fit(const ui::RecordingCanvas& c, const std::string& where) {
        for (const auto* call : c.texts()) {
            const QFontMetrics m(ui::panel_font(call->font));
            const int width = m.horizontalAdvance(QString::fromStdString(call->text));
            EXPECT_LE(width, call->rect.width) << where << ": " << ui::to_string(*call);
            EXPECT_LE(m.height(), call->rect.height) << where << ": " << ui::to_string(*call);
            EXPECT_GE(call->rect.left, 0) << where << ": " << ui::to_string(*call);
            EXPECT_LE(call->rect.right(), c.size().width) << where << ": " << ui::to_string(*call);
            EXPECT_LE(call->rect.bottom(), c.size().height) << where << ": " << ui::to_string(*call);
        }
    }
};

}  // namespace orvane::test
