/*
 * Picks the answer for a box closed without a choice, and lets a scripted prompter fall back on it
 * once its queue is empty.
 */
#include "platform/ui/prompter.h"

namespace orvane::ui {

Answer cancelling_answer(Buttons buttons) {
    switch (buttons) {
        case Buttons::ok:
            return Answer::ok;
        case Buttons::yes_no:
            return Answer::no;
        case Buttons::ok_cancel:
        case Buttons::yes_no_cancel:
        case Buttons::retry_cancel:
            return Answer::cancel;
    }
    return Answer::cancel;
}

Answer ScriptedPrompter::ask(std::string_view text, std::string_view caption, Buttons buttons,
                             Icon icon) {
    // Logged before the script is consulted, so questions answered by the fallback are recorded
    // too.
    asked.push_back({std::string(text), std::string(caption), buttons, icon});
    if (script.empty()) return cancelling_answer(buttons);
    const Answer answer = script.front();
    script.pop_front();
    return answer;
}

}  // namespace orvane::ui
