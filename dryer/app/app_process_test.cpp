// OrvaneDryer as a whole process on the offscreen platform.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/testing/child_process.h"
#include "platform/core/testing/temp_folder.h"
#include "resources/bitmaps.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// OrvaneDryer started as the operator would, on the offscreen platform the tests run on.
using Dryer = test::ChildProcess;
std::unique_ptr<Dryer> start(std::vector<std::string> args) {
    return std::make_unique<Dryer>(ORVANE_DRYER_PATH, std::move(args));
}

std::vector<std::string> base_args(const fs::path& dir) {
    return {"--disk-root", (dir / "disk").string(), "--settings", (dir / "settings.ini").string(),
            "--port", (dir / "no-port").string()};
}

TEST(OrvaneDryerProcess, WrongOptionsExitWithTwo) {
    test::TempFolder dir;
    auto args = base_args(dir.path());
    args.push_back("--no-such-option");
    EXPECT_EQ(start(args)->wait(), 2);
    auto unusable = base_args(dir.path());
    unusable[1] = "/proc/no-such-place/disk";
    EXPECT_EQ(start(unusable)->wait(), 2);
}

// --version and --help answer on standard output and end at once: no window, no lock file, no
// folders made, whatever else the command line asks for.
TEST(OrvaneDryerProcess, VersionAndHelpAnswerAndEnd) {
    const struct {
        const char* option;
        std::string first_line;
    } cases[] = {
        {"--version", std::string("OrvaneDryer ") + ORVANE_PROJECT_VERSION},
        {"--help", "usage: OrvaneDryer [OPTIONS] [--simulate -- SIMULATOR OPTIONS]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        test::TempFolder dir;
        auto args = base_args(dir.path());
        args.push_back(c.option);
        Dryer d(ORVANE_DRYER_PATH, args, /*read_output=*/true);
        EXPECT_EQ(d.read_line(20s), c.first_line);
        EXPECT_EQ(d.wait(20s), 0);
        EXPECT_FALSE(fs::exists(dir.path() / "disk"));
        EXPECT_FALSE(fs::exists(dir.path() / "settings.ini.lock"));
    }
}

TEST(OrvaneDryerProcess, ASecondStartLeavesAndTheFirstStays) {
    test::TempFolder dir;
    const fs::path shots = dir.path() / "first";
    auto first_args = base_args(dir.path());
    first_args.insert(first_args.end(), {"--screenshot", shots.string(), "--screenshot-every", "100"});
    const auto first = start(first_args);
    ASSERT_TRUE(first->started());
    // The first is up once its loop writes screenshots.
    for (int i = 0; i < 500 && (!fs::exists(shots) || fs::is_empty(shots)); ++i)
        std::this_thread::sleep_for(20ms);
    ASSERT_FALSE(fs::is_empty(shots));

    const fs::path second_shot = dir.path() / "second.png";
    const fs::path second_err = dir.path() / "second.txt";
    auto second_args = base_args(dir.path());
    second_args.insert(second_args.end(), {"--screenshot", second_shot.string(), "--exit-after", "3000"});
    EXPECT_EQ(Dryer(ORVANE_DRYER_PATH, second_args, false, second_err.string()).wait(), 0);
    EXPECT_FALSE(fs::exists(second_shot));  // it never ran a screen of its own
    // The first answered the knock.
    std::ifstream in(second_err);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("OrvaneDryer: already running with " +
                        (dir.path() / "settings.ini").string() + " (process " +
                        std::to_string(first->pid()) + "); brought it to the front\n"),
              std::string::npos)
        << said;

    EXPECT_TRUE(first->running());
}

// Started twice at the same moment (a double tap on the launcher, two autostart entries): the
// lock lets exactly one run; the other says so and leaves.
TEST(OrvaneDryerProcess, TwoStartsAtTheSameMomentLeaveOneRunning) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        test::TempFolder dir;
        const auto args = base_args(dir.path());
        const fs::path err_a = dir.path() / "a.txt";
        const fs::path err_b = dir.path() / "b.txt";
        Dryer a(ORVANE_DRYER_PATH, args, false, err_a.string());
        Dryer b(ORVANE_DRYER_PATH, args, false, err_b.string());
        ASSERT_TRUE(a.started() && b.started());
        for (int i = 0; i < 1500 && a.running() && b.running(); ++i) std::this_thread::sleep_for(20ms);
        ASSERT_FALSE(a.running() && b.running()) << "both still run after 30 s";
        Dryer& left = a.running() ? b : a;
        Dryer& stayed = a.running() ? a : b;
        const fs::path left_err = a.running() ? err_b : err_a;
        EXPECT_EQ(left.wait(), 0);
        // The one that stayed keeps running well past the other's start-up.
        std::this_thread::sleep_for(1s);
        EXPECT_TRUE(stayed.running());
        std::ifstream in(left_err);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(said.find("OrvaneDryer: already running with " +
                            (dir.path() / "settings.ini").string() + " (process " +
                            std::to_string(stayed.pid()) + ")"),
                  std::string::npos)
            << said;
        EXPECT_EQ(stayed.terminate(), 0);
    }
}

// The demo: lines typed in its terminal go to the simulator; "quit" ends the simulator, and the
// display, having reaped it, ends too. Its screenshots do not pile up.
TEST(OrvaneDryerProcess, QuitTypedAtTheSimulatorEndsTheDemo) {
    test::TempFolder dir;
    const fs::path shots = dir.path() / "shots";
    const fs::path err = dir.path() / "stderr.txt";
    const fs::path terminal = dir.path() / "terminal";
    ASSERT_EQ(::mkfifo(terminal.c_str(), 0600), 0);
    // Held open for reading too, so neither end waits for the other to open.
    const int typed = ::open(terminal.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(typed, 0);
    auto type = [typed](const std::string& line) {
        return ::write(typed, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    };
    auto args = base_args(dir.path());
    args.insert(args.end(), {"--simulate", "--screenshot", shots.string(), "--screenshot-every",
                             "100", "--screenshot-keep", "3"});
    Dryer demo(ORVANE_DRYER_PATH, args, false, err.string(), terminal.string());
    ASSERT_TRUE(type("warn 4 5\n"));
    // "quit" once the tenth screenshot has been written, so some have been thrown away.
    auto tenth_written = [&] {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(shots, ec))
            if (e.path().filename().string() >= "screen-0010.png") return true;
        return false;
    };
    for (int i = 0; i < 1200 && !tenth_written(); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(tenth_written());
    ASSERT_TRUE(type("quit\n"));
    const int code = demo.wait(60s);
    ::close(typed);
    EXPECT_EQ(code, 0);
    std::ifstream in(err);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("OrvaneDryer: the dryer simulator has ended; closing\n"), std::string::npos)
        << said;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(shots)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    ASSERT_GE(left.size(), 1u);
    EXPECT_LE(left.size(), 3u);
    EXPECT_GE(left.front(), "screen-0008.png");  // the newest of ten or more
}

TEST(OrvaneDryerProcess, MainScreenAgainstTheSimulator) {
    test::TempFolder dir;
    const fs::path shot = fs::path(ORVANE_SCREENSHOT_DIR) / "main_screen.png";
    fs::create_directories(shot.parent_path());
    fs::remove(shot);
    auto args = base_args(dir.path());
    args.insert(args.end(), {"--simulate", "--screenshot", shot.string(), "--exit-after", "2500"});
    ASSERT_EQ(start(args)->wait(), 0);

    QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(640, 480));
    image = image.convertToFormat(QImage::Format_RGB32);

    const QRgb grey = qRgb(0xC0, 0xC0, 0xC0);
    // The button bar between and below the buttons.
    for (QPoint p : {QPoint(5, 440), QPoint(130, 445), QPoint(630, 470), QPoint(320, 472)})
        EXPECT_EQ(image.pixel(p), grey) << p.x() << "," << p.y();
    // Each main button shows its face bitmap at its place.
    const int lefts[] = {20, 144, 268, 392, 516};
    const int faces[] = {111, 109, 107, 113, 105};
    for (int i = 0; i < 5; ++i) {
        const QImage* face = resources::bitmap(faces[i]);
        ASSERT_NE(face, nullptr);
        const QImage expected = face->convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(image.copy(lefts[i], 427, 105, 40), expected) << faces[i];
    }
}

// Each configuration the simulator offers, as an operator would start the demo with it: the
// picture and the plenum panels follow the board's configuration.
TEST(OrvaneDryerProcess, EveryConfigurationOfTheSimulator) {
    struct Config {
        const char* name;
        std::vector<std::string> sim;
        QPoint grain;    // a grain column of the dryer picture (surface = picture coordinates)
        QPoint divider;  // a divider of the plenum panels, in the panels' client coordinates
    };
    const Config configs[] = {
        {"one_module_one_fan", {"--modules", "1", "--fans", "1"}, {20, 150}, {150, 100}},
        {"one_module_two_fans", {"--modules", "1", "--fans", "2"}, {20, 150}, {60, 70}},
        {"two_modules_three_fans", {"--modules", "2", "--fans", "3"}, {28, 100}, {133, 100}},
        {"three_modules_four_fans", {"--modules", "3", "--fans", "4"}, {33, 100}, {50, 71}},
        {"three_modules_six_fans", {"--modules", "3", "--fans", "6"}, {33, 100}, {130, 30}},
        {"tower", {"--family", "tower", "--fans", "6"}, {25, 150}, {150, 100}},
    };
    // Five seconds leave room for the first frames on a loaded machine, sanitizers included.
    test::TempFolder dir;
    std::vector<std::pair<std::unique_ptr<Dryer>, fs::path>> runs;
    for (const Config& c : configs) {
        const fs::path home = dir.path() / c.name;
        const fs::path shot = fs::path(ORVANE_SCREENSHOT_DIR) / (std::string("sim_") + c.name + ".png");
        fs::create_directories(shot.parent_path());
        fs::remove(shot);
        auto args = base_args(home);
        args.insert(args.end(), {"--simulate", "--screenshot", shot.string(), "--exit-after", "5000", "--"});
        args.insert(args.end(), c.sim.begin(), c.sim.end());
        runs.emplace_back(start(args), shot);
    }
    // The panels' client area: below the caption and inside the frame of CUSTOM_VIEW_WINDOW.
    const QPoint panels(240 + 2, 245 + 2 + 20);
    const auto golden = [](QColor c) {
        return c.red() > 140 && c.green() > 90 && c.blue() < 110 && c.red() > c.blue() + 60;
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Config& c = configs[i];
        ASSERT_EQ(runs[i].first->wait(), 0) << c.name;
        const QImage image(QString::fromStdString(runs[i].second.string()));
        ASSERT_EQ(image.size(), QSize(640, 480)) << c.name;
        EXPECT_TRUE(golden(image.pixelColor(c.grain))) << c.name;
        EXPECT_EQ(image.pixelColor(panels + c.divider), QColor(150, 150, 150)) << c.name;
    }
}

}  // namespace
}  // namespace orvane
