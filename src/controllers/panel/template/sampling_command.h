#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class MeasuringPanelBase;

// The sampling-interval sheet of a family: its command, the ranges and steps
// of the slider and the typed entry, the reply it awaits and its texts.
// Intervals are in tenths of a second. The defaults are the template's (DC):
// slider 1-10 s by 0.5 s, whole seconds typed, 1-6000 s accepted.
struct SamplingCommand {
    int command = 0x0A01;
    // The payload for an interval: by default the tenths big-endian, then
    // 0xFF for each of the family's other parameters in that command.
    int trailingFF = 0;
    std::function<QList<int>(int tenths)> buildPayload = {};
    // The bytes after the tenths in place of the 0xFF ones, taken from the
    // open panel when the sheet opens and fixed for its life (a multimeter's
    // current gear). Empty: trailingFF.
    std::function<QList<int>(const MeasuringPanelBase& core)> payloadTail = {};
    // What may be sent; anything else gets the range toast and is not sent.
    int minTenths = 10;
    int maxTenths = 60000;
    // The slider: from sliderMinTenths to sliderMaxTenths in sliderSteps equal
    // steps (1-10 s by 0.5 s: 10, 100, 18; by 1 s: 10, 100, 9; 0.2-10 s: 2,
    // 100, 98 or 99), the value sent rounded to tenths.
    int sliderMinTenths = 10;
    int sliderMaxTenths = 100;
    int sliderSteps = 18;
    // The typed entry: whole seconds, or seconds with one decimal; a typed
    // value inside these limits becomes the sheet's interval at once.
    bool typedDecimal = false;
    // Any decimal may be typed (digits and points only), shown with one
    // decimal; on confirming, a text that is no number sends the last valid
    // interval instead of the range toast. Needs typedDecimal.
    bool typedAnyDecimals = false;
    int typedMinTenths = 10;
    int typedMaxTenths = 60000;
    // An interval beyond the slider's range puts it at the nearer end rather
    // than at the first position.
    bool sliderClampsToEnds = false;
    QStringList replyTypes { QStringLiteral("setAcquisitionFrequencyResult") };
    QString successToastKey = QStringLiteral("settings_saved");
    QString timeoutToastKey = QStringLiteral("set_timeout");
    QString rangeToastKey = QStringLiteral("out_of_range");
    // The range toast when it is more than one key ("out_of_range_value" +
    // ": 0.2-60" + "seconds"); empty: the text of rangeToastKey.
    std::function<QString()> rangeToastText = {};
    QString titleKey = QStringLiteral("set_acquisition_rate");
    QString unitKey = QStringLiteral("seconds_unit");
    // The unit beside the typed entry on the phone ("S" where the desktop shows "s").
    QString mobileUnitKey = QStringLiteral("seconds");
    // The title for the interval shown; empty: titleKey with "@rate".
    std::function<QString(double seconds)> title = {};
    // A confirmed interval counts as reported by the device ("interval
    // received"), as a parameter report would.
    bool confirmSetsIntervalReceived = false;
    // A dialog of this fixed width; 0: at least 420 wide.
    int dialogWidth = 0;
    // "cancel" beside "confirm" (in the accent colour) in place of the
    // full-width "complete_settings".
    bool cancelAndConfirm = false;

    QList<int> payload(int tenths) const;
    QString rangeToast() const;
    // The slider's position for an interval (outside its range: the first
    // position) and the interval of a position.
    int sliderPosition(double seconds) const;
    double sliderSeconds(int position) const;
};
