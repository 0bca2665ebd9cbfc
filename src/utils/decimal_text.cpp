/*
 * Turns typed text into a finite double: it is trimmed, checked whole against a decimal pattern,
 * then converted, and an overflow such as "1e999" gives none.
 */
#include "utils/decimal_text.h"

#include <QRegularExpression>

#include <cmath>

std::optional<double> parseDecimalText(const QString& text)
{
    static const QRegularExpression syntax(
        QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    const QString t = text.trimmed();
    if (!syntax.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}
