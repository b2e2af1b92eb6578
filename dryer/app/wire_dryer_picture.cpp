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
    // The animation asks for the whole window ten times a second; only a few icons move.
    ui::paint_changes_only(
        *window, [picture](ui::Canvas& canvas) { picture->draw(canvas); },
        [picture] { picture->check_unload_manual(); });
}

}  // namespace orvane
