#pragma once

#include <array>
#include <cstdint>

#include "dryer/model/dryer_model.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane {

// Control ids of "MODIFYING BURNER DIFFERENTIAL SETTINGS - 15", dialog 170.
namespace burner_differential {
inline constexpr int kDialog = 170;
// Plenum buttons, plenum 1 first.
inline constexpr std::array<int, 6> kPlenums{1092, 1090, 1088, 1105, 1104, 1103};
// "+/- 1 DEGREES" .. "+/- 5 DEGREES".
inline constexpr std::array<int, 5> kValues{1102, 1101, 1100, 1099, 1098};
inline constexpr int kAccept = 1108;
inline constexpr int kHelp = 1094;

inline constexpr ui::Font kFont{15, 900};
inline constexpr ui::Color kSelected{255, 0, 0};
inline constexpr ui::Color kOthers{0, 0, 255};
// Where each plenum's line is drawn, plenum 1 first.
inline constexpr std::array<ui::Point, 6> kLines{
    {{15, 205}, {15, 112}, {15, 20}, {197, 205}, {197, 112}, {197, 20}}};

inline constexpr const char* kHelpText =
    "Each plenum differential (See \nOperator's Manual) can be set by first \npressing the "
    "button corresponding to the\nplenum you wish to modify.  Then press the \nbutton that is "
    "the gives the burner\ndifferential you wish to have for that\nparticular burner.\n";
inline constexpr const char* kHelpCaption = "EXIT - Exits this screen";
}  // namespace burner_differential

// The burner differential of each plenum, plus or minus 1 to 5 degrees: choose a plenum, then
// its differential.
class BurnerDifferential {
public:
    BurnerDifferential(DryerModel& model, ui::Prompter& prompter)
        : model_(model), prompter_(prompter) {}

    ui::DialogHandler handler();
    void init(ui::Dialog& dialog);
    void command(ui::Dialog& dialog, int id);
    void paint(ui::Canvas& canvas) const;

    unsigned selected() const { return selected_; }  // plenum 1-6

private:
    DryerModel& model_;
    ui::Prompter& prompter_;
    unsigned selected_ = 1;
};

}  // namespace orvane
