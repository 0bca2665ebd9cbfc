#pragma once

#include <QString>

#include <optional>

// A number typed by the user, read strictly as plain ASCII decimal syntax:
// an optional sign, digits with an optional point and fraction, an optional
// exponent; blanks around it are ignored. QString::toDouble and strtod also
// take "nan", "inf" and hexadecimal floats, which must never reach a device or
// a stored record, so those and any non-finite value are refused (none).
std::optional<double> parseDecimalText(const QString& text);
