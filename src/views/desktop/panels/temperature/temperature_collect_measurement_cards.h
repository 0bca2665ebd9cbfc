#pragma once

#include "widgets/panel/panel_cards_view.h"

#include <QList>
#include <QString>

#include <functional>

class MeasurementCard;

// The two cards of a temperature collector, channel 1 left, with their
// number badges; what they say (value, unit, limits, "--") is the family's
// card texts.
class TemperatureCollectMeasurementCards : public PanelCardsView
{
    Q_OBJECT
public:
    struct Card {
        QString key; // quantity and label key ("temperature")
        std::function<QString()> unit; // shown after the value
    };

    TemperatureCollectMeasurementCards(QList<Card> cards, QWidget* parent = nullptr);
    void refresh(const MeasuringPanelBase& core) override;

    int count() const { return int(m_cards.size()); }
    const MeasurementCard* card(int index) const { return m_cards[index]; }

private:
    QList<MeasurementCard*> m_cards;
};
