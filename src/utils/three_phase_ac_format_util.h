#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Three-phase AC collector texts (rules in dc_format_util.h). Pairs are
// {number text, unit text}.
QString formatThreePhaseACVoltage(double x);
// "W"/"kW", or "Var"/"kVar" when reactive; kilo in two steps.
QStringList formatThreePhaseACPower(double x, bool isReactive = false);
// Never prefixed: "W" or "Var".
QStringList formatThreePhaseACPowerBaseUnit(double x, bool isReactive = false);
QStringList formatThreePhaseACCurrentBaseUnit(double x); // never prefixed: "A"
// 1 decimal; "--" without a value.
QString formatThreePhaseACTemperature(std::optional<double> x);
// "voltage", "current" (kilo in two steps), "power" (watts), "temperature"
// (1 decimal + " ℃"); other names: bare decimal rule.
QString formatThreePhaseACValueByChannel(const QString& channel, double x);
