/*
 * Builds the error texts of a family's file actions, either by filling "@error" into a translated
 * text or by joining words, colon and error. Shares may bypass both with a fixed lead.
 */
#include "controllers/panel/template/panel_file_texts.h"

#include "translations/app_translations.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

namespace
{

// The words of the colon form's failures, which the translation table
// leaves out: simplified Chinese, traditional Chinese, English, by the
// language in force (none: simplified Chinese).
QString failureWords(const QString& key)
{
    const QString t = tr_(key);
    // A translation equal to its key is taken as missing, so the table's own words win and the
    // built-in ones fill the gap. A key unknown to both comes back unchanged.
    if (t != key)
        return t;
    static const QHash<QString, QStringList> words = {
        { QStringLiteral("load_file_list_fail"),
            { QStringLiteral("加载文件列表失败"), QStringLiteral("加載文件列表失敗"),
                QStringLiteral("Failed to load file list") } },
        { QStringLiteral("delete_file_fail"),
            { QStringLiteral("删除文件失败"), QStringLiteral("刪除文件失敗"),
                QStringLiteral("Failed to delete file") } },
        { QStringLiteral("share_file_fail"),
            { QStringLiteral("分享文件失败"), QStringLiteral("分享文件失敗"),
                QStringLiteral("Failed to share file") } },
    };
    const auto it = words.find(key);
    if (it == words.end())
        return key;
    const auto locale = AppTranslations::locale();
    const bool chinese = !locale || locale->language() == QLocale::Chinese;
    // Script or territory suffices: Chinese for Hong Kong reads traditional even with a simplified
    // script. Any other language, German for example, falls to the English entry at index 2.
    const bool traditional = locale && chinese
        && (locale->script() == QLocale::TraditionalChineseScript || locale->territory() == QLocale::Taiwan
            || locale->territory() == QLocale::HongKong);
    return it->at(!chinese ? 2 : traditional ? 1 : 0);
}

}

QString PanelFileTexts::failure(const QString& key, const QString& error) const
{
    if (colonForm)
        return failureWords(key) + QStringLiteral(": ") + error;
    return trParams(key, { { QStringLiteral("error"), error } });
}

QString PanelFileTexts::shareFailure(const QString& error) const
{
    // The lead and the error are joined with nothing between them, so the lead must bring its own
    // colon and space.
    return shareFailedLead.isEmpty() ? failure(shareFailKey, error) : shareFailedLead + error;
}
