#pragma once

#include <QString>
#include <QStringList>

// Two-channel DC collector texts (rules in dc_format_util.h). Pairs are
// {number text, unit text}.
QString formatMultiChannelDCVoltage(double x);
QStringList formatMultiChannelDCCurrent(double x); // "A" / "kA", kilo in two steps
QStringList formatMultiChannelDCPower(double x); // "W" / "kW", kilo in two steps
// 0: voltage + " V"; 1: current; 2: power (pairs joined by a blank); other: bare decimal rule.
QString formatMultiChannelDCValueByChannel(int index, double x);
// Alarm-limit text without a blank: "V", "A", "W" as above; any other unit:
// the number's shortest text followed by the unit ("mA", 12 → "12.0mA").
QString formatMultiChannelDCLimitValue(const QString& unit, double x);
