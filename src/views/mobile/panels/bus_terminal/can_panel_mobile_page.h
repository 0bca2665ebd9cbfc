#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"
#include "widgets/terminal/frame_call.h"
#include "widgets/terminal/mobile_terminal_parts.h"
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
class CanPanelMobilePage : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kReceiveAreaHeight = 500; // screen-adapted units

    CanPanelMobilePage(const DeviceModel& device, QWidget* parent, const PageServices& services);
    ~CanPanelMobilePage() override;

    CanTerminal& terminal() const { return *m_terminal; }
    SubPageStack* stack() const { return m_stack; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QComboBox* baudSelector() const { return m_baud; }
    ToggleSwitch* filterSwitch() const { return m_filter; }
    ToggleSwitch* cycleSwitch() const { return m_cycle; }
    // "frameId", "data", "filterId", "maskId", "period".
    QLineEdit* field(const QString& key) const { return m_fields.value(key); }
    // "txFormat", "txType", "rxFormat", "rxType".
    QComboBox* selector(const QString& key) const { return m_selectors.value(key); }
    // "send_now", "send_list", "other_settings", "clear_receive", "toggle_control_panel".
    QPushButton* button(const QString& key) const { return m_buttons.value(key); }
    CanFrameTableModel* frameModel() const { return m_model; }
    CanFrameTableView* frameList() const { return m_list; }
    // "no_data" over an empty list.
    QLabel* emptyText() const { return m_empty; }
    QWidget* controlPanel() const { return m_controls; }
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
    void refresh();
    void refreshCounters();
    void refreshEmpty();

    mutable FrameCall m_countersRefresh { [this] { refreshCounters(); } };
    CanTerminal* m_terminal;
    PageServices m_services;
    SubPageStack* m_stack = nullptr;
    QScrollArea* m_scroll = nullptr;
    MobileTerminalParts::Header m_header;
    QComboBox* m_baud = nullptr;
    QPushButton* m_toggle = nullptr;
    QWidget* m_controls = nullptr;
    QLabel* m_baudLabel = nullptr;
    ToggleSwitch* m_filter = nullptr;
    ToggleSwitch* m_cycle = nullptr;
    CanFrameTableModel* m_model = nullptr;
    CanFrameTableView* m_list = nullptr;
    QLabel* m_empty = nullptr;
    QStackedWidget* m_listStack = nullptr;
    bool m_expanded = true;
    QHash<QString, QLineEdit*> m_fields;
    TerminalPageSync::CanControls m_sync;
    QHash<QString, QComboBox*> m_selectors;
    QHash<QString, ToggleSwitch*> m_switches;
    QHash<QString, QPushButton*> m_buttons;
};
