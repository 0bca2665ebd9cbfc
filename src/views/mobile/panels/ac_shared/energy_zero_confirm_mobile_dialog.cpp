#include "views/mobile/panels/ac_shared/energy_zero_confirm_mobile_dialog.h"

#include "widgets/panel/mobile_setting_parts.h"

EnergyZeroConfirmMobileDialog::EnergyZeroConfirmMobileDialog(QString deviceId, int command, QWidget* parent)
    : CommandConfirmDialog(std::move(deviceId), AcEnergyZero::setup(command), parent)
{
    setObjectName(QStringLiteral("energyZeroConfirmDialog"));
    MobileSettingParts::fitDialog(this);
}
