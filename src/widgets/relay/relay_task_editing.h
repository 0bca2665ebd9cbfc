#pragma once

#include "controllers/panel/relay/relay_timer_codec.h"
#include "widgets/relay/relay_dialogs.h"

#include <functional>

class LanguageController;
class QComboBox;
class QDialog;
class QWidget;
class RelayPanelCore;

// The timer-task edits that open a dialog, for the task editors of both page
// sets. Each dialog is bound to the list it opened on: once the device has
// replaced the list (a "relayParameters" reply), confirming changes nothing.
namespace RelayTaskEditing
{

// The drop-downs' entries, in the order they list them.
inline constexpr RelayRepeat kRepeats[] = { RelayRepeat::once, RelayRepeat::yearly, RelayRepeat::monthly,
    RelayRepeat::daily, RelayRepeat::weekly, RelayRepeat::hourly, RelayRepeat::minutely };
inline constexpr RelayChannel kChannels[]
    = { RelayChannel::relay1, RelayChannel::relay2, RelayChannel::both };
inline constexpr RelayAction kActions[] = { RelayAction::off, RelayAction::on, RelayAction::jog };

// A task row's three drop-downs (repeat, channel, action), showing the task
// and greyed while it is disabled. A choice edits the task at index in the
// core; a jog asks for its time first (chooseAction), and onJogCancelled
// runs when that dialog is dismissed, so the row can show the old action.
struct TaskBoxes {
    QComboBox* repeat;
    QComboBox* channel;
    QComboBox* action;
};
TaskBoxes buildTaskBoxes(RelayPanelCore& core, int index, const RelayTimerTask& task, QWidget* row,
    RelayDialogLook look, std::function<void()> onJogCancelled);

// The row's jog text: "3.0s" for a jog, a blank otherwise.
QString jogText(const RelayTimerTask& task);

// A new action for the task at index. Off and on take at once; a jog first
// asks for its time (the task's own, 3.0 s for none) and returns that
// dialog; dismissed, the task keeps its action.
RelayJogTimeDialog* chooseAction(
    RelayPanelCore& core, int index, RelayAction action, QWidget* parent, RelayDialogLook look);

// The picker of the task's repeat: the date-and-time picker for once (from
// now) and yearly (from the task's date), the column picker for the others.
// Nothing for a disabled task. The picker's texts follow the language
// setting (none: "system").
QDialog* selectTime(RelayPanelCore& core, int index, const LanguageController* language, QWidget* parent,
    int unitWidth = RelayColumnPickerDialog::kDesktopUnitWidth);

}
