#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <utility>

// The D9 transmitter's device-side conversion rule: the form the page shows,
// the 0x1301 payload built from it and the form read back from a "d9Params"
// reply. Pure functions, so every byte the device gets can be checked without
// a page or a broker.
namespace D9ConversionRule
{

// Conversion options; 1-3 are voltage presets, 4-6 current presets.
enum Option {
    NoConversion = 0,
    Range0To5V,
    Range1To5V,
    Range0To10V,
    Range0To10mA,
    Range0To20mA,
    Range4To20mA,
    Custom
};

constexpr int kQueryCommand = 0x1303;
constexpr int kWriteCommand = 0x1301;
constexpr int kFieldBytes = 10;
constexpr int kMaxUnitBytes = 24;

// The six texts of the parameter card, as typed.
struct Fields {
    QString measured1;
    QString measured2;
    QString converted1;
    QString converted2;
    QString decimals = QStringLiteral("2");
    QString unit;
};

struct Form {
    bool isCurrent = false;
    int option = NoConversion;
    Fields fields;
};

// The option's translation key ("no_conversion", "range_0_5v", ...).
QString optionKey(int option);
// The options listed for an input kind, in display order.
QList<int> optionsFor(bool isCurrent);
// The measured bounds of a preset option; none for 0 and 7.
std::optional<std::pair<double, double>> presetRange(int option);
// Channel code: 2/3 without conversion, 0/1 with it (voltage/current).
int channelCode(bool isCurrent, int option);

// Either the bytes or the translation key of the first failed check.
struct Built {
    QList<int> bytes;
    QString errorKey;
    bool ok() const { return errorKey.isEmpty(); }
};

// The rule block (payload offsets 3 onward), checks in this order: measured
// values, their range, converted values, decimals, unit length, field length.
Built buildRuleBlock(const Fields& fields, bool isCurrent);
// The whole 0x1301 payload: 0xFF 0xFF (interval untouched), the channel code
// and, with a conversion, the rule block. Without a conversion nothing is
// checked.
Built buildWritePayload(const Form& form);

// The form a "d9Params" reply describes; absent fields take their defaults.
Form formFromReply(const QVariantMap& reply);

// Six decimals at most, trailing zeros dropped: 5 -> "5", 0.25 -> "0.25".
QString formatValue(double value);
bool nearlyEqual(double a, double b);

} // namespace D9ConversionRule
