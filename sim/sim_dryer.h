#pragma once

// The dryer as the Display I/O board reports it: a 300-byte status image that the display's
// writes land in and that a small model of a running dryer keeps moving.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>

#include "dryer/model/frame_layout.h"
#include "sim/panel_io.h"

namespace orvane::sim {

enum class Family : std::uint8_t { length, tower };

struct DryerConfig {
    unsigned fan_heaters = 2;  // 1, 2, 3, 4 or 6
    unsigned modules = 1;      // 1 to 3
    Family family = Family::length;
    bool batch = false;
    bool celsius = false;
    bool data_log = true;  // long-term logging on (bit 0 of byte 289)
};

// The fan_heater_count_code of a number of fan/heaters; empty for a number no dryer has.
std::optional<std::uint8_t> fan_heater_code(unsigned fan_heaters);

class SimDryer {
public:
    using Image = std::array<std::uint8_t, frame::kDataSize>;
    using Frame = std::array<std::uint8_t, frame::kFrameSize>;

    explicit SimDryer(const DryerConfig& config = {});

    // Takes one written item the way the board does; the caller has checked that it lies within
    // the image.
    void apply(std::uint16_t address, std::span<const std::uint8_t> data);

    // Runs the dryer for `elapsed` of simulated time, in whole seconds; the rest is carried over.
    void step(std::chrono::milliseconds elapsed);

    // The status frame: the image, a zero header and the CRC.
    Frame build_frame() const;

    const Image& image() const { return image_; }
    // The settings the display's setups write, as lines of text.
    std::string settings_report() const;
    std::chrono::seconds simulated_time() const { return std::chrono::seconds{seconds_}; }

    // What happens to the board other than through the display.
    void set_warning(std::uint8_t node, std::uint8_t warning);
    void turn_metering_knob();
    void set_drying_mode(std::uint8_t mode);
    bool set_fan_heaters(unsigned count);
    void set_data_log(bool on);
    // The panel's switches and the light outputs' wiring faults, by name (PanelIo).
    bool set_switch(std::string_view name, bool on);
    bool set_shorted(std::string_view pin, bool on);

    enum class Stage : std::uint8_t { fill, hi_heat, lo_heat, cool, unload, cleanout };
    enum class Load : std::uint8_t { idle, calling, loading };
    // What runs at the moment.
    struct Outputs {
        bool fans;
        bool heat;
        bool unloading;
        bool rolls;
    };

private:
    // Metering-roll speed in percent and the unload rate it gives.
    struct Metering {
        unsigned percent = 0;
        unsigned bushels_per_hour = 0;
    };

    bool batch() const;
    unsigned fan_heater_count() const;
    const Outputs& outputs() const;
    Metering metering() const;

    void configure_plenums();
    void begin_batch();
    void enter(Stage stage);
    void tick();
    void run_continuous();
    void run_batch();
    void run_load(bool call_for_grain);
    void run_plenums();
    void run_grain();
    void run_unload();
    void publish();
    double wobble(double amplitude);

    void save_or_restore_settings();

    Image image_{};
    PanelIo panel_;
    // The user settings the display asked the board to save, once it has.
    std::optional<Image> saved_settings_;
    long long seconds_ = 0;
    long long carry_ms_ = 0;

    Stage stage_ = Stage::hi_heat;
    Load load_ = Load::idle;
    unsigned call_left_ = 0;
    int level_ = 0;  // grain level, tenths of a percent of full

    std::array<double, 6> plenum_temp_{};
    std::array<bool, 6> burner_{};
    std::array<bool, 6> high_fire_{};
    double grain_temp_ = 0;
    std::array<double, 3> grain_spread_{};
    double incoming_temp_ = 0;
    double moisture_in_ = 0;   // tenths of a percent
    double moisture_out_ = 0;  // tenths of a percent

    // Fixed seed: the same options give the same dryer, run after run.
    std::minstd_rand rng_{12345};
};

}  // namespace orvane::sim
