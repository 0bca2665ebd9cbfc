#include "translations/app_translations.h"

#include "platform/json_depth.h"

#include <QDebug>
#include <QFile>

#include <nlohmann/json.hpp>

namespace
{

struct Table {
    QStringList names;
    QHash<QString, AppTranslations::Texts> texts;
    QHash<QString, QStringList> order;
};

// One locale's data file: a JSON object of key -> text, in stored order.
void loadLocale(Table& table, const QString& name)
{
    table.names.append(name);
    AppTranslations::Texts& texts = table.texts[name];
    QStringList& order = table.order[name];

    QFile file(QStringLiteral(":/translations/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "translation data missing:" << file.fileName();
        return;
    }
    const QByteArray data = file.readAll();
    const auto doc = jsondepth::parseOrDiscarded<nlohmann::ordered_json>(
        std::string_view(data.constData(), size_t(data.size())));
    if (!doc.is_object()) {
        qWarning() << "translation data unreadable:" << file.fileName();
        return;
    }
    texts.reserve(static_cast<qsizetype>(doc.size()));
    order.reserve(static_cast<qsizetype>(doc.size()));
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string())
            continue;
        const QString k = QString::fromStdString(key);
        texts.insert(k, QString::fromStdString(value.get<std::string>()));
        order.append(k);
    }
}

const Table& table()
{
    // Built on first use and never changed afterwards.
    static const Table t = [] {
        Table built;
        for (const char* name : { "zh_CN", "zh_TW", "en_US" })
            loadLocale(built, QString::fromLatin1(name));
        return built;
    }();
    return t;
}

std::optional<QLocale> s_locale;
// The locale names the current locale reads from, in order; kept with the locale.
QStringList s_chain;

const QString* find(const QString& localeName, const QString& key)
{
    const auto& texts = table().texts;
    const auto locale = texts.constFind(localeName);
    if (locale == texts.constEnd())
        return nullptr;
    const auto text = locale->constFind(key);
    return text == locale->constEnd() ? nullptr : &*text;
}

// The exact locale name, the last table of the same language, then the fallback.
QStringList chainFor(const QLocale& locale)
{
    const QString name = locale.name();
    const QString language = name.section(QLatin1Char('_'), 0, 0);
    QString sameLanguage;
    for (const QString& candidate : AppTranslations::localeNames()) {
        if (candidate.section(QLatin1Char('_'), 0, 0) == language)
            sameLanguage = candidate;
    }
    QStringList chain { name };
    if (!sameLanguage.isEmpty())
        chain.append(sameLanguage);
    chain.append(AppTranslations::fallbackLocaleName);
    return chain;
}

QString lookupInChain(const QStringList& chain, const QString& key)
{
    for (const QString& localeName : chain) {
        if (const QString* text = find(localeName, key))
            return *text;
    }
    return key;
}

} // namespace

const QHash<QString, AppTranslations::Texts>& AppTranslations::keys()
{
    return table().texts;
}

const QStringList& AppTranslations::localeNames()
{
    return table().names;
}

const QStringList& AppTranslations::keyOrder(const QString& localeName)
{
    static const QStringList none;
    const auto& order = table().order;
    const auto it = order.constFind(localeName);
    return it == order.constEnd() ? none : *it;
}

void AppTranslations::setLocale(std::optional<QLocale> locale)
{
    s_chain = locale ? chainFor(*locale) : QStringList();
    s_locale = std::move(locale);
}

std::optional<QLocale> AppTranslations::locale()
{
    return s_locale;
}

QString AppTranslations::lookupIn(const QLocale& locale, const QString& key)
{
    return lookupInChain(chainFor(locale), key);
}

QString AppTranslations::lookup(const QString& key)
{
    if (!s_locale)
        return key;
    return lookupInChain(s_chain, key);
}

QString AppTranslations::lookup(const QString& key, const QList<QPair<QString, QString>>& params)
{
    QString text = lookup(key);
    for (const auto& [name, value] : params)
        text.replace(QLatin1Char('@') + name, value);
    return text;
}

QString tr_(const char* key)
{
    return AppTranslations::lookup(QString::fromUtf8(key));
}

QString tr_(const QString& key)
{
    return AppTranslations::lookup(key);
}

QString trParams(const QString& key, const QList<QPair<QString, QString>>& params)
{
    return AppTranslations::lookup(key, params);
}
