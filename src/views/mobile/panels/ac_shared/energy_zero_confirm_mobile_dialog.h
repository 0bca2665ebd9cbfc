#pragma once

#include "controllers/panel/families/ac_shared/ac_energy_zero.h"
#include "widgets/panel/command_confirm_dialog.h"

// The phone's total-energy reset dialog of the AC collectors, a view on the
// reset of AcEnergyZero (0x0A07 on the A6/A7, 0x0F07 on the A8/A9) in the
// phone's width.
class EnergyZeroConfirmMobileDialog : public CommandConfirmDialog
{
    Q_OBJECT
public:
    EnergyZeroConfirmMobileDialog(QString deviceId, int command, QWidget* parent = nullptr);
};
