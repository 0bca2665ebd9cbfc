#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"
#include "widgets/terminal/frame_call.h"

#include <QPointer>
#include <QWidget>

class PanelTopBar;
class QComboBox;
class CounterLabel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SendListDialog;
class SubPageStack;
class ToggleSwitch;
class UartReceiveView;
class UartRs485SettingsPage;
class UartTerminal;

// The serial (UART/RS485) terminal page of one device: the live panel of the
// serial collector (U4) and the serial tab of the colour-screen multimeter,
// built with the device each time. Top bar (function selector off U4, baud
// selector, identity, cloud data), the sent and received byte counts, the send
// panel and the receive panel, and the other-settings page over it.
class UartRs485PanelDesktopPage : public QWidget
{
    Q_OBJECT
public:
    explicit UartRs485PanelDesktopPage(const DeviceModel& device, QWidget* parent, PageServices services);
    ~UartRs485PanelDesktopPage() override;

    UartTerminal& terminal() { return *m_terminal; }
    SubPageStack* stack() const { return m_stack; }
    PanelTopBar* topBar() const { return m_topBar; }
    QComboBox* functionSelector() const { return m_function; }
    QComboBox* baudSelector() const { return m_baud; }
    QPlainTextEdit* sendField() const { return m_sendField; }
    QLineEdit* periodField() const { return m_period; }
    UartReceiveView* receiveView() const { return m_receive; }
    // The switch of a key: "hex_send", "add_newline", "cycle_send",
    // "hex_receive", "show_time", "hex_space", "pause_display".
    ToggleSwitch* optionSwitch(const QString& key) const;
    QPushButton* button(const QString& key) const;
    QString txText() const;
    QString rxText() const;

    void openOtherSettings();
    void openCloudData();
    SendListDialog* showSendListDialog();

private:
    // The counters follow the terminal at the frame tick.
    mutable FrameCall m_countersRefresh { [this] { refreshCounters(); } };
    void buildTopBar();
    QWidget* buildCounters();
    QWidget* buildSendPanel();
    QWidget* buildReceivePanel();
    void refresh();
    void refreshCounters();

    UartTerminal* m_terminal;
    QPointer<LanguageController> m_language;
    SubPageStack* m_stack = nullptr;
    PanelTopBar* m_topBar = nullptr;
    QComboBox* m_function = nullptr;
    QComboBox* m_baud = nullptr;
    CounterLabel* m_tx = nullptr;
    CounterLabel* m_rx = nullptr;
    QPlainTextEdit* m_sendField = nullptr;
    QLineEdit* m_period = nullptr;
    UartReceiveView* m_receive = nullptr;
    QHash<QString, ToggleSwitch*> m_switches;
    QHash<QString, QPushButton*> m_buttons;
};
