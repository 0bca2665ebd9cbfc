#pragma once

#include "widgets/panel/command_confirm_dialog.h"

#include <QList>

class QCheckBox;

// The energy reset of the two-channel DC collector: four boxes (channel 1
// forward and reverse, channel 2 forward and reverse, all unticked at every
// opening) and one command 0x1107 [00, forward mask, 00, reverse mask] with
// bit 0 for channel 1 and bit 1 for channel 2. Nothing waits for the device:
// the dialog closes once the frame left. When the live link cannot send it,
// an error toast says so and the dialog stays for another try.
class MultiChannelDCEnergyResetDialog : public CommandConfirmDialog
{
    Q_OBJECT
public:
    enum Box { Channel1Forward, Channel1Reverse, Channel2Forward, Channel2Reverse };

    explicit MultiChannelDCEnergyResetDialog(QString deviceId, QWidget* parent = nullptr);

    // The payload for the ticked boxes, in the order of Box.
    static QList<int> payload(const QList<bool>& ticked);

    void setTicked(Box box, bool on);
    QList<bool> ticked() const;
    QCheckBox* box(Box box) const { return m_boxes.value(box); }

private:
    QList<QCheckBox*> m_boxes;
};
