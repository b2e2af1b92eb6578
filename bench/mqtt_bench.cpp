// Remote monitoring as it costs the panel: the time from a frame that changes a value to the
// message at a subscriber, and the link's cycle times while the broker answers, hangs, or is
// gone. OrvaneDryer (release build) runs against a board simulated here, publishing to a
// Mosquitto broker of its own through a relay that can take the broker away.
// Usage: mqtt_bench [ROUNDS] [PHASE_SECONDS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "dryer/app/testing/simulated_board.h"
#include "platform/core/testing/child_process.h"
#include "platform/core/testing/mosquitto_broker.h"
#include "platform/core/testing/mqtt_subscriber.h"
#include "platform/core/testing/tcp_relay.h"
#include "platform/core/testing/temp_folder.h"

namespace {

using namespace std::chrono_literals;
using orvane::test::Received;
using orvane::test::Steady;
using Ms = std::chrono::duration<double, std::milli>;

const std::string kBase = "orvane/bench";

struct Stats {
    double min = 0, median = 0, p95 = 0, max = 0, mean = 0;
    std::size_t n = 0;
};

Stats stats(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.n = v.size();
    s.min = v.front();
    s.max = v.back();
    s.median = v[v.size() / 2];
    s.p95 = v[std::min(v.size() - 1, v.size() * 95 / 100)];
    for (double x : v) s.mean += x;
    s.mean /= static_cast<double>(v.size());
    return s;
}

void print(const char* what, const Stats& s) {
    std::printf("%-44s n=%-4zu min %7.1f  median %7.1f  mean %7.1f  p95 %7.1f  max %7.1f ms\n",
                what, s.n, s.min, s.median, s.mean, s.p95, s.max);
}

// Intervals between the display's packets that arrived in [from, to).
std::vector<double> cycles(const std::vector<Steady::time_point>& a, Steady::time_point from,
                           Steady::time_point to) {
    std::vector<double> out;
    for (std::size_t i = 1; i < a.size(); ++i)
        if (a[i - 1] >= from && a[i] < to) out.push_back(Ms(a[i] - a[i - 1]).count());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    const auto phase = std::chrono::seconds(argc > 2 ? std::atoi(argv[2]) : 20);

    orvane::test::TempFolder dir;
    orvane::test::MosquittoBroker broker(dir.path());
    if (!broker.start()) {
        std::fprintf(stderr, "mqtt_bench: the broker did not start\n");
        return 1;
    }
    orvane::test::TcpRelay relay(broker.port());
    orvane::test::SimulatedBoard board;
    orvane::test::MqttSubscriber sub(broker.port());
    if (!sub.subscribed()) return 1;

    const fs::path home = dir.path() / "display";
    fs::create_directories(home);
    std::FILE* f = std::fopen((home / "settings.ini").c_str(), "w");
    std::fputs("[MQTT]\nDEVICE_ID=bench\n", f);
    std::fclose(f);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    orvane::test::ChildProcess display(
        ORVANE_DRYER_PATH, {"--port", board.port(), "--disk-root", (home / "disk").string(),
                            "--settings", (home / "settings.ini").string(), "--mqtt",
                            "mqtt://127.0.0.1:" + std::to_string(relay.port())});
    if (!sub.wait_for(kBase + "/link", "online", 60s)) {
        std::fprintf(stderr, "mqtt_bench: the display did not come online\n");
        return 1;
    }

    // Latency: a new shutdown each round, a different pair each time so that the recorder's
    // hold-off never holds one back; then its clearing.
    std::vector<double> event_ms, warning_ms, clear_ms;
    for (int i = 0; i < rounds; ++i) {
        const int node = 2 + i % 6;
        const int warning = 1 + (i / 6) % 19;
        char code[8];
        std::snprintf(code, sizeof code, "%02X%02X", node, warning);
        sub.forget();
        board.command("warn " + std::to_string(node) + " " + std::to_string(warning));
        const auto event = sub.wait_for(
            [&](const Received& r) {
                return r.topic == kBase + "/shutdown" &&
                       r.payload.find(std::string("\"code\":\"") + code) != std::string::npos;
            },
            30s);
        const auto active = sub.wait_for(
            [&](const Received& r) {
                return r.topic == kBase + "/warning" &&
                       r.payload.find(std::string("\"code\":\"") + code) != std::string::npos;
            },
            30s);
        const auto sent = board.change_sent();
        if (!event || !active || !sent) {
            std::fprintf(stderr, "mqtt_bench: round %d got no message\n", i);
            return 1;
        }
        event_ms.push_back(Ms(event->at - *sent).count());
        warning_ms.push_back(Ms(active->at - *sent).count());

        sub.forget();
        board.command("clear");
        const auto cleared = sub.wait_for(kBase + "/warning", R"({"code":"","text":""})", 30s);
        const auto clear_sent = board.change_sent();
        if (!cleared || !clear_sent) return 1;
        clear_ms.push_back(Ms(cleared->at - *clear_sent).count());
    }
    std::printf("From the frame that carries a change to the message at a subscriber:\n");
    print("  shutdown event (published at once)", stats(event_ms));
    print("  active warning (the 1 s task's values)", stats(warning_ms));
    print("  warning cleared (the 1 s task's values)", stats(clear_ms));

    // Cycle times of the link: broker answering, hanging (takes the connection, never answers),
    // and gone (connections refused).
    std::printf("\nThe link's cycle (packet to packet, 350 ms nominal):\n");
    auto t0 = Steady::now();
    std::this_thread::sleep_for(phase);
    auto t1 = Steady::now();
    relay.hang();
    std::this_thread::sleep_for(phase);
    auto t2 = Steady::now();
    relay.cut();
    std::this_thread::sleep_for(phase);
    auto t3 = Steady::now();
    relay.restore();
    const auto a = board.arrivals();
    print("  broker answering", stats(cycles(a, t0, t1)));
    print("  broker hanging", stats(cycles(a, t1, t2)));
    print("  broker unreachable (refused)", stats(cycles(a, t2, t3)));
    std::printf("  resync packets (link lost) during the run: %s\n",
                board.resync_seen() ? "yes" : "none");
    return 0;
}
