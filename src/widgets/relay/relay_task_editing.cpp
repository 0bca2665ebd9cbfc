#include "widgets/relay/relay_task_editing.h"

#include "controllers/panel/relay/relay_panel_core.h"
#include "translations/app_translations.h"
#include "widgets/cloud_history/history_date_time_picker.h"

#include <QComboBox>
#include <QDate>
#include <QPointer>
#include <QTime>

namespace RelayTaskEditing
{

namespace
{

template <class T, std::size_t N> int entryOf(const T (&values)[N], T value)
{
    for (std::size_t i = 0; i < N; ++i)
        if (values[i] == value)
            return int(i);
    return 0;
}

template <class T, std::size_t N>
QComboBox* taskBox(const T (&values)[N], T current, QString (*key)(T), bool enabled, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (T v : values)
        box->addItem(tr_(key(v)));
    box->setCurrentIndex(entryOf(values, current));
    box->setEnabled(enabled);
    return box;
}

}

TaskBoxes buildTaskBoxes(RelayPanelCore& core, int index, const RelayTimerTask& task, QWidget* row,
    RelayDialogLook look, std::function<void()> onJogCancelled)
{
    TaskBoxes b {};
    QPointer<RelayPanelCore> guarded(&core);
    b.repeat = taskBox(kRepeats, task.repeat, &RelayTimerCodec::repeatKey, task.enabled, row);
    b.repeat->setObjectName(QStringLiteral("taskRepeat"));
    QObject::connect(b.repeat, &QComboBox::activated, row, [guarded, index](int i) {
        if (guarded && i >= 0 && i < int(std::size(kRepeats)))
            guarded->setTaskRepeat(index, kRepeats[i]);
    });
    b.channel = taskBox(kChannels, task.channel, &RelayTimerCodec::channelKey, task.enabled, row);
    b.channel->setObjectName(QStringLiteral("taskChannel"));
    QObject::connect(b.channel, &QComboBox::activated, row, [guarded, index](int i) {
        if (guarded && i >= 0 && i < int(std::size(kChannels)))
            guarded->setTaskChannel(index, kChannels[i]);
    });
    b.action = taskBox(kActions, task.action, &RelayTimerCodec::actionKey, task.enabled, row);
    b.action->setObjectName(QStringLiteral("taskAction"));
    QObject::connect(b.action, &QComboBox::activated, row,
        [guarded, index, row, look, cancelled = std::move(onJogCancelled)](int i) {
            if (!guarded || i < 0 || i >= int(std::size(kActions)))
                return;
            RelayJogTimeDialog* dialog = chooseAction(*guarded, index, kActions[i], row->window(), look);
            if (dialog && cancelled)
                QObject::connect(dialog, &QDialog::rejected, row, cancelled);
        });
    return b;
}

QString jogText(const RelayTimerTask& task)
{
    return task.action == RelayAction::jog
        ? QString::number(task.jogTime / 10.0, 'f', 1) + tr_("second_unit_short")
        : QStringLiteral(" ");
}

RelayJogTimeDialog* chooseAction(
    RelayPanelCore& core, int index, RelayAction action, QWidget* parent, RelayDialogLook look)
{
    if (index < 0 || index >= core.tasks().size())
        return nullptr;
    if (action != RelayAction::jog) {
        core.setTaskAction(index, action);
        return nullptr;
    }
    // A jog needs its duration first; until it is confirmed the task keeps
    // its action.
    const int generation = core.tasksGeneration();
    QPointer<RelayPanelCore> guarded(&core);
    auto* dialog = new RelayJogTimeDialog(
        QStringLiteral("input_jog_time"), core.tasks()[index].jogTime,
        [guarded, index, generation](
            const QString& text) { return !guarded || guarded->confirmTaskJogTime(index, generation, text); },
        parent, look);
    dialog->open();
    return dialog;
}

QDialog* selectTime(
    RelayPanelCore& core, int index, const LanguageController* language, QWidget* parent, int unitWidth)
{
    if (index < 0 || index >= core.tasks().size() || !core.tasks()[index].enabled)
        return nullptr;
    const RelayTimerTask task = core.tasks()[index];
    const int generation = core.tasksGeneration();
    QPointer<RelayPanelCore> guarded(&core);
    // A picker opened for a task of a list the device has since replaced
    // changes nothing.
    auto apply = [guarded, index, generation](const RelaySchedule& time) {
        if (guarded && guarded->tasksGeneration() == generation)
            guarded->setTaskTime(index, time);
    };
    if (task.repeat == RelayRepeat::once || task.repeat == RelayRepeat::yearly) {
        QDateTime start = QDateTime::currentDateTime();
        if (task.repeat == RelayRepeat::yearly) {
            // The editor needs a real date: a day the current year's month
            // lacks starts on its last day.
            const int year = start.date().year();
            const int month = qBound(1, task.time.month, 12);
            const int day = qBound(1, task.time.day, QDate(year, month, 1).daysInMonth());
            start = QDateTime(QDate(year, month, day),
                QTime(qBound(0, task.time.hour, 23), qBound(0, task.time.minute, 59)));
        }
        auto* picker = new HistoryDateTimePicker(
            start, currentHistoryPickerLanguage(language),
            [apply, base = task.time](const QDateTime& picked) { apply(relayPickedDateTime(base, picked)); },
            parent);
        picker->setAttribute(Qt::WA_DeleteOnClose);
        picker->open();
        return picker;
    }
    // The picker's texts in the picker language of the setting, whatever
    // language the interface fell back to.
    const QLocale pickerLocale = historyPickerLocale(currentHistoryPickerLanguage(language));
    auto* dialog = new RelayColumnPickerDialog(
        RelayTimePickerModel(task.repeat, task.time, pickerLocale), parent, unitWidth);
    QObject::connect(
        dialog, &QDialog::accepted, dialog, [dialog, apply] { apply(dialog->model().finalTime()); });
    dialog->open();
    return dialog;
}

}
