#pragma once

// An in-process OrvaneDryer for the service dialogs' tests: the setup harness with the way to
// the extended setup page, and a check that every control of a dialog shows its text whole.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "dryer/setup/setup_pages.h"
#include "dryer/setup/testing/setup_harness.h"

namespace orvane::test {

// Waits with the program running; a machine under load only makes it slower.
inline bool wait_until(const std::function<bool()>& done,
                       std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class ServiceHarness : public SetupHarness {
public:
    QWidget* hardware_page() const { return window(ScreenId::setup_selection)->client(); }
    QWidget* extended_page() const { return window(ScreenId::extended_setup_selection)->client(); }
    // SETUP, then on to the extended page.
    void go_to_extended_page() {
        click_main(cmd::setup);
        ASSERT_TRUE(click(hardware_page(), cmd::to_extended_setup));
    }
    // Opens a dialog from a button of the extended page and runs `inside` in it; returns the
    // dialog's resource.
    int from_extended_page(int button, const std::function<void(ui::Dialog&)>& inside) {
        return with_dialog([&] { click(extended_page(), button); }, inside);
    }
    // Inside a dialog: opens another from one of its buttons and runs `inside` in that one.
    int from_dialog(ui::Dialog& d, int button, const std::function<void(ui::Dialog&)>& inside) {
        return with_dialog([&] { click(d.client(), button); }, inside);
    }

    // The dialog lies on the 640 x 480 surface, and each of its visible controls shows its text
    // whole inside its own rectangle, within the dialog.
    static void expect_controls_fit(ui::Dialog& d, const std::string& what) {
        QApplication::processEvents();
        const QRect on_surface(d.mapTo(d.window(), QPoint(0, 0)), d.size());
        EXPECT_TRUE(QRect(0, 0, 640, 480).contains(on_surface))
            << what << " lies at " << on_surface.x() << "," << on_surface.y() << " "
            << on_surface.width() << "x" << on_surface.height();
        const QRect client(QPoint(0, 0), d.client()->size());
        for (QWidget* w : d.client()->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(&d) || w->parentWidget() != d.client()) continue;
            EXPECT_TRUE(client.contains(w->geometry())) << what << ": control " << ui::control_id(w);
            const QFontMetrics m(w->font());
            const auto fail = [&](const QString& text) {
                return testing::Message() << what << ": \"" << text.toStdString() << "\" in "
                                          << w->width() << "x" << w->height();
            };
            if (auto* b = qobject_cast<QCheckBox*>(w)) {
                EXPECT_LE(b->sizeHint().width(), b->width()) << fail(b->text());
            } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
                EXPECT_LE(r->sizeHint().width(), r->width()) << fail(r->text());
            } else if (auto* p = qobject_cast<QPushButton*>(w)) {
                EXPECT_LE(m.horizontalAdvance(p->text()) + 12, p->width()) << fail(p->text());
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                if (l->wordWrap()) {
                    EXPECT_LE(l->heightForWidth(l->width()), l->height()) << fail(l->text());
                } else {
                    EXPECT_LE(m.horizontalAdvance(l->text()), l->width()) << fail(l->text());
                }
            } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                EXPECT_LE(m.horizontalAdvance(g->title()) + 16, g->width()) << fail(g->title());
            } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
                EXPECT_LE(m.horizontalAdvance(e->text()) + 10, e->width()) << fail(e->text());
            }
        }
    }
};

}  // namespace orvane::test
