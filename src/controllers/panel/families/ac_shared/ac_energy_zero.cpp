/*
 * Fills in the confirmation dialog for resetting the energy total; the wording, the accepted reply
 * and the time-out behaviour are the same for single-phase and three-phase meters, and only the
 * command code comes from the caller.
 */
#include "controllers/panel/families/ac_shared/ac_energy_zero.h"

namespace AcEnergyZero
{

CommandConfirmSetup setup(int command)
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
    s.unsent = DeviceCommandRequest::Unsent::TimesOut;
    return s;
}

}
