#include "utils/dc_format_util.h"

#include <QLocale>

#include <cmath>

QString formatFixed(double x, int decimals)
{
    return QString::number(x, 'f', decimals);
}

QString formatDecimalRule(double x)
{
    const double a = std::fabs(x);
    int decimals = 1;
    if (a < 10)
        decimals = 3;
    else if (a < 100)
        decimals = 2;
    return formatFixed(x, decimals);
}

QString formatShortest(double x)
{
    if (!std::isfinite(x))
        return QString::number(x);
    const double a = std::fabs(x);
    if (a != 0 && (a < 1e-6 || a >= 1e21))
        return QString::number(x, 'g', QLocale::FloatingPointShortest);
    QString s = QString::number(x, 'f', QLocale::FloatingPointShortest);
    if (!s.contains(QLatin1Char('.')))
        s += QStringLiteral(".0");
    return s;
}

QStringList formatKiloTwoStep(double x, const QString& unit, const QString& kiloUnit)
{
    const double a = std::fabs(x);
    if (a >= 10000)
        return { formatFixed(x / 1000, 2), kiloUnit };
    if (a >= 1000)
        return { formatFixed(x / 1000, 3), kiloUnit };
    return { formatDecimalRule(x), unit };
}

QStringList formatKiloOneStep(double x, const QString& unit, const QString& kiloUnit)
{
    if (std::fabs(x) >= 1000)
        return { formatFixed(x / 1000, 3), kiloUnit };
    return { formatDecimalRule(x), unit };
}

QString formatDcValue(double x)
{
    return formatDecimalRule(x);
}
