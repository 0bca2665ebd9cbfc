#pragma once

#include "widgets/panel/panel_cards_view.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class MeasurementCard;

// The DC collector's measurement cards: voltage, mA current and A current,
// each with its alarm limits and the exceeded state, and the power card.
class DCCollectMeasurementCards : public PanelCardsView
{
    Q_OBJECT
public:
    enum Quantity { Voltage = 0, CurrentMa = 1, CurrentA = 2 };

    explicit DCCollectMeasurementCards(QWidget* parent = nullptr);
    void refresh(const MeasuringPanelBase& core) override;

    bool isShown(Quantity q) const;
    bool powerShown() const;
    QString valueText(Quantity q) const;
    QString upperText(Quantity q) const;
    QString lowerText(Quantity q) const;
    QString badgeText(Quantity q) const;
    bool isExceeded(Quantity q) const;
    QStringList powerLines() const;
    const MeasurementCard* card(Quantity q) const { return m_cards[q]; }
    const MeasurementCard* powerCard() const { return m_power; }

private:
    void refreshPower(bool shown, const std::optional<double>* values, bool showMa, bool showA);

    QList<MeasurementCard*> m_cards;
    MeasurementCard* m_power = nullptr;
    QStringList m_powerTexts;
};
