/*
 * Runs the dialog that lists the stored shutdowns, sorts them, opens the help of the selected one,
 * exports them and clears them. The dialog framework enters through the two callbacks made by
 * handler(): init prepares the list, and command turns control ids into calls of the private
 * methods. The rows come from ShutdownHistory in display order, at most as many as its last count
 * refresh found. The help flag and the clearing countdown live in PeriodicTasks, so they outlast
 * one showing of the dialog.
 */
#include "dryer/warnings/history_dialog.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "dryer/warnings/warning_catalogue.h"
#include "platform/ui/controls.h"

namespace orvane {
namespace {

namespace hc = history_control;

QTreeWidget* list_of(const ui::Dialog& d) {
    return ui::find_control_as<QTreeWidget>(d.client(), hc::list);
}

QString qstring(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

}  // namespace

// Keeps references and owns none of these objects, so they must all outlive the dialog.
HistoryDialog::HistoryDialog(ShutdownHistory& history, HelpDialog& help, PeriodicTasks& tasks,
                             ShellHost& host, const Disk& disk, ui::Prompter& prompter)
    : history_(history),
      help_(help),
      tasks_(tasks),
      host_(host),
      disk_(disk),
      prompter_(prompter) {}

ui::DialogHandler HistoryDialog::handler() {
    ui::DialogHandler h;
    // Both callbacks capture this, so the HistoryDialog must stay alive and in place as long as
    // the handler is in use.
    h.init = [this](ui::Dialog& d) { init(d); };
    h.command = [this](ui::Dialog& d, int id) { command(d, id); };
    return h;
}

void HistoryDialog::init(ui::Dialog& d) {
    if (QTreeWidget* list = list_of(d)) {
        list->clear();
        list->setColumnCount(4);
        list->setHeaderLabels({"Shutdown ID", "Node ID", "Date", "Time"});
        list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The first two widths are overridden below, so the columns end at 315, 100, 90 and 90.
        const int widths[] = {280, 140, 90, 90};
        for (int c = 0; c < 4; ++c) list->setColumnWidth(c, widths[c]);
        // The Node ID column takes what the longest node name needs from the message column,
        // which keeps room for the longest message.
        list->setColumnWidth(0, 315);
        list->setColumnWidth(1, 100);
    }
    // Must come before fill: the list reads no more records than this count, so a stale count
    // would hide newer shutdowns.
    history_.refresh_count();
    fill(d, SortOrder::time_message_node);
    ui::check_control(d.client(), hc::sorted_by_date, true);
    ui::check_control(d.client(), hc::sorted_by_warning, false);
}

void HistoryDialog::command(ui::Dialog& d, int id) {
    switch (id) {
        case hc::sort_by_warning:
            fill(d, SortOrder::message_node_time);
            mark(d, hc::sorted_by_warning);
            break;
        case hc::sort_by_date:
            fill(d, SortOrder::time_message_node);
            mark(d, hc::sorted_by_date);
            break;
        case hc::sort_by_node:
            fill(d, SortOrder::node_message_time);
            mark(d, hc::sorted_by_node);
            break;
        case hc::copy_to_usb:
            copy_to_usb();
            break;
        case hc::show_help:
            show_help(d);
            break;
        case hc::exit:
            exit(d);
            break;
        case hc::clear:
            clear(d);
            break;
        default:
            break;
    }
}

void HistoryDialog::fill(ui::Dialog& d, SortOrder order) {
    QTreeWidget* list = list_of(d);
    if (list == nullptr) return;
    const auto rows = history_.rows(order);
    // The old rows are removed only once new ones are in hand, so a history that cannot be read
    // leaves the list as it was.
    if (!rows) return;
    list->clear();
    for (const HistoryRow& r : *rows) {
        // The list given as parent owns the item and deletes it in clear().
        new QTreeWidgetItem(list, QStringList{qstring(r.message), qstring(r.node_name),
                                              qstring(r.date), qstring(r.time)});
    }
}

// `checked` is the id of one box; the other two are switched off. With sorted_by_date, 1046 is set
// while 1045 and 1047 are cleared.
void HistoryDialog::mark(ui::Dialog& d, int checked) {
    for (int box : {hc::sorted_by_warning, hc::sorted_by_date, hc::sorted_by_node})
        ui::check_control(d.client(), box, box == checked);
}

void HistoryDialog::show_help(ui::Dialog& d) {
    // Set even when nothing is selected below; exit() resets it.
    tasks_.help_opened_from_history = true;
    QTreeWidget* list = list_of(d);
    const QList<QTreeWidgetItem*> selected =
        list ? list->selectedItems() : QList<QTreeWidgetItem*>{};
    if (selected.isEmpty()) {
        prompter_.ask("Select an item, then press \"Show Help File\".", "NO ITEM SELECTED",
                      ui::Buttons::ok_cancel, ui::Icon::information);
        return;
    }
    // The warning pair is decoded from the text of column 0, so that column must keep the message
    // with its code. The byte array is a named variable because the string_view below points into
    // it.
    const QByteArray message = selected.front()->text(0).toUtf8();
    const WarningPair pair = decode_warning_code(
        std::string_view(message.constData(), static_cast<std::size_t>(message.size())));
    help_.open(host_, pair.node_id, pair.warning_id);
}

void HistoryDialog::copy_to_usb() {
    // Retry looks for the drive again; any other answer gives up. Once a drive is present the
    // question is asked once, and whatever the answer, the loop ends.
    for (;;) {
        if (disk_.usb_present()) {
            if (prompter_.ask("Copy dryer shutdown history to USB flash card as file "
                              "\"DryerShutdownHistory.txt\".",
                              "SHUTDOWN HISTORY TO USB FLASH CARD", ui::Buttons::yes_no_cancel,
                              ui::Icon::information) == ui::Answer::yes)
                history_.export_to_usb(prompter_);
            return;
        }
        if (prompter_.ask("Please insert flash card into USB port.", "USB FLASH CARD NOT PRESENT",
                          ui::Buttons::retry_cancel, ui::Icon::stop) != ui::Answer::retry)
            return;
    }
}

void HistoryDialog::exit(ui::Dialog& d) {
    tasks_.help_opened_from_history = false;
    // A reference into the shared state, so the assignment below changes the countdown itself. At
    // zero the command asks about clearing and leaves the dialog open; at any other value it
    // closes the dialog. The countdown goes back to 10 before the question, so it is already
    // restarted while the prompt waits.
    unsigned& countdown = tasks_.state().clear_gesture_countdown;
    if (countdown == 0) {
        countdown = 10;
        clear(d);
    } else {
        d.end(hc::exit);
    }
}

void HistoryDialog::clear(ui::Dialog& d) {
    if (prompter_.ask("Are you sure you want to clear the Shutdown History?",
                      "CLEARING SHUTDOWN HISTORY!", ui::Buttons::yes_no,
                      ui::Icon::exclamation) != ui::Answer::yes)
        return;
    history_.clear();
    // fill leaves the old rows standing when the history cannot be read, so the list is emptied
    // here first. The count needs no refresh, as ShutdownHistory::clear has done it.
    if (QTreeWidget* list = list_of(d)) list->clear();
    fill(d, SortOrder::time_message_node);
    ui::check_control(d.client(), hc::sorted_by_date, true);
    ui::check_control(d.client(), hc::sorted_by_warning, false);
}

}  // namespace orvane
