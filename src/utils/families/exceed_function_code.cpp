/*
 * Converts limits between their raw integer form and the displayed decimal. Text goes through one
 * shared pattern and is then scaled on its string of digits, so no binary fraction can round the
 * result. A double takes the same path after being printed as text.
 */
#include "utils/families/exceed_function_code.h"

#include "utils/families/family_catalogue.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

qint64 ExceedFunctionCode::factor(qint64 code)
{
    return qint64(FamilyCatalogue::exceedFactor(code));
}

double ExceedFunctionCode::rawToDisplay(qint64 raw, qint64 code)
{
    return double(raw) / double(factor(code));
}

namespace
{
// The pattern also matches an empty text, a lone sign or a lone point, so callers must check that
// group 2 or 3 holds a digit.
const QRegularExpression& exceedDecimalPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d{1,4}))?\s*$)"));
    return re;
}
}

bool ExceedFunctionCode::isDecimalText(const QString& text)
{
    const auto m = exceedDecimalPattern().match(text);
    return m.hasMatch() && !(m.captured(2).isEmpty() && m.captured(3).isEmpty());
}

std::optional<qint64> ExceedFunctionCode::displayTextToRaw(const QString& text, qint64 code)
{
    return displayTextToRawByFactor(text, factor(code));
}

std::optional<qint64> ExceedFunctionCode::displayTextToRawByFactor(const QString& text, qint64 factor)
{
    const auto m = exceedDecimalPattern().match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString whole = m.captured(2);
    const QString frac = m.captured(3);
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    const bool negative = m.captured(1) == QLatin1String("-");
    int exponent = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();

    // The factors are powers of ten: raw = digits × 10^(exponent − |frac| + log10(factor)).
    int factorDigits = 0;
    // A factor of 1000 counts 3 digits; a factor of 1 counts none.
    for (qint64 f = factor; f > 1; f /= 10)
        ++factorDigits;
    QString digits = whole + frac;
    // "2.01" with the factor 10^6 gives the digits 201 and the shift 0 − 2 + 6 = 4, hence 2010000.
    const int shift = exponent - int(frac.size()) + factorDigits;
    // With the factor 1000, "1.2345" has the shift −1 and becomes 1234, while "1e-30" loses its
    // only digit and ends as 0.
    if (shift < 0) {
        // Cut the digits below one raw unit: truncation toward zero.
        digits.chop(std::min<qsizetype>(digits.size(), -shift));
    } else {
        while (digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        if (!digits.isEmpty()) {
            // Checked before padding: an exponent of 9999 would otherwise build thousands of zeros
            // only to be refused.
            if (digits.size() + shift > 19)
                return std::nullopt;
            digits += QString(shift, QLatin1Char('0'));
        }
    }
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.isEmpty())
        return qint64(0);
    if (digits.size() > 19)
        return std::nullopt;
    bool ok = false;
    const quint64 magnitude = digits.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (negative) {
        // The negative range reaches one further, to 2^63, which has no positive qint64 to negate.
        if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
            return std::nullopt;
        return magnitude == quint64(std::numeric_limits<qint64>::max()) + 1
            ? std::numeric_limits<qint64>::min()
            : -qint64(magnitude);
    }
    if (magnitude > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(magnitude);
}

qint64 ExceedFunctionCode::displayToRaw(double value, qint64 code)
{
    if (!std::isfinite(value))
        return 0;
    const auto raw = displayTextToRaw(QString::number(value, 'g', QLocale::FloatingPointShortest), code);
    // The text of a finite double fits the pattern, so an empty result can only mean that the
    // value is too large.
    if (raw)
        return *raw;
    return value < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}
