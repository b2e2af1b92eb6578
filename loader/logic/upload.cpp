// The upload: boards one by one in a fixed order, each through open link, erase, start
// address, data blocks and close link, then the copy of the display programs.
#include <algorithm>
#include <cstdio>

#include "loader/logic/loader.h"
#include "loader/logic/node_texts.h"

namespace orvane::loader {
namespace {

// The last line serves ids 2 to 7. The interface boards would get it too, but select_program gives
// them no file, so begin_board is not reached for them.
const char* banner_of(int node_id) {
    if (node_id == 1) return "***** UPLOADING PROGRAM TO DISPLAY I/O NODE *****";
    if (node_id == 14) return "***** UPLOADING PROGRAM TO MAIN I/O NODE *****";
    if (node_id == 15) return "***** UPLOADING PROGRAM TO MOISTURE CONTROL NODE *****";
    return "***** UPLOADING PROGRAM TO FAN/HEATER NODE *****";
}

// Copied in this order. copy_display_programs compares against the exact spelling "Dryer.exe", so
// a rename has to be made there as well.
constexpr const char* kDisplayPrograms[] = {"Dryer.exe", "Kestrun.exe", "OrvaneDryer.exe"};

}  // namespace

// All six fan/heaters take the same FH.HEX. Ids 8 to 13 give an empty name, in step with
// select_program, which marks them as having no file.
std::string firmware_file_of(int node_id) {
    if (node_id == 1) return "DI.HEX";
    if (node_id >= 2 && node_id <= 7) return "FH.HEX";
    if (node_id == 14) return "MI.HEX";
    if (node_id == 15) return "MC.HEX";
    return {};
}

// Sets has_file afresh for each board, so nothing carries over from a program chosen before. The
// present flags from the scan are left alone.
void Loader::select_program(std::string folder, ProgramFiles files) {
    program_folder_ = std::move(folder);
    files_ = std::move(files);
    for (int id = 1; id <= 15; ++id) {
        bool has = false;
        if (id == 1) has = files_.display_io;
        if (id >= 2 && id <= 7) has = files_.fan_heater;
        if (id == 14) has = files_.main_io;
        if (id == 15) has = files_.moisture_control;
        nodes_[static_cast<std::size_t>(id)].has_file = has;
    }
}

std::vector<std::string> Loader::missing_file_lines() const {
    std::vector<std::string> lines;
    // A board the scan did not find is not reported as lacking a file.
    auto missing = [this](int id) { return node(id).present && !node(id).has_file; };
    if (missing(1))
        lines.emplace_back(
            "Display IO Program File Not present... Display IO will not be programmed!");
    if (missing(14))
        lines.emplace_back("Main IO Program File Not present... Main IO will not be programmed!");
    if (missing(15))
        lines.emplace_back(
            "Moisture Control Program File not present... M/C will not be programmed!");
    // k is the number shown to the user; the node id is one higher, so Fan/Heater #1 is node 2.
    for (int k = 1; k <= 6; ++k) {
        if (!missing(k + 1)) continue;
        const std::string name = "Fan/Heater #" + std::to_string(k);
        lines.push_back(name + " Program File Not present... " + name +
                        " will not be progammed!");
    }
    return lines;
}

// Uses the same order and the same test as node_sequencing, apart from the done flag, so the names
// come out in the order in which the boards are taken.
std::vector<std::string> Loader::boards_to_program() const {
    std::vector<std::string> names;
    for (int id : kUploadOrder) {
        if (node(id).present && node(id).has_file) names.push_back(node_name(id));
    }
    return names;
}

bool Loader::start_upload() {
    finished_ = false;
    screens_.clear_list(LogList::upload);
    log(LogList::upload, "Starting Program Upload...  Please Wait.");
    log(LogList::upload, "   ");
    log(LogList::upload, "Program Selection is " + program_folder_);
    log(LogList::upload, "   ");
    log(LogList::upload, "  This Program File Contains:");
    for (const ProgramFile& f : files_.files) log(LogList::upload, program_file_line(f));
    log(LogList::upload, std::string(86, '-'));
    // Without this, a second upload would skip the boards handled by the first.
    for (NodeEntry& n : nodes_) n.done = false;
    copy_announced_ = false;
    files_copied_ = false;
    failed_.clear();
    // Has to come before upload_running_ is set, since it clears that flag. It leaves nodes_
    // untouched, so the scan's findings survive.
    reset_exchange();
    // On a refusal the upload stays off, and the list keeps the reasons that were logged.
    if (!check_firmware_files()) return false;
    upload_running_ = true;
    return true;
}

bool Loader::check_firmware_files() {
    // Every file the upload will use is read and checked before any board is touched, so a
    // corrupt file never leaves the dryer with boards of mixed programs.
    std::vector<std::string> checked;
    bool ok = true;
    for (int id : kUploadOrder) {
        if (!node(id).present || !node(id).has_file) continue;
        const std::string file = firmware_file_of(id);
        // With six fan/heaters present, FH.HEX is read and reported once, not six times.
        if (std::find(checked.begin(), checked.end(), file) != checked.end()) continue;
        checked.push_back(file);
        const FileText text = read_firmware_file(disk_, program_folder_, file);
        std::string error;
        if (!text.ok) {
            error = text.error;
        } else if (const HexResult r = parse_intel_hex(text.text, *image_); !r.ok) {
            error = file + " refused, " + r.error.text();
        }
        // The loop goes on after a bad file, so one attempt names all the files that need
        // correcting.
        if (error.empty()) continue;
        ok = false;
        log(LogList::upload, error);
        screens_.report(program_folder_ + "\\" + error);
    }
    if (!ok) {
        log(LogList::upload, "   ");
        log(LogList::upload, "UPLOAD NOT STARTED: NO BOARD HAS BEEN PROGRAMMED.");
        log(LogList::upload, "Correct the firmware file, then press START UPLOAD again.");
    }
    // The image served as scratch space for the check. It is blanked here, and begin_board reads
    // and parses the file again for its board.
    image_->fill(0xFF);
    image_end_ = 0;
    return ok;
}

// Only the running flag drops. board_step then returns at once and no further board is chosen; the
// rest of the state stays until the next reset.
void Loader::stop_upload() {
    upload_running_ = false;
}

// The innermost of three nested resets: it forgets which steps are done and that a reply is due,
// but keeps the block position and the resend counts. scan_step uses it to give up waiting.
void Loader::reset_upload_step() {
    link_open_ = erased_ = start_accepted_ = data_done_ = link_closed_ = false;
    waiting_ = false;
    step_error_ = false;
    awaiting_ = false;
}

// Adds the position in the image and the resend counts, so a new board starts at block 0 with its
// full allowance of resends.
void Loader::reset_board_step() {
    reset_upload_step();
    block_number_ = 0;
    image_pos_ = 0;
    reply_wait_ = kReplyWaitTicks;
    silent_resends_ = 0;
    error_resends_ = 0;
    silence_reported_ = false;
}

// Scan and upload share the waiting flags and the receive buffer, so starting either one cancels
// the other here. Zeroing rx_ also matters to scan_report: bytes that do not arrive then read as
// status 0, an empty entry.
void Loader::reset_exchange() {
    reset_board_step();
    upload_running_ = board_active_ = finished_ = copy_announced_ = files_copied_ = false;
    rx_count_ = 0;
    rx_.fill(0);
    board_row_ = 0;
    no_response_notice_ = false;
    scan_active_ = scan_complete_ = scan_request_sent_ = false;
}

// Chooses what comes next whenever no board is active. Each pass does one thing: begin a board,
// announce the copy, do the copy, or set up the completion. The done flags and the two copy flags
// carry the progress from pass to pass.
void Loader::node_sequencing() {
    // Set by complete_upload after an upload without failed boards; this later pass clears the
    // list and closes the dialog.
    if (finished_) {
        reset_board_step();
        screens_.clear_list(LogList::upload);
        no_response_notice_ = send_pending_ = waiting_ = awaiting_ = false;
        finished_ = false;
        screens_.close_upload_dialog();
    }
    if (!upload_running_ || board_active_) return;

    reset_board_step();
    screens_.clear_list(LogList::upload);
    for (int id : kUploadOrder) {
        const NodeEntry& n = node(id);
        if (n.present && n.has_file && !n.done) {
            begin_board(id);
            return;
        }
    }
    // Announcing and copying take separate passes, so the "Please Wait" line is logged before the
    // copying begins.
    if (!copy_announced_) {
        copy_announced_ = true;
        log(LogList::upload,
            "Copying Dryer.exe, OrvaneDryer.exe, Kestrun.exe to Hard Disk...  Please Wait.");
    } else if (!files_copied_) {
        files_copied_ = true;
        copy_display_programs();
    } else {
        // Nothing is completed here: resume_ records what is to follow and pause_until_ the time
        // it is due.
        resume_ = Resume::upload_complete;
        pause_until_ = now_() + kBoardPause;
    }
}

void Loader::begin_board(int node_id) {
    const std::string file = firmware_file_of(node_id);
    // Marked before anything can fail, so a board whose file is refused is not picked again on the
    // next pass.
    nodes_[static_cast<std::size_t>(node_id)].done = true;
    log(LogList::upload, banner_of(node_id));
    log(LogList::upload, "  ");
    log(LogList::upload, " - Reading " + file + " File...");
    const FileText text = read_firmware_file(disk_, program_folder_, file);
    if (!text.ok) {
        board_failed(node_id, text.error);
        return;
    }
    char count[64];
    // This is the size of the HEX text, not of the image: a record of 16 data bytes takes 43
    // characters plus its line end.
    std::snprintf(count, sizeof count, "     Number of Bytes Read:  %d",
                  static_cast<int>(text.text.size()));
    log(LogList::upload, count);
    log(LogList::upload, "  ");
    const HexResult parsed = parse_intel_hex(text.text, *image_);
    if (!parsed.ok) {
        // A refused file may have been partly parsed into the image, so its end is set to zero.
        image_end_ = 0;
        board_failed(node_id, file + " refused, " + parsed.error.text());
        return;
    }
    image_end_ = parsed.image_end;
    board_node_ = node_id;
    // The board is not active yet; finish_board_start makes it so, and until then board_step does
    // nothing.
    resume_ = Resume::board_start;
    pause_until_ = now_() + kBoardPause;
}

void Loader::finish_board_start() {
    // The row moves on once per board, either here or in board_failed, which keeps it in step with
    // the order of boards_to_program.
    screens_.highlight_board_row(board_row_++);
    current_node_ = board_node_;
    board_active_ = true;
}

// For failures before the board becomes active. board_step does its own reporting when it gives
// up, because by then finish_board_start has already used the board's row.
void Loader::board_failed(int node_id, std::string_view why) {
    // The file changed after the upload started: this board keeps its program.
    screens_.highlight_board_row(board_row_++);
    log(LogList::upload, why);
    log(LogList::upload, "PROGRAMMING TERMINATED... MOVING ON TO NEXT NODE.");
    failed_.push_back(node_name(node_id));
    screens_.report(node_name(node_id) + " not programmed: " + std::string(why));
}

// Asks for the request already prepared to go out again. Keeping waiting_ set stops board_step
// from preparing the next one over it.
void Loader::resend() {
    send_pending_ = true;
    waiting_ = true;
}

// Handles a refused step first, then silence, and prepares a new request only when nothing is
// outstanding.
void Loader::board_step() {
    if (!upload_running_ || !board_active_) return;
    if (step_error_) {
        step_error_ = false;
        // Each refusal below the limit costs one resend; the next one after the limit ends this
        // board, and the upload moves on to the others.
        if (error_resends_ >= kMaxErrorResends) {
            error_resends_ = 0;
            waiting_ = false;
            board_active_ = false;
            log(LogList::upload, "PROGRAMMING TERMINATED... MOVING ON TO NEXT NODE.");
            failed_.push_back(node_name(board_node_));
            screens_.report(node_name(board_node_) +
                            " not programmed: the board refused the same step 7 times");
            return;
        }
        ++error_resends_;
        resend();
    }
    if (reply_wait_ > 0) {
        --reply_wait_;
    } else {
        reply_wait_ = kReplyWaitTicks;
        // Silence is treated differently from refusal: once the resends are used up the board
        // stays active and waiting_ stays set, so the upload does not move on by itself.
        if (silent_resends_ < kMaxSilentResends) {
            ++silent_resends_;
            no_response_notice_ = true;
            resend();
        } else if (!silence_reported_) {
            silence_reported_ = true;
            screens_.report("no reply from " + node_name(board_node_) +
                            " after 10 resends; the upload waits for EXIT");
        }
    }
    if (waiting_) return;

    // Reached only when the last request is settled, so the limits apply to each request and not
    // to the board as a whole.
    silent_resends_ = 0;
    error_resends_ = 0;
    reply_wait_ = kReplyWaitTicks;
    // The first flag still false picks the step, which fixes the order. The data branch repeats,
    // block after block, until data_done_ is set.
    if (!link_open_) {
        prepare_open_link(static_cast<std::uint8_t>(current_node_));
    } else if (!erased_) {
        prepare_erase();
    } else if (!start_accepted_) {
        prepare_start_address();
    } else if (!data_done_) {
        // With no request prepared, waiting_ must stay false, or the board would wait for a reply
        // to nothing.
        if (!prepare_data_block()) return;
    } else if (!link_closed_) {
        prepare_close_link(static_cast<std::uint8_t>(current_node_));
    } else {
        // The link is closed, so the board is released and node_sequencing can take the next one.
        board_active_ = false;
        return;
    }
    waiting_ = true;
}

void Loader::copy_display_programs() {
    for (const char* name : kDisplayPrograms) {
        // A failed copy does not stop the remaining ones. It is reported on the screens and not
        // added to failed_, which holds boards only.
        if (copy_to_disk(disk_, program_folder_, name)) {
            log(LogList::upload, std::string(name) + " successfully copied to Hard Disk.");
            continue;
        }
        const std::string from = program_path(program_folder_, name);
        const std::string to = std::string("\\Hard Disk\\") + name;
        screens_.report("cannot copy " + from + " to " + to);
        // The string_view makes this compare the text; two plain char pointers would compare
        // addresses.
        if (std::string_view(name) == "Dryer.exe") screens_.message_box(from, to);
        screens_.message_box("Failure to copy " + std::string(name) + " to Hard Disk!",
                             " FILE COPY FAILURE");
    }
}

void Loader::complete_upload() {
    upload_running_ = false;
    log(LogList::upload, " ");
    if (failed_.empty()) {
        // Set only when no board failed. This is what lets node_sequencing close the dialog.
        finished_ = true;
        log(LogList::upload, "PROGRAM UPLOAD TO DRYER COMPLETE.");
        return;
    }
    // Not complete: the dialog stays open so the technician reads which boards kept their
    // old program.
    log(LogList::upload, "PROGRAM UPLOAD FINISHED WITH ERRORS.");
    for (const std::string& name : failed_) log(LogList::upload, "NOT PROGRAMMED: " + name);
    screens_.report("upload finished with " + std::to_string(failed_.size()) +
                    " board(s) not programmed");
}

}  // namespace orvane::loader
