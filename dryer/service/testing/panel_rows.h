/*
 * Expected wiring for two test dialogs, kept as plain constant tables so that a test can loop over
 * the rows. Each row ties a control id to the byte and bit that carry its signal. The ids are
 * unique only within one table: 1045, for example, stands in both.
 */
#pragma once

// The panel's light outputs and switch inputs, row by row, for the tests of the light and switch
// test dialogs.

namespace orvane::test {

// The light outputs as the diagnostics give them: group, SHORTED id, ACTIVATED id, connector
// byte (0: 177/239, 1: 178/240) and bit.
struct LightRow {
    const char* group;
    int shorted;
    // Not a fixed distance from `shorted`: the first row is 2 apart, the second 16, the third 15.
    // Look it up, don't compute it.
    int activated;
    unsigned connector;
    // Counted from the least significant bit, so bit 7 is mask 0x80.
    unsigned bit;
};
// The bits run up along J1 and down along J2: J1-03 is bit 2 (pin less 1), while J2-03 is bit 5 (8
// less pin). Both ends of J2 matter when a row is added or moved.
inline constexpr LightRow kLightRows[] = {
    {"J1-01 / SPARE", 1045, 1047, 0, 0},  {"J1-02 / BURNER 6", 1046, 1062, 0, 1},
    {"J1-03 / FAN 6", 1048, 1063, 0, 2},  {"J1-04 / BURNER 5", 1049, 1064, 0, 3},
    {"J1-05 / FAN 5", 1050, 1065, 0, 4},  {"J1-06 / BURNER 4", 1051, 1066, 0, 5},
    {"J1-07 / FAN 4", 1052, 1067, 0, 6},  {"J1-08 / BURNER 3", 1053, 1068, 0, 7},
    {"J2-01 / FAN 3", 1054, 1069, 1, 7},  {"J2-02 / BURNER 2", 1055, 1070, 1, 6},
    {"J2-03 / FAN 2", 1056, 1071, 1, 5},  {"J2-04 / BURNER 1", 1057, 1072, 1, 4},
    {"J2-05 / FAN 1", 1058, 1073, 1, 3},  {"J2-06 / LOAD", 1059, 1074, 1, 2},
    {"J2-07 / UNLOAD", 1060, 1075, 1, 1}, {"J2-08 / START", 1061, 1076, 1, 0},
};

// The switch inputs: check box, text, byte and bit.
struct SwitchRow {
    int id;
    const char* text;
    unsigned byte;
    unsigned bit;
};
// Ids follow neither the row order nor the bit order: SPARE #3, FAN 5 ON and FAN 5 AUTO count down
// from 1071. Byte 183 has rows for bits 0 to 6 only; the other bytes listed have all eight.
inline constexpr SwitchRow kSwitchRows[] = {
    {1045, "BURNER 6 ON", 182, 0},
    {1046, "BURNER 6 AUTO", 182, 7},
    {1047, "FAN 6 ON", 182, 6},
    {1048, "FAN 6 AUTO", 182, 5},
    {1049, "BURNER 5 ON", 182, 4},
    {1050, "BURNER 5 AUTO", 182, 3},
    {1071, "SPARE #3", 182, 2},
    {1070, "FAN 5 ON", 182, 1},
    {1069, "FAN 5 AUTO", 181, 7},
    {1051, "BURNER 4 ON", 181, 6},
    {1052, "BURNER 4 AUTO", 181, 5},
    {1053, "FAN 4 ON", 181, 4},
    {1054, "FAN 4 AUTO", 181, 3},
    {1055, "BURNER 3 ON", 181, 2},
    {1056, "BURNER 3 AUTO", 181, 1},
    {1074, "SPARE #2", 181, 0},
    {1073, "FAN 3 ON", 180, 7},
    {1072, "FAN 3 AUTO", 180, 6},
    {1057, "BURNER 2 ON", 180, 5},
    {1058, "BURNER 2 AUTO", 180, 4},
    {1059, "FAN 2 ON", 180, 3},
    {1060, "FAN 2 AUTO", 180, 2},
    {1061, "BURNER 1 ON", 180, 1},
    {1062, "BURNER 1 AUTO", 180, 0},
    {1077, "SPARE #1", 179, 7},
    {1076, "FAN 1 ON", 179, 6},
    {1075, "FAN 1 AUTO", 179, 5},
    {1063, "LOAD AUTO", 179, 4},
    {1064, "LOAD ON", 179, 3},
    {1065, "UNLOAD 2 SPEED", 179, 2},
    {1066, "UNLOAD 1 SPEED", 179, 1},
    {1067, "STOP", 179, 0},
    {1068, "START", 183, 0},
    {1130, "MANUAL", 183, 1},
    {1131, "AUX", 183, 2},
    {1132, "DEFAULTS", 183, 3},
    {1127, "MR PUSH BUTON", 183, 4},
    {1128, "MR LEFT", 183, 5},
    {1129, "MR RIGHT", 183, 6},
    {1133, "PORT", 225, 7},
    {1134, "AF", 225, 6},
    {1135, "FT SERIES", 225, 5},
    {1136, "TOWER", 225, 4},
    {1137, "M/C", 225, 3},
    {1138, "COMP", 225, 2},
    {1139, "AUX 1", 225, 1},
    {1140, "AUX 2", 225, 0},
};

}  // namespace orvane::test
