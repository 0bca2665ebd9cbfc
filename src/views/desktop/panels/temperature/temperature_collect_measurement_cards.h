#pragma once

#include "widgets/panel/panel_cards_view.h"

#include <QList>
#include <QString>

#include <functional>

struct DeviceFamily;
class MeasurementCard;

// The two cards of a temperature collector, channel 1 left: the value with
// one decimal ("--" for a sensor off its range), the unit, the label, the
// alarm limits (raw thousandths ÷ 1000, humidity included) and the number
// badge. A stored limit channel belongs to a card when its name is the
// card's label in the current language or its fixed Chinese name; of several
// the last one counts. An out-of-range value still counts against its limits.
class TemperatureCollectMeasurementCards : public PanelCardsView
{
    Q_OBJECT
public:
    struct Card {
        QString key; // quantity and label key ("temperature")
        std::function<QString()> unit; // shown after the value
    };
    struct Setup {
        const DeviceFamily* catalogue = nullptr;
        QList<Card> cards;
        // What a limit that is off shows.
        std::function<QString()> offText;
    };

    TemperatureCollectMeasurementCards(Setup setup, QWidget* parent = nullptr);
    void refresh(const MeasuringPanelBase& core) override;

    int count() const { return int(m_cards.size()); }
    const MeasurementCard* card(int index) const { return m_cards[index]; }

private:
    Setup m_setup;
    QList<MeasurementCard*> m_cards;
};
