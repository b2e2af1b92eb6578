#include "dryer/service/user_settings.h"

#include "dryer/model/frame_layout.h"

namespace orvane::service {

using namespace user_settings;

ui::DialogHandler UserSettings::handler() {
    ui::DialogHandler h;
    h.command = [this](ui::Dialog& d, int id) {
        switch (id) {
            case kSave:
                request(kSaveBit);
                return d.end(kSave);
            case kRestore:
                request(kRestoreBit);
                return d.end(kRestore);
            case kCancel:
                return d.end(kCancel);
            default:
                return;
        }
    };
    return h;
}

void UserSettings::request(std::uint8_t bit) {
    // The byte also carries the units and the view choice: they go out as the board has them,
    // and never an earlier save or restore again.
    const std::size_t k = frame::display_settings.offset;
    const auto value =
        static_cast<std::uint8_t>((model_.dryer_status.get(k) & ~(kSaveBit | kRestoreBit)) | bit);
    model_.request(model_.pending.display_settings_request, k, &value, 1);
}

}  // namespace orvane::service
