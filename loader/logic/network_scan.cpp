// The network scan and its report, and the start-up words that open it.
#include <array>
#include <cstdio>

#include "loader/logic/loader.h"

namespace orvane::loader {
namespace {

// One start-up word and the line the scan dialog shows for it. Both are compared or logged as they
// stand.
struct StartupWord {
    const char* word;
    const char* line;
};
// set_startup_word and open_scan_dialog both search this table, so a new word needs only a new row
// here.
constexpr StartupWord kStartupWords[] = {
    {"MAIN_IO_MISSING", "Could not locate Main I/O."},
    {"DISPLAY_IO_MISSING", "Could not locate Display I/O."},
    {"NO_FAN_HEATER_PRESENT", "Could not locate any Fan/Heaters."},
    {"INVALID_FH_ADDRESS", "A Fan/Heater address is set incorrectly."},
    {"CONFLICTING_FH_ADDRESS", "More than one Fan/Heater has same address setting."},
    {"DIFFERING_SW_VERSIONS", "Not all the nodes (boards) have same software version."},
};

// An unknown type gives an empty text, so its row runs straight from "NA" into the status. Type 0
// is a real board, which is why scan_report tells empty entries by their status and not by their
// type.
const char* type_text(int type) {
    switch (type) {
        case 0: return " .......... MOISTURE CON ";
        case 8: return " .......... DISPLAY IO .....";
        case 9: return " .......... MAIN IO ..........";
        case 10: return " .......... FAN/HEATER ....";
        case 11: return " .......... F/H INT ...........";
        default: return "";
    }
}

// The status is a set of bits and one text is chosen, worst first: 3 reads as an invalid address,
// 5 as a conflicting one, and only a status with neither warning bit reaches "NOTHING TO REPORT".
const char* status_text(int status) {
    if (status & 0x02) return "..... ** INVALID ADDRESS";
    if (status & 0x04) return "..... ** CONFLICTING ADDRESS";
    if (status & 0x01) return "..... NOTHING TO REPORT";
    return "";
}

}  // namespace

void Loader::set_startup_word(std::string word) {
    startup_word_ = std::move(word);
    // Cleared first, so a word outside the table also cancels a request left by an earlier word.
    // The match is on the whole word and case-sensitive.
    startup_scan_ = false;
    for (const StartupWord& w : kStartupWords) {
        if (startup_word_ == w.word) startup_scan_ = true;
    }
}

void Loader::open_scan_dialog() {
    if (!startup_scan_) {
        start_scan();
        return;
    }
    // The request is used up here, so opening the dialog again starts a plain scan. startup_word_
    // itself stays, as the search below needs it.
    startup_scan_ = false;
    // Must come before the lines below, because it clears the list they are written to.
    start_scan();
    for (const StartupWord& w : kStartupWords) {
        if (startup_word_ == w.word) {
            log(LogList::scan, w.line);
            break;
        }
    }
    log(LogList::scan, " ");
    log(LogList::scan, "    Searching for it now...");
    log(LogList::scan, " ");
}

void Loader::start_scan() {
    screens_.clear_list(LogList::scan);
    scan_window_ = kScanWindowTicks;
    reset_exchange();
    // Set last: reset_exchange clears scan_active_ along with the upload's state.
    scan_active_ = true;
}

void Loader::scan_step() {
    if (!scan_active_ || scan_complete_) return;
    if (scan_window_ > 0) {
        --scan_window_;
    } else {
        scan_window_ = kScanWindowTicks;
        // Ends the wait for a reply by clearing awaiting_. The branch below then runs, but
        // scan_request_sent_ is still set, so a silent line does not cause a second request.
        reset_upload_step();
    }
    if (!awaiting_) {
        scan_window_ = kScanWindowTicks;
        if (!scan_request_sent_) {
            scan_request_sent_ = true;
            prepare_scan();
            waiting_ = true;
        }
    }
}

void Loader::scan_report() {
    log(LogList::scan, "Scan Complete... Results Listed Below.");
    log(LogList::scan, "  ");
    log(LogList::scan, "BOOT    DRYER     SLAVE              NODE                       STATUS /");
    log(LogList::scan, "VER#    VER #    ADDRESS            TYPE                      WARNINGS");
    log(LogList::scan, std::string(107, '-'));

    for (int id = 1; id <= 15; ++id) nodes_[static_cast<std::size_t>(id)].present = false;
    std::array<bool, 16> fan_heater_seen{};
    for (std::size_t i = 0; i < 15; ++i) {
        // Entries are five bytes each after a two-byte head: entry 3 starts at byte 17, and the
        // last of the 15 ends at byte 76.
        const std::uint8_t* e = rx_.data() + 2 + 5 * i;
        const int boot = e[0];
        const int dryer = e[1];
        const int id = e[2];
        const int type = e[3];
        int status = e[4];
        if (status == 0) continue;
        if (id >= 1 && id <= 15) nodes_[static_cast<std::size_t>(id)].present = true;

        char line[128];
        if (type == 10 || type == 11) {
            std::snprintf(line, sizeof line, "%.1d.%.2d .... %.1d.%.2d ........ %02d", boot / 100,
                          boot % 100, dryer / 100, dryer % 100, id - 1);
            if (id >= 2 && id <= 7) {
                // Only the second and later boards on an address get the conflict bit; the first
                // was logged before the clash could be known.
                if (fan_heater_seen[static_cast<std::size_t>(id)]) status |= 4;
                fan_heater_seen[static_cast<std::size_t>(id)] = true;
            }
        } else {
            std::snprintf(line, sizeof line, "%.1d.%.2d .... %.1d.%.2d ........ NA", boot / 100,
                          boot % 100, dryer / 100, dryer % 100);
        }
        log(LogList::scan, std::string(line) + type_text(type) + status_text(status));
        log(LogList::scan, "  ");
    }
    if (rx_count_ < kReceiveSize) {
        // Entries that did not arrive read as empty; say so rather than show boards as absent.
        const std::string note = "Scan reply incomplete: " + std::to_string(rx_count_) + " of " +
                                 std::to_string(kReceiveSize) + " bytes received.";
        log(LogList::scan, note);
        screens_.report(note);
    }
    scan_complete_ = true;
    scan_active_ = false;
    scan_request_sent_ = false;
}

}  // namespace orvane::loader
