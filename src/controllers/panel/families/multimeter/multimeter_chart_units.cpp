/*
 * Relates units that differ by a metric prefix, so that a chart can keep its points in one unit
 * and label its axis in another. axisInCardUnit() compares the chart's unit with the one in the
 * card's text and takes the factor from unitScale().
 */
#include "controllers/panel/families/multimeter/multimeter_chart_units.h"

#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "controllers/panel/template/panel_core_family.h"

namespace multimeter_chart_units
{

struct Prefix {
    QChar sign;
    double factor;
};

// The unit's prefix factor and its base ("kΩ" → 1000, "Ω").
std::pair<double, QString> split(const QString& unit)
{
    static const Prefix prefixes[]
        = { { QChar(0x00B5), 1e-6 }, { QChar(0x03BC), 1e-6 }, { QLatin1Char('u'), 1e-6 },
              { QLatin1Char('m'), 1e-3 }, { QLatin1Char('k'), 1e3 }, { QLatin1Char('M'), 1e6 } };
    // A unit of one character is never split, so a lone "m" stays a unit instead of becoming a
    // prefix with an empty base.
    if (unit.size() > 1)
        for (const Prefix& p : prefixes)
            if (unit.front() == p.sign)
                return { p.factor, unit.mid(1) };
    return { 1.0, unit };
}

}

namespace Multimeter
{

std::optional<double> unitScale(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty())
        return std::nullopt;
    const auto [fromFactor, fromBase] = multimeter_chart_units::split(from);
    const auto [toFactor, toBase] = multimeter_chart_units::split(to);
    if (fromBase != toBase)
        return std::nullopt;
    return fromFactor / toFactor;
}

void axisInCardUnit(PanelChartValues& values, const QString& cardText)
{
    // "O.L" and "----" hold no space, so an overload leaves the axis in the chart's own unit.
    const int space = cardText.lastIndexOf(QLatin1Char(' '));
    if (space < 0)
        return;
    const QString cardUnit = cardText.mid(space + 1);
    if (cardUnit == values.unit)
        return;
    const std::optional<double> scale = unitScale(values.unit, cardUnit);
    if (!scale)
        return;
    // Chart unit "mA" with a card of "12.5 µA" gives 1e-3 / 1e-6 = 1000: a point at 0.0125 is
    // labelled 12.5.
    values.axisUnit = cardUnit;
    values.axisScale = *scale;
}

QString chartUnit(Model model, qint64 gear)
{
    // The unit has to agree with the model's chartDivisor in makeTraits(): dividing by 1e6 gives
    // V, mA and Ω, by 1e3 mV, µA and mΩ.
    const bool h4 = model == Model::NoLcd;
    switch (gear) {
    case 1:
    case 2:
    case 10:
        return h4 ? QStringLiteral("V") : QStringLiteral("mV");
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return h4 ? QStringLiteral("mA") : QString::fromUtf8("µA");
    case 8:
    case 9:
    case 11:
        return h4 ? QString::fromUtf8("Ω") : QString::fromUtf8("mΩ");
    case 12:
    case 13:
        return h4 ? QStringLiteral("W") : QStringLiteral("mW");
    case 14:
        return h4 ? QString() : QString::fromUtf8("℃");
    default:
        return {};
    }
}

}
