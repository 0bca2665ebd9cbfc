#pragma once

#include "widgets/panel/panel_cards_view.h"

class MeasurementCard;

// The D9 transmitter's two value cards side by side: the measured value
// (titled and unit by the mode) and the converted value, each with its limit
// lines ("disabled" for a limit that is off) and the alarm it decides from
// the text it shows.
class D9TransmitterMeasurementCards : public PanelCardsView
{
    Q_OBJECT
public:
    enum Card { Measured = 0, Converted = 1 };

    explicit D9TransmitterMeasurementCards(QWidget* parent = nullptr);
    void refresh(const MeasuringPanelBase& core) override;

    const MeasurementCard* card(Card c) const { return m_cards[c]; }

private:
    MeasurementCard* m_cards[2] = {};
};
