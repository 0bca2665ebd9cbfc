#pragma once

#include <QString>

#include <optional>

// The measurement-offset pages' number rules, shared by every family that
// writes offsets to its device: a typed magnitude becomes an unsigned 32-bit
// count of the device's unit, and a count read back shows as a short decimal.
namespace PanelOffsets
{

// The magnitude of a typed offset in device units: |text| × scale, rounded
// (halves away from zero). A text that is not a number counts as 0; its sign
// is dropped (the sign box gives the sign). None when the result is not
// finite or does not fit 32 bits: such a value cannot be sent as it is.
std::optional<quint32> magnitude(const QString& text, double scale);

// "0" for zero, otherwise the value with `decimals` digits, trailing zeros
// and a trailing decimal point dropped ("0" when nothing is left).
QString formatValue(int decimals, double value);

}
