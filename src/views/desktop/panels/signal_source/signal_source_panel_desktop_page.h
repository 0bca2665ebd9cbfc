#pragma once

#include "controllers/page_services.h"
#include "controllers/panel/signal_source/signal_source_controller.h"

#include <QHash>
#include <QWidget>

#include <memory>

class DeviceModel;
class DeviceRx;
class PanelTopBar;
class QDialog;
class QLabel;
class QPushButton;
class QSlider;
class QTableView;
class SignalHistoryView;
class ShareExpiryLabel;

// The live panel of the G4 DC signal source: the top bar, a card each for
// the output voltage (0..10.0 V) and current (0..30.0 mA) with ±1 and ±0.1
// buttons and a slider (one command per release), the share line, the
// regulation history (its total and the newest 200 entries, newest first)
// and a row of seven actions. It is a view over SignalSourceController,
// which holds the values, sends the commands and keeps the history.
class SignalSourcePanelDesktopPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kShownHistoryRows = SignalSourceController::kShownHistoryRows;
    static constexpr int kStepSheetHeight = 250;

    explicit SignalSourcePanelDesktopPage(const DeviceModel& device, QWidget* parent, PageServices services);
    ~SignalSourcePanelDesktopPage() override;

    SignalSourceController& controller() const { return *m_controller; }
    PanelTopBar* topBar() const { return m_topBar; }
    QPushButton* actionButton(const QString& key) const { return m_actions.value(key); }
    // The value buttons by name: "voltage-1", "voltage+1", "voltage-0.1",
    // "voltage+0.1", and the same for "current".
    QPushButton* valueButton(const QString& name) const { return m_valueButtons.value(name); }
    QSlider* slider(SignalSourceController::Quantity q) const;
    QString valueText(SignalSourceController::Quantity q) const;
    QString totalText() const;
    QString expiryText() const;
    bool showsNoHistory() const;
    QTableView* historyTable() const { return m_table; }
    // Opens the step sheet (the "set_step" action); null when it does not open.
    QDialog* showSetStepBottomSheet();

private:
    struct Card {
        QLabel* value = nullptr;
        QSlider* slider = nullptr;
    };
    QWidget* buildSliderCard(SignalSourceController::Quantity q, const QColor& colour, QWidget* parent);
    QPushButton* buildValueButton(const QString& name, const QString& text, const QColor& colour, bool large,
        SignalSourceController::Quantity q, int deltaTenths, QWidget* parent);
    QWidget* buildHistorySection(QWidget* parent);
    QWidget* buildButtonRow(QWidget* parent);
    void refresh();
    void refreshHistory();
    void refreshStatus();

    SignalSourceController* m_controller;
    std::shared_ptr<DeviceRx> m_deviceRx;
    PanelTopBar* m_topBar = nullptr;
    Card m_cards[2];
    QHash<QString, QPushButton*> m_valueButtons;
    ShareExpiryLabel* m_expiry = nullptr;
    QLabel* m_total = nullptr;
    SignalHistoryView* m_history = nullptr;
    QTableView* m_table = nullptr;
    QHash<QString, QPushButton*> m_actions;
};
