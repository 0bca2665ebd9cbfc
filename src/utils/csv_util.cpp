/*
 * Quotes CSV fields and joins them into rows; appendField() yields the same text as field(), but
 * as bytes added to a caller's buffer. Both test for the same four characters and must stay in
 * step.
 */
#include "utils/csv_util.h"

namespace CsvUtil
{

QString field(const QString& value)
{
    const bool needsQuotes = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"'))
        || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
    if (!needsQuotes)
        return value;
    QString quoted = value;
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled too.
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void appendField(QByteArray& out, const QString& value)
{
    bool plain = true;
    bool ascii = true;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u',' || u == u'"' || u == u'\n' || u == u'\r')
            plain = false;
        if (u >= 0x80)
            ascii = false;
    }
    // An ASCII character is the same single byte in UTF-8, so no temporary is needed.
    if (plain && ascii) {
        for (const QChar c : value)
            out.append(char(c.unicode()));
        return;
    }
    out.append((plain ? value : field(value)).toUtf8());
}

QString row(const QStringList& fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields)
        out << field(f);
    return out.join(QLatin1Char(','));
}

}
