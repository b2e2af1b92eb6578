#include <cstdio>
#include <memory>

#include "dryer/app/dryer_app.h"
#include "dryer/app/monitor_readings.h"
#include "dryer/app/mqtt_setup.h"
#include "dryer/app/wiring.h"
#include "dryer/warnings/warning_catalogue.h"

namespace orvane {
namespace {

void say(const std::string& line) {
    std::fprintf(stderr, "OrvaneDryer: %s\n", line.c_str());
}

// The publisher and what the dryer publishes through it, kept by the hooks that feed them.
struct Monitoring {
    Monitoring(const MqttSetup& setup, std::unique_ptr<MqttClient> client)
        : publisher(std::move(client)), monitor(setup.monitor, *publisher) {}
    std::unique_ptr<MqttClient> publisher;
    DryerMonitor monitor;
};

}  // namespace

void wire_mqtt(DryerApp& app, const AppOptions& options) {
    const MqttSetupResult r = mqtt_setup(options, app.registry(), host_name());
    if (!r.setup) {
        if (!r.error.empty()) say("mqtt: " + r.error + "; not publishing");
        return;
    }
    std::string error;
    auto publisher = load_mqtt_publisher(r.setup->connection, say, &error);
    if (!publisher) {
        say("mqtt: " + error + "; not publishing");
        return;
    }
    say("mqtt: publishing dryer " + r.setup->monitor.device_id + " to " + r.setup->connection.host +
        ":" + std::to_string(r.setup->connection.port) + " below " + r.setup->monitor.base);
    auto monitoring = std::make_shared<Monitoring>(*r.setup, std::move(publisher));

    // Values once a second from the GUI thread; the publisher's own thread does the network.
    app.on_second = [&app, monitoring] {
        monitoring->monitor.update(read_dryer(app.model(), app.link().state()));
    };
    // Shutdowns as the recorder stores them, after it.
    auto recorder = std::move(app.on_shutdown);
    app.on_shutdown = [&app, monitoring, recorder](std::uint8_t node_id, std::uint8_t warning_id) {
        if (recorder) recorder(node_id, warning_id);
        monitoring->monitor.shutdown({node_id, warning_id,
                                      std::string(warning_message(node_id, warning_id)),
                                      std::string(node_name(node_id)), app.clock().now()});
    };
}

}  // namespace orvane
