#pragma once

#include "controllers/panel/signal_source_controller.h"

#include <QHash>
#include <QWidget>

#include <memory>

class DeviceRx;
class MultimeterTabSliderCard;
class MultimeterTabStatusBar;
class MultimeterTabTopBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class SignalHistoryTableModel;
class SignalSourceStepDialog;

// The signal-source tab of the colour-screen multimeter: a 450-wide control
// card (top bar, status, the output buttons, voltage and current cards that
// move by 0.1 only) beside the regulation history of this visit. A view over
// the page's SignalSourceController, which the page feeds with the device's
// reports.
class MultimeterSignalSourceTab : public QWidget
{
    Q_OBJECT
public:
    explicit MultimeterSignalSourceTab(SignalSourceController& controller, QWidget* parent = nullptr);
    ~MultimeterSignalSourceTab() override;

    SignalSourceController& controller() const { return m_controller; }

    MultimeterTabTopBar* topBar() const { return m_topBar; }
    MultimeterTabStatusBar* statusBar() const { return m_status; }
    // "all_min", "all_max", "query_params", "set_step", "save_params".
    QPushButton* toolButton(const QString& key) const { return m_tools.value(key); }
    MultimeterTabSliderCard* card(SignalSourceController::Quantity q) const;
    QTableView* historyTable() const { return m_table; }
    bool showsNoHistory() const;
    // The "set_step" action: the step dialog, or null when it does not open.
    SignalSourceStepDialog* showSetStepDialog();

private:
    MultimeterTabSliderCard* buildSliderCard(SignalSourceController::Quantity q, QWidget* parent);
    QWidget* buildHistory(QWidget* parent);
    void refresh();
    void refreshHistory();
    void refreshStatus();

    SignalSourceController& m_controller;
    std::shared_ptr<DeviceRx> m_deviceRx;
    MultimeterTabTopBar* m_topBar = nullptr;
    MultimeterTabStatusBar* m_status = nullptr;
    QHash<QString, QPushButton*> m_tools;
    MultimeterTabSliderCard* m_cards[2] = {};
    QStackedWidget* m_history = nullptr;
    QTableView* m_table = nullptr;
    SignalHistoryTableModel* m_model = nullptr;
};
