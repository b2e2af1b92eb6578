// A VNC viewer for the display benchmark: connects to the remote view, takes every frame it is
// sent until the display goes away, and says how many it got.
// Usage: vnc_viewer PORT PASSWORD
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/ui/testing/vnc_test_client.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vnc_viewer PORT PASSWORD\n");
        return 2;
    }
    orvane::ui::test::VncTestClient client;
    const int port = std::atoi(argv[1]);
    for (int tries = 0; !client.connect(port, argv[2]); ++tries) {
        if (tries == 200) {
            std::fprintf(stderr, "vnc_viewer: could not connect to port %d\n", port);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    while (!client.closed()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::printf("%d\n", client.updates());
    return 0;
}
