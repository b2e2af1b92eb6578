/*
 * Maps a warning's two numbers, node id and warning id, to what is shown for it: the message line,
 * the node's name, the paths of its help files, and whether it is one of two warnings that get
 * special handling. The decoder goes the other way and recovers the pair from the first four
 * characters of a message. The texts sit in constant tables indexed directly by the ids, so an
 * entry's position is its meaning, and moving a line changes which warning it belongs to. There is
 * no mutable state, so the functions can be called in any order. Message and name lookups return
 * views of string literals, while the path functions build a new string on each call.
 */
#include "dryer/warnings/warning_catalogue.h"

#include <array>
#include <cstdio>

namespace orvane {
namespace {

using Row = std::array<std::string_view, kCatalogueSlots>;

// clang-format off
// Slot node id x 30 + warning id; every text starts with its own code NNWW. Texts are kept as
// the boards' documentation writes them, typos included.
constexpr std::array<Row, kCatalogueNodes> kCatalogue{{
    // Node id 0; slots 1..29 are empty.
    {{
        "PLACE HOLDER MESSAGE",
    }},
    // Node id 1; slots 11..29 are empty.
    {{
        "0100 - BEGIN DISPLAY I/O ERROR",
        "0101 - DISPLAY I/O NETWORK CONNECTION FAILED",
        "0102 - NETWORK CABLE FAILED BETWEEN F/H #4 AND F/H #5",
        "0103 - NETWORK CABLE FAILED BETWEEN F/H #3 AND F/H #4",
        "0104 - NETWORK CABLE FAILED BETWEEN F/H #2 AND F/H #3",
        "0105 - NETWORK CABLE FAILED BETWEEN F/H #1 AND F/H #2",
        "0106 - NETWORK CABLE FAILED BETWEEN MAIN IO AND F/H #1",
        "0107 - NETWORK CABLE FAILED BETWEEN MC AND MAIN IO",
        "0108 - LOST COMMUNICATIONS TO DISPLAY IO",
        "0109 - DRYER SELECTION IS INVALID",
        "010A - STAGED BATCH DRY AND COOL SHUTDOWN",
    }},
    // Node id 2; slots 21..29 are empty.
    {{
        "0200 - BEGIN FAN/HEATER #1 WARNINGS",
        "0201 - FAN #1 MOTOR OVERLOAD",
        "0202 - BURNER #1 HOUSING TEMP HI LIMIT",
        "0203 - BURNER #1 VAPOR TEMP HI LIMIT",
        "0204 - BURNER #1 PLENUM OVERHEAT",
        "0205 - BURNER #1 GRAIN OVERHEAT",
        "0206 - BURNER #1 GAS PRESSURE HI LIMIT",
        "0207 - FAN #1 LOST AIRFLOW",
        "0208 - FAN #1 NO AIRFLOW",
        "0209 - BURNER #1 IGNITION FAILURE",
        "020A - BURNER #1 LOST FLAME DETECTION",
        "020B - BURNER #1 PLENUM OVERHEAT (THERMISTOR)",
        "020C - BURNER #1 GRAIN OVERHEAT (THERMISTOR)",
        "020D - PLENUM #1 TEMPERATURE SENSOR SHORTED",
        "020E - PLENUM #1 TEMPERATURE SENSOR OPEN",
        "020F - GRAIN #1 TEMPERATURE SENSOR SHORTED",
        "0210 - GRAIN #1 TEMPERATURE SENSOR OPEN",
        "0211 - FAN #1 CONTACTOR DID NOT CLOSE",
        "0212 - FAN #1 HAD AIRLFOW BEFORE FAN POWER",
        "0213 - FAN #1 NETWORK CONNECTION FAILED",
        "0214 - J4-02 GAS PRESSURE LOW LIMIT",
    }},
    // Node id 3; slots 20..29 are empty.
    {{
        "0300 - BEGIN FAN/HEATER #2 WARNINGS",
        "0301 - FAN #2 MOTOR OVERLOAD",
        "0302 - BURNER #2 HOUSING TEMP HI LIMIT",
        "0303 - BURNER #2 VAPOR TEMP HI LIMIT",
        "0304 - BURNER #2 PLENUM OVERHEAT",
        "0305 - BURNER #2 GRAIN OVERHEAT",
        "0306 - BURNER #2 GAS PRESSURE HI LIMIT",
        "0307 - FAN #2 LOST AIRFLOW",
        "0308 - FAN #2 NO AIRFLOW",
        "0309 - BURNER #2 IGNITION FAILURE",
        "030A - BURNER #2 LOST FLAME DETECTION",
        "030B - BURNER #2 PLENUM OVERHEAT (THERMISTOR)",
        "030C - BURNER #2 GRAIN OVERHEAT (THERMISTOR)",
        "030D - PLENUM #2 TEMPERATURE SENSOR SHORTED",
        "030E - PLENUM #2 TEMPERATURE SENSOR OPEN",
        "030F - GRAIN #2 TEMPERATURE SENSOR SHORTED",
        "0310 - GRAIN #2 TEMPERATURE SENSOR OPEN",
        "0311 - FAN #2 CONTACTOR DID NOT CLOSE",
        "0312 - FAN #2 HAD AIRLFOW BEFORE FAN POWER",
        "0313 - FAN #2 NETWORK CONNECTION FAILED",
    }},
    // Node id 4; slots 20..29 are empty.
    {{
        "0400 - BEGIN FAN/HEATER #3 WARNINGS",
        "0401 - FAN #3 MOTOR OVERLOAD",
        "0402 - BURNER #3 HOUSING TEMP HI LIMIT",
        "0403 - BURNER #3 VAPOR TEMP HI LIMIT",
        "0404 - BURNER #3 PLENUM OVERHEAT",
        "0405 - BURNER #3 GRAIN OVERHEAT",
        "0406 - BURNER #3 GAS PRESSURE HI LIMIT",
        "0407 - FAN #3 LOST AIRFLOW",
        "0408 - FAN #3 NO AIRFLOW",
        "0409 - BURNER #3 IGNITION FAILURE",
        "040A - BURNER #3 LOST FLAME DETECTION",
        "040B - BURNER #3 PLENUM OVERHEAT (THERMISTOR)",
        "040C - BURNER #3 GRAIN OVERHEAT (THERMISTOR)",
        "040D - PLENUM #3 TEMPERATURE SENSOR SHORTED",
        "040E - PLENUM #3 TEMPERATURE SENSOR OPEN",
        "040F - GRAIN #3 TEMPERATURE SENSOR SHORTED",
        "0410 - GRAIN #3 TEMPERATURE SENSOR OPEN",
        "0411 - FAN #3 CONTACTOR DID NOT CLOSE",
        "0412 - FAN #3 HAD AIRLFOW BEFORE FAN POWER",
        "0413 - FAN #3 NETWORK CONNECTION FAILED",
    }},
    // Node id 5; slots 20..29 are empty.
    {{
        "0500 - BEGIN FAN/HEATER #4 WARNINGS",
        "0501 - FAN #4 MOTOR OVERLOAD",
        "0502 - BURNER #4 HOUSING TEMP HI LIMIT",
        "0503 - BURNER #4 VAPOR TEMP HI LIMIT",
        "0504 - BURNER #4 PLENUM OVERHEAT",
        "0505 - BURNER #4 GRAIN OVERHEAT",
        "0506 - BURNER #4 GAS PRESSURE HI LIMIT",
        "0507 - FAN #4 LOST AIRFLOW",
        "0508 - FAN #4 NO AIRFLOW",
        "0509 - BURNER #4 IGNITION FAILURE",
        "050A - BURNER #4 LOST FLAME DETECTION",
        "050B - BURNER #4 PLENUM OVERHEAT (THERMISTOR)",
        "050C - BURNER #4 GRAIN OVERHEAT (THERMISTOR)",
        "050D - PLENUM #4 TEMPERATURE SENSOR SHORTED",
        "050E - PLENUM #4 TEMPERATURE SENSOR OPEN",
        "050F - GRAIN #4 TEMPERATURE SENSOR SHORTED",
        "0510 - GRAIN #4 TEMPERATURE SENSOR OPEN",
        "0511 - FAN #4 CONTACTOR DID NOT CLOSE",
        "0512 - FAN #4 HAD AIRLFOW BEFORE FAN POWER",
        "0513 - FAN #4 NETWORK CONNECTION FAILED",
    }},
    // Node id 6; slots 20..29 are empty.
    {{
        "0600 - BEGIN FAN/HEATER #5 WARNINGS",
        "0601 - FAN #5 MOTOR OVERLOAD",
        "0602 - BURNER #5 HOUSING TEMP HI LIMIT",
        "0603 - BURNER #5 VAPOR TEMP HI LIMIT",
        "0604 - BURNER #5 PLENUM OVERHEAT",
        "0605 - BURNER #5 GRAIN OVERHEAT",
        "0606 - BURNER #5 GAS PRESSURE HI LIMIT",
        "0607 - FAN #5 LOST AIRFLOW",
        "0608 - FAN #5 NO AIRFLOW",
        "0609 - BURNER #5 IGNITION FAILURE",
        "060A - BURNER #5 LOST FLAME DETECTION",
        "060B - BURNER #5 PLENUM OVERHEAT (THERMISTOR)",
        "060C - BURNER #5 GRAIN OVERHEAT (THERMISTOR)",
        "060D - PLENUM #5 TEMPERATURE SENSOR SHORTED",
        "060E - PLENUM #5 TEMPERATURE SENSOR OPEN",
        "060F - GRAIN #5 TEMPERATURE SENSOR SHORTED",
        "0610 - GRAIN #5 TEMPERATURE SENSOR OPEN",
        "0611 - FAN #5 CONTACTOR DID NOT CLOSE",
        "0612 - FAN #5 HAD AIRLFOW BEFORE FAN POWER",
        "0613 - FAN #5 NETWORK CONNECTION FAILED",
    }},
    // Node id 7; slots 20..29 are empty.
    {{
        "0700 - BEGIN FAN/HEATER #6 WARNINGS",
        "0701 - FAN #6 MOTOR OVERLOAD",
        "0702 - BURNER #6 HOUSING TEMP HI LIMIT",
        "0703 - BURNER #6 VAPOR TEMP HI LIMIT",
        "0704 - BURNER #6 PLENUM OVERHEAT",
        "0705 - BURNER #6 GRAIN OVERHEAT",
        "0706 - BURNER #6 GAS PRESSURE HI LIMIT",
        "0707 - FAN #6 LOST AIRFLOW",
        "0708 - FAN #6 NO AIRFLOW",
        "0709 - BURNER #6 IGNITION FAILURE",
        "070A - BURNER #6 LOST FLAME DETECTION",
        "070B - BURNER #6 PLENUM OVERHEAT (THERMISTOR)",
        "070C - BURNER #6 GRAIN OVERHEAT (THERMISTOR)",
        "070D - PLENUM #6 TEMPERATURE SENSOR SHORTED",
        "070E - PLENUM #6 TEMPERATURE SENSOR OPEN",
        "070F - GRAIN #6 TEMPERATURE SENSOR SHORTED",
        "0710 - GRAIN #6 TEMPERATURE SENSOR OPEN",
        "0711 - FAN #6 CONTACTOR DID NOT CLOSE",
        "0712 - FAN #6 HAD AIRLFOW BEFORE FAN POWER",
        "0713 - FAN #6 NETWORK CONNECTION FAILED",
    }},
    // Node id 8; slots 1..29 are empty.
    {{
        "0800 - BEGIN FH #1 INTERFACE WARNINGS",
    }},
    // Node id 9; slots 1..29 are empty.
    {{
        "0900 - BEGIN FH #2 INTERFACE WARNINGS",
    }},
    // Node id 10; slots 1..29 are empty.
    {{
        "0A00 - BEGIN FH #3 INTERFACE WARNINGS",
    }},
    // Node id 11; slots 1..29 are empty.
    {{
        "0B00 - BEGIN FH #4 INTERFACE WARNINGS",
    }},
    // Node id 12; slots 1..29 are empty.
    {{
        "0C00 - BEGIN FH #5 INTERFACE WARNINGS",
    }},
    // Node id 13; slots 1..29 are empty.
    {{
        "0D00 - BEGIN FH #6 INTERFACE WARNINGS",
    }},
    // Node id 14; slots 26..29 are empty.
    {{
        "0E00 - BEGIN MAIN I/O WARNINGS",
        "0E01 - MAIN I/O - PRIMARY UNLOAD MOTOR OVERLOAD",
        "0E02 - MAIN I/O - PRIMARY LOAD MOTOR OVERLOAD",
        "0E03 - MAIN I/O - AUXILIARY UNLOAD MOTOR OVERLOAD",
        "0E04 - MAIN I/O - AUXILIARY LOAD MOTOR OVERLOAD",
        "0E05 - MAIN I/O - REAR DISCHARGE DOOR OPENED",
        "0E06 - MAIN I/O - AIR SYSTEM FAILURE",
        "0E07 - MAIN I/O - J2-03 - HARDWARE SAFETY SYSTEM FAILED",
        "0E08 - MAIN I/O - OUT OF GRAIN TIMER EXPIRED",
        "0E09 - MAIN I/O - NETWORK CONNECTION FAILED",
        "0E0A - MAIN I/O FUSE BLOWN ON J6-03 (PRI-UNLOAD)",
        "0E0B - MAIN I/O FUSE BLOWN ON J6-05 (PRI-LOAD)",
        "0E0C - MAIN I/O FUSE BLOWN ON J6-07 (AUX-UNLOAD)",
        "0E0D - MAIN I/O FUSE BLOWN ON J6-09 (AUX-LOAD)",
        "0E0E - MAIN I/O FUSE BLOWN ON J7-01 (MAIN GAS VALVE)",
        "0E0F - MAIN I/O FUSE BLOWN ON J6-03 (METER ROLL DRIVE)",
        "0E10 - MAIN I/O FUSE BLOWN ON J6-05 (METER ROLL REVERSE)",
        "0E11 - MAIN I/O FUSE BLOWN ON J6-07 (EXTRA #1)",
        "0E12 - MAIN I/O FUSE BLOWN ON J6-09 (EXTRA #2)",
        "0E13 - MAIN I/O METERING ROLL DRIVE FAILURE",
        "0E14 - MAIN I/O USER SAFETY 1 OPEN",
        "0E15 - MAIN I/O VALVE PROVING SYSTEM FAILURE",
        "0E16 - MAIN I/O J2-04 - USER SAFETY 2 OPEN",
        "0E17 - MAIN I/O J2-05 - USER SAFETY 3 OPEN",
        "0E18 - MAIN I/O J2-02 - METERING MOTOR OVERLOAD)",
        "0E19 - MAIN I/O J2-06 - USER SAFETY 4 OPEN",
    }},
    // Node id 15; slots 4..29 are empty.
    {{
        "0F00 - BEGIN MOISTURE CONTROL WARNINGS",
        "0F01 - MC - NETWORK CONNECTION FAILED",
        "0F02 - MAX DRYING TIME EXCEEDED",
        "0F03 - MAX GRAIN TEMPERATURE EXCEEDED",
    }},
}};
// clang-format on

constexpr std::array<std::string_view, kCatalogueNodes> kNodeNames{
    "",
    "DISPLAY I/O",
    "FAN/HEATER #1",
    "FAN/HEATER #2",
    "FAN/HEATER #3",
    "FAN/HEATER #4",
    "FAN/HEATER #5",
    "FAN/HEATER #6",
    "FAN/HEATER INT #1",
    "FAN/HEATER INT #2",
    "FAN/HEATER INT #3",
    "FAN/HEATER INT #4",
    "FAN/HEATER INT #5",
    "FAN/HEATER INT #6",
    "MAIN I/O",
    "MOISTURE CONT",
};

// The trailing backslash matters: both path builders append a bare file name directly to this. The
// doubled backslashes are C++ escapes for single ones.
constexpr const char* kHelpFolder = "\\Hard Disk\\WarningBitmaps\\";

// Common builder for the text and picture paths; the extension comes without its dot. The ids are
// not checked against the catalogue, so a pair with an empty slot still yields a well-formed path,
// and nothing here tests that the file exists. Example: node 7, warning 5, "bmp" gives
// NID_02_WARNING_ID_05.bmp in the help folder.
std::string help_path(std::uint8_t node_id, std::uint8_t warning_id, const char* extension) {
    // Nodes 2 to 7 collapse to 2 because their warnings differ only in the unit number. The
    // interface nodes 8 to 13 keep their own numbers. The result is unsigned, as the %u conversion
    // below requires.
    const unsigned node = node_id >= 2 && node_id <= 7 ? 2u : node_id;
    // The longest name with a three-letter extension, NID_255_WARNING_ID_255.txt, takes 26
    // characters plus the terminator, so 48 bytes leave room. A much longer extension would be cut
    // off by snprintf, not written past the end.
    char name[48];
    // File names carry the ids in decimal, padded to at least two digits, whereas message codes
    // are hexadecimal. Main I/O warning 25 is therefore "0E19" in its text but
    // NID_14_WARNING_ID_25 on disk.
    std::snprintf(name, sizeof name, "NID_%02u_WARNING_ID_%02u.%s", node, unsigned{warning_id},
                  extension);
    // The folder has to become a std::string first, since a pointer and a char array cannot be
    // joined with +.
    return std::string(kHelpFolder) + name;
}

// Value of one upper-case hexadecimal digit, for example 'E' gives 14. Any other character gives
// 0, so a caller cannot tell an invalid character from a real '0'.
unsigned hex_digit(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return 0;
}

}  // namespace

// The returned view refers to static storage and stays valid for the whole run. An empty slot and
// an out-of-range pair look the same to the caller. In both cases the view is default-constructed
// and its data() is null, so test empty() before handing data() to anything that expects a C
// string.
std::string_view warning_message(std::uint8_t node_id, std::uint8_t warning_id) {
    // This must come before the lookup, because operator[] on std::array does no bounds check. The
    // ids are unsigned, so only the upper limits need testing: node 16 and warning 30 are the
    // first values rejected.
    if (node_id >= kCatalogueNodes || warning_id >= kCatalogueSlots) return {};
    // Slots with no text in the table were value-initialised to empty views, so they need no
    // special case here.
    return kCatalogue[node_id][warning_id];
}

// The index is the same node id that selects a row in the catalogue, so both tables must keep the
// same order. Node 0 is in range but has an empty name, which makes it indistinguishable from an
// unknown node. The empty view is spelled out because a bare {} is not allowed as an operand of
// the conditional operator.
std::string_view node_name(std::uint8_t node_id) {
    return node_id < kNodeNames.size() ? kNodeNames[node_id] : std::string_view{};
}

// The node has to be tested as well, because warning ids are reused from node to node: id 5 is a
// grain overheat on nodes 2 to 7, but a network cable failure on node 1 and the opened door on
// node 14. The thermistor variant of the overheat is id 12 and does not match.
bool is_grain_overheat(std::uint8_t node_id, std::uint8_t warning_id) {
    return warning_id == kGrainOverheat && node_id >= 2 && node_id <= 7;
}

// Matches exactly one pair, (14, 5), whose catalogue text is "0E05 - MAIN I/O - REAR DISCHARGE
// DOOR OPENED". The id has the same value as the grain overheat, so the node is what separates the
// two.
bool is_door_opened(std::uint8_t node_id, std::uint8_t warning_id) {
    return node_id == kMainIoNode && warning_id == kDoorOpened;
}

// Differs from the picture path only in the extension, so a warning's text and picture share one
// base name.
std::string help_text_path(std::uint8_t node_id, std::uint8_t warning_id) {
    return help_path(node_id, warning_id, "txt");
}

// The sharing of files among nodes 2 to 7 is decided in help_path, so it holds for pictures and
// texts alike.
std::string help_picture_path(std::uint8_t node_id, std::uint8_t warning_id) {
    return help_path(node_id, warning_id, "bmp");
}

// Maps an animation step to a numbered picture without an upper limit on the frame: any value from
// 3 up gives the last picture, so a counter that runs on still gets a valid name.
std::string door_picture_path(unsigned frame) {
    // Frames 0, 1 and 2 give 141, 142 and 143; frame 3 and later give 144. All of these have three
    // digits, which with the "0" in the prefix below makes a four-digit number such as IMG_0141.
    const unsigned picture = frame < 3 ? 141 + frame : 144;
    return std::string(kHelpFolder) + "IMG_0" + std::to_string(picture) + ".bmp";
}

// For the catalogue texts of nodes 1 to 15 this undoes warning_message. The result is not checked
// against the table, so "FFFF" decodes to (255, 255), a pair for which warning_message returns an
// empty view. Text that carries no code also yields a pair, never an error.
WarningPair decode_warning_code(std::string_view message) {
    // Starting from zeros gives digits missing from a short message the value 0: "0E" decodes to
    // (14, 0) and an empty message to (0, 0).
    unsigned d[4] = {0, 0, 0, 0};
    // The size test keeps the loop from reading past the end of a message shorter than four
    // characters. Whatever follows the fourth character is ignored.
    for (std::size_t i = 0; i < 4 && i < message.size(); ++i) d[i] = hex_digit(message[i]);
    // Two digits make at most 15 x 16 + 15 = 255, so the narrowing casts lose nothing. For "0E19"
    // the node is 0 x 16 + 14 = 14 and the warning is 1 x 16 + 9 = 25.
    return {static_cast<std::uint8_t>(d[0] * 16 + d[1]),
            static_cast<std::uint8_t>(d[2] * 16 + d[3])};
}

}  // namespace orvane
