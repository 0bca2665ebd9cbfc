#pragma once

#include <QString>
#include <QStringList>

// Single-phase AC collector texts (rules in dc_format_util.h). Pairs are
// {number text, unit text}.
QString formatSinglePhaseACVoltage(double x);
QString formatSinglePhaseACPowerNoK(double x);
QString formatSinglePhaseACCurrentNoK(double x);
QStringList formatSinglePhaseACCurrent(double x); // "A" / "kA", kilo in one step
QStringList formatSinglePhaseACPower(double x, bool isVA = false); // "W"/"kW" or "VA"/"kVA", one step
// "voltage"/"电压", "current"/"电流", "power"/"功率" (exact); other names: bare decimal rule.
QString formatSinglePhaseACValueByChannel(const QString& channel, double x);
// Alarm-limit text without a blank; any unit but "V", "A", "W": shortest text + unit.
QString formatSinglePhaseACLimitValue(const QString& unit, double x);
