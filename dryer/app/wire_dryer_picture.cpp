#include <QTimer>
#include <memory>

#include "dryer/app/dryer_app.h"
#include "dryer/app/wiring.h"
#include "dryer/views/dryer_pic.h"

namespace orvane {

void wire_dryer_picture(DryerApp& app) {
    ui::ScreenWindow* window = app.screens().window(ScreenId::dryer_pic);
    if (window == nullptr) return;
    auto picture = std::make_shared<views::DryerPic>(app.model(), app.tasks().state());
    // A modal box cannot open inside a paint, so it opens right after it.
    picture->on_unload_manual = [&app, window] {
        QTimer::singleShot(0, window, [&app] {
            app.prompter().ask(views::kUnloadManualText, views::kUnloadManualCaption,
                               ui::Buttons::ok, ui::Icon::none);
        });
    };
    window->on_paint = [picture](ui::Canvas& canvas) { picture->paint(canvas); };
}

}  // namespace orvane
