#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "dryer/model/dryer_model.h"
#include "dryer/shell/periodic_tasks.h"
#include "platform/ui/canvas.h"

namespace orvane::views {

// Which dryer the left column shows; the status columns follow the same choice.
enum class DryerPicture { one_module, two_modules, three_modules, tower };

// Module count first, then the tower shape: a tower with modules set shows the modules.
DryerPicture choose_picture(const ByteArea& status);
bool tower_dryer(const ByteArea& status);

// The three sets of fan/heater icons, by the size at which each picture draws them.
enum class FanIconSet { large, small, three_module };
enum class FanLook { off, running, heat, flame };

FanLook fan_look(const ByteArea& status, unsigned plenum);
int fan_icon(FanIconSet set, FanLook look, std::uint8_t phase);

// One bitmap of a picture at its place.
struct PlacedBitmap {
    int resource;
    ui::Point at;
    friend bool operator==(const PlacedBitmap&, const PlacedBitmap&) = default;
};

// Every bitmap of the chosen picture in drawing order, the remote indicator last.
std::vector<PlacedBitmap> picture_elements(const ByteArea& status, const TaskState& phases);

inline constexpr const char* kUnloadManualText =
    "BATCH OPERATION REQUIRES THE UNLOAD TO BE IN AUTO! UNLOAD WILL NOT STOP IN MANUAL!";
inline constexpr const char* kUnloadManualCaption = "CONTINUE?";

// The painter of "DRYER_PIC_WINDOW": black, the picture, then the status columns.
class DryerPic {
public:
    DryerPic(const DryerModel& model, const TaskState& phases) : model_(model), phases_(phases) {}

    void paint(ui::Canvas& canvas);
    // What paint draws, without acting on what it shows.
    void draw(ui::Canvas& canvas) const;
    // What paint does about what it shows: the warning of an unload switch in manual.
    void check_unload_manual();

    // Called once each time a staged batch one-module dryer finds its unload switch in
    // manual; it shows the warning. The latch clears when the condition goes away.
    std::function<void()> on_unload_manual;
    bool unload_manual_warned() const { return unload_manual_warned_ != 0; }

private:
    const DryerModel& model_;
    const TaskState& phases_;
    std::uint8_t unload_manual_warned_ = 0;
};

}  // namespace orvane::views
