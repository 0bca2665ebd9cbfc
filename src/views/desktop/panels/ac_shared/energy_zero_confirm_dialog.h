#pragma once

#include "controllers/panel/families/ac_shared/ac_energy_zero.h"
#include "widgets/panel/command_confirm_dialog.h"

// The total-energy reset dialog of the AC collectors, a view on the reset
// of AcEnergyZero.
class EnergyZeroConfirmDialog : public CommandConfirmDialog
{
    Q_OBJECT
public:
    static constexpr int kSinglePhaseCommand = AcEnergyZero::kSinglePhaseCommand;
    static constexpr int kThreePhaseCommand = AcEnergyZero::kThreePhaseCommand;

    EnergyZeroConfirmDialog(QString deviceId, int command, QWidget* parent = nullptr);
};
