#pragma once

#include <QWidget>
#include <vector>

#include "platform/ui/prompter.h"
#include "platform/ui/screen_window.h"

namespace orvane::ui {

// Message boxes drawn in the panel's style on the root surface: a captioned box with an icon,
// the word-wrapped text and its buttons, centred. Modal like a dialog: the rest of the surface
// takes no input while it is open, and window timers keep running.
class QtPrompter : public Prompter {
public:
    // Control ids of the box's buttons and of its text.
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kRetryId = 4;
    static constexpr int kYesId = 6;
    static constexpr int kNoId = 7;
    static constexpr int kTextId = 65535;

    explicit QtPrompter(RootSurface& root);

    Answer ask(std::string_view text, std::string_view caption, Buttons buttons,
               Icon icon) override;

    // The box open on top while ask() waits, else nullptr; its window title is the caption.
    QWidget* box() const { return open_.empty() ? nullptr : open_.back(); }

private:
    RootSurface& root_;
    std::vector<QWidget*> open_;
};

}  // namespace orvane::ui
