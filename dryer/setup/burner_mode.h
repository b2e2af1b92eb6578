#pragma once

#include <array>
#include <cstdint>

#include "dryer/model/dryer_model.h"
#include "platform/ui/dialog.h"

namespace orvane {

// Control ids of "Select Burner Mode - 10", dialog 177.
namespace burner_mode {
inline constexpr int kDialog = 177;
struct Group {
    int select;
    int hi_lo;
    int on_off;
    int automatic;
};
// Fan/heater 1 first.
inline constexpr std::array<Group, 6> kGroups{{{1090, 1045, 1046, 1047},
                                               {1091, 1048, 1049, 1050},
                                               {1092, 1051, 1052, 1053},
                                               {1093, 1054, 1055, 1056},
                                               {1094, 1057, 1058, 1059},
                                               {1095, 1060, 1061, 1062}}};
inline constexpr int kAllHiLo = 1064;
inline constexpr int kAllOnOff = 1065;
inline constexpr int kAllAuto = 1066;
inline constexpr int kCancel = 1063;
inline constexpr int kAccept = 1044;

// Bits 0-1 of a fan/heater's option byte.
inline constexpr std::uint8_t kHiLo = 0;
inline constexpr std::uint8_t kOnOff = 1;
inline constexpr std::uint8_t kAuto = 3;
}  // namespace burner_mode

// The marks of one group's three boxes.
struct BurnerMarks {
    bool hi_lo;
    bool on_off;
    bool automatic;
    friend constexpr bool operator==(BurnerMarks, BurnerMarks) = default;
};

// What a group's SELECT makes of its marks.
BurnerMarks select_next(BurnerMarks m);
// The mode bits ACCEPT stores for a group's marks.
std::uint8_t mode_of(BurnerMarks m);

// Each fan/heater's burner mode: HI / LO, ON / OFF or AUTO, one group of boxes per fan/heater.
class BurnerMode {
public:
    explicit BurnerMode(DryerModel& model) : model_(model) {}

    ui::DialogHandler handler();
    void init(ui::Dialog& dialog);
    void command(ui::Dialog& dialog, int id);

private:
    BurnerMarks marks(ui::Dialog& dialog, std::size_t group) const;
    void mark(ui::Dialog& dialog, std::size_t group, BurnerMarks m) const;
    void accept(ui::Dialog& dialog);

    DryerModel& model_;
    std::array<std::uint8_t, 6> options_{};  // fan/heater 1 first, worked on aside
};

}  // namespace orvane
