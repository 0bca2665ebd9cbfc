/*
 * Confirms an energy reset by passing the command's AcEnergyZero setup to CommandConfirmDialog,
 * with text actions.
 */
#include "views/desktop/panels/ac_shared/energy_zero_confirm_dialog.h"

EnergyZeroConfirmDialog::EnergyZeroConfirmDialog(QString deviceId, int command, QWidget* parent)
    : CommandConfirmDialog(std::move(deviceId), AcEnergyZero::setup(command), parent)
{
    setObjectName(QStringLiteral("energyZeroConfirmDialog"));
    useTextActions();
}
