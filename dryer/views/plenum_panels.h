#pragma once

#include <string>

#include "dryer/model/dryer_model.h"
#include "platform/ui/canvas.h"

namespace orvane {

// The five ways the plenum panels window lays out its panels.
enum class PlenumArrangement { none, one, two, three, four, six };

// A plenum's burner state as the panels show it.
struct BurnerWord {
    std::string text;
    ui::Color color;
    bool two_lines = false;  // "Burner is" above the word
    bool names_plenum = false;  // "Plenum n Sensor ...": longer than the other words
};

PlenumArrangement plenum_arrangement(const ByteArea& status);
BurnerWord burner_word(const ByteArea& status, unsigned plenum, PlenumArrangement arrangement);

// "CUSTOM_VIEW_WINDOW": one panel per plenum with its name, burner state, setpoint and
// measured temperature.
class PlenumPanels {
public:
    explicit PlenumPanels(const DryerModel& model) : model_(model) {}
    void paint(ui::Canvas& canvas) const;

private:
    void paint_one(ui::Canvas& canvas) const;
    void paint_two(ui::Canvas& canvas) const;
    void paint_three(ui::Canvas& canvas) const;
    void paint_four(ui::Canvas& canvas) const;
    void paint_six(ui::Canvas& canvas) const;
    // Whole degrees F as the operator reads them: "%d °F " or converted "%d °C ".
    std::string degrees(int fahrenheit) const;
    int shown_value(int fahrenheit) const;

    const DryerModel& model_;
};

}  // namespace orvane
