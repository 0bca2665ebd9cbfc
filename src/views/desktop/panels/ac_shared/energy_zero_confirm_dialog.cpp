#include "views/desktop/panels/ac_shared/energy_zero_confirm_dialog.h"

namespace
{

CommandConfirmSetup energyZeroSetup(int command)
{
    CommandConfirmSetup s;
    s.titleKey = QStringLiteral("reset_total_energy");
    s.messageKey = QStringLiteral("reset_total_energy_warning");
    s.confirmKey = QStringLiteral("confirm_reset");
    s.command = command;
    s.replyTypes = { QStringLiteral("zeroConfirmResult") };
    s.lateReply = DeviceCommandRequest::LateReply::Accept;
    s.successToastKey = QStringLiteral("total_energy_reset_success");
    s.timeoutToastKey = QStringLiteral("operation_timeout");
    // Nothing reached the meter: said at once, not as a missed answer.
    s.notSentToastKey = QString();
    return s;
}

}

EnergyZeroConfirmDialog::EnergyZeroConfirmDialog(QString deviceId, int command, QWidget* parent)
    : CommandConfirmDialog(std::move(deviceId), energyZeroSetup(command), parent)
{
    setObjectName(QStringLiteral("energyZeroConfirmDialog"));
}
