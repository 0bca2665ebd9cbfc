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
class RelayPanelCore;

// The relay panel's dialogs, on the desktop and the phone alike. Each is a
// ConfirmDialog whose confirm button asks the panel core for its verdict
// (RelayPanelCore's confirm calls, which show the toasts) and closes only
// when it is given; they are opened with open() and delete themselves when
// closed. The phone's look puts a thin line under the title and outlines
// the field.
enum class RelayDialogLook { desktop, phone };

// A jog time in seconds (0.2-25.4, digits with at most one point), the field
// starting at tenths (3.0 for none).
class RelayJogTimeDialog : public ConfirmDialog
{
    Q_OBJECT
public:
    RelayJogTimeDialog(const QString& titleKey, int tenths, std::function<bool(const QString& text)> verdict,
        QWidget* parent, RelayDialogLook look = RelayDialogLook::desktop);
    QLineEdit* field() const { return m_field; }
    void confirm();

private:
    std::function<bool(const QString&)> m_verdict;
    QLineEdit* m_field;
};

// The two power-up states, starting from the device's last report.
class RelayInitStateDialog : public ConfirmDialog
{
    Q_OBJECT
public:
    RelayInitStateDialog(int initState, std::function<bool(bool relay1On, bool relay2On)> verdict,
        QWidget* parent, RelayDialogLook look = RelayDialogLook::desktop);
    // relay: 1 or 2; entry 0 "relay_off", 1 "relay_on".
    QComboBox* relayBox(int relay) const { return relay == 1 ? m_relay1 : m_relay2; }
    void confirm();

private:
    std::function<bool(bool, bool)> m_verdict;
    QComboBox* m_relay1;
    QComboBox* m_relay2;
};

// The three-column time picker of the monthly, weekly, daily, hourly and
// minutely tasks. Confirm closes with the model's final time. A share of
// the columns' widths is unitWidth wide (the phone's is narrower).
class RelayColumnPickerDialog : public ConfirmDialog
{
    Q_OBJECT
public:
    static constexpr int kDesktopUnitWidth = 110; // room for "Wednesday" or "59 Min"
    RelayColumnPickerDialog(RelayTimePickerModel model, QWidget* parent, int unitWidth = kDesktopUnitWidth);
    RelayTimePickerModel& model() { return m_model; }
    QListWidget* column(int index) const { return m_columns[index]; }

private:
    RelayTimePickerModel m_model;
    QListWidget* m_columns[RelayTimePickerModel::kColumns] = {};
};

// The panel's own two dialogs, opened only past the control guard (null
// when it refused), their verdicts from the core.
RelayJogTimeDialog* openRelayJogTimeDialog(RelayPanelCore& core, QWidget* parent, RelayDialogLook look);
RelayInitStateDialog* openRelayInitStateDialog(RelayPanelCore& core, QWidget* parent, RelayDialogLook look);

// The month, day, hour and minute of the date-and-time picker's choice over
// a once or yearly task's schedule, second 0 (the year is not the device's).
RelaySchedule relayPickedDateTime(const RelaySchedule& base, const QDateTime& picked);
