#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr unsigned kCatalogueNodes = 16;
inline constexpr unsigned kCatalogueSlots = 30;

inline constexpr std::uint8_t kMainIoNode = 14;
inline constexpr std::uint8_t kGrainOverheat = 5;  // on the Fan/Heater nodes 2..7
inline constexpr std::uint8_t kDoorOpened = 5;     // on the Main I/O

// The one line a pair (node id, warning id) shows and the shutdown history stores. Empty for
// an empty slot and for a pair outside the table.
std::string_view warning_message(std::uint8_t node_id, std::uint8_t warning_id);

// "DISPLAY I/O", "FAN/HEATER #1", ...; empty outside 1..15.
std::string_view node_name(std::uint8_t node_id);

// A burner grain overheat of one of the Fan/Heater nodes: the emergency cooling prompts.
bool is_grain_overheat(std::uint8_t node_id, std::uint8_t warning_id);
// The rear discharge door of the Main I/O: the door animation of the help dialog.
bool is_door_opened(std::uint8_t node_id, std::uint8_t warning_id);

// Device paths of the help files in "\Hard Disk\WarningBitmaps"; the six Fan/Heater nodes
// share the files of node 2.
std::string help_text_path(std::uint8_t node_id, std::uint8_t warning_id);
std::string help_picture_path(std::uint8_t node_id, std::uint8_t warning_id);
// The door animation: frame 0..6, the last four showing the same picture.
std::string door_picture_path(unsigned frame);

// A pair from the first four characters of a stored message, hexadecimal NNWW; any character
// that is not 0-9 or A-F counts as 0.
struct WarningPair {
    std::uint8_t node_id = 0;
    std::uint8_t warning_id = 0;
    friend bool operator==(WarningPair, WarningPair) = default;
};
WarningPair decode_warning_code(std::string_view message);

}  // namespace orvane
