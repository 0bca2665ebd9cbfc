#pragma once

#include "controllers/panel/template/panel_core_family.h"
#include "models/conversion_rules.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

struct DeviceFamily;
struct ExceedLimitV2;
class MeasuringPanelBase;
class MultimeterNoLcdMeasurement;

// The logic half of the measuring-panel descriptors of the two multimeters:
// H4 (no display) and H5 (colour screen, whose multimeter tab runs the same
// core). Three numberings meet here and stay apart:
//   gear codes 1-14          the measuring function of a reading and of a
//                            gear command; equal to the limits' exceed codes
//   function bytes 1/15-19   the third byte of 0x0801 that puts an H5 into
//                            multimeter (1), UART (15), RS485 (16), CAN (17),
//                            signal source (18) or PWM (19)
//   reported functions 0-4   "currentFunction" of the H5's hardware report,
//                            equal to its page's tab index
namespace Multimeter
{

enum class Model { NoLcd, ColourScreen };

// Codes 1-14 and the translation key of each gear's label.
QString gearLabelKey(qint64 gear);

// What the two models do differently, as data.
struct ModelTraits {
    QString modelCode;
    // Sent when the page opens (no reply awaited); the H5 sends none.
    QList<PanelCommand> openCommands;
    // Buffer, redraw pace and list of each page. Above 2000 readings the
    // desktop keeps the newest 1500 (H4) or drops the oldest (H5), the mobile
    // page drops the oldest; the mobile page redraws 150 ms after the last reading.
    PanelPlatformRules desktop;
    PanelPlatformRules mobile;
    // The gear dialog's two columns, top to bottom.
    QList<int> leftGears;
    QList<int> rightGears;
    bool offersZero; // 0x0807 behind a confirmation in the desktop gear dialog
    // The phone's gear sheet zeroes on both models, with texts of its own.
    QString phoneZeroKey;
    QString phoneZeroTitleKey;
    QString gearDialogTitleKey;
    int gearDialogWidth; // exactly this wide; 0: at most 480
    // Chart unit = base unit / divisor, whatever the gear: 10^6 on the H4
    // (V, mA, Ω, W, and 1000 ℃ so that 25 ℃ plots as 0.0), 10^3 on the H5.
    double chartDivisor;
    PanelThinning thinning; // H4: 500 padded; H5: every reading (≤ 2000)
    QString listEmptyKey; // the list's text while it has no row
    QString guardToastKey;
    QString paramResultToastKey; // "setParamResult" with success true
    QString clearToastKey;
    QString markDialogTitleKey;
    int sliderSteps; // between 0.2 and 10 s
    // The save dialog without its close icon and its file-size line.
    bool briefSaveDialog;
};
const ModelTraits& traits(Model model);

// What one unit of a model's chart is in a gear (the value axis' unit): on
// the H4 the base unit (V, mA, Ω, W; none for the temperature, drawn
// ÷ 1000), on the H5 a thousandth of it (mV, µA, mΩ, mW, ℃). Idle: none.
QString chartUnit(Model model, qint64 gear);

// The chart value of a reading in the model's unit, rounded to 0.1 (exact
// halves away from zero): 1 250 000 µV on an H4 gives 1.3. An overload of
// the resistance gears (8, 9, 11) gives no point; in any other gear it is
// drawn as 0.
std::optional<double> chartValue(const MultimeterNoLcdMeasurement& reading, double divisor);

// The limits shown beside a reading: those of the first stored channel whose
// exceed function is the reading's gear, each only while switched on, in the
// display unit of that code (the catalogue's raw → display conversion).
// Above / below compare the reading's numericValueForLimit strictly with the
// raw limit (an overload compares as 0).
struct GearLimits {
    std::optional<double> upper;
    std::optional<double> lower;
    QString unit; // the display unit of the limits (the gear's, as its limit page shows it)
    bool above = false;
    bool below = false;
    bool exceeded() const { return above || below; }
    // A limit's line text: the number with two decimals and the unit, or `off`.
    QString text(const std::optional<double>& limit, const QString& off) const;
};
GearLimits gearLimits(const MultimeterNoLcdMeasurement& reading, const std::optional<ExceedLimitV2>& limits,
    const DeviceFamily& catalogue);
// The same for a reading on a panel: the limits its device has stored, in the
// model's catalogue.
GearLimits gearLimits(const MultimeterNoLcdMeasurement& reading, const MeasuringPanelBase& core, Model model);

// The texts of the conversion line: translated on the H4, fixed Chinese on
// the H5.
struct ConversionTexts {
    QString prefix; // "Conversion: "
    QString degree; // "℃"
    QString outOfRange; // the whole line when a sensor's tables end
    static ConversionTexts translated();
    static ConversionTexts fixedChinese();
};

// The conversion line of a reading under the device's local rule: empty for
// rule 0, a reading of 0 or an overload, and a gear the rule does not read.
//   rules 1-5 on gears 8, 9 (Ω): NTC 3950, NTC 3435, PT100, PT200 (R / 2),
//             PT1000 (R / 10) → "<prefix><t, 2 decimals><degree>", below
//             0 ℃ "<prefix>-<magnitude><degree>", beyond the tables
//             the out-of-range text;
//   rules 6-8 on gear 1 (V: 0-5, 1-5, 0-10) and 9-11 on gear 4 (mA: 0-10,
//             0-20, 4-20): linear through range entry rule − 6, not clamped,
//             "<prefix><value, 3 decimals><unit>".
// `baseValue` is the reading's signed value in micro-units of the gear's
// base unit (baseUnitValue()).
QString conversionLine(int rule, const std::array<ConversionLinearEntry, 6>& ranges, qint64 gear,
    qint64 baseValue, const ConversionTexts& texts);

// The page's conversion rule and line, kept in its family state.
ConversionRules conversionRules(const MeasuringPanelBase& core);
QString transformText(const MeasuringPanelBase& core);
// Reads "conversion_rules_<id>" again: nothing stored (or not an object)
// keeps the rule in force; a list shorter than six keeps the ranges in force
// while the rule number is taken; an entry that is not an object keeps its
// range.
void loadConversionRules(MeasuringPanelBase& core);
// After other settings closed: the rule again and, with a buffered reading,
// the line from the newest one (an empty buffer keeps the line).
void reloadConversionLine(MeasuringPanelBase& core, Model model);

// The gear of the readings in the buffer; none before the first reading and
// after a clear.
std::optional<qint64> currentGear(const MeasuringPanelBase& core);
// The gear byte of a sampling command: the current gear, else 1.
int gearByteForSampling(const MeasuringPanelBase& core);

// "multimeterParams": "frequency" in tenths of a second; without it 1.0 s.
void applyMultimeterParams(const QVariantMap& message, MeasuringPanelBase& core);

// The logic half of a model's descriptor.
const PanelCoreFamily& coreFamily(Model model);

// The battery item's icon by the report: "charging", else by the percentage
// (absent counts as 0): "full", "bars5", "bars3", "bars2", "bars1".
QString batteryIconName(std::optional<int> percent, bool charging);
// The icon drawn as text.
QString batteryGlyph(const QString& name);

}
