#include "models/unit_text.h"

QString cleanUnitString(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u <= 0x1F || u == 0x7F || u == 0xFFFD)
            continue;
        out.append(c);
    }
    qsizetype begin = 0;
    qsizetype end = out.size();
    auto blank = [](QChar c) { return c.isSpace() || c.unicode() == 0xFEFF; };
    while (begin < end && blank(out.at(begin)))
        ++begin;
    while (end > begin && blank(out.at(end - 1)))
        --end;
    return out.mid(begin, end - begin);
}
