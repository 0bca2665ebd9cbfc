#include "controllers/limits/limit_page_dispatch.h"

#include "translations/app_translations.h"
#include "utils/families/family_pages.h"

#include <QStringList>

namespace
{
// The codes with a limit page, in the order they are tried.
const QStringList& ownPageCodes(LimitPageSet set)
{
    static const QStringList phone { "D7", "D3", "A3", "D4", "D5", "D6", "D9", "D8", "A6", "A7", "A8", "A9",
        "H4", "H5" };
    static const QStringList desktop = phone + QStringList { "E6", "E5" };
    return set == LimitPageSet::Mobile ? phone : desktop;
}
}

QString LimitPageRoute::message(const QString& modelCode) const
{
    if (kind == Kind::Family)
        return QString();
    if (kind == Kind::NoDevice)
        return tr_(messageKey);
    return trParams(messageKey, { { QStringLiteral("deviceType"), modelCode } });
}

LimitPageRoute limitPageRoute(const std::optional<DeviceModel>& device, LimitPageSet set)
{
    if (!device)
        return { LimitPageRoute::Kind::NoDevice, QString(), QStringLiteral("device_info_error") };
    if (ownPageCodes(set).contains(device->deviceType, Qt::CaseSensitive))
        return { LimitPageRoute::Kind::Family, FamilyPageTable::forModel(device->deviceType).familyId,
            QString() };
    return { LimitPageRoute::Kind::Other, QStringLiteral("unknown"),
        QStringLiteral("feature_under_development") };
}
