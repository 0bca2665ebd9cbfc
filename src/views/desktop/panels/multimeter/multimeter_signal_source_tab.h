#pragma once

#include "controllers/page_services.h"
#include "controllers/panel/signal_source/signal_source_controller.h"

#include <QWidget>

#include <memory>

class DeviceRx;
class MultimeterTabControlCard;
class MultimeterTabSliderCard;
class QPushButton;
class QTableView;
class SignalHistoryView;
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
    explicit MultimeterSignalSourceTab(
        SignalSourceController& controller, QWidget* parent, PageServices services);
    ~MultimeterSignalSourceTab() override;

    SignalSourceController& controller() const { return m_controller; }

    MultimeterTabControlCard* controlCard() const { return m_card; }
    // "all_min", "all_max", "query_params", "set_step", "save_params".
    QPushButton* toolButton(const QString& key) const;
    MultimeterTabSliderCard* card(SignalSourceController::Quantity q) const;
    QTableView* historyTable() const;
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
    MultimeterTabControlCard* m_card = nullptr;
    MultimeterTabSliderCard* m_cards[2] = {};
    SignalHistoryView* m_history = nullptr;
};
