// The whole warning catalogue, slot by slot, against the texts written out here; every slot not
// listed must be empty.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "dryer/warnings/warning_catalogue.h"

namespace orvane {
namespace {

using Slot = std::pair<unsigned, unsigned>;  // node id, warning id

// In this and the other per-node lists the position of a text is its warning id, so a line
// inserted in the middle shifts all that follow. The codes are hexadecimal: the last entry, at
// index 10, reads "010A".
const char* const kDisplayIo[] = {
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
};

// Serves twice: as the expected texts of node 2, and as the pattern from which those of nodes 3 to
// 7 are derived. A change to one of the first 20 lines therefore changes what is expected of six
// nodes.
const char* const kFanHeater1[] = {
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
};

// Runs from index 0 to 25, the last code being 0x19 = 25. The comparison is exact, so spelling and
// punctuation must match the catalogue character for character.
const char* const kMainIo[] = {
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
};

// Only four texts, which means slots 4 to 29 of node 15 are expected to be empty.
const char* const kMoistureControl[] = {
    "0F00 - BEGIN MOISTURE CONTROL WARNINGS",
    "0F01 - MC - NETWORK CONNECTION FAILED",
    "0F02 - MAX DRYING TIME EXCEEDED",
    "0F03 - MAX GRAIN TEMPERATURE EXCEEDED",
};

// Indexed differently from the lists above: each entry belongs to another node, 8 to 13 in order,
// and fills that node's slot 0.
const char* const kInterfaceHeaders[] = {
    "0800 - BEGIN FH #1 INTERFACE WARNINGS", "0900 - BEGIN FH #2 INTERFACE WARNINGS",
    "0A00 - BEGIN FH #3 INTERFACE WARNINGS", "0B00 - BEGIN FH #4 INTERFACE WARNINGS",
    "0C00 - BEGIN FH #5 INTERFACE WARNINGS", "0D00 - BEGIN FH #6 INTERFACE WARNINGS",
};

// Replaces every `from` in `text` by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // searched text is not replaced again. The searched text must not be empty, since an empty one
    // would be found at every step and the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Builds a sparse map that holds only the filled slots. A missing key is itself an expectation:
// the test reads it as a slot that must be empty.
std::map<Slot, std::string> expected_catalogue() {
    std::map<Slot, std::string> slots;
    slots[{0, 0}] = "PLACE HOLDER MESSAGE";
    for (unsigned w = 0; w < std::size(kDisplayIo); ++w) slots[{1, w}] = kDisplayIo[w];
    for (unsigned w = 0; w < std::size(kFanHeater1); ++w) slots[{2, w}] = kFanHeater1[w];
    // Fan/Heaters #2-#6 repeat slots 0-19 of #1 with their own node code and number.
    for (unsigned node = 3; node <= 7; ++node) {
        // One leading zero is enough because the node is a single digit here; below 10 its decimal
        // and hexadecimal forms agree.
        const std::string code = "0" + std::to_string(node);
        // Node 2 is unit #1, so the unit number is one less than the node id: node 7 is #6.
        const std::string number = "#" + std::to_string(node - 1);
        // Stops before index 20, the gas pressure low limit text "0214", which exists only on node
        // 2.
        for (unsigned w = 0; w < 20; ++w) {
            const std::string text = kFanHeater1[w];
            // Keeps the two warning digits, swaps the node digits in front and renumbers the rest.
            // For node 5, warning 13, "020D - PLENUM #1 TEMPERATURE SENSOR SHORTED" becomes "05" +
            // "0D" + " - PLENUM #4 TEMPERATURE SENSOR SHORTED".
            slots[{node, w}] = code + text.substr(2, 2) + replaced(text.substr(4), "#1", number);
        }
    }
    // The array index is an offset from node 8, not a warning id.
    for (unsigned i = 0; i < std::size(kInterfaceHeaders); ++i)
        slots[{8 + i, 0}] = kInterfaceHeaders[i];
    for (unsigned w = 0; w < std::size(kMainIo); ++w) slots[{14, w}] = kMainIo[w];
    for (unsigned w = 0; w < std::size(kMoistureControl); ++w) slots[{15, w}] = kMoistureControl[w];
    return slots;
}

TEST(WarningCatalogueTable, EverySlotHoldsItsTextOrNothing) {
    const std::map<Slot, std::string> expected = expected_catalogue();
    // These two lines check the derivation above, not the catalogue. They are assertions that end
    // the test on failure, because comparing against wrongly built expectations would tell
    // nothing.
    ASSERT_EQ(expected.at({5, 13}), "050D - PLENUM #4 TEMPERATURE SENSOR SHORTED");
    ASSERT_EQ(expected.at({7, 19}), "0713 - FAN #6 NETWORK CONNECTION FAILED");
    // The limits are written as numbers, not taken from the header, so changing the header's
    // constants does not silently change which 16 x 30 = 480 slots are compared.
    for (unsigned node = 0; node < 16; ++node) {
        for (unsigned w = 0; w < 30; ++w) {
            const auto it = expected.find({node, w});
            // The view is copied into a std::string so that both sides have one type, and a slot
            // absent from the map is compared with an empty string.
            EXPECT_EQ(std::string(warning_message(static_cast<std::uint8_t>(node),
                                                  static_cast<std::uint8_t>(w))),
                      it == expected.end() ? std::string() : it->second)
                << "node " << node << ", warning " << w;
        }
    }
}

}  // namespace
}  // namespace orvane
