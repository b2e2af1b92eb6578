#pragma once

#include "dryer/shell/periodic_tasks.h"
#include "dryer/shell/shell_host.h"
#include "dryer/warnings/help_dialog.h"
#include "dryer/warnings/shutdown_history.h"
#include "platform/ui/dialog.h"

namespace orvane {

namespace history_control {
inline constexpr int list = 1105;
inline constexpr int exit = 1107;
inline constexpr int clear = 1108;
inline constexpr int sort_by_warning = 1109;
inline constexpr int copy_to_usb = 1110;
inline constexpr int sort_by_date = 1111;
inline constexpr int sort_by_node = 1112;
inline constexpr int show_help = 1113;
inline constexpr int sorted_by_warning = 1045;
inline constexpr int sorted_by_date = 1046;
inline constexpr int sorted_by_node = 1047;
}  // namespace history_control

// Dialog 197, "Shutdown History -29": the stored shutdowns in one of three orders, their help,
// the export to the USB flash drive and, held EXIT for five seconds, clearing.
class HistoryDialog {
public:
    HistoryDialog(ShutdownHistory& history, HelpDialog& help, PeriodicTasks& tasks, ShellHost& host,
                  const Disk& disk, ui::Prompter& prompter);

    ui::DialogHandler handler();

private:
    void init(ui::Dialog& d);
    void command(ui::Dialog& d, int id);
    void fill(ui::Dialog& d, SortOrder order);
    void mark(ui::Dialog& d, int checked);
    void show_help(ui::Dialog& d);
    void copy_to_usb();
    void exit(ui::Dialog& d);
    void clear(ui::Dialog& d);

    ShutdownHistory& history_;
    HelpDialog& help_;
    PeriodicTasks& tasks_;
    ShellHost& host_;
    const Disk& disk_;
    ui::Prompter& prompter_;
};

}  // namespace orvane
