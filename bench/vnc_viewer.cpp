// A VNC viewer for the display benchmark and the panel trial.
//   vnc_viewer PORT PASSWORD              takes every frame it is sent until the display goes
//                                         away, and says how many it got
//   vnc_viewer --save FILE PORT PASSWORD  waits until the screen has stayed the same for a
//                                         second, writes that frame (PNG, or PPM by the name's
//                                         ending) and leaves
//   vnc_viewer --same FRAME IMAGE...      exits 0 when FRAME equals one of the IMAGEs pixel for
//                                         pixel (the viewer's frame against the display's own
//                                         screenshots)
#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/ui/testing/vnc_test_client.h"

namespace {

using Clock = std::chrono::steady_clock;

int usage() {
    std::fprintf(stderr,
                 "usage: vnc_viewer [--save FILE] PORT PASSWORD\n"
                 "       vnc_viewer --same FRAME IMAGE...\n");
    return 2;
}

QImage pixels(const QString& file) {
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

int same(int argc, char** argv) {
    const QImage frame = pixels(QString::fromLocal8Bit(argv[0]));
    if (frame.isNull()) {
        std::fprintf(stderr, "vnc_viewer: cannot read %s\n", argv[0]);
        return 2;
    }
    long fewest = -1;
    for (int i = 1; i < argc; ++i) {
        const QImage image = pixels(QString::fromLocal8Bit(argv[i]));
        if (image.size() != frame.size()) continue;
        long differ = 0;
        for (int y = 0; y < frame.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x) differ += (a[x] & 0xffffff) != (b[x] & 0xffffff);
        }
        if (differ == 0) {
            std::printf("%s equals %s\n", argv[0], argv[i]);
            return 0;
        }
        if (fewest < 0 || differ < fewest) fewest = differ;
    }
    std::printf("%s equals none of the %d images (%ld pixels differ from the nearest of its size)\n",
                argv[0], argc - 1, fewest);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string save;
    int first = 1;
    if (argc >= 2 && std::string(argv[1]) == "--same") {
        if (argc < 4) return usage();
        return same(argc - 2, argv + 2);
    }
    if (argc >= 3 && std::string(argv[1]) == "--save") {
        save = argv[2];
        first = 3;
    }
    if (argc - first != 2) return usage();

    orvane::ui::test::VncTestClient client;
    const int port = std::atoi(argv[first]);
    for (int tries = 0; !client.connect(port, argv[first + 1]); ++tries) {
        if (tries == 200) {
            std::fprintf(stderr, "vnc_viewer: could not connect to port %d\n", port);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (save.empty()) {
        while (!client.closed()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::printf("%d\n", client.updates());
        return 0;
    }

    if (!client.wait_for([](const QImage&) { return true; })) {
        std::fprintf(stderr, "vnc_viewer: no frame came\n");
        return 1;
    }
    // A screen that keeps changing (a clock) gives the last frame after 30 seconds.
    const auto give_up = Clock::now() + std::chrono::seconds(30);
    int seen = client.updates();
    auto quiet_since = Clock::now();
    while (Clock::now() < give_up && Clock::now() - quiet_since < std::chrono::seconds(1)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (client.closed()) break;
        if (const int now = client.updates(); now != seen) {
            seen = now;
            quiet_since = Clock::now();
        }
    }
    const QImage frame = client.frame();
    client.disconnect();
    if (!frame.save(QString::fromStdString(save))) {
        std::fprintf(stderr, "vnc_viewer: cannot write %s\n", save.c_str());
        return 1;
    }
    std::printf("%dx%d frame written to %s\n", frame.width(), frame.height(), save.c_str());
    return 0;
}
