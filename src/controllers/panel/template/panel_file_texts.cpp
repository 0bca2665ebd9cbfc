#include "controllers/panel/template/panel_file_texts.h"

#include "translations/app_translations.h"

QString PanelFileTexts::failure(const QString& key, const QString& error) const
{
    if (colonForm)
        return tr_(key) + QStringLiteral(": ") + error;
    return trParams(key, { { QStringLiteral("error"), error } });
}

QString PanelFileTexts::shareFailure(const QString& error) const
{
    return shareFailedLead.isEmpty() ? failure(shareFailKey, error) : shareFailedLead + error;
}
