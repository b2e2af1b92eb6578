#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "loader/logic/loader.h"

namespace orvane::loader::test {

using Bytes = std::vector<std::uint8_t>;

// The line for the loader's tests: bytes the test lets "arrive" are read back as a serial
// port would return them; every write is kept, and a peer may answer it at once.
class FakePort : public LoaderPort {
public:
    std::size_t read(std::uint8_t* buf, std::size_t max) override {
        const std::size_t n = std::min(max, arrived.size());
        std::copy_n(arrived.begin(), n, buf);
        arrived.erase(arrived.begin(), arrived.begin() + static_cast<std::ptrdiff_t>(n));
        return n;
    }
    std::size_t write(const std::uint8_t* data, std::size_t n) override {
        written.emplace_back(data, data + n);
        if (peer) {
            const Bytes reply = peer(written.back());
            arrive(reply);
        }
        return n;
    }
    void purge() override {
        arrived.clear();
        ++purges;
    }
    void arrive(const Bytes& bytes) { arrived.insert(arrived.end(), bytes.begin(), bytes.end()); }

    std::deque<std::uint8_t> arrived;
    std::vector<Bytes> written;
    int purges = 0;
    std::function<Bytes(const Bytes& request)> peer;
};

// The screens as the loader's steps see them: lists of lines, kept for the test.
class RecordingScreens : public LoaderScreens {
public:
    void add_line(LogList list, std::string_view line) override {
        lines(list).emplace_back(line);
    }
    void replace_last_line(LogList list, std::string_view line) override {
        auto& l = lines(list);
        if (l.empty()) {
            l.emplace_back(line);
        } else {
            l.back() = line;
        }
    }
    void clear_list(LogList list) override { lines(list).clear(); }
    void highlight_board_row(int row) override { highlighted.push_back(row); }
    void close_upload_dialog() override { ++upload_closed; }
    void close_splash() override { ++splash_closed; }
    void message_box(std::string_view text, std::string_view caption) override {
        boxes.emplace_back(std::string(caption) + "|" + std::string(text));
    }
    void report(std::string_view line) override { reports.emplace_back(line); }

    std::vector<std::string>& lines(LogList list) {
        return list == LogList::scan ? scan : upload;
    }

    std::vector<std::string> scan;
    std::vector<std::string> upload;
    std::vector<int> highlighted;
    int upload_closed = 0;
    int splash_closed = 0;
    std::vector<std::string> boxes;
    std::vector<std::string> reports;
};

}  // namespace orvane::loader::test
