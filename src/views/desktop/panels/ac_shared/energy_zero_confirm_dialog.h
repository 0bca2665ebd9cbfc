#pragma once

#include "widgets/panel/command_confirm_dialog.h"

// The total-energy reset of the AC collectors: one command without payload
// (0x0A07 on A6/A7, 0x0F07 on A8/A9), a 5 s wait for "zeroConfirmResult" and
// the success toast "total_energy_reset_success". The meter zeroes its
// counters whether or not its answer came in time, so an answer after the
// time-out, while the dialog is still open, closes it as a success too.
class EnergyZeroConfirmDialog : public CommandConfirmDialog
{
    Q_OBJECT
public:
    static constexpr int kSinglePhaseCommand = 0x0A07;
    static constexpr int kThreePhaseCommand = 0x0F07;

    EnergyZeroConfirmDialog(QString deviceId, int command, QWidget* parent = nullptr);
};
