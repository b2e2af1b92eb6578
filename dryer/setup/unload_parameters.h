#pragma once

#include <cstdint>
#include <string>

#include "dryer/model/dryer_model.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane {

// Control ids of "Unload Parameters - 11", dialog 513.
namespace unload {
inline constexpr int kDialog = 513;
inline constexpr int kMaxBph = 1146;
inline constexpr int kMaxPercent = 1147;
inline constexpr int kMaxUp = 1300;
inline constexpr int kMaxDown = 1301;
inline constexpr int kMaxNote = 1302;
inline constexpr int kMinBph = 1148;
inline constexpr int kMinPercent = 1149;
inline constexpr int kMinUp = 1045;
inline constexpr int kMinDown = 1046;
inline constexpr int kMinNote = 1303;
inline constexpr int kHelp = 1009;
inline constexpr int kCancel = 1010;
inline constexpr int kAccept = 1008;

inline constexpr int kDefaultMaximum = 80;
inline constexpr int kDefaultMinimum = 10;

inline constexpr const char* kCaption = " ERROR SETTING MAX / MIN UNLOAD RATES";
inline constexpr const char* kWhileEditing =
    "The MAXIMUM unload rate must be greater than MINIMUM unload rate.  Set defaults?.";
inline constexpr const char* kOnAccept =
    "The MAXIMUM unload rate must be greater than MINIMUM unload rate.  \t\t\t\t\t\t\t\t\t\t\tSet "
    "defaults?  Pressing YES will set defaults (Hi = 80% and Low = 10%).   "
    "\t\t\t\t\t\t\t\t\t\t\tPressing NO will not change the previous settings.";
inline constexpr const char* kHelpText =
    "Set the % MAXIMUM Unloading Rate to a\nvalue slightly lower than the maximum\nunload rate "
    "of your unloading equipment.\n(NOTE: this percentage will need to be \nexperimentally found "
    "by manually operating \nthe dryer unload at various unload rates to \ndetermine the maximum "
    "unload rate that \nyour equipment can handle.)  Set the \nMINIMUM Unload Rate at 10%.  Once "
    "\nthese values have been determined, \ntouch the ACCEPT/ EXIT button.\n";
inline constexpr const char* kHelpCaption = " Moisture Control / Extended Setup";
}  // namespace unload

// What the dryer's unload capacity is worked out from.
struct UnloadCapacity {
    std::uint8_t family;       // dryer_family
    std::uint8_t length_code;  // dryer_length_code
    bool four_inch_rolls;      // switch_inputs byte 183 bit 1
};

// Bushels per hour at `percent` of the unload rate, in single precision as the board's figures
// are worked out.
float bushels_per_hour(const UnloadCapacity& c, int percent);
// "%0.0f" of it.
std::string bph_text(const UnloadCapacity& c, int percent);
// The note under both rates: what the figures are based upon.
std::string capacity_note(const UnloadCapacity& c);

// The unload parameters: maximum and minimum unload rate in percent, with their meaning in
// bushels per hour for this dryer.
class UnloadParameters {
public:
    UnloadParameters(DryerModel& model, ui::Prompter& prompter)
        : model_(model), prompter_(prompter) {}

    ui::DialogHandler handler();
    void init(ui::Dialog& dialog);
    void command(ui::Dialog& dialog, int id);
    void show_rates(ui::Dialog& dialog);

    int maximum() const { return maximum_; }
    int minimum() const { return minimum_; }

private:
    void check_order();
    void accept(ui::Dialog& dialog);
    UnloadCapacity capacity() const;

    DryerModel& model_;
    ui::Prompter& prompter_;
    int maximum_ = 0;
    int minimum_ = 0;
    // The warning while changing the rates comes once in a run, however often it would apply.
    bool warned_ = false;
};

}  // namespace orvane
