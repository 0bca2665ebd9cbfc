#pragma once

// Callers of these formats also clean the unit texts devices send
// (cleanUnitString); it sits with the models, which clean every unit they read.
#include "models/unit_text.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Display texts of measured values already scaled to volts, amperes, watts or
// degrees Celsius. One decimal rule runs through every family:
//   |x| < 10 → 3 decimals, |x| < 100 → 2, otherwise (NaN and infinities
//   included) 1, chosen from the unrounded value (9.9996 → "10.000");
// fixed-point texts round exact ties away from zero (0.125 → "0.13").
// Not-a-number shows as "nan", infinities as "inf" / "-inf".

// x in fixed-point form with the decimals of the rule above.
QString formatDecimalRule(double x);
// x with exactly `decimals` decimals, ties away from zero.
QString formatFixed(double x, int decimals);
// The decimals the rule above gives x.
int decimalRuleDecimals(double x);
// The same texts as formatFixed and formatDecimalRule, appended to UTF-8
// bytes without building a string: an export writes millions of them.
void appendFixed(QByteArray& out, double x, int decimals);
void appendDecimalRule(QByteArray& out, double x);
// The fast path of appendFixed: the text written to end just before `end`
// (at most 20 bytes) and its start; none where appendFixed takes its general
// formatter (exact ties, negative zero, huge values, NaN, infinities).
char* writeFixedBefore(char* end, double x, int decimals);
// The shortest decimal text that reads back as x; a whole number keeps one
// decimal zero (12 → "12.0"); below 1e-6 or from 1e21 on in exponent form.
QString formatShortest(double x);

// The kilo prefix in two steps: from 10000 x/1000 with 2 decimals, from 1000
// with 3, else the decimal rule; {number text, unit text}.
QStringList formatKiloTwoStep(double x, const QString& unit, const QString& kiloUnit);
// The kilo prefix in one step: from 1000 x/1000 with 3 decimals, else the decimal rule.
QStringList formatKiloOneStep(double x, const QString& unit, const QString& kiloUnit);

QString formatDcValue(double x);
