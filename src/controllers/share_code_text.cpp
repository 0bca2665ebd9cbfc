#include "controllers/share_code_text.h"

#include <QStringList>

ShareTextCheck checkShareText(const QString& input)
{
    ShareTextCheck r;
    r.text = input.trimmed();
    if (!r.text.contains(QStringLiteral("TARN-"))
        || !r.text.contains(QStringLiteral("复制后在CorvaneAPP打开即可获取分享设备")))
        return r;
    const QStringList parts = r.text.split(QLatin1Char(','));
    if (parts.size() < 2)
        return r;
    r.shareCode = parts[1].trimmed();
    r.deviceId = parts[0].trimmed();
    r.ok = r.shareCode.startsWith(QStringLiteral("TARN-")) && !r.deviceId.isEmpty();
    return r;
}
