#pragma once

#include <QPointer>
#include <array>
#include <cstdint>
#include <string>

#include "dryer/model/dryer_model.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"

namespace orvane {

// Control ids of "BRACKETED 5 SPEED MOISTURE CONTROL SETUP - 23", dialog 435.
namespace bracketed {
inline constexpr int kDialog = 435;
inline constexpr int kColumnHeading = 1250;
inline constexpr int kSetpoint = 1153;
inline constexpr int kOuterAbove = 1151;
inline constexpr int kInnerAbove = 1152;
inline constexpr int kInnerBelow = 1154;
inline constexpr int kOuterBelow = 1155;
inline constexpr int kBaseSpeed = 1148;
// Offset and resulting speed beside each band edge, top to bottom.
inline constexpr std::array<int, 4> kOffsets{1150, 1149, 1147, 1146};
inline constexpr std::array<int, 4> kActuals{1160, 1159, 1158, 1156};
inline constexpr int kSelect = 1244;
inline constexpr int kBandUp = 1242;
inline constexpr int kBandDown = 2;
inline constexpr int kStepUp = 1243;
inline constexpr int kStepDown = 3;
inline constexpr int kDefaults = 1246;
inline constexpr int kAccept = 1245;

// The red frame around the selected pair of rows.
inline constexpr ui::Color kFrameColour{250, 0, 0};
inline constexpr int kFramePen = 3;
}  // namespace bracketed

// Bands (moisture schemes: tenths of a point; temperature schemes: degrees F) and speed steps
// (tens of metering speed units) of the five-speed schemes, mc_setup bytes 226-229.
struct Brackets {
    std::uint8_t outer_band;
    std::uint8_t inner_band;
    std::uint8_t outer_step;
    std::uint8_t inner_step;
    friend constexpr bool operator==(Brackets, Brackets) = default;
};

enum class BracketPair : std::uint8_t { outer, inner };

// What INC and DEC do to the selected pair, within the limits of the scheme.
Brackets band_up(Brackets b, BracketPair pair, bool moisture);
Brackets band_down(Brackets b, BracketPair pair, bool moisture);
Brackets step_up(Brackets b, BracketPair pair);
Brackets step_down(Brackets b, BracketPair pair);
Brackets bracket_defaults(bool moisture);

// The texts of the two columns.
struct BracketTexts {
    std::string setpoint;
    std::array<std::string, 4> bands;  // outer above, inner above, inner below, outer below
    std::string base;
    std::array<std::string, 4> offsets;  // beside the bands, top to bottom
    std::array<std::string, 4> actuals;
};
// `setpoint` is the moisture setpoint in tenths of a point (moisture scheme) or the grain
// temperature setpoint in degrees F; `base` the metering base speed and `medium` the medium
// metering speed, both in the steps' units.
BracketTexts bracket_texts(const Brackets& b, bool moisture, int setpoint, int base, int medium);

// The bracketed five-speed setup: the bands around the setpoint and the speed steps beside
// them, the selected pair framed in red.
class BracketedSetup {
public:
    explicit BracketedSetup(DryerModel& model) : model_(model) {}

    ui::DialogHandler handler();
    void init(ui::Dialog& dialog);
    void command(ui::Dialog& dialog, int id);
    void paint(ui::Canvas& canvas) const;
    void show_state(ui::Dialog& dialog);
    void refresh();

    BracketPair selected() const { return selected_; }
    Brackets requested() const;

private:
    bool moisture_scheme() const;
    void set_requested(Brackets b);

    DryerModel& model_;
    BracketPair selected_ = BracketPair::outer;
    QPointer<ui::Dialog> open_;
};

}  // namespace orvane
