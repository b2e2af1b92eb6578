#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "loader/folders/intel_hex.h"
#include "loader/folders/program_folders.h"
#include "platform/core/disk.h"

namespace orvane::loader {

// The loader tick: a window timer of the main window.
inline constexpr int kTickTimerId = 34821;
inline constexpr std::chrono::milliseconds kTickPeriod{50};

// The line to the Display I/O board. Reads return at once with what has arrived.
class LoaderPort {
public:
    virtual ~LoaderPort() = default;
    virtual std::size_t read(std::uint8_t* buf, std::size_t max) = 0;
    virtual std::size_t write(const std::uint8_t* data, std::size_t n) = 0;
    virtual void purge() = 0;
};

enum class LogList { scan, upload };  // list 1002 of the scan dialog, list 1006 of the upload dialog

// What the loader's steps ask of its screens. A line for a list whose dialog is not open is
// dropped there.
class LoaderScreens {
public:
    virtual ~LoaderScreens() = default;
    virtual void add_line(LogList list, std::string_view line) = 0;
    virtual void replace_last_line(LogList list, std::string_view line) = 0;
    virtual void clear_list(LogList list) = 0;
    virtual void highlight_board_row(int row) = 0;  // list 1009 of the upload dialog
    virtual void close_upload_dialog() = 0;
    virtual void close_splash() = 0;
    // A message box with an OK button; it may run timers while it is open.
    virtual void message_box(std::string_view text, std::string_view caption) = 0;
    // One line of diagnostics for the technician's log (stderr).
    virtual void report(std::string_view line) = 0;
};

struct NodeEntry {
    bool present = false;   // in the last scan report
    bool has_file = false;  // the selected program folder has its firmware
    bool done = false;      // taken in this upload
};

// The request codes and lengths of the loader protocol.
namespace request {
inline constexpr std::uint8_t link = 1, erase = 2, start_address = 3, data_block = 4, scan = 5;
}
inline constexpr std::size_t kTransmitSize = 261;
inline constexpr std::size_t kReceiveSize = 164;
inline constexpr int kReplyTimeoutTicks = 100;  // 5 s
inline constexpr int kReplyWaitTicks = 50;      // 2.5 s before a resend
inline constexpr int kScanWindowTicks = 200;    // 10 s
inline constexpr int kSplashTicks = 50;         // 2.5 s
inline constexpr int kMaxErrorResends = 6;      // the 7th failure reply ends a board
inline constexpr int kMaxSilentResends = 10;
inline constexpr std::chrono::seconds kBoardPause{2};

// The upload order: node ids as the boards are programmed.
inline constexpr std::array<int, 9> kUploadOrder = {1, 2, 3, 4, 5, 6, 7, 14, 15};
// The firmware file of a node id: "DI.HEX", "FH.HEX", "MI.HEX", "MC.HEX"; empty for the
// Fan/Heater Interface boards, which are never programmed.
std::string firmware_file_of(int node_id);

// BootLoader's work without its screens: the request and reply exchange with the Display I/O
// board, the network scan, the upload of the firmware board by board and the copy of the
// display programs, all advanced by tick() every 50 ms on the GUI thread.
class Loader {
public:
    using Clock = std::chrono::steady_clock;

    Loader(LoaderPort& port, LoaderScreens& screens, const Disk& disk,
           std::function<Clock::time_point()> now = [] { return Clock::now(); });

    // One loader tick: splash countdown, receive, node sequencing, board step, scan step, reply
    // dispatch, send. A tick that starts while another runs (a message box inside it) is
    // skipped. During a pause of the upload the ticks do nothing until it is over.
    void tick();

    // Requests: each resets the receive state, fills the transmit buffer with its CRC, marks
    // it for sending at the end of the tick and logs its line.
    void prepare_open_link(std::uint8_t node_id);
    void prepare_close_link(std::uint8_t node_id);
    void prepare_erase();
    void prepare_start_address();
    void prepare_scan();
    // The next block of the image; false (and the data done) once the image is sent.
    bool prepare_data_block();

    // The scan dialog: start-up word handling on opening, SCAN AGAIN.
    void open_scan_dialog();
    void start_scan();

    // The program selection: the folder accepted and its firmware files.
    void select_program(std::string folder, ProgramFiles files);
    bool program_selected() const { return !program_folder_.empty(); }
    const std::string& program_folder() const { return program_folder_; }
    const ProgramFiles& program_files() const { return files_; }

    // START UPLOAD in the main window: the lines of the warning dialog (empty when every
    // present board has its firmware) and the boards list 1009 shows.
    std::vector<std::string> missing_file_lines() const;
    std::vector<std::string> boards_to_program() const;
    // START UPLOAD and EXIT of the upload dialog. start_upload() is false when a firmware file
    // is refused: nothing is sent then, and the log says why.
    bool start_upload();
    void stop_upload();

    // The start-up word: the loader's whole command line.
    void set_startup_word(std::string word);
    bool startup_scan_requested() const { return startup_scan_; }

    // State, for the screens and tests.
    const NodeEntry& node(int id) const { return nodes_.at(static_cast<std::size_t>(id)); }
    std::span<const std::uint8_t> last_request() const { return {tx_.data(), tx_len_}; }
    int current_node() const { return current_node_; }
    bool upload_running() const { return upload_running_; }
    bool board_active() const { return board_active_; }
    bool scan_complete() const { return scan_complete_; }
    bool awaiting_reply() const { return awaiting_; }
    std::size_t image_end() const { return image_end_; }
    const FlashImage& image() const { return *image_; }
    // Boards that were not programmed in the last upload, by name.
    const std::vector<std::string>& failed_boards() const { return failed_; }

private:
    enum class Resume { none, board_start, upload_complete };

    void splash_step();
    void receive();
    void node_sequencing();
    void board_step();
    void scan_step();
    void dispatch();
    void send();
    void rest_of_tick();

    void reset_receive();
    void prepare(std::span<const std::uint8_t> body, std::size_t expected_reply);
    void reset_exchange();
    void reset_upload_step();
    void reset_board_step();
    void resend();
    void scan_report();
    void begin_board(int node_id);
    void finish_board_start();
    void complete_upload();
    void copy_display_programs();
    void board_failed(int node_id, std::string_view why);
    bool check_firmware_files();
    void log(LogList list, std::string_view line) { screens_.add_line(list, line); }

    LoaderPort& port_;
    LoaderScreens& screens_;
    const Disk& disk_;
    std::function<Clock::time_point()> now_;
    bool in_tick_ = false;
    Resume resume_ = Resume::none;
    Clock::time_point pause_until_{};
    int board_node_ = 0;

    // The exchange.
    std::array<std::uint8_t, kTransmitSize> tx_{};
    std::size_t tx_len_ = 0;
    std::array<std::uint8_t, kReceiveSize> rx_{};
    std::size_t rx_count_ = 0;
    std::size_t expected_reply_ = 0;
    bool awaiting_ = false;
    bool reply_ready_ = false;
    bool send_pending_ = false;
    bool no_response_notice_ = false;
    int reply_timeout_ = 0;
    int current_node_ = 0;

    // The board step.
    bool link_open_ = false, erased_ = false, start_accepted_ = false, data_done_ = false,
         link_closed_ = false;
    bool waiting_ = false;
    bool step_error_ = false;
    std::uint8_t block_number_ = 0;
    std::size_t image_pos_ = 0;
    int reply_wait_ = kReplyWaitTicks;
    int silent_resends_ = 0;
    int error_resends_ = 0;
    bool silence_reported_ = false;

    // The upload.
    std::array<NodeEntry, 16> nodes_{};
    bool upload_running_ = false, board_active_ = false, finished_ = false,
         copy_announced_ = false, files_copied_ = false;
    int board_row_ = 0;
    std::string program_folder_;
    ProgramFiles files_;
    std::unique_ptr<FlashImage> image_ = std::make_unique<FlashImage>();
    std::size_t image_end_ = 0;
    std::vector<std::string> failed_;

    // The scan and the start.
    bool scan_active_ = false, scan_complete_ = false, scan_request_sent_ = false;
    int scan_window_ = kScanWindowTicks;
    std::string startup_word_;
    bool startup_scan_ = false;
    int splash_count_ = 0;
};

}  // namespace orvane::loader
