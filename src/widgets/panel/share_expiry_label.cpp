#include "widgets/panel/share_expiry_label.h"

#include "models/device_model.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/panel_card.h"

ShareExpiryLabel::ShareExpiryLabel(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("shareExpiry"));
    setContentsMargins(16, 0, 16, 0);
    setStyleSheet(
        QStringLiteral("color: %1;").arg(cssColorAlpha(AppThemeExtension::current().textColor, 0.7)));
}

void ShareExpiryLabel::showFor(const DeviceModel& device)
{
    if (device.isShared && device.expireDate)
        setText(trParams(QStringLiteral("share_expires"),
            { { QStringLiteral("date"), device.expireDate->toString(QStringLiteral("yyyy-MM-dd")) } }));
    else
        clear();
    setVisible(!text().isEmpty());
}
