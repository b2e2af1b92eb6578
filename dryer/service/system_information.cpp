/*
 * Fills a dialog's labels with the version, time, date, memory figures and a fixed notice. Opening
 * the dialog styles the labels and fills them once; after that, each paint queues another fill on
 * the event loop. A fill reads the clock and the memory source, has all the texts built together,
 * and writes only those that differ, so the cycle of paint and fill comes to rest.
 */
#include "dryer/service/system_information.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <cstdio>

#include "platform/ui/controls.h"
#include "platform/ui/qt_canvas.h"

namespace orvane::service {
namespace {

using namespace system_info;

constexpr int kFields[] = {kVersion, kTime, kDate, kMemorySize, kFreeMemory, kNotice};

std::string bytes_line(const char* label, std::uint64_t bytes) {
    char text[96];
    // The cast is needed because %llu expects unsigned long long, and std::uint64_t is a different
    // type on some platforms.
    std::snprintf(text, sizeof text, "%s: %llu Bytes", label,
                  static_cast<unsigned long long>(bytes));
    return text;
}

void set_if_changed(ui::Dialog& d, int id, const std::string& text) {
    // Setting a text asks for another paint: only changes are set.
    if (ui::control_text(d.client(), id) != text) ui::set_control_text(d.client(), id, text);
}

}  // namespace

SystemInformationText system_information_text(const LocalTime& now, const MemoryStatus& memory) {
    char version[32];
    // Two digits with a leading zero: version 1 and 6 give "VER: 1.06".
    std::snprintf(version, sizeof version, "VER: %d.%02d", kVersionMajor, kVersionMinor);
    // The order must follow the struct's members: they are all strings, so a swap would still
    // compile.
    return {version, format_time(now, "h':'mm':'ss tt"), format_date(now, "dddd  MMM dd',' yyy"),
            bytes_line("RAM MEMORY SIZE", memory.total),
            bytes_line("FREE RAM MEMORY", memory.available)};
}

ui::DialogHandler SystemInformation::handler() {
    ui::DialogHandler h;
    h.init = [this](ui::Dialog& d) { init(d); };
    h.command = [](ui::Dialog& d, int id) {
        if (id == kExit) d.end(kExit);
    };
    // The fields are filled right after the paint, not inside it.
    h.paint = [this](ui::Dialog& d, ui::Canvas&) {
        // The pointer turns null if the dialog is destroyed before the queued call runs.
        QPointer<ui::Dialog> guard(&d);
        QTimer::singleShot(0, d.client(), [this, guard] {
            if (guard) fill(*guard);
        });
    };
    return h;
}

void SystemInformation::init(ui::Dialog& d) {
    const QFont font = ui::panel_font({14, 500});
    for (int id : kFields) {
        auto* label = ui::find_control_as<QLabel>(d.client(), id);
        if (label == nullptr) continue;
        label->setFont(font);
        // Black on the system's window colour.
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        p.setColor(QPalette::Window, Qt::white);
        label->setPalette(p);
        // Without this the label would not paint the Window colour set above.
        label->setAutoFillBackground(true);
    }
    fill(d);
}

void SystemInformation::fill(ui::Dialog& d) {
    std::optional<MemoryStatus> memory = memory_();
    if (!memory && !memory_failure_told_) {
        // Set once and not cleared here, so repeated fills do not repeat the message.
        memory_failure_told_ = true;
        std::fprintf(stderr, "OrvaneDryer: the machine's memory figures cannot be read\n");
    }
    const SystemInformationText t =
        system_information_text(clock_.now(), memory.value_or(MemoryStatus{}));
    set_if_changed(d, kVersion, t.version);
    set_if_changed(d, kTime, t.time);
    set_if_changed(d, kDate, t.date);
    set_if_changed(d, kMemorySize, t.memory_size);
    set_if_changed(d, kFreeMemory, t.free_memory);
    set_if_changed(d, kNotice, kNoticeLine);
}

}  // namespace orvane::service
