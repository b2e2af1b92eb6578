// The log files as they may come back from a disk or a flash drive: any size, any bytes.
// Feeds them to dryer-logs' readers and to the graph view's and the day table's loading.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "dryer/logging/csv_export.h"
#include "dryer/logging/day_log.h"
#include "dryer/logging/graph_log.h"
#include "dryer/logging/log_files.h"
#include "platform/core/disk.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane;
using namespace orvane::logging;

struct Place {
    Place() {
        std::string pattern = (fs::temp_directory_path() / "orvane-fuzz-logs-XXXXXX").string();
        root = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
        null = std::fopen("/dev/null", "w");
    }
    fs::path root;
    std::FILE* null;
};

Place& place() {
    static Place p;
    return p;
}

void write(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint8_t how = data[0];
    const std::size_t split = (std::size_t{data[1]} << 8 | data[2]) % (size - 2);
    data += 3;
    size -= 3;

    const fs::path disk_root = place().root / "disk";
    const fs::path graph = disk_root / "GraphDataLog";
    const fs::path day = disk_root / "ShortTermDataLog";
    std::error_code ec;
    fs::create_directories(graph, ec);
    fs::create_directories(day, ec);

    // dryer-logs on the bytes as each kind of file, and as a file it must recognise itself.
    const fs::path file = disk_root / (how & 1 ? "LongTermDataLog.dat" : "unnamed.bin");
    write(file, data, size);
    CsvOptions options;
    options.celsius = how & 2;
    options.tower = how & 4;
    options.skip_tail = how & 8;
    const std::optional<LogFormat> formats[] = {std::nullopt, LogFormat::long_term,
                                                LogFormat::graph, LogFormat::day};
    export_csv(file, formats[(how >> 4) & 3], options, place().null);

    // The same bytes as one or two graph files and two day files, cut at `split`.
    const LocalTime older{2009, 5, 20, 3, 14, 3, 22, 0};
    const LocalTime newer{2009, 5, 21, 4, 14, 3, 22, 0};
    write(graph / stamped_name(kGraphPrefix, older), data, split);
    const fs::path second = graph / stamped_name(kGraphPrefix, newer);
    if (how & 64) {
        write(second, data + split, size - split);
    } else {
        fs::remove(second, ec);
    }
    write(day / stamped_name(kDayPrefix, older), data, split);
    write(day / stamped_name(kDayPrefix, newer), data + split, size - split);

    const Disk disk(disk_root, place().root / "usb");
    GraphViewLoader loader;
    for (unsigned scale = 0; scale < 4; ++scale) {
        for (unsigned offset : {0u, static_cast<unsigned>(split % 30)}) {
            const GraphView& v = loader.load(disk, scale, offset);
            if (v.stored_hours > 24) __builtin_trap();
        }
    }
    DayLog day_log(disk);
    const unsigned count = day_log.record_count();
    for (unsigned skip : {0u, 1u, count, count + 5}) {
        if (day_log.read_rows(8, skip).size() > 8) __builtin_trap();
    }
    return 0;
}
