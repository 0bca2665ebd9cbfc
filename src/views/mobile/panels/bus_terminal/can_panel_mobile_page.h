#pragma once

#include "models/device_model.h"
#include "views/mobile/panels/bus_terminal/mobile_bus_terminal_page.h"
#include "widgets/terminal/frame_call.h"
#include "widgets/terminal/terminal_page_sync.h"

#include <QHash>
#include <QWidget>

class BottomSheet;
class CanFrameTableModel;
class CanFrameTableView;
class CanTerminal;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class SubPageStack;
class ToggleSwitch;

// The phone's CAN terminal of one device, one scrolling column: the header
// (the way back, the names and the cloud data; the baud drop-down and the
// frame counters), the control panel that folds (frame ID, data, the frame's
// kind, cyclic sending with its period, the send buttons, the baud rate over
// "other_settings") and the receive area of fixed height (the filter's ID,
// mask and kind with its switch and "clear_receive", then the frame list,
// whose rows are built as they come into view). A view over CanTerminal,
// which holds the state, sends and guards.
class CanPanelMobilePage : public MobileBusTerminalPage
{
    Q_OBJECT
public:
    static constexpr double kReceiveAreaHeight = 500; // screen-adapted units

    CanPanelMobilePage(const DeviceModel& device, QWidget* parent, const PageServices& services);
    ~CanPanelMobilePage() override;

    CanTerminal& terminal() const { return *m_terminal; }
    QComboBox* baudSelector() const { return m_baud; }
    ToggleSwitch* filterSwitch() const { return m_filter; }
    ToggleSwitch* cycleSwitch() const { return m_cycle; }
    // "frameId", "data", "filterId", "maskId", "period".
    QLineEdit* field(const QString& key) const { return m_fields.value(key); }
    // "txFormat", "txType", "rxFormat", "rxType".
    QComboBox* selector(const QString& key) const { return m_selectors.value(key); }
    CanFrameTableModel* frameModel() const { return m_model; }
    CanFrameTableView* frameList() const { return m_list; }
    // "no_data" over an empty list.
    QLabel* emptyText() const { return m_empty; }
    QString countersText() const;

    void openOtherSettings();
    BottomSheet* showSendListBottomSheet();
    // A tap on a row: the row to the clipboard.
    void copyRow(int row);

protected:
    void changeEvent(QEvent* e) override;

private:
    QWidget* buildControlPanel(QWidget* parent);
    QWidget* buildReceiveArea(QWidget* parent);
    QLineEdit* hexField(const QString& key, const char* label, int length, QWidget* parent, QLayout* into);
    QComboBox* kindSelector(const QString& key, const char* first, const char* second, QWidget* parent);
    void applyTheme();
    void refresh() override;
    void refreshCounters();
    void refreshEmpty();

    mutable FrameCall m_countersRefresh { [this] { refreshCounters(); } };
    CanTerminal* m_terminal;
    QComboBox* m_baud = nullptr;
    QLabel* m_baudLabel = nullptr;
    ToggleSwitch* m_filter = nullptr;
    ToggleSwitch* m_cycle = nullptr;
    CanFrameTableModel* m_model = nullptr;
    CanFrameTableView* m_list = nullptr;
    QLabel* m_empty = nullptr;
    QStackedWidget* m_listStack = nullptr;
    QHash<QString, QLineEdit*> m_fields;
    TerminalPageSync::CanControls m_sync;
    QHash<QString, QComboBox*> m_selectors;
    QHash<QString, ToggleSwitch*> m_switches;
};
