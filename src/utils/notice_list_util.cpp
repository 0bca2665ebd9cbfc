#include "utils/notice_list_util.h"

#include "models/json_format_error.h"
#include "platform/json_depth.h"
#include "platform/off_thread.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <unordered_map>
#include <vector>

namespace
{
// The key of an object as text, shared with every earlier object of the same
// keys read on this thread: 100,000 notices hold six keys, not 600,000.
QString keyText(const std::string& key)
{
    thread_local std::vector<std::pair<std::string, QString>> seen;
    for (const auto& [raw, text] : seen)
        if (raw == key)
            return text;
    QString text = QString::fromStdString(key);
    if (seen.size() < 64 && key.size() <= 64)
        seen.emplace_back(key, text);
    return text;
}
}

namespace NoticeListUtil
{

namespace
{
// An object's members in a map. The object's keys come in the byte order of
// their UTF-8, the map's in that of their UTF-16: the same order unless a
// key holds characters beyond the first plane, so each member goes in at the
// end in one step (a hint that does not fit costs only the usual search).
QVariantMap mapOf(const nlohmann::json& object)
{
    QVariantMap map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(map.cend(), keyText(it.key()), toVariant(it.value()));
    return map;
}
}

QVariant toVariant(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::boolean:
        return value.get<bool>();
    case nlohmann::json::value_t::number_integer:
        return QVariant::fromValue(value.get<qint64>());
    case nlohmann::json::value_t::number_unsigned:
        return QVariant::fromValue(value.get<quint64>());
    case nlohmann::json::value_t::number_float:
        return value.get<double>();
    case nlohmann::json::value_t::string:
        return QString::fromStdString(value.get<std::string>());
    case nlohmann::json::value_t::array: {
        QVariantList list;
        for (const auto& e : value)
            list.append(toVariant(e));
        return list;
    }
    case nlohmann::json::value_t::object:
        return mapOf(value);
    default:
        return {};
    }
}

nlohmann::json toJson(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toULongLong();
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString().toStdString();
    default:
        return nullptr;
    }
}

QList<NoticeRecord> readNoticeList(const nlohmann::json& data)
{
    // The list is read where it stands: a copy of 100,000 notices cost as
    // much as reading them.
    nlohmann::json parsed;
    const nlohmann::json* list = &data;
    if (data.is_string()) {
        parsed = jsondepth::parseOrDiscarded<nlohmann::json>(data.get_ref<const std::string&>());
        if (!parsed.is_array())
            throw JsonFormatError("notice list text is not a JSON list");
        list = &parsed;
    } else if (!data.is_array()) {
        return {};
    }
    for (const auto& e : *list)
        if (!e.is_object())
            throw JsonFormatError("notice is not an object");
    // A long list is read in parts side by side.
    const qsizetype count = qsizetype(list->size());
    const int parts = count >= 4096 ? offthread::parallelParts() : 1;
    std::vector<QList<NoticeRecord>> read(static_cast<size_t>(parts));
    offthread::inParallel(parts, [&](int part) {
        const qsizetype first = count * part / parts;
        const qsizetype last = count * (part + 1) / parts;
        QList<NoticeRecord>& out = read[size_t(part)];
        out.reserve(last - first);
        for (qsizetype i = first; i < last; ++i)
            out.append(std::make_shared<QVariantMap>(mapOf((*list)[size_t(i)])));
    });
    QList<NoticeRecord> out = std::move(read[0]);
    out.reserve(count);
    for (size_t part = 1; part < read.size(); ++part)
        out.append(std::move(read[part]));
    return out;
}

namespace
{
// Parse events made into the values toVariant makes of the same text, the
// objects of the outermost list into records.
class RunReader
{
public:
    using json = nlohmann::json;
    RunReader(QList<NoticeRecord>& out, std::optional<std::string>& error)
        : m_out(out)
        , m_error(error)
    {
    }

    bool null() { return put(QVariant()); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(json::number_integer_t v) { return put(QVariant::fromValue(qint64(v))); }
    bool number_unsigned(json::number_unsigned_t v) { return put(QVariant::fromValue(quint64(v))); }
    bool number_float(json::number_float_t v, const json::string_t&) { return put(double(v)); }
    bool string(json::string_t& v) { return put(m_stack.back().isMap ? textOfKey(v) : text(v)); }
    bool binary(json::binary_t&) { return put(QVariant()); }
    bool start_object(std::size_t)
    {
        m_stack.push_back(Open { true, {}, {}, {} });
        return true;
    }
    bool start_array(std::size_t)
    {
        m_stack.push_back(Open { false, {}, {}, {} });
        return true;
    }
    bool key(json::string_t& k)
    {
        m_stack.back().key = keyText(k);
        return true;
    }
    bool end_object()
    {
        Open done = std::move(m_stack.back());
        m_stack.pop_back();
        if (m_stack.size() == 1) { // a notice of the list
            m_out.append(std::make_shared<QVariantMap>(std::move(done.map)));
            return true;
        }
        return put(std::move(done.map));
    }
    bool end_array()
    {
        Open done = std::move(m_stack.back());
        m_stack.pop_back();
        return m_stack.empty() ? true : put(std::move(done.list));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    struct Open {
        bool isMap;
        QVariantMap map;
        QVariantList list;
        QString key;
    };
    bool put(QVariant v)
    {
        Open& top = m_stack.back();
        if (m_stack.size() == 1) {
            if (!m_error)
                m_error = "notice is not an object";
        } else if (top.isMap) {
            top.map.insert(top.map.cend(), top.key, std::move(v));
        } else {
            top.list.append(std::move(v));
        }
        return true;
    }

    QList<NoticeRecord>& m_out;
    std::optional<std::string>& m_error;
    std::vector<Open> m_stack;
    // The short texts met so far in this run, each shared by every value of
    // the same text: a list's alarm texts, device names and ids repeat, and
    // 100,000 notices then hold a few hundred copies of them, not 100,000.
    std::unordered_map<std::string, QString> m_texts;
    static constexpr std::size_t kSharedTexts = 4096;
    static constexpr std::size_t kSharedLength = 128;

    // How often the values of one key were found among the shared texts: a
    // key whose values hardly repeat (a title with its number, a time to the
    // second) stops looking after a while, and leaves the room to the keys
    // whose values do.
    struct KeyUse {
        QString key;
        int looked = 0;
        int found = 0;
    };
    std::vector<KeyUse> m_keyUse;
    static constexpr int kTrialLookups = 256;

    QString textOfKey(const std::string& v)
    {
        const QString& key = m_stack.back().key;
        KeyUse* use = nullptr;
        for (KeyUse& u : m_keyUse)
            if (u.key.constData() == key.constData() || u.key == key) {
                use = &u;
                break;
            }
        if (!use && m_keyUse.size() < 64) {
            m_keyUse.push_back({ key });
            use = &m_keyUse.back();
        }
        if (!use)
            return text(v);
        if (use->looked >= kTrialLookups && use->found * 8 < use->looked)
            return QString::fromStdString(v);
        bool found = false;
        QString made = text(v, &found);
        ++use->looked;
        use->found += found ? 1 : 0;
        return made;
    }

    QString text(const std::string& v, bool* found = nullptr)
    {
        if (v.size() > kSharedLength)
            return QString::fromStdString(v);
        if (const auto it = m_texts.find(v); it != m_texts.end()) {
            if (found)
                *found = true;
            return it->second;
        }
        QString made = QString::fromStdString(v);
        if (m_texts.size() < kSharedTexts)
            m_texts.emplace(v, made);
        return made;
    }
};
}

bool readNoticeRun(std::string_view run, QList<NoticeRecord>& out, std::optional<std::string>& error)
{
    RunReader reader(out, error);
    return jsondepth::saxParse<nlohmann::json>(run, &reader);
}

QString textOf(const QVariantMap& record, const QString& key)
{
    const QVariant v = record.value(key);
    if (!v.isValid() || v.isNull())
        return {};
    return v.toString();
}

QString noticeDateText(const QString& date)
{
    if (date.size() < 19)
        return date;
    const QChar separator = date.at(10);
    const QDate day = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime clock = QTime::fromString(date.mid(11, 8), QStringLiteral("HH:mm:ss"));
    // Read as date and clock apart: a local time in a daylight-saving gap is
    // still a valid notice time.
    if (!day.isValid() || !clock.isValid()
        || (separator != QLatin1Char('T') && separator != QLatin1Char(' ')))
        return date;
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + clock.toString(QStringLiteral("HH:mm:ss"));
}

}
