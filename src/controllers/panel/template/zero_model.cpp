/*
 * Gives two commands a shared reply shape in which just the reply type and the success text
 * differ, and passes the matching set along with each send through the base model.
 */
#include "controllers/panel/template/zero_model.h"

namespace
{
DeviceSettingReplies zeroReply(const char* type, const char* successKey)
{
    return { .replyTypes = { QString::fromLatin1(type) },
        .successToastKey = QString::fromLatin1(successKey),
        .timeoutToastKey = QStringLiteral("operation_timeout"),
        .lateReply = DeviceCommandRequest::LateReply::Accept };
}
}

// The replies come from a static function, so they can be built before the base exists.
ZeroModel::ZeroModel(QString deviceId, Commands commands, QObject* parent)
    : DeviceSettingModel(std::move(deviceId), zeroReplies(), parent)
    , m_commands(commands)
{
}

DeviceSettingReplies ZeroModel::zeroReplies()
{
    return zeroReply("zeroConfirmResult", "zero_success");
}

DeviceSettingReplies ZeroModel::resetReplies()
{
    return zeroReply("zeroResetResult", "reset_zero_success");
}

void ZeroModel::confirmZero()
{
    send(m_commands.zero, {}, zeroReplies());
}

void ZeroModel::resetZero()
{
    send(m_commands.reset, {}, resetReplies());
}
