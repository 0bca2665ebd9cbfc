#pragma once

// What every part of the frame dispatch shares: the log line, the parameter
// message maps and the byte readers. Inline, so each part takes only what it uses.

#include "services/device_frame.h"

#include <QDebug>
#include <QString>
#include <QStringView>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

namespace mqtt_dispatch
{

inline void log(const QString& line)
{
    qDebug().noquote() << line;
}

inline QVariantMap result(const char* type)
{
    return QVariantMap { { QStringLiteral("type"), QString::fromLatin1(type) },
        { QStringLiteral("success"), true } };
}

inline QVariantMap message(const char* type, std::initializer_list<std::pair<QString, QVariant>> fields)
{
    QVariantMap m { { QStringLiteral("type"), QString::fromLatin1(type) } };
    for (const auto& [k, v] : fields)
        m.insert(k, v);
    return m;
}

inline bool isOneOf(QStringView model, std::initializer_list<const char*> codes)
{
    if (model.size() != 2)
        return false;
    for (const char* c : codes)
        if (model[0] == QLatin1Char(c[0]) && model[1] == QLatin1Char(c[1]))
            return true;
    return false;
}

inline bool isDc(QStringView m)
{
    return isOneOf(m, { "D4", "D5", "D6" });
}
inline bool isSinglePhase(QStringView m)
{
    return isOneOf(m, { "A6", "A7" });
}

// One 10-byte field of the transmitter's conversion rule: its non-zero bytes,
// trimmed, "0" when empty or outside the payload, read as a real (0 when not a number).
inline double ruleNumber(const quint8* p, int n, int at)
{
    QByteArray text;
    for (int i = at; i < at + 10 && i < n; ++i)
        if (p[i] != 0)
            text.append(char(p[i]));
    QString s = QString::fromLatin1(text).trimmed();
    if (s.isEmpty())
        s = QStringLiteral("0");
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : 0.0;
}

inline QString utf8Lossy(const quint8* p, int n)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(p), n); // malformed sequences become U+FFFD
}

inline QString decimalSeconds(int tenths)
{
    QString s = QString::number(tenths / 10.0);
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')))
        s += QStringLiteral(".0");
    return s;
}
} // namespace mqtt_dispatch
