#pragma once

#include "controllers/page_services.h"
#include "controllers/panel/signal_source/signal_source_controller.h"
#include "widgets/panel/mobile_header_look.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class DeviceRx;
class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QTableView;
class QToolButton;
class SignalHistoryView;
class SignalSourceStepMobileSheet;

// The phone's live panel of the G4 DC signal source, one scrolling column: a
// header on the panel gradient (the way back with the device's name and id,
// group and address, six actions, a voltage and a current panel with ±0.1
// buttons and a slider that sends once per release, the share line and the
// status band), then the regulation history's newest 200 entries. A view
// over SignalSourceController, which holds the values, sends the commands,
// guards a device shared without control and keeps the history.
class SignalSourcePanelMobilePage : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kHistoryBoxHeight = 320; // screen-adapted units

    SignalSourcePanelMobilePage(const DeviceModel& device, QWidget* parent, const PageServices& services);
    // The colour-screen multimeter's signal-source tab over the controller its
    // page owns and started: the actions without "other_settings", the way
    // back as "return_to_home", the history's empty text "没有数据...".
    SignalSourcePanelMobilePage(
        SignalSourceController& h5Controller, QWidget* parent, const PageServices& services);
    ~SignalSourcePanelMobilePage() override;

    SignalSourceController& controller() const { return *m_controller; }
    // The six actions by label key ("all_min", ..., "other_settings") and
    // the value buttons by name ("voltage-0.1", "voltage+0.1", "current-0.1",
    // "current+0.1"); "back_to_home" is the way back.
    QAbstractButton* button(const QString& key) const { return m_buttons.value(key); }
    QSlider* slider(SignalSourceController::Quantity q) const;
    QString valueText(SignalSourceController::Quantity q) const;
    QString deviceNameText() const;
    QString groupText() const;
    QString addressText() const;
    QString expiryText() const;
    // The status band's texts left to right, joined by " | ": link,
    // category, the badge (when any), the report's time (when any).
    QString statusText() const;
    bool showsNoHistory() const;
    QTableView* historyTable() const { return m_table; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // Opens the step sheet (the "set_step" action); null when the guard holds.
    SignalSourceStepMobileSheet* showSetStepBottomSheet();

protected:
    void changeEvent(QEvent* e) override;

private:
    SignalSourcePanelMobilePage(
        SignalSourceController* controller, bool owned, QWidget* parent, const PageServices& services);
    QWidget* buildFirstRow(QWidget* parent);
    QWidget* buildControlBlock(QWidget* parent);
    QWidget* buildValuePanel(SignalSourceController::Quantity q, QWidget* parent);
    QWidget* buildStatusBar(QWidget* parent);
    QWidget* buildHistory(QWidget* parent);
    void applyTheme();
    void refresh();
    void refreshStatus();
    void refreshHistory();

    SignalSourceController* m_controller;
    PageServices m_services;
    bool m_owned; // the G4's own page; false: the H5's tab
    std::shared_ptr<DeviceRx> m_deviceRx;
    QScrollArea* m_scroll = nullptr;
    QFrame* m_firstRow = nullptr;
    MobileHeaderLook::Identity m_identity;
    QLabel* m_values[2] = {};
    QSlider* m_sliders[2] = {};
    QLabel* m_expiry = nullptr;
    QLabel* m_linkGlyph = nullptr;
    QLabel* m_linkText = nullptr;
    QLabel* m_category = nullptr;
    QToolButton* m_badge = nullptr;
    QLabel* m_readingTime = nullptr;
    QWidget* m_history = nullptr;
    QLabel* m_historyTitle = nullptr;
    SignalHistoryView* m_historyView = nullptr;
    QTableView* m_table = nullptr;
    QHash<QString, QAbstractButton*> m_buttons;
    QPointer<SignalSourceStepMobileSheet> m_stepSheet;
};
