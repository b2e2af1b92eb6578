#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::ui {

enum class Buttons { ok, ok_cancel, yes_no, yes_no_cancel, retry_cancel };
enum class Icon { none, question, exclamation, information, stop };
enum class Answer { ok, cancel, yes, no, retry };

// The answer of a box closed without a choice: No for Yes/No, Cancel where there is one,
// else OK.
Answer cancelling_answer(Buttons buttons);

// Every message box of the programs goes through here.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer ask(std::string_view text, std::string_view caption, Buttons buttons,
                       Icon icon) = 0;
};

// Answers from a script and keeps each question, for tests. With the script used up it
// answers the box's cancelling choice (No for Yes/No, Cancel where there is one, else OK).
class ScriptedPrompter : public Prompter {
public:
    struct Question {
        std::string text;
        std::string caption;
        Buttons buttons;
        Icon icon;
    };

    Answer ask(std::string_view text, std::string_view caption, Buttons buttons,
               Icon icon) override;

    std::deque<Answer> script;
    std::vector<Question> asked;
};

}  // namespace orvane::ui
