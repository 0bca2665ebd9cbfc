/*
 * Derives the header's colours and texts from the online flag, the connection type and the sharing
 * data of the device. The methods keep no state and can be called in any order.
 */
#include "utils/device_card/device_card_header.h"

#include "models/device_model.h"
#include "translations/app_translations.h"

quint32 DeviceCardHeader::bandColor(const DeviceModel& d, bool dark)
{
    if (d.deviceOnline && d.connectionType == ConnectionType::wifi)
        return dark ? 0xFF1565C0 : 0xFFBBDEFB;
    if (d.deviceOnline && d.connectionType == ConnectionType::lte4g)
        return dark ? 0xFF2E7D32 : 0xFFC8E6C9;
    // Reached by offline devices of any connection type and by online ones whose type is neither
    // of the two above.
    return dark ? 0xFF616161 : 0xFFE0E0E0;
}

QString DeviceCardHeader::connectionText(const DeviceModel& d)
{
    if (!d.deviceOnline)
        return tr_("device_offline");
    switch (d.connectionType) {
    case ConnectionType::lte4g:
        return QStringLiteral("4G");
    case ConnectionType::wifi:
        return QStringLiteral("WIFI");
    default:
        return tr_("connection_unknown");
    }
}

quint32 DeviceCardHeader::connectionColor(const DeviceModel& d, bool dark)
{
    // Being offline outranks the type, so a Wi-Fi device that drops out turns grey here, matching
    // its offline text.
    if (!d.deviceOnline || d.connectionType == ConnectionType::unknown)
        return dark ? 0xFF9E9E9E : 0xFF757575;
    if (d.connectionType == ConnectionType::lte4g)
        return dark ? 0xFF4CAF50 : 0xFF388E3C;
    return dark ? 0xFF2196F3 : 0xFF1976D2;
}

QString DeviceCardHeader::expiryText(const DeviceModel& d)
{
    if (!d.isShared || !d.expireDate)
        return QString();
    return trParams("share_expire_date", { { "date", d.expireDate->toString("yyyy-MM-dd") } });
}
