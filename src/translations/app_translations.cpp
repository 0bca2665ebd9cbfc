#include "translations/app_translations.h"

#include "platform/json_depth.h"

#include <QDebug>
#include <QFile>
#include <QSet>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <mutex>

namespace
{

struct Table {
    QStringList names;
    QHash<QString, AppTranslations::Texts> texts;
    QHash<QString, QStringList> order;
};

// The top-level members of a locale's data file, read straight into the
// table: a DOM of the ordered kind looks every key up among those before it,
// which made the three files a tenth of the start-up. Nested values are
// skipped; a key given twice keeps its first place and its last value, as
// the ordered DOM had it.
class LocaleReader : public nlohmann::json_sax<nlohmann::json>
{
public:
    LocaleReader(AppTranslations::Texts& texts, QStringList& order)
        : m_texts(texts)
        , m_order(order)
    {
    }
    bool isObject() const { return m_topIsObject; }

    bool null() override { return other(); }
    bool boolean(bool) override { return other(); }
    bool number_integer(number_integer_t) override { return other(); }
    bool number_unsigned(number_unsigned_t) override { return other(); }
    bool number_float(number_float_t, const string_t&) override { return other(); }
    bool binary(binary_t&) override { return other(); }
    bool string(string_t& value) override
    {
        if (m_depth == 1)
            m_texts.insert(m_key, QString::fromStdString(value));
        return true;
    }
    bool start_object(std::size_t) override
    {
        if (m_depth == 0)
            m_topIsObject = true;
        else if (m_depth == 1)
            m_texts.remove(m_key); // not a text
        ++m_depth;
        return true;
    }
    bool key(string_t& key) override
    {
        if (m_depth == 1) {
            m_key = QString::fromStdString(key);
            if (!m_seen.contains(m_key)) {
                m_seen.insert(m_key);
                m_order.append(m_key);
            }
        }
        return true;
    }
    bool end_object() override
    {
        --m_depth;
        return true;
    }
    bool start_array(std::size_t) override
    {
        other();
        ++m_depth;
        return true;
    }
    bool end_array() override
    {
        --m_depth;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        return false;
    }
    // The keys whose last value is not a text.
    void dropKeysWithoutText()
    {
        m_order.erase(std::remove_if(m_order.begin(), m_order.end(),
                          [this](const QString& k) { return !m_texts.contains(k); }),
            m_order.end());
    }

private:
    bool other()
    {
        if (m_depth == 1)
            m_texts.remove(m_key);
        return true;
    }

    AppTranslations::Texts& m_texts;
    QStringList& m_order;
    QSet<QString> m_seen;
    QString m_key;
    int m_depth = 0;
    bool m_topIsObject = false;
};

// One locale's data file: a JSON object of key -> text, in stored order.
struct Locale {
    AppTranslations::Texts texts;
    QStringList order;
};

void loadLocale(Locale& locale, const QString& name)
{
    AppTranslations::Texts& texts = locale.texts;
    QStringList& order = locale.order;

    QFile file(QStringLiteral(":/translations/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "translation data missing:" << file.fileName();
        return;
    }
    const QByteArray data = file.readAll();
    const std::string_view text(data.constData(), size_t(data.size()));
    LocaleReader reader(texts, order);
    if (!jsondepth::within(text)
        || !nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &reader)
        || !reader.isObject()) {
        texts.clear();
        order.clear();
        qWarning() << "translation data unreadable:" << file.fileName();
        return;
    }
    reader.dropKeysWithoutText();
}

constexpr const char* kLocaleNames[] = { "zh_CN", "zh_TW", "en_US" };
constexpr int kLocaleCount = int(std::size(kLocaleNames));

int localeIndex(const QString& name)
{
    for (int i = 0; i < kLocaleCount; ++i)
        if (name == QLatin1String(kLocaleNames[i]))
            return i;
    return -1;
}

// A locale's texts, read on its first use: a start-up reads the locales its
// chain reaches, not every table.
const Locale& locale(int index)
{
    static std::once_flag once[kLocaleCount];
    static Locale locales[kLocaleCount];
    std::call_once(once[index], [index] { loadLocale(locales[index], QLatin1String(kLocaleNames[index])); });
    return locales[index];
}

const Table& table()
{
    // Built on first use and never changed afterwards.
    static const Table t = [] {
        Table built;
        for (int i = 0; i < kLocaleCount; ++i) {
            const QString name = QLatin1String(kLocaleNames[i]);
            built.names.append(name);
            built.texts.insert(name, locale(i).texts);
            built.order.insert(name, locale(i).order);
        }
        return built;
    }();
    return t;
}

std::optional<QLocale> s_locale;
// The locale names the current locale reads from, in order; kept with the locale.
QStringList s_chain;

const QString* find(const QString& localeName, const QString& key)
{
    const int index = localeIndex(localeName);
    if (index < 0)
        return nullptr;
    const AppTranslations::Texts& texts = locale(index).texts;
    const auto text = texts.constFind(key);
    return text == texts.constEnd() ? nullptr : &*text;
}

// The exact locale name, the last table of the same language, then the fallback.
QStringList chainFor(const QLocale& locale)
{
    const QString name = locale.name();
    const QString language = name.section(QLatin1Char('_'), 0, 0);
    QString sameLanguage;
    for (const char* known : kLocaleNames) {
        const QString candidate = QLatin1String(known);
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
