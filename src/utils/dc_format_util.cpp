#include "utils/dc_format_util.h"

#include <QLocale>

#include <cmath>

QString formatFixed(double x, int decimals)
{
    return QString::number(x, 'f', decimals);
}

int decimalRuleDecimals(double x)
{
    const double a = std::fabs(x);
    if (a < 10)
        return 3;
    if (a < 100)
        return 2;
    return 1;
}

QString formatDecimalRule(double x)
{
    return formatFixed(x, decimalRuleDecimals(x));
}

char* writeFixedBefore(char* end, double x, int decimals)
{
    static constexpr double kPowers[] = { 1, 10, 100, 1e3, 1e4, 1e5, 1e6 };
    // The scaled value in integers, where the product's rounding error cannot
    // move the result: far below 2^53 and not near a tie. Everything else
    // (ties, which round away from zero, negative zero, huge values, NaN and
    // infinities) takes the general formatter.
    if (decimals < 0 || decimals > 6 || !std::isfinite(x))
        return nullptr;
    const double scaled = std::fabs(x) * kPowers[decimals];
    if (!(scaled < 1e9))
        return nullptr;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (!(std::fabs(fraction - 0.5) > 1e-4))
        return nullptr;
    quint64 n = quint64(whole) + (fraction > 0.5 ? 1 : 0);
    if (n == 0 && std::signbit(x))
        return nullptr;
    // From the last digit backwards.
    char* p = end;
    int written = 0;
    do {
        if (written == decimals && decimals > 0)
            *--p = '.';
        *--p = char('0' + n % 10);
        n /= 10;
        ++written;
    } while (n != 0 || written <= decimals);
    if (std::signbit(x))
        *--p = '-';
    return p;
}

void appendFixed(QByteArray& out, double x, int decimals)
{
    // Appended at once: a CSV of many columns appends millions.
    char text[32];
    char* const end = text + sizeof text;
    if (const char* p = writeFixedBefore(end, x, decimals)) {
        out.append(p, end - p);
        return;
    }
    out.append(QByteArray::number(x, 'f', decimals));
}

void appendDecimalRule(QByteArray& out, double x)
{
    appendFixed(out, x, decimalRuleDecimals(x));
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
