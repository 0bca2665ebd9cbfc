#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <optional>

class MeasurementModel;
struct ExceedLimitChannel;
struct ExceedLimitV2;

// What a device family is, in one place: its category, the quantities of its
// measurement record, its alarm-limit channels and the rule that decides when
// a reading breaks a limit. Home cards, live panels, history and limit pages
// read it; none of them repeats a scale, a factor or a channel-name table.

// How a quantity's display value is written as text (the unit is the
// quantity's unless the rule picks a kilo unit).
enum class DecimalRule {
    Fixed, // `decimals` places
    DcValue, // the DC collectors' rule: 3 places below 10, 2 below 100, else 1
    MultiChannelDc, // D7: voltage as DcValue; current and power switch to kA / kW
    SinglePhaseAc, // A6/A7: voltage 1 place; current and power switch to kA / kW
};

// One measured quantity of a family's record.
struct FamilyQuantity {
    QString key; // identifies the quantity; also its translation key ("voltage", "current_ma")
    QString field; // the record's field it reads ("dcvValue")
    double scale = 1; // display value = raw value / scale
    QString unit; // display unit ("V", "mA", "℃"); empty when the record carries its own
    DecimalRule rule = DecimalRule::Fixed;
    int decimals = 1; // for DecimalRule::Fixed
    // Multiplies the raw value into the raw unit of the quantity's limits, for
    // families that compare raw values (1 for most: the record and the service
    // use the same unit).
    double rawToLimit = 1;
    // Display values outside this range are a sensor that is not connected.
    double validMin = -std::numeric_limits<double>::infinity();
    double validMax = std::numeric_limits<double>::infinity();
    // The raw value of a reading of the family's record class; none when this
    // reading does not carry the quantity (a D9 current on a voltage input, an
    // A9 temperature the meter did not send).
    std::function<std::optional<double>(const MeasurementModel&)> read = {};
    // The battery pack's cells: one raw value per cell that counts.
    std::function<QList<double>(const MeasurementModel&)> readEach = {};

    std::optional<double> display(const MeasurementModel& record) const;
    bool isValid(double displayValue) const { return displayValue >= validMin && displayValue <= validMax; }
    // The display value as {text, unit}.
    QStringList format(double displayValue) const;
};

// Where a home card shows a broken limit of the channel.
enum class CardHint {
    Anchored, // a bubble pointing at the value cell the channel names
    CellList, // one line per broken cell, stacked above the card's badge
    ChannelList, // one line naming the channel, stacked above the badge after the cells
};

// One alarm-limit channel of a family, as its limit page writes it.
struct LimitChannel {
    QString name; // the stored channel name, sent whatever the language ("电压")
    QString key; // the name the normaliser gives it ("voltage"); also its translation key
    qint64 exceedFun = 0; // exceed function code stored with it
    QString unit; // the unit the limit page shows beside its fields
    QString labelKey; // translation key of its label on the limit page
    QString quantity; // key of the FamilyQuantity it bounds
    QString cardLabel; // the label a home card's alarm entry carries
    QStringList aliases = {}; // further names the normaliser accepts ("voltage_1")
    CardHint cardHint = CardHint::Anchored;
    // Stored names only the limit page also pairs with the channel (older
    // writers' texts the normaliser does not know, such as "總電壓").
    QStringList pageNames = {};
};

// How a stored channel is paired with a channel of the family.
enum class ChannelMatch {
    ExactName, // the stored name equals the channel's name
    NormalisedName, // the stored name normalises to the channel's key
    ExceedFunction, // the stored exceed function equals the channel's
};

// Which stored channels count when several pair with one channel.
enum class ChannelPick {
    Every, // each is evaluated in the stored order
    First, // only the first pairing stored channel is examined
    Last, // a later duplicate replaces an earlier one (limit pages)
};

// What the "@channel" text of a limit page's messages shows.
enum class ChannelLabel {
    StoredName,
    LabelKey, // the translated label key of the family's channel
    TranslatedStoredName,
};

// When a reading breaks a limit: always strictly above an enabled upper or
// strictly below an enabled lower limit (a comparison with NaN is false).
struct ExceededRule {
    ChannelMatch match = ChannelMatch::ExactName;
    ChannelPick pick = ChannelPick::Every;
    // Compare in the limits' raw unit (raw value × rawToLimit against the raw
    // limit) rather than in display units (display value against limit / factor).
    bool compareRaw = false;
    // An alarm entry keeps the stored channel's name rather than the family's.
    bool keepStoredName = false;
    // With ChannelPick::First the entries follow the family's channel order
    // (the D9 measured value before its converted value), else the stored order.
};

// The outcome of one limit check.
struct LimitVerdict {
    bool upper = false;
    bool lower = false;
    double limitValue = 0; // the broken limit in display units (the upper one when both break)
    double upperValue = 0; // each broken limit in display units; 0 when it holds
    double lowerValue = 0;
    bool exceeded() const { return upper || lower; }
};

// One broken limit of a reading.
struct ChannelExceed {
    const LimitChannel* channel = nullptr; // the family's channel
    const ExceedLimitChannel* stored = nullptr; // the stored channel that broke
    LimitVerdict verdict;
    std::optional<int> cellIndex; // battery cells, 1-based
    std::optional<double> cellValue; // that cell's display value
};

// One measuring function of a multimeter as its stored readings are shown:
// the code the service files them under ("measured_fun"), the fixed name the
// history's selector lists (the same in every language), the unit its headers
// name and how a raw reading is written. Raw readings are in the function's
// base unit: µV, nA, mΩ, µW, m℃.
struct MeasuringFunction {
    // The raw value of an overload: 2^32 − 1.
    static constexpr double kOverload = 4294967295.0;

    qint64 code = 0;
    QString label; // "直流电压"
    QString unitLabel; // "V"; "Ω/kΩ/MΩ" where the unit follows the reading
    // Scaled: raw ÷ divisor by the DC rule (3 decimals below 10, 2 below 100,
    // else 1), a space and the suffix. Resistance: raw mΩ with 2 decimals in
    // Ω below 10^6, kΩ below 10^9, MΩ below 10^11, else "----".
    enum class Text { Scaled, Resistance } text = Text::Scaled;
    double divisor = 1;
    QString suffix;
    // The overload reads "O.L": no point, no part in the statistics.
    bool overRange = false;

    // The reading's text; without a function (a code the model does not
    // offer) the raw value with exactly 2 decimals and no unit.
    static QString textOf(const MeasuringFunction* function, double raw);
    // Whether the reading, truncated toward zero, is the overload of an
    // over-range function.
    static bool isOverload(const MeasuringFunction* function, double raw);
};

struct DeviceFamily {
    QString id; // "dc", "three_phase_ac_a9", … ; "unknown" for the fallback
    QStringList modelCodes;
    QString category; // the device-list category; empty for the fallback (its code is its category)
    QString recordClass; // class name of the family's measurement record
    std::function<bool(const MeasurementModel&)> acceptsRecord;
    QList<FamilyQuantity> quantities;
    QList<LimitChannel> limitChannels;
    // Exceed function codes the family's limit conversion scales; any other
    // code is passed through with the factor 1.
    QList<qint64> scaledCodes;
    // The codes the limit page scales, where its table differs from
    // scaledCodes (the battery pack's page scales every gear code); empty:
    // scaledCodes.
    QList<qint64> limitPageScaledCodes;
    ChannelMatch limitPageMatch = ChannelMatch::ExactName; // how a limit page pairs loaded channels
    ChannelPick limitPagePick = ChannelPick::Last; // which of two loaded channels of one row it keeps
    ChannelLabel channelLabel = ChannelLabel::StoredName;
    // How a limit value is written in the family's alarm messages.
    DecimalRule limitRule = DecimalRule::Fixed;
    ExceededRule exceeded;
    // Families whose reading is of one exceed function at a time (the
    // multimeters' gear): only stored channels of that function count.
    std::function<std::optional<qint64>(const MeasurementModel&)> activeFunction;
    // The family is just its quantities: its home card shows each of them in
    // the catalogue's order, labelled by the limit channel that bounds it and
    // written by its decimal rule, with no layout of its own.
    bool cardShowsQuantities = false;
    // A multimeter's measuring functions as its history shows them, in the
    // selector's order (empty for other families).
    QList<MeasuringFunction> measuringFunctions;

    bool isFallback() const { return id == QLatin1String("unknown"); }
    const FamilyQuantity* quantity(const QString& key) const;
    // The measuring function of a code; null for one the model does not offer.
    const MeasuringFunction* measuringFunction(qint64 code) const;
    // The family's factor of an exceed function code: raw limit = display × factor.
    double factor(qint64 exceedFun) const;
    // The limit page's factor of a code (limitPageScaledCodes, else factor()).
    double limitPageFactor(qint64 exceedFun) const;
    double rawLimitToDisplay(qint64 raw, qint64 exceedFun) const;
    // Truncates toward zero, never rounds.
    qint64 displayLimitToRaw(double display, qint64 exceedFun) const;

    // The channel key a stored name stands for (the fixed name, the key, an
    // alias or the current language's text of the key or an alias); a name
    // that matches nothing comes back unchanged.
    // Without aliases a raw alias ("voltage_1") matches nothing, while its
    // text in the current language still does.
    QString normalizeChannelName(const QString& stored, bool withAliases = true) const;
    const LimitChannel* channelByStoredName(const QString& stored) const; // by the normaliser
    const LimitChannel* channelByExactName(const QString& stored) const;
    const LimitChannel* channelByFunction(qint64 exceedFun) const; // the first with that code
    const LimitChannel* channelByKey(const QString& key) const;
    // The family's channel a stored channel pairs with under `by`.
    const LimitChannel* pair(const ExceedLimitChannel& stored, ChannelMatch by) const;
    // The "@channel" text for a stored channel paired with `channel`.
    QString channelLabelText(const LimitChannel& channel, const QString& storedName) const;

    // The limits a reading breaks, in the stored channels' order. Empty when
    // the record is not of the family's class.
    QList<ChannelExceed> evaluate(const MeasurementModel& record, const ExceedLimitV2& limits) const;
};

class FamilyCatalogue
{
public:
    // The family of a model code, compared exactly; the fallback for any other code.
    static const DeviceFamily& forModel(const QString& modelCode);
    // Null for a code outside the catalogue.
    static const DeviceFamily* find(const QString& modelCode);
    static const DeviceFamily& fallback();
    // Every family, in the order of the device-list categories.
    static const QList<DeviceFamily>& families();
    // Every model code of the catalogue, in the same order.
    static QStringList modelCodes();

    // The factor of an exceed function code over all families: 1, 2, 4, 8–11,
    // 21 → 10^6; 3, 5–7 → 10^9; 12–14, 20 → 10^3; any other code 1. The one
    // table: a family scales only its scaledCodes by it; ExceedFunctionCode
    // converts every code by it.
    static double exceedFactor(qint64 exceedFun);
    // The check every family applies, with m and the limits in the same unit
    // (limits divided by `divisor` first).
    static LimitVerdict check(const ExceedLimitChannel& stored, double m, double divisor, bool compareRaw);
};
