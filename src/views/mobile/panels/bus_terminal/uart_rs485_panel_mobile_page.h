#pragma once

#include "models/device_model.h"
#include "views/mobile/panels/bus_terminal/mobile_bus_terminal_page.h"
#include "widgets/terminal/frame_call.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class BottomSheet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class SubPageStack;
class ToggleSwitch;
class UartReceiveView;
class UartTerminal;

// The phone's serial (UART/RS485) terminal of one device, one scrolling
// column: the header (the way back, the names and the cloud data; the
// function and baud selectors, the network item and the counters), the
// control panel that folds (the send field, the three send switches with the
// period, the send buttons, the baud rate over "other_settings") and the
// receive area of fixed height. A view over UartTerminal, which holds the
// state, sends and guards.
class UartRs485PanelMobilePage : public MobileBusTerminalPage
{
    Q_OBJECT
public:
    static constexpr double kReceiveAreaHeight = 420; // screen-adapted units

    UartRs485PanelMobilePage(const DeviceModel& device, QWidget* parent, const PageServices& services);
    ~UartRs485PanelMobilePage() override;

    UartTerminal& terminal() const { return *m_terminal; }
    QComboBox* functionSelector() const { return m_function; }
    QComboBox* baudSelector() const { return m_baud; }
    // "MAC IP" or "IMEI ICCID".
    QToolButton* networkItem() const { return m_network; }
    QPlainTextEdit* sendField() const { return m_sendField; }
    QLineEdit* periodField() const { return m_period; }
    UartReceiveView* receiveBox() const { return m_receive; }
    // "hex_send", "add_newline", "cycle_send", "hex_receive", "show_time",
    // "hex_space", "pause_display".
    ToggleSwitch* optionSwitch(const QString& key) const { return m_switches.value(key); }
    // The counters box's two lines.
    QString countersText() const;

    void openOtherSettings();
    BottomSheet* showSendListBottomSheet();

protected:
    void changeEvent(QEvent* e) override;

private:
    QWidget* buildControlPanel(QWidget* parent);
    QWidget* buildReceiveArea(QWidget* parent);
    void applyTheme();
    void refresh() override;
    void refreshCounters();

    mutable FrameCall m_countersRefresh { [this] { refreshCounters(); } };
    UartTerminal* m_terminal;
    QComboBox* m_function = nullptr;
    QComboBox* m_baud = nullptr;
    QToolButton* m_network = nullptr;
    QPlainTextEdit* m_sendField = nullptr;
    QLineEdit* m_period = nullptr;
    QLabel* m_baudLabel = nullptr;
    UartReceiveView* m_receive = nullptr;
    QHash<QString, ToggleSwitch*> m_switches;
};
