#include "widgets/panel/share_expiry_label.h"

#include "controllers/panel/template/panel_status_model.h"
#include "models/device_model.h"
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
    showText(PanelStatusModel::shareExpiryText(device, PanelFrameTexts {}.shareExpiryKey));
}

void ShareExpiryLabel::showText(const QString& text)
{
    setText(text);
    setVisible(!text.isEmpty());
}
