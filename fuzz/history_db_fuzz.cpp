// A shutdown history volume damaged anywhere (bad sectors, cut writes, a stranger's file):
// reading it never crashes, and after the start-up check the history records again and lists
// everything it counts.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dryer/warnings/shutdown_history.h"
#include "fuzz/fuzz_input.h"
#include "platform/core/clock.h"
#include "platform/core/disk.h"
#include "platform/core/property_database.h"

using namespace orvane;
namespace fs = std::filesystem;

namespace {

struct Pristine {
    Pristine() {
        const fs::path shm = "/dev/shm";
        base = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
               ("orvane-history-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(base / "disk");
        fs::create_directories(base / "usb");
        PropertyDatabase db(base / "pristine");
        db.create_if_missing();
        for (std::uint64_t i = 0; i < 120; ++i)
            db.append({"0" + std::to_string(i % 10) + "01 - RECORD " + std::to_string(i),
                       "NODE " + std::to_string(i % 7), 1000 + i * 37 % 500});
        std::ifstream in(base / "pristine", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ~Pristine() {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    fs::path base;
    std::string bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Pristine pristine;
    fuzz::Input in(data, size);
    const fs::path disk_root = pristine.base / "disk";
    for (const auto& e : fs::directory_iterator(disk_root)) fs::remove_all(e.path());

    // Edits: offset, length, bytes; or, with the first byte's top bit, a file of the input.
    std::string bytes = pristine.bytes;
    if (in.byte() & 0x80) {
        bytes = std::string(in.rest());
    } else {
        while (!in.empty()) {
            const std::size_t at = in.u16() % (bytes.size() + 1);
            const std::size_t n = in.byte() % 64;
            for (std::size_t i = 0; i < n && !in.empty(); ++i) {
                if (at + i < bytes.size())
                    bytes[at + i] = static_cast<char>(in.byte());
                else
                    bytes.push_back(static_cast<char>(in.byte()));
            }
        }
    }
    const fs::path volume = disk_root / "ShutdownHistoryDB";
    {
        std::ofstream out(volume, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // The reader alone on the damaged file.
    const PropertyDatabase db(volume);
    for (const SortOrder order : {SortOrder::message_node_time, SortOrder::node_message_time,
                                  SortOrder::time_message_node}) {
        const auto r = db.read(order, 1000);
        if (r.ok()) FUZZ_REQUIRE(r.status.ok());
    }
    db.record_count();

    // The history as the program runs it: start-up check, a shutdown, the list.
    const Disk disk(disk_root, pristine.base / "usb");
    FakeClock clock(LocalTime{2009, 5, 21, 4, 14, 3, 22, 0});
    ShutdownHistory history(disk, clock);
    history.report = [](std::string_view) {};
    FUZZ_REQUIRE(history.create_if_missing());
    FUZZ_REQUIRE(history.record(2, 1));
    history.refresh_count();
    FUZZ_REQUIRE(history.count() >= 1);
    for (const SortOrder order : {SortOrder::message_node_time, SortOrder::time_message_node}) {
        const auto rows = history.rows(order);
        FUZZ_REQUIRE(rows.has_value() && rows->size() == history.count());
    }
    FUZZ_REQUIRE(db.check().ok());
    return 0;
}
