/*
 * Turns readings into display text: the shared rules shape the number, and current and power come
 * back as pairs of number and unit. The two combining functions pick a formatter by index or unit
 * and join its pair with a blank or with nothing.
 */
#include "utils/multi_channel_dc_format_util.h"

#include "utils/dc_format_util.h"

QString formatMultiChannelDCVoltage(double x)
{
    return formatDecimalRule(x);
}

QStringList formatMultiChannelDCCurrent(double x)
{
    return formatKiloTwoStep(x, QStringLiteral("A"), QStringLiteral("kA"));
}

QStringList formatMultiChannelDCPower(double x)
{
    return formatKiloTwoStep(x, QStringLiteral("W"), QStringLiteral("kW"));
}

QString formatMultiChannelDCValueByChannel(int index, double x)
{
    switch (index) {
    case 0:
        return formatMultiChannelDCVoltage(x) + QStringLiteral(" V");
    case 1:
        return formatMultiChannelDCCurrent(x).join(QLatin1Char(' '));
    case 2:
        return formatMultiChannelDCPower(x).join(QLatin1Char(' '));
    default:
        return formatDecimalRule(x);
    }
}

QString formatMultiChannelDCLimitValue(const QString& unit, double x)
{
    if (unit == QLatin1String("V"))
        return formatMultiChannelDCVoltage(x) + QStringLiteral("V");
    if (unit == QLatin1String("A"))
        return formatMultiChannelDCCurrent(x).join(QString());
    if (unit == QLatin1String("W"))
        return formatMultiChannelDCPower(x).join(QString());
    // The match on the unit is case-sensitive, so "mA" or "v" ends here and keeps its unit without
    // any kilo step.
    return formatShortest(x) + unit;
}
