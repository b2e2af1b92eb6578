#pragma once

#include "dryer/model/dryer_model.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane::service {

namespace printer {
inline constexpr int kDialog = 322;
inline constexpr int kPrintSummary = 1053;
inline constexpr int kSelect = 1050;
inline constexpr int kEnabledMark = 1052;
inline constexpr int kDisabledMark = 1051;
inline constexpr int kCorn = 1056;      // then WHEAT, SOYBEANS, RICE
inline constexpr int kCornMark = 1319;  // then 1320..1322
inline constexpr int kIncrease = 1054;
inline constexpr int kDecrease = 1055;
inline constexpr int kBin = 1146;
inline constexpr int kAccept = 1229;
}  // namespace printer

inline constexpr const char* kEnablePrinterQuestion = "Enable printer and print summary?";
inline constexpr const char* kPrinterNotEnabled = "PRINTER IS NOT ENABLED";

// Dialog 322, " MOISTURE CONTROL PRINTER SETUP - 16": the moisture control printer on or off,
// the bin number and grain type printed, and the summary print.
class PrinterSetup {
public:
    PrinterSetup(DryerModel& model, ui::Prompter& prompter) : model_(model), prompter_(prompter) {}

    ui::DialogHandler handler();

private:
    void init(ui::Dialog& d);
    void command(ui::Dialog& d, int id);
    void show(ui::Dialog& d) const;
    void print_summary(ui::Dialog& d);
    void accept(ui::Dialog& d);

    DryerModel& model_;
    ui::Prompter& prompter_;
    // The printer indicators: SELECT swaps them, ACCEPT / EXIT makes the setting follow.
    bool enabled_marked_ = true;
};

}  // namespace orvane::service
