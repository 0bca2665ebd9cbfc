#include "utils/three_phase_ac_format_util.h"

#include "utils/dc_format_util.h"
#include "utils/multi_channel_dc_format_util.h"

QString formatThreePhaseACVoltage(double x)
{
    return formatDecimalRule(x);
}

QStringList formatThreePhaseACPower(double x, bool isReactive)
{
    if (isReactive)
        return formatKiloTwoStep(x, QStringLiteral("Var"), QStringLiteral("kVar"));
    return formatKiloTwoStep(x, QStringLiteral("W"), QStringLiteral("kW"));
}

QStringList formatThreePhaseACPowerBaseUnit(double x, bool isReactive)
{
    return { formatDecimalRule(x), isReactive ? QStringLiteral("Var") : QStringLiteral("W") };
}

QStringList formatThreePhaseACCurrentBaseUnit(double x)
{
    return { formatDecimalRule(x), QStringLiteral("A") };
}

QString formatThreePhaseACTemperature(std::optional<double> x)
{
    if (!x)
        return QStringLiteral("--");
    return formatFixed(*x, 1);
}

QString formatThreePhaseACValueByChannel(const QString& channel, double x)
{
    if (channel == QLatin1String("voltage"))
        return formatThreePhaseACVoltage(x) + QStringLiteral(" V");
    if (channel == QLatin1String("current"))
        return formatMultiChannelDCCurrent(x).join(QLatin1Char(' '));
    if (channel == QLatin1String("power"))
        return formatThreePhaseACPower(x).join(QLatin1Char(' '));
    if (channel == QLatin1String("temperature"))
        return formatFixed(x, 1) + QStringLiteral(" ℃");
    return formatDecimalRule(x);
}
