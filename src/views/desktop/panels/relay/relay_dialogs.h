#pragma once

#include "controllers/panel/relay/relay_time_picker_model.h"
#include "widgets/confirm_dialog.h"

#include <QDateTime>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QVBoxLayout;

// The relay panel's dialogs. Each is a ConfirmDialog whose confirm button
// runs the dialog's own check; they are opened with open() and delete
// themselves when closed.

// A jog time in seconds (0.2-25.4, digits with at most one point). Confirm
// with a valid value hands the tenths to onConfirmed, closes and toasts
// "jog_time_set"; otherwise "jog_time_invalid" and the dialog stays open.
class RelayJogTimeDialog : public ConfirmDialog
{
    Q_OBJECT
public:
    RelayJogTimeDialog(
        const QString& titleKey, int tenths, std::function<void(int tenths)> onConfirmed, QWidget* parent);
    QLineEdit* field() const { return m_field; }
    void confirm();

private:
    std::function<void(int)> m_onConfirmed;
    QLineEdit* m_field;
};

// The two power-up states, starting from the device's last report. Confirm
// hands them to send; when the frame left the dialog closes and toasts
// "init_state_command_sent", else it stays open.
class RelayInitStateDialog : public ConfirmDialog
{
    Q_OBJECT
public:
    RelayInitStateDialog(
        int initState, std::function<bool(bool relay1On, bool relay2On)> send, QWidget* parent);
    // relay: 1 or 2; entry 0 "relay_off", 1 "relay_on".
    QComboBox* relayBox(int relay) const { return relay == 1 ? m_relay1 : m_relay2; }
    void confirm();

private:
    std::function<bool(bool, bool)> m_send;
    QComboBox* m_relay1;
    QComboBox* m_relay2;
};

// The three-column time picker of the monthly, weekly, daily, hourly and
// minutely tasks. Confirm closes with the model's final time.
class RelayColumnPickerDialog : public ConfirmDialog
{
    Q_OBJECT
public:
    RelayColumnPickerDialog(RelayTimePickerModel model, QWidget* parent);
    RelayTimePickerModel& model() { return m_model; }
    QListWidget* column(int index) const { return m_columns[index]; }

private:
    RelayTimePickerModel m_model;
    QListWidget* m_columns[RelayTimePickerModel::kColumns] = {};
};

// The month, day, hour and minute of the date-and-time picker's choice over
// a once or yearly task's schedule, second 0 (the year is not the device's).
RelaySchedule relayPickedDateTime(const RelaySchedule& base, const QDateTime& picked);
