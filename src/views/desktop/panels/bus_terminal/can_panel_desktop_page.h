#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"
#include "widgets/terminal/frame_call.h"
#include "widgets/terminal/terminal_page_sync.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class CanFrameTableModel;
class CanTerminal;
class CounterLabel;
class PanelTopBar;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;
class SendListDialog;
class SubPageStack;
class ToggleSwitch;

// The CAN terminal page of one device (the colour-screen multimeter's CAN
// tab), built with the device each time: top bar (status items, identity,
// rate and counters, cloud data), the send pane and the receive pane with the
// filter row and the frame table, the button row, and the settings page over it.
class CanPanelDesktopPage : public QWidget
{
    Q_OBJECT
public:
    explicit CanPanelDesktopPage(const DeviceModel& device, QWidget* parent, PageServices services);
    ~CanPanelDesktopPage() override;

    CanTerminal& terminal() { return *m_terminal; }
    SubPageStack* stack() const { return m_stack; }
    PanelTopBar* topBar() const { return m_topBar; }
    CanFrameTableModel* frameModel() const { return m_model; }
    QTableView* frameTable() const { return m_table; }
    QComboBox* baudSelector() const { return m_baud; }
    ToggleSwitch* filterSwitch() const { return m_filter; }
    ToggleSwitch* cycleSwitch() const { return m_cycle; }
    // "frameId", "data", "filterId", "maskId", "period".
    QLineEdit* field(const QString& key) const { return m_fields.value(key); }
    QPushButton* button(const QString& key) const { return m_buttons.value(key); }
    QWidget* filterRow() const;
    QString countersText() const;

    void openOtherSettings();
    void openCloudData();
    SendListDialog* showSendListDialog();
    // A tap on a row's data cell: the row to the clipboard.
    void copyRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The counters follow the terminal at the frame tick.
    mutable FrameCall m_countersRefresh { [this] { refreshCounters(); } };
    void buildTopBar();
    QWidget* buildSendPane();
    QWidget* buildReceivePane();
    QWidget* buildButtonRow();
    void refresh();
    void refreshCounters();

    CanTerminal* m_terminal;
    QPointer<LanguageController> m_language;
    SubPageStack* m_stack = nullptr;
    PanelTopBar* m_topBar = nullptr;
    CounterLabel* m_counters = nullptr;
    QComboBox* m_baud = nullptr;
    QComboBox* m_txFormat = nullptr;
    QComboBox* m_txType = nullptr;
    QComboBox* m_rxFormat = nullptr;
    QComboBox* m_rxType = nullptr;
    ToggleSwitch* m_filter = nullptr;
    ToggleSwitch* m_cycle = nullptr;
    QWidget* m_filterRow = nullptr;
    QWidget* m_sendPane = nullptr;
    QWidget* m_receivePane = nullptr;
    QVBoxLayout* m_column = nullptr; // the body's column of the panes and the buttons
    CanFrameTableModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    bool m_showFilter = true;
    QHash<QString, QLineEdit*> m_fields;
    TerminalPageSync::CanControls m_sync;
    QHash<QString, QPushButton*> m_buttons;
};
