#pragma once

#include <QString>

#include <optional>

// Factors between a raw limit and the displayed one (raw = displayed × factor).
// Codes 1–14 are the multimeter gears, reused by the collectors; 20 humidity,
// 21 the transmitter's converted value; any other code has the factor 1. The
// table is the family catalogue's (FamilyCatalogue::exceedFactor), exact here.
class ExceedFunctionCode
{
public:
    static qint64 factor(qint64 code);
    static double rawToDisplay(qint64 raw, qint64 code);

    // The displayed decimal text (as typed or as shown) to raw, exactly:
    // digits beyond the factor's precision are cut toward zero, so an
    // untouched limit survives load and save unchanged ("2.01" V → 2010000).
    // Accepts an optional sign, digits with an optional point and an optional
    // exponent; none for anything else or a result beyond 64 bits.
    static std::optional<qint64> displayTextToRaw(const QString& text, qint64 code);
    // The same with the factor given (a power of ten), for pages whose factor
    // table differs from the common one.
    static std::optional<qint64> displayTextToRawByFactor(const QString& text, qint64 factor);
    // Whether the text is a decimal number the conversion reads (it may still
    // be too large for 64 bits).
    static bool isDecimalText(const QString& text);
    // The same for a number, through its shortest decimal text, so that 2.01
    // is taken as the decimal 2.01 and not as the double just below it.
    // Non-finite values give 0; values beyond 64 bits saturate.
    static qint64 displayToRaw(double value, qint64 code);
};
