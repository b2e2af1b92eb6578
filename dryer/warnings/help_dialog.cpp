/*
 * Shows the help picture and text for one warning, reading both from disk while painting. A caller
 * stores the node and warning through open(), and the handler's callbacks then work from those
 * members. Each paint draws the picture again, so an open door follows the current animation
 * frame, while the text is loaded once per run. A failed picture stops further attempts until the
 * operator answers a queued question.
 */
#include "dryer/warnings/help_dialog.h"

#include <QListWidget>
#include <QMetaObject>
#include <QPointer>

#include "dryer/model/frame_layout.h"
#include "dryer/warnings/help_text.h"
#include "dryer/warnings/warning_catalogue.h"
#include "platform/ui/controls.h"

namespace orvane {

HelpDialog::HelpDialog(const DryerModel& model, const TaskState& tasks, const Disk& disk,
                       ui::Prompter& prompter)
    : model_(model), tasks_(tasks), disk_(disk), prompter_(prompter) {}

void HelpDialog::open(ShellHost& host, std::uint8_t node_id, std::uint8_t warning_id) {
    node_ = node_id;
    warning_ = warning_id;
    // Both ids must be set before this call, since painting builds the file paths from them.
    host.run_dialog(dlg::shutdown_help, ScreenId::warning);
}

ui::DialogHandler HelpDialog::handler() {
    ui::DialogHandler h;
    h.init = [this](ui::Dialog&) {
        // The flags outlive one run of the dialog; left set, they would suppress the picture or
        // leave the list unfilled next time.
        picture_missing_ = false;
        text_loaded_ = false;
    };
    h.command = [](ui::Dialog& d, int id) {
        if (id == kHelpCloseButton) d.end(id);
    };
    h.paint = [this](ui::Dialog& d, ui::Canvas& canvas) { paint(d, canvas); };
    return h;
}

void HelpDialog::paint(ui::Dialog& dialog, ui::Canvas& canvas) {
    if (!picture_missing_) {
        const ByteArea& s = model_.dryer_status;
        const bool door = is_door_opened(s.get(frame::active_warning.offset + 1),
                                         s.get(frame::active_warning.offset));
        const auto file = disk_.map(door ? door_picture_path(tasks_.warning_picture_frame)
                                         : help_picture_path(node_, warning_));
        if (!file || !canvas.bitmap_file(*file, kHelpPictureAt, kHelpPictureSize)) {
            // Set before asking, so that repaints while the question is pending don't queue
            // another one.
            picture_missing_ = true;
            ask_about_picture(dialog);
        }
    }
    if (!text_loaded_) {
        // Set even if loading fails, so later paints neither retry nor append the lines twice.
        text_loaded_ = true;
        load_text(dialog);
    }
}

void HelpDialog::ask_about_picture(ui::Dialog& dialog) {
    // A message box runs its own loop: not from inside a paint.
    QPointer<ui::Dialog> guard(&dialog);
    QMetaObject::invokeMethod(
        &dialog,
        [this, guard] {
            const ui::Answer a = prompter_.ask("No help file available for this topic.",
                                               " WARNING HELP FILE INFORMATION",
                                               ui::Buttons::retry_cancel, ui::Icon::information);
            // The dialog can be destroyed while the question is open, which makes the guard null.
            if (!guard) return;
            if (a == ui::Answer::retry) {
                // Lets the next paint try the file again; another failure asks again.
                picture_missing_ = false;
                guard->request_repaint();
            } else {
                guard->end(kHelpCloseButton);
            }
        },
        Qt::QueuedConnection);
}

void HelpDialog::load_text(ui::Dialog& dialog) {
    auto* list = ui::find_control_as<QListWidget>(dialog.client(), kHelpTextList);
    if (list == nullptr) return;
    const auto file = disk_.map(help_text_path(node_, warning_));
    const auto lines = file ? read_help_text(*file) : std::nullopt;
    if (!lines) {
        list->addItem(QString::fromUtf8(kNoHelpText.data(), static_cast<int>(kNoHelpText.size())));
        return;
    }
    for (const std::string& line : *lines)
        list->addItem(QString::fromUtf8(line.data(), static_cast<int>(line.size())));
}

}  // namespace orvane
