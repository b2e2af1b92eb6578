/*
 * Runs a wizard on one window: an opening page, two moisture pages, a heat mode page and a
 * summary. The page number decides what is painted, what the step buttons change and whether NEXT
 * shows its finish face. Edits live in members and reach the requested parameters only when NEXT
 * is pressed on the summary; EXIT drops them. attach() must come first, since command() does
 * nothing without a window.
 */
#include "dryer/setup/auto_start_wizard.h"

#include <algorithm>
#include <cstdio>

#include "dryer/model/frame_layout.h"
#include "dryer/setup/page_parts.h"
#include "platform/ui/controls.h"

namespace orvane {
namespace {

using namespace wizard;

constexpr std::uint8_t kEnabled = 0x01;     // auto_start_mode bit 0
// Set means DRY and COOL, clear means FULL HEAT.
constexpr std::uint8_t kDryAndCool = 0x02;  // auto_start_mode bit 1

constexpr std::uint16_t kMode = frame::auto_start_mode.offset;
constexpr std::uint16_t kIncoming = frame::auto_start_values.at(0);
constexpr std::uint16_t kDesired = frame::auto_start_values.at(1);

struct ButtonEntry {
    int id;
    ui::Rect rect;
    int normal;
    int pressed;
};
constexpr ButtonEntry kButtons[] = {
    {kIncrease, {100, 150, 120, 31}, 537, 538}, {kDecrease, {100, 200, 120, 31}, 539, 540},
    {kEmblem, {30, 295, 159, 41}, 541, 542},    {kExit, {30, 350, 159, 41}, 543, 544},
    {kBack, {235, 350, 159, 41}, 545, 546},     {kNext, {400, 350, 159, 41}, 547, 548},
};
// These replace the NEXT button's pictures on the last page.
constexpr int kFinishFace = 549, kFinishPressed = 550;
// Indexed by page for the first four; the last entry belongs to the summary.
constexpr int kPictures[] = {533, 534, 535, 536, 551};

constexpr ui::Rect kValueText = ui::Rect::from_corners(300, 150, 500, 250);
constexpr ui::Rect kPageFrame = ui::Rect::from_corners(25, 130, 560, 255);
constexpr ui::Rect kSummaryFrame = ui::Rect::from_corners(25, 90, 560, 255);

// The first corner is repeated as the fifth point, because a polyline does not close itself.
void frame_around(ui::Canvas& c, ui::Rect r) {
    const ui::Point corners[5] = {{r.left, r.top},
                                  {r.right(), r.top},
                                  {r.right(), r.bottom()},
                                  {r.left, r.bottom()},
                                  {r.left, r.top}};
    c.polyline(corners, 1, kFrameColour);
}

// Values are held as whole tenths: 155 prints as 15.5. The picture must take exactly two ints,
// first the whole part and then the tenth.
std::string tenths(const char* picture, int v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, picture, v / 10, v % 10);
    return buf;
}

}  // namespace

// The callbacks set here capture this object, so it must outlive their use by the window and the
// button.
void AutoStartWizard::attach(ui::ScreenWindow& window) {
    window_ = &window;
    for (const ButtonEntry& b : kButtons)
        setup::add_bitmap_button(window.client(), b.id, b.rect, b.normal, b.pressed);
    if (auto* next = dynamic_cast<ui::BitmapButton*>(ui::find_control(window.client(), kNext))) {
        // The face is chosen at drawing time from the current page, so the button has to be
        // redrawn whenever the page changes.
        next->face = [this](bool pressed) {
            if (page_ == kLastPage) return pressed ? kFinishPressed : kFinishFace;
            return pressed ? 548 : 547;
        };
    }
    ui::show_control(window.client(), kBack, false);
    show_steps();
    window.on_paint = [this](ui::Canvas& c) { paint(c); };
}

void AutoStartWizard::reload() {
    // Every visit starts from the dryer, or from what a finished visit sent and the dryer has
    // not yet confirmed.
    const PendingFlags& p = model_.pending;
    const ByteArea& r = model_.requested_params;
    const ByteArea& s = model_.dryer_status;
    // Each value picks its source by its own flag, so one can come from the request while another
    // already comes from the dryer. Clamping brings a reading outside the moisture limits to the
    // nearest limit before it can be shown or stepped.
    incoming_ = std::clamp<int>((p.pending_auto_start_281.is_set() ? r : s).s16le(kIncoming),
                                kMoistureMin, kMoistureMax);
    desired_ = std::clamp<int>((p.pending_auto_start_283.is_set() ? r : s).s16le(kDesired),
                               kMoistureMin, kMoistureMax);
    // The whole mode byte is kept, not just the two known bits, so finish() can send the others
    // back unchanged.
    options_ = (p.pending_auto_start_mode.is_set() ? r : s).get(kMode);
}

void AutoStartWizard::show_steps() {
    if (window_ == nullptr) return;
    // The opening page and the summary have nothing to step.
    const bool steps = page_ >= 1 && page_ <= 3;
    ui::show_control(window_->client(), kIncrease, steps);
    ui::show_control(window_->client(), kDecrease, steps);
}

void AutoStartWizard::paint(ui::Canvas& c) {
    c.fill_rect({0, 0, c.size().width, c.size().height}, ui::colors::white);
    switch (page_) {
        case 0:
            // Painting the opening page reloads the entries, so going back to it discards edits
            // made on later pages. The step buttons do nothing on this page, so repeated paints
            // lose no input.
            reload();
            c.bitmap(kPictures[0], {0, 0});
            c.text("Press NEXT to Continue", {400, 310, 190, 22}, {18, 700}, kContinueColour,
                   ui::align_left | ui::align_single_line);
            return;
        case 1:
        case 2:
            c.bitmap(kPictures[page_], {0, 0});
            c.text(tenths("%d.%d%%", page_ == 1 ? incoming_ : desired_), kValueText, kValueFont,
                   ui::colors::black, ui::align_left | ui::align_single_line);
            frame_around(c, kPageFrame);
            return;
        case 3:
            c.bitmap(kPictures[3], {0, 0});
            c.text((options_ & kDryAndCool) ? "DRY and COOL" : "FULL HEAT", kValueArea, kHeatFont,
                   ui::colors::black, ui::align_center | ui::align_vcenter);
            frame_around(c, kPageFrame);
            return;
        case kLastPage: {
            c.bitmap(kPictures[4], {0, 0});
            const unsigned left = ui::align_left | ui::align_single_line;
            c.text(tenths("Incoming Moisture:    %d.%d", incoming_), {40, 100, 500, 26},
                   kSummaryFont, ui::colors::black, left);
            c.text(tenths("Desired Moisture Out: %d.%d", desired_), {40, 130, 500, 26},
                   kSummaryFont, ui::colors::black, left);
            c.text((options_ & kDryAndCool) ? "DRY and COOL" : "FULL HEAT", {40, 160, 500, 26},
                   kSummaryFont, ui::colors::black, left);
            frame_around(c, kSummaryFrame);
            return;
        }
        default:
            return;
    }
}

void AutoStartWizard::step(int direction) {
    switch (page_) {
        case 1:
            // One press moves one tenth: 155 becomes 15.6 or 15.4 on screen, and at a limit the
            // value stays.
            incoming_ = std::clamp(incoming_ + direction, kMoistureMin, kMoistureMax);
            break;
        case 2:
            desired_ = std::clamp(desired_ + direction, kMoistureMin, kMoistureMax);
            break;
        case 3:
            // Here the buttons select rather than count: up clears the bit for FULL HEAT, down
            // sets it for DRY and COOL. Pressing the same one again changes nothing.
            options_ = static_cast<std::uint8_t>(direction > 0 ? options_ & ~kDryAndCool
                                                               : options_ | kDryAndCool);
            break;
        default:
            return;
    }
    // Only the value's area is repainted; the page's picture and frame do not change with a step.
    if (window_) window_->request_repaint(kValueArea);
}

// Shared by EXIT and finish(). The page is reset before the windows are switched, so the next
// visit begins at the opening page.
void AutoStartWizard::leave() {
    page_ = 0;
    show_steps();
    host_.show(ScreenId::auto_start, false);
    host_.show(ScreenId::setup_selection, true);
}

// The values are stored before their flags are raised, so a raised flag stands for a value already
// in place. reload() depends on this when it prefers the requested values.
void AutoStartWizard::finish() {
    ByteArea& r = model_.requested_params;
    r.set_s16le(kIncoming, static_cast<std::int16_t>(incoming_));
    r.set_s16le(kDesired, static_cast<std::int16_t>(desired_));
    // Finishing turns auto start on even if it was off: options 0x02 go out as 0x03.
    r.set(kMode, static_cast<std::uint8_t>(options_ | kEnabled));
    PendingFlags& p = model_.pending;
    p.pending_auto_start_mode.set();
    p.pending_auto_start_281.set();
    p.pending_auto_start_283.set();
    leave();
}

void AutoStartWizard::command(int id) {
    if (window_ == nullptr) return;
    QWidget* client = window_->client();
    switch (id) {
        case kIncrease:
            return step(+1);
        case kDecrease:
            return step(-1);
        case kExit:
            return leave();
        case kNext:
            // Entries start from the dryer, whether or not page 0 was painted.
            if (page_ == 0) reload();
            ui::show_control(client, kBack, true);
            // One past the last page is a passing state that means finish: finish() puts the page
            // back to 0 before returning, so it is not painted.
            page_ = std::min(page_ + 1, kLastPage + 1);
            if (page_ > kLastPage) return finish();
            break;
        case kBack:
            page_ = std::max(page_ - 1, 0);
            if (page_ == 0) ui::show_control(client, kBack, false);
            break;
        default:
            return;  // the emblem
    }
    show_steps();
    // The button draws itself separately from the page, so it needs its own update to change
    // between the next and finish faces.
    if (QWidget* next = ui::find_control(client, kNext)) next->update();
    window_->request_repaint();
}

}  // namespace orvane
