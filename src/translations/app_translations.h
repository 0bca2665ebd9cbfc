#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// Every user-visible text of the interface in three languages, looked up by key.
//
// The table is constant: three locales, in this order, "zh_CN" (simplified
// Chinese), "zh_TW" (traditional Chinese) and "en_US" (English), each a mapping
// from key to text, read once from the built-in resources
// (":/translations/<locale>.json"). Not every locale holds every key.
//
// Lookup of key K under the current locale L:
//   1. no locale set                                   -> K
//   2. the locale named like L (e.g. "en_US") holds K  -> its text
//   3. the locale of L's language holds K              -> its text; when two share
//      the language the later one in table order wins (zh_HK, zh_SG and also zh_CN
//      for a key that "zh_CN" lacks all go to "zh_TW")
//   4. "zh_CN" holds K                                 -> its text
//   5.                                                 -> K
//
// Texts may hold placeholders: "@name" (filled by lookup with parameters) or
// "{name}" (filled by the caller with QString::replace on the looked-up text).
//
// The current locale is process-wide state of the GUI thread; LanguageController
// sets it, every page reads through tr_() and trParams().
class AppTranslations
{
public:
    using Texts = QHash<QString, QString>;

    // Locale name -> key -> text.
    static const QHash<QString, Texts>& keys();
    // The locale names in table order.
    static const QStringList& localeNames();
    // The keys of one locale in the order they are stored (empty for an unknown name).
    static const QStringList& keyOrder(const QString& localeName);

    static inline const QString fallbackLocaleName = QStringLiteral("zh_CN");

    // std::nullopt: no locale, every lookup yields the key itself.
    static void setLocale(std::optional<QLocale> locale);
    static std::optional<QLocale> locale();

    static QString lookup(const QString& key);
    // For each pair in order, every "@" + name in the looked-up text becomes value.
    // A name the text lacks changes nothing; a placeholder no pair names stays.
    static QString lookup(const QString& key, const QList<QPair<QString, QString>>& params);

    // The lookup under an explicit locale, independent of the current one.
    static QString lookupIn(const QLocale& locale, const QString& key);
};

// Short forms for pages and controllers:
//   tr_("device_list")                          -> the text of "device_list"
//   trParams("minutes_ago", {{"count", "5"}})   -> "5 minutes ago" under en_US
QString tr_(const char* key);
QString tr_(const QString& key);
QString trParams(const QString& key, const QList<QPair<QString, QString>>& params);
