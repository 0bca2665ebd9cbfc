#pragma once

#include "widgets/panel/panel_cards_view.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>

class DeviceRx;
class MeasuringPanelView;
class QLabel;
class QPushButton;

// The multimeter tab of the colour-screen multimeter's page: the frame the
// measuring-panel template puts around its chart and list for this family.
//   header block on the page gradient, white: back, "color_multimeter" over
//     the device id, cloud data; group chip and address; one 300 × 120 value
//     card with the limit lines of the reading's gear inside (yellow where a
//     limit is crossed, "disabled" where it is off); the conversion line;
//     the status strip (link, gear, alert points, interval, battery,
//     network information, the reading's date and time);
//   button panel, hideable per device: "hide_button_panel" over three pill
//     buttons, the round "shift_gear" button and three pill buttons; while
//     hidden a 40-high "show_button_panel" bar stands in its place;
//   the file-list and save buttons over the chart and the list side by side.
// It keeps no state of its own: every refresh reads the panel's core and the
// registry's copy of the device.
class MultimeterColorscreenTab : public PanelCardsView
{
    Q_OBJECT
public:
    MultimeterColorscreenTab(MeasuringPanelView& panel, QWidget* chartAndList, QWidget* parent = nullptr);
    ~MultimeterColorscreenTab() override;

    void attach(MeasuringPanelBase& core) override;
    void refresh(const MeasuringPanelBase& core) override;

    // What the user sees, for tests and shots.
    QString valueText() const;
    QString gearText() const;
    QString upperText() const;
    QString lowerText() const;
    bool isAbove() const { return m_above; }
    bool isBelow() const { return m_below; }
    bool showsEmptyCard() const;
    QString statusText() const;
    // "full", "bars5", "bars3", "bars2", "bars1", "charging"; empty: no item.
    QString batteryIcon() const { return m_batteryIcon; }
    bool buttonPanelShown() const;
    // A pill button or the gear button by its label key ("pause_measurement"
    // names the pause button whatever it reads), or the hide / show buttons.
    QPushButton* button(const QString& key) const;

    void setButtonPanelHidden(bool hidden);
    void showShiftGearDialog();

private:
    QWidget* buildFirstRow();
    QWidget* buildTopBar(QWidget* parent);
    QWidget* buildValueCard(QWidget* parent);
    QWidget* buildStatusBar(QWidget* parent);
    QWidget* buildSecondRow();
    QWidget* buildShowBar();
    QWidget* buildThirdRow(QWidget* chartAndList);
    QPushButton* buildActionButton(const QString& key, std::function<void()> action, QWidget* parent);
    void refreshCard(const MeasuringPanelBase& core);
    void refreshStatus(const MeasuringPanelBase& core);
    void refreshPauseButton(bool paused);

    MeasuringPanelView& m_panel;
    QPointer<MeasuringPanelBase> m_core;
    std::shared_ptr<DeviceRx> m_deviceRx;
    QLabel* m_deviceId = nullptr;
    QLabel* m_group = nullptr;
    QLabel* m_address = nullptr;
    QWidget* m_valueArea = nullptr;
    QWidget* m_emptyArea = nullptr;
    QLabel* m_value = nullptr;
    QLabel* m_gear = nullptr;
    QLabel* m_upper = nullptr;
    QLabel* m_lower = nullptr;
    QLabel* m_transform = nullptr;
    QWidget* m_transformGap = nullptr;
    QLabel* m_linkIcon = nullptr;
    QLabel* m_linkText = nullptr;
    QLabel* m_gearItem = nullptr;
    QLabel* m_alertItem = nullptr;
    QLabel* m_intervalItem = nullptr;
    QWidget* m_batteryItem = nullptr;
    QLabel* m_batteryGlyph = nullptr;
    QLabel* m_batteryText = nullptr;
    QPushButton* m_network = nullptr;
    QLabel* m_time = nullptr;
    QWidget* m_secondRow = nullptr;
    QWidget* m_showBar = nullptr;
    QHash<QString, QPushButton*> m_buttons;
    QString m_upperText;
    QString m_lowerText;
    QString m_batteryIcon;
    QString m_statusText;
    bool m_above = false;
    bool m_below = false;
    int m_cardState = -1; // above, below as bits: restyled only on a change
    int m_pausedShown = -1;
    int m_linkShown = -1;
};
