#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "dryer/link/crc16.h"
#include "loader/logic/loader.h"
#include "loader/logic/testing/fake_port.h"
#include "platform/core/testing/temp_folder.h"

namespace orvane::loader::test {

inline Bytes with_crc(Bytes body) {
    body.resize(body.size() + 2);
    crc16_append(body.data(), body.size() - 2);
    return body;
}

// Intel-HEX text of `data` placed at `address`, 16 bytes a record, with its end-of-file
// record: written here, apart from the loader's reader.
inline std::string hex_text(const Bytes& data, unsigned address = 0) {
    std::string out;
    char line[80];
    for (std::size_t i = 0; i < data.size(); i += 16) {
        const std::size_t n = std::min<std::size_t>(16, data.size() - i);
        const unsigned at = address + static_cast<unsigned>(i);
        unsigned sum = static_cast<unsigned>(n) + (at >> 8) + (at & 0xFF);
        int len = std::snprintf(line, sizeof line, ":%02X%04X00", static_cast<unsigned>(n), at);
        for (std::size_t k = 0; k < n; ++k) {
            len += std::snprintf(line + len, sizeof line - static_cast<std::size_t>(len), "%02X",
                                 data[i + k]);
            sum += data[i + k];
        }
        std::snprintf(line + len, sizeof line - static_cast<std::size_t>(len), "%02X\n",
                      (0x100 - (sum & 0xFF)) & 0xFF);
        out += line;
    }
    return out + ":00000001FF\n";
}

inline Bytes pattern(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return b;
}

// A board in the scan reply: boot and dryer versions, node id, type, status.
struct ScanEntry {
    std::uint8_t boot, dryer, node, type, status;
};

inline Bytes scan_reply(const std::vector<ScanEntry>& entries) {
    Bytes r{0x85, 160};
    r.resize(2 + 160, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ScanEntry& e = entries[i];
        std::copy_n(Bytes{e.boot, e.dryer, e.node, e.type, e.status}.begin(), 5,
                    r.begin() + 2 + static_cast<std::ptrdiff_t>(5 * i));
    }
    return with_crc(r);
}

// The boards behind the Display I/O board, answering at once: every request succeeds
// unless a test says otherwise, and every data block is kept.
struct BoardsPeer {
    std::vector<ScanEntry> entries;
    std::map<int, std::vector<Bytes>> blocks;  // node id -> data block requests
    std::vector<Bytes> requests;
    int open_node = 0;
    std::set<int> silent_nodes;       // never answer a link request to these
    std::set<int> failing_writes;     // answer data blocks with 0
    Bytes operator()(const Bytes& req) {
        requests.push_back(req);
        switch (req[0]) {
            case 1:
                if (silent_nodes.count(req[2])) return {};
                open_node = req[3] == 1 ? req[2] : 0;
                return with_crc({0x81, 2, req[2], req[3]});
            case 2: return with_crc({0x82, 3, 0, 0, 1});
            case 3: return with_crc({0x83, 2, 0, 1});
            case 4:
                blocks[open_node].push_back(req);
                return with_crc({0x84, 1, static_cast<std::uint8_t>(failing_writes.count(open_node) ? 0 : 1)});
            case 5: return scan_reply(entries);
            default: return {};
        }
    }
};

class LoaderFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }

    // n loader ticks, 50 ms apart.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            loader.tick();
            now += kTickPeriod;
        }
    }
    // Ticks until `done` holds; fails after `bound` ticks.
    template <class Pred>
    bool tick_until(Pred done, int bound = 20000) {
        for (int i = 0; i < bound; ++i) {
            if (done()) return true;
            tick();
        }
        return done();
    }

    void write_file(const std::string& relative, const std::string& content) {
        const std::filesystem::path p = dir.path() / "disk" / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

    // A scan answered by the peer with its entries, then the folder selected.
    void scan_and_select(const std::string& folder) {
        port.peer = std::ref(peer);
        loader.open_scan_dialog();
        ASSERT_TRUE(tick_until([&] { return loader.scan_complete(); }, 100));
        loader.select_program(folder, list_program_files(disk, folder));
    }

    bool logged(LogList list, const std::string& line) {
        const auto& l = screens.lines(list);
        return std::find(l.begin(), l.end(), line) != l.end();
    }

    orvane::test::TempFolder dir;
    Disk disk{dir.path() / "disk", dir.path() / "usb"};
    FakePort port;
    RecordingScreens screens;
    BoardsPeer peer;
    Loader::Clock::time_point now{};
    Loader loader{port, screens, disk, [this] { return now; }};
};

}  // namespace orvane::loader::test
