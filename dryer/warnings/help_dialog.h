#pragma once

#include <cstdint>

#include "dryer/model/dryer_model.h"
#include "dryer/shell/periodic_tasks.h"
#include "dryer/shell/shell_host.h"
#include "platform/core/disk.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane {

inline constexpr int kHelpCloseButton = 1224;
inline constexpr int kHelpTextList = 1225;
// The picture shows in this block of the dialog; a larger one is cut to it.
inline constexpr ui::Point kHelpPictureAt{10, 0};
inline constexpr ui::Size kHelpPictureSize{500, 400};

// Dialog 169, "Shutdown Help File - 34": the help picture of a warning (or the door animation)
// and its help text.
class HelpDialog {
public:
    HelpDialog(const DryerModel& model, const TaskState& tasks, const Disk& disk,
               ui::Prompter& prompter);

    // Runs the dialog for a pair over whatever is open.
    void open(ShellHost& host, std::uint8_t node_id, std::uint8_t warning_id);
    ui::DialogHandler handler();

    std::uint8_t target_node() const { return node_; }
    std::uint8_t target_warning() const { return warning_; }
    bool picture_missing() const { return picture_missing_; }

private:
    void paint(ui::Dialog& dialog, ui::Canvas& canvas);
    void load_text(ui::Dialog& dialog);
    void ask_about_picture(ui::Dialog& dialog);

    const DryerModel& model_;
    const TaskState& tasks_;
    const Disk& disk_;
    ui::Prompter& prompter_;
    std::uint8_t node_ = 0;
    std::uint8_t warning_ = 0;
    bool picture_missing_ = false;
    bool text_loaded_ = false;
};

}  // namespace orvane
