#include "controllers/d9_conversion_rule.h"

#include "models/dc_measurements.h"
#include "utils/decimal_text.h"

#include <QRegularExpression>

#include <cmath>

namespace D9ConversionRule
{

namespace
{

// Micro-units per display unit: µV per V, µA per mA.
double microFactor(bool isCurrent)
{
    return isCurrent ? 1000.0 : 1000000.0;
}

// The measured value's magnitude in micro-units as decimal digits, or none
// when it needs more digits than a field holds (which also keeps the integer
// conversion in range).
std::optional<QString> microDigits(double value, bool isCurrent)
{
    const double micro = std::round(std::fabs(value) * microFactor(isCurrent));
    if (micro >= 1e10)
        return std::nullopt;
    return QString::number(qint64(micro));
}

std::optional<int> parseDecimals(const QString& text)
{
    static const QRegularExpression syntax(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = text.trimmed();
    if (!syntax.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

void appendField(QList<int>& out, const QString& text)
{
    const QByteArray ascii = text.toLatin1();
    for (int i = 0; i < kFieldBytes; ++i)
        out.append(i < ascii.size() ? quint8(ascii[i]) : 0);
}

Built failure(const char* key)
{
    return { {}, QString::fromLatin1(key) };
}

} // namespace

QString optionKey(int option)
{
    static const char* const keys[] = { "no_conversion", "range_0_5v", "range_1_5v", "range_0_10v",
        "range_0_10ma", "range_0_20ma", "range_4_20ma", "custom" };
    return option >= 0 && option <= Custom ? QString::fromLatin1(keys[option]) : QString();
}

QList<int> optionsFor(bool isCurrent)
{
    if (isCurrent)
        return { NoConversion, Range0To10mA, Range0To20mA, Range4To20mA, Custom };
    return { NoConversion, Range0To5V, Range1To5V, Range0To10V, Custom };
}

std::optional<std::pair<double, double>> presetRange(int option)
{
    switch (option) {
    case Range0To5V:
        return std::pair { 0.0, 5.0 };
    case Range1To5V:
        return std::pair { 1.0, 5.0 };
    case Range0To10V:
    case Range0To10mA:
        return std::pair { 0.0, 10.0 };
    case Range0To20mA:
        return std::pair { 0.0, 20.0 };
    case Range4To20mA:
        return std::pair { 4.0, 20.0 };
    default:
        return std::nullopt;
    }
}

int channelCode(bool isCurrent, int option)
{
    if (option == NoConversion)
        return isCurrent ? 3 : 2;
    return isCurrent ? 1 : 0;
}

Built buildRuleBlock(const Fields& fields, bool isCurrent)
{
    const auto m1 = parseDecimalText(fields.measured1);
    const auto m2 = parseDecimalText(fields.measured2);
    if (!m1 || !m2)
        return failure("invalid_measured_value");
    if (nearlyEqual(*m1, *m2))
        return failure("invalid_conversion_range");
    if (!parseDecimalText(fields.converted1) || !parseDecimalText(fields.converted2))
        return failure("invalid_converted_value");
    const auto decimals = parseDecimals(fields.decimals);
    if (!decimals || *decimals < 0 || *decimals > 9)
        return failure("invalid_decimal_digits");
    const QByteArray unit = fields.unit.toUtf8();
    if (unit.size() > kMaxUnitBytes)
        return failure("unit_too_long");
    const auto d1 = microDigits(*m1, isCurrent);
    const auto d2 = microDigits(*m2, isCurrent);
    const QString c1 = fields.converted1.trimmed();
    const QString c2 = fields.converted2.trimmed();
    if (!d1 || !d2 || c1.size() > kFieldBytes || c2.size() > kFieldBytes)
        return failure("value_too_long");
    Built built;
    for (const QString& text : { *d1, *d2, c1, c2 })
        appendField(built.bytes, text);
    built.bytes.append(*decimals);
    for (char byte : unit)
        built.bytes.append(quint8(byte));
    return built;
}

Built buildWritePayload(const Form& form)
{
    Built built;
    built.bytes = { 0xFF, 0xFF, channelCode(form.isCurrent, form.option) };
    if (form.option == NoConversion)
        return built;
    const Built block = buildRuleBlock(form.fields, form.isCurrent);
    if (!block.ok())
        return block;
    built.bytes += block.bytes;
    return built;
}

Form formFromReply(const QVariantMap& reply)
{
    const int channel = reply.value(QStringLiteral("channel"), 0).toInt();
    Form form;
    form.isCurrent = channel == 1 || channel == 3;
    const bool converting = TransmitterFields::carriesConversion(channel);
    const double factor = microFactor(form.isCurrent);
    const double bound1 = reply.value(QStringLiteral("meas1"), 0.0).toDouble() / factor;
    const double bound2 = reply.value(QStringLiteral("meas2"), 0.0).toDouble() / factor;
    form.option = NoConversion;
    if (converting) {
        form.option = Custom;
        const int first = form.isCurrent ? Range0To10mA : Range0To5V;
        for (int option = first; option < first + 3; ++option) {
            const auto range = presetRange(option);
            if (nearlyEqual(range->first, bound1) && nearlyEqual(range->second, bound2))
                form.option = option;
        }
    }
    form.fields.measured1 = formatValue(bound1);
    form.fields.measured2 = formatValue(bound2);
    form.fields.converted1 = formatValue(reply.value(QStringLiteral("conv1"), 0.0).toDouble());
    form.fields.converted2 = formatValue(reply.value(QStringLiteral("conv2"), 0.0).toDouble());
    form.fields.decimals = QString::number(reply.value(QStringLiteral("decimals"), 0).toInt());
    form.fields.unit = reply.value(QStringLiteral("unit")).toString();
    return form;
}

QString formatValue(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A value that rounds to nothing shows as 0, without a sign.
    if (text.isEmpty() || text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}

bool nearlyEqual(double a, double b)
{
    return std::fabs(a - b) < 0.000001;
}

} // namespace D9ConversionRule
