#pragma once

#include "controllers/panel/template/command_confirm_model.h"

#include <QList>
#include <QString>

// The energy reset of the two-channel DC collector: four boxes (channel 1
// forward and reverse, channel 2 forward and reverse, all unticked at every
// opening) and one command 0x1107 [00, forward mask, 00, reverse mask] with
// bit 0 for channel 1 and bit 1 for channel 2. Nothing waits for the device:
// confirming is accepted once the frame left (the device's answer toasts on
// the other-settings page). When the live link cannot send it, an error toast
// says so and the dialog closes all the same.
class MultiChannelDCEnergyResetModel : public CommandConfirmModel
{
    Q_OBJECT
public:
    static constexpr int kCommand = 0x1107;
    enum Box { Channel1Forward, Channel1Reverse, Channel2Forward, Channel2Reverse };
    static constexpr int kBoxCount = 4;

    explicit MultiChannelDCEnergyResetModel(QString deviceId, QObject* parent = nullptr);

    // The payload for the ticked boxes, in the order of Box.
    static QList<int> payload(const QList<bool>& ticked);
    // The boxes' text keys, in the order of Box.
    static QString boxKey(Box box);

    void setTicked(Box box, bool on);
    const QList<bool>& ticked() const { return m_ticked; }

private:
    QList<bool> m_ticked;
};
