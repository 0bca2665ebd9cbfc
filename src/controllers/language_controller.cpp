/*
 * Turns a stored or chosen language text into a locale and installs it in AppTranslations. The
 * text is announced first with languageChanged, the locale afterwards with localeApplied, once the
 * translations have it.
 */
#include "controllers/language_controller.h"

#include "services/storage_service.h"
#include "translations/app_translations.h"

#include <QPointer>

#include <optional>

namespace
{
// While empty, QLocale::system() is asked anew at each call.
std::optional<QLocale> s_deviceLocale;
}

LanguageController::LanguageController(StorageService& storage, QString initial)
    : m_storage(storage)
    , m_language(std::move(initial))
{
}

QLocale LanguageController::deviceLocale()
{
    return s_deviceLocale ? *s_deviceLocale : QLocale::system();
}

void LanguageController::setDeviceLocaleForTesting(const QLocale* locale)
{
    // The locale is copied, so the pointer need not outlive the call; null brings the system
    // locale back.
    s_deviceLocale = locale ? std::optional<QLocale>(*locale) : std::nullopt;
}

QLocale LanguageController::localeFor(const QString& language)
{
    if (language == QLatin1String("system"))
        return deviceLocale();
    if (language == QLatin1String("zh_TW"))
        return QLocale(QLocale::Chinese, QLocale::Taiwan);
    if (language == QLatin1String("en_US"))
        return QLocale(QLocale::English, QLocale::UnitedStates);
    // Reached by "zh_CN" and equally by any text not named above.
    return QLocale(QLocale::Chinese, QLocale::China);
}

void LanguageController::_loadLanguage()
{
    if (const auto stored = m_storage.getLanguage()) {
        m_language = *stored;
        emit languageChanged(m_language);
        // A stored "system" passes the device's own locale on as it is, not narrowed to one of the
        // three languages as below.
        _applyLanguage(m_language);
        return;
    }
    // Nothing stored: the text stays "system" and the device locale decides.
    const QLocale device = deviceLocale();
    // Hong Kong gets "zh_TW", Singapore "zh_CN". For a device in neither Chinese nor English
    // nothing is applied and localeApplied is not emitted.
    if (device.language() == QLocale::Chinese) {
        const auto t = device.territory();
        _applyLanguage(t == QLocale::Taiwan || t == QLocale::HongKong ? QStringLiteral("zh_TW")
                                                                      : QStringLiteral("zh_CN"));
    } else if (device.language() == QLocale::English) {
        _applyLanguage(QStringLiteral("en_US"));
    }
}

void LanguageController::_applyLanguage(const QString& language)
{
    _applyLocale(localeFor(language));
}

void LanguageController::_applyLocale(const QLocale& locale)
{
    AppTranslations::setLocale(locale);
    emit localeApplied(locale);
}

QCoro::Task<void> LanguageController::setLanguage(QString language)
{
    QPointer<LanguageController> self(this);
    m_language = language;
    emit languageChanged(m_language);
    co_await m_storage.saveLanguage(language);
    // The controller may be gone once the save has ended, so no member is touched before this
    // test.
    if (!self)
        co_return;
    _applyLanguage(language);
}
