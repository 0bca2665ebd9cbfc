#pragma once

#include "controllers/panel/template/sampling_command.h"
#include "services/device_command_request.h"

#include <QObject>
#include <QString>

#include <functional>

class MeasuringPanelBase;

// The sampling-interval flow of every template family, built from the
// family's SamplingCommand: a slider over its range in its steps, a typed
// entry (whole seconds, or with one decimal), the family's command with the
// interval in tenths, a 5 s wait for the device's confirmation, and the
// interval handed back to the panel once confirmed. The sheet is a view of
// it: each editor writes its field here and is updated from the field's
// change signal.
//
//   edit                       interval                    typed text
//   slider to a position       that position's seconds     follows, unless typed mode is on
//   typed mode off             unchanged                   the interval's text
//   text typed in typed mode   the text's value, once      as typed
//                              inside the typed limits
//
// Confirming checks what would go (in typed mode the text itself) against
// minTenths..maxTenths: outside, the range toast and nothing is sent. The
// verdict ends the wait: TimedOut (also when the broker is down and nothing
// left) shows the family's time-out toast and leaves the model ready for
// another attempt. A refusal keeps the wait going; a
// confirmation after the time-out is ignored. Confirmed: the success toast,
// the interval handed back, then accepted().
//
// What goes back is the interval the model holds (the title's), which the
// typed entry only changes once edited: a typed entry that was rounded for
// display (2.5 s shown as 3) and confirmed unedited sends 3 s (30 tenths) and
// hands 2.5 s back.
class SamplingIntervalModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double frequency READ frequency NOTIFY frequencyChanged)
    Q_PROPERTY(int sliderPosition READ sliderPosition WRITE setSliderPosition NOTIFY sliderPositionChanged)
    Q_PROPERTY(bool manualInput READ isManualInput WRITE setManualInput NOTIFY manualInputChanged)
    Q_PROPERTY(QString typedText READ typedText WRITE setTypedText NOTIFY typedTextChanged)
    Q_PROPERTY(bool waiting READ isWaiting NOTIFY waitingChanged)
    Q_PROPERTY(QString titleText READ titleText NOTIFY frequencyChanged)
public:
    // The reply wait's length; tests shorten it.
    static constexpr int kDefaultTimeoutMs = DeviceCommandRequest::kDefaultTimeoutMs;

    SamplingIntervalModel(const SamplingCommand& command, double currentFrequency, QString deviceId,
        std::function<void(double)> onFrequencyChanged, QObject* parent = nullptr);
    ~SamplingIntervalModel() override;

    // The model of an open panel: the control right checked (its toast, no
    // model), the payload's tail taken from the panel now, and the confirmed
    // interval handed to the panel while it lives. Null when refused.
    static SamplingIntervalModel* forPanel(
        const SamplingCommand& command, MeasuringPanelBase& core, QObject* parent = nullptr);

    const SamplingCommand& command() const { return m_command; }
    double frequency() const { return m_frequency; }
    int sliderPosition() const { return m_sliderPosition; }
    bool isManualInput() const { return m_isManualInput; }
    QString typedText() const { return m_typedText; }
    bool isWaiting() const { return m_isWaiting; }
    QString titleText() const;

    void setSliderPosition(int position);
    // The slider moved to an interval (its position's seconds).
    void setSliderSeconds(double seconds);
    void setManualInput(bool manual);
    void setTypedText(const QString& text);
    void confirm();
    // Stops the wait; a reply or time-out that comes later does nothing.
    void cancel();
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

signals:
    void frequencyChanged();
    void sliderPositionChanged();
    void manualInputChanged();
    void typedTextChanged();
    void waitingChanged();
    // Every verdict of a confirmation that was sent or failed to leave.
    void replied(DeviceCommandRequest::Verdict verdict);
    // The device confirmed and the interval was handed back: the flow is done.
    void accepted();

private:
    void onReply(DeviceCommandRequest::Verdict verdict);
    void setFrequency(double seconds);
    void setWaiting(bool waiting);
    void writeTypedText(const QString& text);

    SamplingCommand m_command;
    std::function<void(double)> m_onFrequencyChanged;
    double m_frequency;
    int m_sliderPosition;
    bool m_isManualInput = false;
    bool m_isWaiting = false;
    QString m_typedText;
    int m_timeoutMs = kDefaultTimeoutMs;
    DeviceCommandRequest* m_request;
};
