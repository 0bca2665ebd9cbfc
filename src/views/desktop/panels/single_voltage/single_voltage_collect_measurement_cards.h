#pragma once

#include "widgets/panel/panel_cards_view.h"

#include <QPointer>
#include <QString>

class MeasurementCard;
class QLabel;
class QPushButton;

// The single-voltage panel's card row, centred: the voltage card (the
// model's voltage title, the value by the DC rule or "--", its alarm limits
// or "关闭") and beside it the power-outage card, whose refresh button asks
// the device for its outage values.
class SingleVoltageCollectMeasurementCards : public PanelCardsView
{
    Q_OBJECT
public:
    explicit SingleVoltageCollectMeasurementCards(const QString& modelCode, QWidget* parent = nullptr);
    void attach(MeasuringPanelBase& core) override;
    void refresh(const MeasuringPanelBase& core) override;

    const MeasurementCard* voltageCard() const { return m_voltage; }
    QString outageSwitchLine() const;
    QString outageVoltageLine() const;
    QPushButton* refreshButton() const { return m_refresh; }

private:
    QPointer<MeasuringPanelBase> m_core;
    MeasurementCard* m_voltage;
    QPushButton* m_refresh;
    QLabel* m_switchLine;
    QLabel* m_voltageLine;
};
