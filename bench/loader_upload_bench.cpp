// Times the upload of a full 65,535-byte image to one board against `dryer-sim nodes` on a
// pty, ticking the loader every 50 ms as the loader's window timer does. Prints the wall time
// of the board and of its data blocks, and their ratio to the bound the tick order sets and to
// the line's physical limit.
//
//   build/release/bin/loader_upload_bench
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "loader/logic/loader.h"
#include "platform/core/serial_port.h"

namespace {

using namespace orvane;
using namespace orvane::loader;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Measures an upload from outside the loader, by noting when its requests pass through the port.
// main() writes a random image as a HEX file on a temporary disk, starts the simulator as a child
// process and reads the pty's name from its output. It then ticks the loader through the scan and,
// only after that, the upload. The times kept by the port give the block and board figures, and
// the simulator's image file is compared with the original to decide the exit status.
class Port : public LoaderPort {
public:
    explicit Port(SerialPort& p) : port_(p) {}
    std::size_t read(std::uint8_t* b, std::size_t n) override { return port_.read(b, n); }
    std::size_t write(const std::uint8_t* d, std::size_t n) override {
        // Counts writes, not distinct blocks: a block sent twice counts twice.
        if (n > 0 && d[0] == request::data_block) {
            if (blocks == 0) first_block = Clock::now();
            ++blocks;
            last_block = Clock::now();
        }
        // The length test keeps d[3] within the buffer. A later open or close request replaces the
        // earlier time.
        if (n > 3 && d[0] == request::link && d[3] == 1) opened = Clock::now();
        if (n > 3 && d[0] == request::link && d[3] == 0) closed = Clock::now();
        return port_.write(d, n);
    }
    void purge() override { port_.purge(); }

    int blocks = 0;
    Clock::time_point opened, first_block, last_block, closed;

private:
    SerialPort& port_;
};

// Drops the loader's screen output; only its reports are kept, on standard error, apart from the
// results on standard output.
class Quiet : public LoaderScreens {
public:
    void add_line(LogList, std::string_view) override {}
    void replace_last_line(LogList, std::string_view) override {}
    void clear_list(LogList) override {}
    void highlight_board_row(int) override {}
    void close_upload_dialog() override {}
    void close_splash() override {}
    void message_box(std::string_view, std::string_view) override {}
    void report(std::string_view line) override {
        std::fprintf(stderr, "loader: %.*s\n", static_cast<int>(line.size()), line.data());
    }
};

// Writes Intel HEX data records of up to 32 bytes. The address field has four digits, so the data
// may not pass 64 KiB. An image of 65,535 bytes gives 2,047 full records and a last one of 31
// bytes.
std::string hex_of(const std::vector<std::uint8_t>& data) {
    std::string out;
    char line[64];
    for (std::size_t i = 0; i < data.size(); i += 32) {
        const std::size_t n = std::min<std::size_t>(32, data.size() - i);
        // The checksum also covers the count and both address bytes; the record type is 00 and
        // adds nothing. At address 0x0120 with 32 bytes the sum starts at 32 + 1 + 32 = 65.
        unsigned sum = static_cast<unsigned>(n + (i >> 8) + (i & 0xFF));
        std::snprintf(line, sizeof line, ":%02X%04X00", static_cast<unsigned>(n), static_cast<unsigned>(i));
        out += line;
        for (std::size_t k = 0; k < n; ++k) {
            std::snprintf(line, sizeof line, "%02X", data[i + k]);
            out += line;
            sum += data[i + k];
        }
        // Two's complement of the sum's low byte: 0x141 gives 0xBF. The outer mask turns 0x100
        // into 00 when the low byte is zero.
        std::snprintf(line, sizeof line, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
        out += line;
    }
    return out + ":00000001FF\n";
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

int main(int, char** argv) {
    // The simulator is looked for beside this program, so argv[0] must carry a path unless the
    // current folder is the one that holds both.
    const fs::path bin = fs::absolute(argv[0]).parent_path();
    const fs::path dir = fs::temp_directory_path() / ("loader-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "disk" / "CAN_DRYER_P900");
    fs::create_directories(dir / "images");
    std::vector<std::uint8_t> image(kImageSize);
    // A fixed seed gives the same image on every run, so runs can be compared.
    std::mt19937 rng(11);
    for (auto& b : image) b = static_cast<std::uint8_t>(rng());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // loader reads it.
    std::ofstream(dir / "disk" / "CAN_DRYER_P900" / "DI.HEX") << hex_of(image);
    for (const char* program : {"Dryer.exe", "Kestrun.exe", "OrvaneDryer.exe"})
        std::ofstream(dir / "disk" / "CAN_DRYER_P900" / program) << "stand-in\n";

    int out[2];
    if (::pipe(out) != 0) return 1;
    const pid_t sim = ::fork();
    if (sim == 0) {
        ::dup2(out[1], 1);
        // Named strings, because execl() needs their characters to stay alive until the call.
        const std::string sim_path = (bin / "dryer-sim").string();
        const std::string images = (dir / "images").string();
        ::execl(sim_path.c_str(), sim_path.c_str(), "nodes", "--pty", "--board", "di:1",
                "--image-dir", images.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    // The name ends at the first newline. With the parent's write end closed, a simulator that
    // dies early ends the read instead of blocking it, and the open below then fails.
    std::string pty;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') pty += c;

    SerialPort serial;
    if (!serial.open(pty)) {
        std::fprintf(stderr, "cannot open %s\n", pty.c_str());
        return 1;
    }
    Port port(serial);
    Quiet screens;
    Disk disk(dir / "disk", dir / "usb");
    Loader loader(port, screens, disk);
    auto next = Clock::now();
    auto tick = [&] {
        // Steps from the previous due time, not from now, so delays do not add up: after a tick 10
        // ms late, the next wait is 10 ms shorter.
        next += kTickPeriod;
        std::this_thread::sleep_until(next);
        loader.tick();
    };

    loader.open_scan_dialog();
    while (!loader.scan_complete()) tick();
    loader.select_program("CAN_DRYER_P900", list_program_files(disk, "CAN_DRYER_P900"));
    if (!loader.start_upload()) return 1;
    const auto started = Clock::now();
    while (loader.upload_running()) tick();
    const auto ended = Clock::now();

    std::ifstream flash(dir / "images" / "node-1.bin", std::ios::binary);
    std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(flash), {}};
    // Cuts or zero-fills to the image's length, so the comparison covers just that many bytes; a
    // file that cannot be read becomes all zeros.
    written.resize(kImageSize);
    const bool same = written == image;

    const int blocks = port.blocks;
    // From the first block sent to the close link, less the one tick in which the loader
    // finds the data done and sends nothing: one block's whole exchange per block.
    const double data_s = seconds(port.closed - port.first_block) -
                          std::chrono::duration<double>(kTickPeriod).count();
    const double board_s = seconds(port.closed - port.opened);
    const double bound_s = 3 * 0.050 * blocks;
    // One block is 266 bytes x 11 bits / 38400 = 76.2 ms on the line, against 150 ms for three
    // ticks. For 100 blocks that is 7.62 s against 15 s.
    const double line_s = blocks * (261.0 + 5.0) * 11.0 / 38400.0;
    std::printf("image: %zu bytes, %d blocks, flash %s\n", kImageSize, blocks,
                same ? "equals the image" : "DIFFERS from the image");
    std::printf("upload wall time (START UPLOAD to the end, with the 2 s pauses): %.2f s\n",
                seconds(ended - started));
    std::printf("board (open link sent to close link sent): %.2f s\n", board_s);
    std::printf("data blocks: %.2f s, %.1f ms a block, %.2f ticks a block\n", data_s,
                1000.0 * data_s / blocks, data_s / blocks / 0.050);
    std::printf("tick-order bound (3 ticks x 50 ms x %d blocks): %.2f s; ratio %.3f\n", blocks,
                bound_s, data_s / bound_s);
    std::printf("line limit ((261 + 5) x 11 bits / 38400 baud x %d blocks): %.2f s; ratio %.2f\n",
                blocks, line_s, data_s / line_s);

    ::kill(sim, SIGTERM);
    ::waitpid(sim, nullptr, 0);
    // Only after the child has been reaped, so it can no longer write into the folder.
    fs::remove_all(dir);
    return same ? 0 : 1;
}
