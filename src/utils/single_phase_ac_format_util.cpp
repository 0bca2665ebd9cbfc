/*
 * Formats readings by channel name or by unit, leaving the number's form and the kilo step to the
 * shared rules. Current and power are made as pairs of number and unit, which the two combining
 * functions join with a blank or with nothing.
 */
#include "utils/single_phase_ac_format_util.h"

#include "utils/dc_format_util.h"

QString formatSinglePhaseACVoltage(double x)
{
    return formatDecimalRule(x);
}
QString formatSinglePhaseACPowerNoK(double x)
{
    return formatDecimalRule(x);
}
QString formatSinglePhaseACCurrentNoK(double x)
{
    return formatDecimalRule(x);
}

QStringList formatSinglePhaseACCurrent(double x)
{
    return formatKiloOneStep(x, QStringLiteral("A"), QStringLiteral("kA"));
}

QStringList formatSinglePhaseACPower(double x, bool isVA)
{
    if (isVA)
        return formatKiloOneStep(x, QStringLiteral("VA"), QStringLiteral("kVA"));
    return formatKiloOneStep(x, QStringLiteral("W"), QStringLiteral("kW"));
}

QString formatSinglePhaseACValueByChannel(const QString& channel, double x)
{
    // Voltage goes through formatDcValue here and in the limit text, while
    // formatSinglePhaseACVoltage uses the decimal rule.
    if (channel == QLatin1String("voltage") || channel == QStringLiteral("电压"))
        return formatDcValue(x) + QStringLiteral(" V");
    if (channel == QLatin1String("current") || channel == QStringLiteral("电流"))
        return formatSinglePhaseACCurrent(x).join(QLatin1Char(' '));
    // isVA keeps its default, so this channel reads in W or kW.
    if (channel == QLatin1String("power") || channel == QStringLiteral("功率"))
        return formatSinglePhaseACPower(x).join(QLatin1Char(' '));
    return formatDecimalRule(x);
}

QString formatSinglePhaseACLimitValue(const QString& unit, double x)
{
    if (unit == QLatin1String("V"))
        return formatDcValue(x) + QStringLiteral("V");
    if (unit == QLatin1String("A"))
        return formatSinglePhaseACCurrent(x).join(QString());
    if (unit == QLatin1String("W"))
        return formatSinglePhaseACPower(x).join(QString());
    // "VA" is not among the units above, so it ends here without a kilo step: 12 gives "12.0VA".
    return formatShortest(x) + unit;
}
