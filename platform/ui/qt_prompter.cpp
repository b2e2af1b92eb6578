/*
 * Shows a message box on the root surface and waits for its answer. ask() turns the button set
 * into a list of ids, labels and answers, puts a blocker over the surface, builds the box above it
 * and runs a nested event loop. A pressed button reaches the client area's command handler, which
 * looks the id up in the same list, stores the answer and ends the loop. The box computes its
 * whole layout in its constructor, from the text, caption and number of buttons.
 */
#include "platform/ui/qt_prompter.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <optional>

#include "platform/ui/controls.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/window_parts.h"

namespace orvane::ui {

namespace {

// Ties a button's control id to its label and to the answer that ask() returns for it.
struct BoxButton {
    int id;
    const char* label;
    Answer answer;
};

constexpr BoxButton kOk{QtPrompter::kOkId, "OK", Answer::ok};
constexpr BoxButton kCancel{QtPrompter::kCancelId, "Cancel", Answer::cancel};
constexpr BoxButton kYes{QtPrompter::kYesId, "Yes", Answer::yes};
constexpr BoxButton kNo{QtPrompter::kNoId, "No", Answer::no};
constexpr BoxButton kRetry{QtPrompter::kRetryId, "Retry", Answer::retry};

// The order here is the order on screen, from left to right.
std::vector<BoxButton> buttons_of(Buttons buttons) {
    switch (buttons) {
        case Buttons::ok:
            return {kOk};
        case Buttons::ok_cancel:
            return {kOk, kCancel};
        case Buttons::yes_no:
            return {kYes, kNo};
        case Buttons::yes_no_cancel:
            return {kYes, kNo, kCancel};
        case Buttons::retry_cancel:
            return {kRetry, kCancel};
    }
    return {kOk};
}

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;
constexpr int kMaxTextWidth = 420;
constexpr Font kTextFont{.height = 13, .weight = 400};
constexpr Font kCaptionFont{.height = 13, .weight = 700};

class PromptIcon : public QWidget {
public:
    PromptIcon(QWidget* parent, Icon icon) : QWidget(parent), icon_(icon) {
        setFixedSize(kIconSize, kIconSize);
        // Touches on the icon pass through to the client area beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // One pixel is left free all round so that the smoothed outline is not cut at the widget's
        // edge.
        const QRectF r(1, 1, kIconSize - 2, kIconSize - 2);
        p.setPen(QPen(Qt::black, 1));
        switch (icon_) {
            case Icon::none:
                return;
            case Icon::question:
            case Icon::information:
                p.setBrush(QColor(0x20, 0x40, 0xC0));
                p.drawEllipse(r);
                glyph(p, r, icon_ == Icon::question ? "?" : "i", Qt::white);
                return;
            case Icon::exclamation:
                p.setBrush(QColor(0xF8, 0xD0, 0x20));
                p.drawPolygon(
                    QPolygonF{QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()});
                // Lowering the top by 6 moves the centre of the text down by 3, into the wider
                // part of the triangle.
                glyph(p, r.adjusted(0, 6, 0, 0), "!", Qt::black);
                return;
            case Icon::stop: {
                p.setBrush(QColor(0xD0, 0x10, 0x10));
                p.drawEllipse(r);
                p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
                // Insetting the 30-pixel circle by 9 leaves a 12-pixel square for the cross, from
                // 10 to 22 both ways.
                const QRectF x = r.adjusted(9, 9, -9, -9);
                p.drawLine(x.topLeft(), x.bottomRight());
                p.drawLine(x.bottomLeft(), x.topRight());
                return;
            }
        }
    }

private:
    static void glyph(QPainter& p, const QRectF& r, const char* text, QColor color) {
        p.setFont(panel_font({.height = 22, .weight = 700}));
        p.setPen(color);
        p.drawText(r, Qt::AlignCenter, QString::fromLatin1(text));
    }

    Icon icon_;
};

// Sizes are worked out for the client area first; the caption and frame are added around it
// afterwards.
class MessageBox : public QWidget {
public:
    MessageBox(QWidget* root, const QString& caption, const QString& text,
               const std::vector<BoxButton>& buttons, Icon icon)
        : QWidget(root) {
        setObjectName(QStringLiteral("message_box"));
        setWindowTitle(caption);
        // Qt does not clear the background of such a widget, so paintEvent has to cover whatever
        // the client area leaves bare.
        setAttribute(Qt::WA_OpaquePaintEvent);

        const QFont text_font = panel_font(kTextFont);
        // The height of 10000 is only a bound large enough not to limit the text; the width makes
        // it wrap.
        const QRect text_need = QFontMetrics(text_font).boundingRect(
            QRect(0, 0, kMaxTextWidth, 10000), Qt::TextWordWrap, text);
        const int text_left = kMargin + (icon == Icon::none ? 0 : kIconSize + kMargin);
        const int text_width = text_need.width() + 4;
        // As the label lays the text out, tabs expanded, so that no line is cut off.
        QLabel measure;
        measure.setTextFormat(Qt::PlainText);
        measure.setWordWrap(true);
        measure.setFont(text_font);
        measure.setText(text);
        const int text_height =
            std::max({text_need.height(), measure.heightForWidth(text_width), kIconSize});
        // There is one gap fewer than there are buttons: three take 3 * 90 - 10 = 260 pixels.
        const int row_width =
            static_cast<int>(buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
        const int caption_width =
            QFontMetrics(panel_font(kCaptionFont)).horizontalAdvance(caption) + 16;
        const int max_width = RootSurface::kWidth - 2 * ScreenWindow::kFrame;
        // The widest of text, button row and caption decides, with 180 as the least. The cap is
        // applied last, so a long caption cannot make the box wider than the surface.
        const int width =
            std::min(max_width, std::max({text_left + text_width + kMargin, row_width + 2 * kMargin,
                                          caption_width, 180}));
        const int height = kMargin + text_height + kMargin + kButtonHeight + kMargin;

        resize(captioned_outer_size({width, height}));
        client = new ClientArea(this, colors::grey);
        client->setGeometry(captioned_client_rect(size()));

        if (icon != Icon::none) {
            auto* i = new PromptIcon(client, icon);
            i->move(kMargin, kMargin + (text_height - kIconSize) / 2);
        }
        auto* label = new QLabel(client);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(text_font);
        label->setText(text);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The label takes all the width left over, which is more than the text needs when the
        // caption or buttons set the width.
        label->setGeometry(text_left, kMargin, width - text_left - kMargin, text_height);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        set_control_id(label, QtPrompter::kTextId);

        // For Yes/No in a client area 284 wide the row is 170, so the buttons start at 57 and 147.
        int x = (width - row_width) / 2;
        const int y = height - kMargin - kButtonHeight;
        for (const BoxButton& b : buttons) {
            create_control(client, {.type = ControlType::push_button,
                                    .id = b.id,
                                    .text = b.label,
                                    .rect = {x, y, kButtonWidth, kButtonHeight}});
            x += kButtonWidth + kButtonGap;
        }
        set_layer(this, Layer::modal);
        // A box taller than the surface starts at the top, which keeps its caption in view.
        move((RootSurface::kWidth - this->width()) / 2,
             std::max(0, (RootSurface::kHeight - this->height()) / 2));
    }

    ClientArea* client = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paint_caption_frame(p, size(), windowTitle());
    }
};

QString qstring(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

QtPrompter::QtPrompter(RootSurface& root) : root_(root) {}

// Blocks the caller but not the program: timers and posted calls go on running in the nested loop,
// so one of them may call ask() again.
Answer QtPrompter::ask(std::string_view text, std::string_view caption, Buttons buttons,
                       Icon icon) {
    const std::vector<BoxButton> choices = buttons_of(buttons);
    // The root is the parent of the box and could delete it while the loop runs. A QPointer then
    // turns null, and the deletes below do nothing.
    QPointer<QWidget> blocker = new_modal_blocker(&root_);
    QPointer<MessageBox> box =
        new MessageBox(&root_, qstring(caption), qstring(text), choices, icon);

    std::optional<Answer> answer;
    QEventLoop loop;
    // The handler refers to locals of this call, so the box must not outlive it. An id that is not
    // in the list also ends the loop, but leaves the answer empty.
    box->client->command = [&](int id) {
        for (const BoxButton& b : choices) {
            if (b.id == id) answer = b.answer;
        }
        loop.quit();
    };
    box->show();
    restack(&root_);
    // Nested questions stack up here; their loops end in reverse order, so pop_back() removes this
    // call's own box.
    open_.push_back(box);
    loop.exec();
    open_.pop_back();

    delete box.data();
    delete blocker.data();
    // A loop that ended without a known button counts as closing the box without a choice.
    return answer.value_or(cancelling_answer(buttons));
}

}  // namespace orvane::ui
