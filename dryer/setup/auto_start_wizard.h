#pragma once

#include <cstdint>

#include "dryer/model/dryer_model.h"
#include "dryer/shell/shell_host.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen_window.h"

namespace orvane {

// Buttons and artwork of "AUTO_START_WINDOW".
namespace wizard {
inline constexpr int kIncrease = 37008;
inline constexpr int kDecrease = 37009;
inline constexpr int kEmblem = 37001;  // shown on every page, does nothing
inline constexpr int kExit = 37000;
inline constexpr int kBack = 36999;
inline constexpr int kNext = 36998;

inline constexpr int kLastPage = 4;  // NEXT on it finishes

// The moisture values stay within what the moisture displays show: 00.0 to 99.9 %.
inline constexpr int kMoistureMin = 0;
inline constexpr int kMoistureMax = 999;

inline constexpr ui::Color kFrameColour{15, 150, 15};
inline constexpr ui::Color kContinueColour{0, 128, 0};
inline constexpr ui::Font kValueFont{72, 900};
inline constexpr ui::Font kHeatFont{50, 900};
inline constexpr ui::Font kSummaryFont{20, 900};
// Where page 1-3 show their value; repainted on every increase and decrease. A little more
// than (280, 150)-(500, 250), so that "DRY and COOL" fits on two lines in the panel's font.
inline constexpr ui::Rect kValueArea = ui::Rect::from_corners(270, 148, 510, 254);
}  // namespace wizard

// The auto start-up wizard: an introduction, the incoming moisture, the desired moisture out,
// full heat or dry and cool, and a summary; NEXT on the summary switches automatic start-up on
// and sends the three values.
class AutoStartWizard {
public:
    AutoStartWizard(DryerModel& model, ShellHost& host) : model_(model), host_(host) {}

    // Creates the buttons in the window and paints it from here on.
    void attach(ui::ScreenWindow& window);
    void command(int id);
    void paint(ui::Canvas& canvas);

    int page() const { return page_; }
    int incoming() const { return incoming_; }
    int desired() const { return desired_; }
    bool dry_and_cool() const { return options_ & 0x02; }

private:
    void reload();
    void show_steps();
    void leave();
    void finish();
    void step(int direction);

    DryerModel& model_;
    ShellHost& host_;
    ui::ScreenWindow* window_ = nullptr;
    int page_ = 0;
    int incoming_ = 0;  // tenths of a point
    int desired_ = 0;
    std::uint8_t options_ = 0;  // auto_start_mode as it will be sent
};

}  // namespace orvane
