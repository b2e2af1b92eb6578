// The settings file as anyone may have edited it: reading never fails loudly, and storing a
// value keeps every other value as it was and reads back as stored.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "dryer/shell/settings.h"
#include "fuzz/fuzz_input.h"
#include "platform/core/registry.h"

using namespace orvane;
namespace fs = std::filesystem;

namespace {

// The last entry is the second one in lower case, so an input can store under one spelling while
// the file holds the other.
constexpr std::array<std::string_view, 5> kNames = {"GRAPH_HORIZONTAL_SCALE", "GRAPH_TRACES_ON_OFF",
                                                    "TEMP_DATA_LOG_SAMPLE_TIME",
                                                    "SCREEN_VIEW_SELECTION", "graph_traces_on_off"};
constexpr std::array<std::string_view, 3> kKeys = {kSettingsKey, "Software\\Other", "S"};

// The process id in the name keeps fuzzers running side by side from overwriting each other's
// file.
fs::path work_file() {
    const fs::path shm = "/dev/shm";
    const fs::path base = fs::is_directory(shm) ? shm : fs::temp_directory_path();
    return base / ("orvane-settings-fuzz-" + std::to_string(::getpid()) + ".ini");
}

// Setting bit 0x20 folds ASCII case, so 'G' (0x47) and 'g' (0x67) both give 0x67. It also merges
// some punctuation, which does not matter for the fixed names compared here.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path file = work_file();
    fuzz::Input in(data, size);
    const std::size_t key_index = in.byte() % kKeys.size();
    const std::size_t name_index = in.byte() % kNames.size();
    const std::uint8_t value = in.byte();
    {
        // The inner scope closes the stream, so the bytes have left its buffer before the registry
        // is given the file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        const std::string_view content = in.rest();
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    Registry registry(file);

    // Taken before the store, since these are the values the other entries are compared with
    // afterwards.
    std::array<std::array<std::optional<std::uint8_t>, kNames.size()>, kKeys.size()> before{};
    for (std::size_t k = 0; k < kKeys.size(); ++k)
        for (std::size_t n = 0; n < kNames.size(); ++n)
            before[k][n] = registry.load(kKeys[k], kNames[n]);

    const std::string_view key = kKeys[key_index];
    const std::string_view name = kNames[name_index];
    // A refused store ends the run without the checks below.
    if (!registry.store(key, name, value)) return 0;
    FUZZ_REQUIRE(registry.load(key, name) == value);
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
        for (std::size_t n = 0; n < kNames.size(); ++n) {
            // Both spellings of the stored name are skipped: after a store to GRAPH_TRACES_ON_OFF,
            // graph_traces_on_off may rightly have changed too.
            if (same_name(kKeys[k], key) && same_name(kNames[n], name)) continue;
            FUZZ_REQUIRE(registry.load(kKeys[k], kNames[n]) == before[k][n]);
        }
    }
    return 0;
}
