#pragma once

#include "widgets/panel/panel_cards_view.h"

#include <QList>

class MeasurementCard;
class QFrame;
class QLabel;

// The two channel cards of the D7 panel, channel 1 left: voltage, current
// and power with their alarm limits, then the forward and reverse energy
// with today's and yesterday's energy and the counter. A channel card has an
// orange border while any of its three quantities is beyond a limit.
class MultiChannelDCCollectMeasurementCards : public PanelCardsView
{
    Q_OBJECT
public:
    enum Quantity { Voltage, Current, Power };
    enum Energy { Forward, Reverse };

    explicit MultiChannelDCCollectMeasurementCards(QWidget* parent = nullptr);
    void refresh(const MeasuringPanelBase& core) override;

    // What a channel (0 or 1) shows.
    MeasurementCard* card(int channel, Quantity q) const { return m_channels[channel].cards[q]; }
    bool channelExceeded(int channel) const;
    // "today", "yesterday" and "total" values of an energy block.
    QStringList energyTexts(int channel, Energy e) const;

private:
    struct Channel {
        QFrame* frame = nullptr;
        MeasurementCard* cards[3] = {};
        QLabel* energy[2][3] = {};
        bool exceeded = false;
    };
    QWidget* buildChannel(int index);
    QWidget* buildEnergyItem(Channel& ch, Energy e, QWidget* parent);

    Channel m_channels[2];
};
