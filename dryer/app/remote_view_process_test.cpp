// OrvaneDryer's remote view, watched by a VNC client while the program runs offscreen.

#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/testing/child_process.h"
#include "platform/core/testing/temp_folder.h"
#include "platform/ui/testing/vnc_test_client.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ui::test::VncTestClient;

constexpr const char* kPassword = "office-7";

// The newest screenshot the program has finished writing.
QImage newest_screenshot(const fs::path& folder) {
    std::vector<fs::path> shots;
    for (const auto& e : fs::directory_iterator(folder)) shots.push_back(e.path());
    std::sort(shots.rbegin(), shots.rend());
    for (const auto& shot : shots) {
        QImage image(QString::fromStdString(shot.string()));
        if (!image.isNull()) return image.convertToFormat(QImage::Format_RGB32);
    }
    return {};
}

class RemoteViewProcess : public ::testing::Test {
protected:
    void start(const std::string& remote_view_lines) {
        std::ofstream(dir_.path() / "settings.ini")
            << "[Software\\Tarsk\\OrvaneDryer\\RemoteView]\n"
            << remote_view_lines;
        fs::create_directories(shots_);
        dryer_ = std::make_unique<test::ChildProcess>(
            ORVANE_DRYER_PATH,
            std::vector<std::string>{"--disk-root", (dir_.path() / "disk").string(), "--settings",
                                     (dir_.path() / "settings.ini").string(), "--port",
                                     (dir_.path() / "no-port").string(), "--screenshot",
                                     shots_.string(), "--screenshot-every", "200"});
        ASSERT_TRUE(dryer_->started());
    }

    // Connects once the program listens; false when it refuses or never listens.
    bool connect(VncTestClient& client, const std::string& password) {
        const auto until = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < until && dryer_->running()) {
            // Listening, the program writes screenshots; before that a refusal means nothing.
            if (!fs::is_empty(shots_)) return client.connect(port_, password);
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Waits until the viewer's frame equals one of the program's own screenshots.
    bool sees_the_programs_screen(VncTestClient& client) {
        const auto until = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < until) {
            const QImage shot = newest_screenshot(shots_);
            if (!shot.isNull() && client.frame() == shot) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    test::TempFolder dir_;
    const fs::path shots_ = dir_.path() / "shots";
    const int port_ = ui::test::free_port();
    std::unique_ptr<test::ChildProcess> dryer_;
};

TEST_F(RemoteViewProcess, AViewerSeesTheProgramsOwnScreen) {
    start("ENABLED=hex:01\nPASSWORD=" + std::string(kPassword) + "\nPORT=" +
          std::to_string(port_) + "\n");
    VncTestClient client;
    ASSERT_TRUE(connect(client, kPassword));
    EXPECT_TRUE(sees_the_programs_screen(client));

    VncTestClient intruder;
    EXPECT_FALSE(intruder.connect(port_, "office-8"));
}

TEST_F(RemoteViewProcess, AViewOnlyViewersTouchChangesNothing) {
    start("ENABLED=hex:01\nPASSWORD=" + std::string(kPassword) + "\nPORT=" +
          std::to_string(port_) + "\n");
    VncTestClient client;
    ASSERT_TRUE(connect(client, kPassword));
    ASSERT_TRUE(sees_the_programs_screen(client));
    const QImage before = client.frame();

    // VIEW would open the view selection window over the right-hand views.
    client.tap(392 + 52, 427 + 20);
    ASSERT_TRUE(client.round_trip());
    // Two screenshots later the tap, had it been taken, would show on the program's screen.
    const auto shots_at_tap = std::distance(fs::directory_iterator(shots_), {});
    while (std::distance(fs::directory_iterator(shots_), {}) < shots_at_tap + 2 &&
           dryer_->running())
        std::this_thread::sleep_for(50ms);
    // The part of the view selection window that no warning window can cover.
    const QRect selection_only(445, 55, 100, 265);
    EXPECT_EQ(newest_screenshot(shots_).copy(selection_only), before.copy(selection_only));
}

TEST_F(RemoteViewProcess, NothingListensUnlessTheSettingsSwitchItOn) {
    start("PASSWORD=" + std::string(kPassword) + "\nPORT=" + std::to_string(port_) + "\n");
    while (fs::is_empty(shots_) && dryer_->running()) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(dryer_->running());
    VncTestClient client;
    EXPECT_FALSE(client.connect(port_, kPassword));
}

}  // namespace
}  // namespace orvane
