// The entry of the remote view's module (remote_view_from_settings opens it).
#include "platform/ui/remote_view.h"

extern "C" __attribute__((visibility("default"))) orvane::ui::RemoteViewSession*
orvane_remote_view_start(orvane::ui::RootSurface* root, const orvane::ui::RemoteViewConfig* config,
                         const std::string* program, std::string* error) {
    return orvane::ui::RemoteView::start(*root, *config, *program, error).release();
}
