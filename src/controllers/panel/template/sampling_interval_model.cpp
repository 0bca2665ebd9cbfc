#include "controllers/panel/template/sampling_interval_model.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <optional>

QList<int> SamplingCommand::payload(int tenths) const
{
    if (buildPayload)
        return buildPayload(tenths);
    QList<int> p { (tenths >> 8) & 0xFF, tenths & 0xFF };
    for (int i = 0; i < trailingFF && !payloadTail; ++i)
        p.append(0xFF);
    return p;
}

QString SamplingCommand::rangeToast() const
{
    return rangeToastText ? rangeToastText() : tr_(rangeToastKey);
}

int SamplingCommand::sliderPosition(double seconds) const
{
    const int span = sliderMaxTenths - sliderMinTenths;
    if (!std::isfinite(seconds) || span <= 0 || sliderSteps <= 0)
        return 0;
    if (seconds * 10 > sliderMaxTenths + 1e-9)
        return sliderClampsToEnds ? sliderSteps : 0;
    const double position = (seconds * 10 - sliderMinTenths) * sliderSteps / span;
    return std::clamp(int(std::lround(position)), 0, sliderSteps);
}

double SamplingCommand::sliderSeconds(int position) const
{
    if (sliderSteps <= 0)
        return sliderMinTenths / 10.0;
    return (sliderMinTenths + double(sliderMaxTenths - sliderMinTenths) * position / sliderSteps) / 10.0;
}

namespace
{
// The typed entry's text for an interval: whole seconds (2.5 s shows as 3),
// or one decimal, without trailing zeros unless any decimals may be typed.
QString samplingTypedText(double v, const SamplingCommand& c)
{
    if (!std::isfinite(v))
        return QStringLiteral("0");
    if (!c.typedDecimal)
        return QString::number(qint64(std::llround(v)));
    QString s = QString::number(v, 'f', 1);
    if (s.endsWith(QLatin1String(".0")) && !c.typedAnyDecimals)
        s.chop(2);
    return s;
}

// The entry's text while it follows the slider: the interval the slider
// picked, half seconds included (5.5 s shows 5.5, never a rounded 6 beside
// the 5.5 s that is sent).
QString samplingFollowedText(double v, const SamplingCommand& c)
{
    if (c.typedDecimal || !std::isfinite(v))
        return samplingTypedText(v, c);
    QString s = QString::number(v, 'f', 1);
    if (s.endsWith(QLatin1String(".0")))
        s.chop(2);
    return s;
}

// The seconds of a typed entry; none for an empty, unreadable or absurdly
// large one.
std::optional<double> samplingTypedSeconds(const QString& text, bool decimal)
{
    bool ok = false;
    if (!decimal) {
        const qint64 v = text.toLongLong(&ok);
        return ok && v <= 1000000 ? std::optional<double>(double(v)) : std::nullopt;
    }
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) && v >= 0 && v <= 1000000 ? std::optional<double>(v) : std::nullopt;
}

// Whether seconds lie inside [min, max] tenths, compared before rounding:
// 0.15 s is below 0.2 s although it rounds to 2 tenths.
bool samplingWithin(double seconds, int minTenths, int maxTenths)
{
    const double tenths = seconds * 10;
    return std::isfinite(tenths) && tenths >= minTenths - 1e-9 && tenths <= maxTenths + 1e-9;
}
}

SamplingIntervalModel* SamplingIntervalModel::forPanel(
    const SamplingCommand& command, MeasuringPanelBase& core, QObject* parent)
{
    if (!core.device() || !core.checkControlRight())
        return nullptr;
    SamplingCommand fixed = command;
    if (command.payloadTail) {
        const QList<int> tail = command.payloadTail(core);
        fixed.buildPayload = [tail](int tenths) {
            return QList<int> { (tenths >> 8) & 0xFF, tenths & 0xFF } + tail;
        };
    }
    QPointer<MeasuringPanelBase> panel(&core);
    const bool reported = command.confirmSetsIntervalReceived;
    return new SamplingIntervalModel(
        fixed, core.samplingInterval(), core.device()->deviceId,
        [panel, reported](double seconds) {
            if (panel)
                panel->setSamplingInterval(seconds, reported);
        },
        parent);
}

SamplingIntervalModel::SamplingIntervalModel(const SamplingCommand& command, double currentFrequency,
    QString deviceId, std::function<void(double)> onFrequencyChanged, QObject* parent)
    : QObject(parent)
    , m_command(command)
    , m_onFrequencyChanged(std::move(onFrequencyChanged))
    , m_frequency(currentFrequency)
    , m_sliderPosition(m_command.sliderPosition(currentFrequency))
    , m_typedText(samplingFollowedText(currentFrequency, m_command))
    , m_request(new DeviceCommandRequest(std::move(deviceId), this))
{
    connect(m_request, &DeviceCommandRequest::finished, this,
        [this](DeviceCommandRequest::Verdict verdict, const QVariantMap&) { onReply(verdict); });
}

SamplingIntervalModel::~SamplingIntervalModel()
{
    m_request->cancel();
}

QString SamplingIntervalModel::titleText() const
{
    if (m_command.title)
        return m_command.title(m_frequency);
    return trParams(m_command.titleKey, { { QStringLiteral("rate"), QString::number(m_frequency, 'f', 1) } });
}

void SamplingIntervalModel::setFrequency(double seconds)
{
    if (m_frequency == seconds)
        return;
    m_frequency = seconds;
    emit frequencyChanged();
}

void SamplingIntervalModel::setWaiting(bool waiting)
{
    if (m_isWaiting == waiting)
        return;
    m_isWaiting = waiting;
    emit waitingChanged();
}

void SamplingIntervalModel::writeTypedText(const QString& text)
{
    if (m_typedText == text)
        return;
    m_typedText = text;
    emit typedTextChanged();
}

void SamplingIntervalModel::setSliderPosition(int position)
{
    if (m_sliderPosition != position) {
        m_sliderPosition = position;
        emit sliderPositionChanged();
    }
    setSliderSeconds(m_command.sliderSeconds(position));
}

void SamplingIntervalModel::setSliderSeconds(double seconds)
{
    setFrequency(seconds);
    if (!m_isManualInput)
        writeTypedText(samplingFollowedText(seconds, m_command));
}

void SamplingIntervalModel::setManualInput(bool manual)
{
    if (m_isManualInput != manual) {
        m_isManualInput = manual;
        emit manualInputChanged();
    }
    if (!manual)
        writeTypedText(samplingFollowedText(m_frequency, m_command));
    else if (!m_command.typedDecimal && m_typedText.contains(QLatin1Char('.')))
        // Typed in whole seconds: the half second it showed is rounded (2.5 s types as 3).
        writeTypedText(samplingTypedText(m_frequency, m_command));
}

void SamplingIntervalModel::setTypedText(const QString& text)
{
    writeTypedText(text);
    if (!m_isManualInput || text.isEmpty())
        return;
    const std::optional<double> v = samplingTypedSeconds(text, m_command.typedDecimal);
    if (v && samplingWithin(*v, m_command.typedMinTenths, m_command.typedMaxTenths))
        setFrequency(m_command.typedAnyDecimals ? *v : std::llround(*v * 10) / 10.0);
}

void SamplingIntervalModel::confirm()
{
    if (m_isWaiting)
        return;
    std::optional<double> candidate = m_frequency;
    if (m_isManualInput) {
        // Too many digits to read count as out of range, like an empty field,
        // unless the family sends its last valid interval then.
        candidate = samplingTypedSeconds(m_typedText, m_command.typedDecimal);
        if (!candidate && m_command.typedAnyDecimals)
            candidate = m_frequency;
    }
    if (!candidate || !samplingWithin(*candidate, m_command.minTenths, m_command.maxTenths)) {
        ToastUtil::showError(m_command.rangeToast());
        return;
    }
    // Tenths, exact halves away from zero (0.25 s goes as 3).
    const int tenths = int(std::llround(*candidate * 10));
    setWaiting(true);
    m_request->send(m_command.command, m_command.payload(tenths), m_command.replyTypes,
        { .timeoutMs = m_timeoutMs,
            .refusal = DeviceCommandRequest::Refusal::KeepsWaiting,
            // The broker down: the sheet waits as for a silent device.
            .unsent = DeviceCommandRequest::Unsent::TimesOut });
}

void SamplingIntervalModel::cancel()
{
    m_request->cancel();
}

void SamplingIntervalModel::onReply(DeviceCommandRequest::Verdict verdict)
{
    setWaiting(false);
    if (verdict != DeviceCommandRequest::Verdict::Success) {
        showCommandFailure(verdict, tr_(m_command.timeoutToastKey));
        emit replied(verdict);
        return;
    }
    // The interval the model holds goes back, not the one typed: a typed
    // entry left as rounded for display (2.5 s shown as 3) sends 3 s and
    // hands 2.5 s back.
    if (m_onFrequencyChanged)
        m_onFrequencyChanged(m_frequency);
    ToastUtil::showSuccess(tr_(m_command.successToastKey));
    emit replied(verdict);
    emit accepted();
}
