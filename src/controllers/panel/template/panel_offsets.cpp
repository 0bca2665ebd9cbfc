/*
 * Converts offsets between typed text and unsigned device counts, and formats values read back as
 * short decimals.
 */
#include "controllers/panel/template/panel_offsets.h"

#include <cmath>

namespace PanelOffsets
{

std::optional<quint32> magnitude(const QString& text, double scale)
{
    bool ok = false;
    double v = text.trimmed().toDouble(&ok);
    if (!ok)
        v = 0;
    const double scaled = std::round(std::abs(v) * scale);
    // Tested before the cast, since converting an out-of-range double to an integer is undefined.
    // "-1.25" at scale 100 gives 125.
    if (!std::isfinite(scaled) || scaled > 4294967295.0)
        return std::nullopt;
    return quint32(scaled);
}

QString formatValue(int decimals, double value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'f', decimals);
    // Without a point the zeros are significant: 100 with no decimals must stay "100", while 2.50
    // becomes "2.5".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s.isEmpty() ? QStringLiteral("0") : s;
}

}
