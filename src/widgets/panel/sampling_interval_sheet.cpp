#include "widgets/panel/sampling_interval_sheet.h"

#include "controllers/panel/measuring_panel_base.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>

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

SamplingIntervalSheet* SamplingIntervalSheet::openFor(
    const SamplingCommand& command, MeasuringPanelBase& core, QWidget* parent)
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
    auto* sheet = new SamplingIntervalSheet(
        fixed, core.samplingInterval(), core.device()->deviceId,
        [panel, reported](double seconds) {
            if (panel)
                panel->setSamplingInterval(seconds, reported);
        },
        parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

SamplingIntervalSheet::SamplingIntervalSheet(const SamplingCommand& command, double currentFrequency,
    QString deviceId, std::function<void(double)> onFrequencyChanged, QWidget* parent)
    : QDialog(parent)
    , m_command(command)
    , m_deviceId(std::move(deviceId))
    , m_onFrequencyChanged(std::move(onFrequencyChanged))
    , m_frequency(currentFrequency)
    , m_request(new DeviceCommandRequest(m_deviceId, this))
{
    setObjectName(QStringLiteral("samplingIntervalSheet"));
    setModal(true);
    setFixedHeight(250);
    if (m_command.dialogWidth > 0)
        setFixedWidth(m_command.dialogWidth);
    else
        setMinimumWidth(420);
    const AppThemeExtension& ext = AppThemeExtension::current();
    setStyleSheet(
        QStringLiteral("#samplingIntervalSheet { background: %1; }").arg(cssColor(ext.cardBackgroundColor)));
    connect(m_request, &DeviceCommandRequest::finished, this,
        [this](DeviceCommandRequest::Verdict verdict, const QVariantMap&) { onReply(verdict); });
    // Once closed, a reply or time-out that comes later shows nothing.
    connect(this, &QDialog::finished, m_request, &DeviceCommandRequest::cancel);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    m_title = new QLabel(this);
    QFont tf = m_title->font();
    tf.setPixelSize(16);
    tf.setBold(true);
    m_title->setFont(tf);
    column->addWidget(m_title);
    column->addSpacing(10);
    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    QColor lineColor = ext.textColor;
    lineColor.setAlphaF(0.3f);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(lineColor)));
    column->addWidget(line);
    column->addSpacing(5);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, std::max(0, m_command.sliderSteps));
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setValue(m_command.sliderPosition(m_frequency));
    connect(m_slider, &QSlider::valueChanged, this,
        [this](int position) { onSliderChanged(m_command.sliderSeconds(position)); });
    column->addWidget(m_slider);

    auto* row = new QHBoxLayout();
    m_manual = new QCheckBox(this);
    connect(m_manual, &QCheckBox::toggled, this, &SamplingIntervalSheet::setManualInput);
    row->addWidget(m_manual);
    row->addWidget(new QLabel(tr_("manual_input"), this));
    row->addSpacing(8);
    m_text = new QLineEdit(samplingTypedText(m_frequency, m_command), this);
    m_text->setFixedSize(80, 35);
    const QString pattern = m_command.typedAnyDecimals ? QStringLiteral("[0-9.]*")
        : m_command.typedDecimal                       ? QStringLiteral("[0-9]*(\\.[0-9]?)?")
                                                       : QStringLiteral("[0-9]*");
    m_text->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), m_text));
    m_text->setEnabled(false);
    // Any text the field takes while typed mode is on counts (a paste, a
    // value put in); the sheet's own rewrites happen outside typed mode.
    connect(m_text, &QLineEdit::textChanged, this, &SamplingIntervalSheet::onTextChanged);
    row->addWidget(m_text);
    row->addSpacing(8);
    row->addWidget(new QLabel(tr_(m_command.unitKey), this));
    row->addStretch(1);
    column->addLayout(row);
    column->addSpacing(10);

    m_confirm = new QPushButton(this);
    m_confirm->setFixedHeight(30);
    connect(m_confirm, &QPushButton::clicked, this, &SamplingIntervalSheet::onConfirm);
    if (m_command.cancelAndConfirm) {
        auto* buttons = new QHBoxLayout();
        buttons->addStretch(1);
        auto* cancel = new QPushButton(tr_("cancel"), this);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        cancel->setFixedHeight(30);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(cancel);
        buttons->addWidget(m_confirm);
        column->addLayout(buttons);
    } else {
        column->addWidget(m_confirm);
    }
    refresh();
}

SamplingIntervalSheet::~SamplingIntervalSheet()
{
    m_request->cancel();
}

QString SamplingIntervalSheet::titleText() const
{
    if (m_command.title)
        return m_command.title(m_frequency);
    return trParams(m_command.titleKey, { { QStringLiteral("rate"), QString::number(m_frequency, 'f', 1) } });
}

QString SamplingIntervalSheet::typedText() const
{
    return m_text->text();
}

void SamplingIntervalSheet::refresh()
{
    m_title->setText(titleText());
    m_slider->setVisible(!m_isManualInput);
    m_slider->setToolTip(QString::number(m_frequency, 'f', 1));
    m_text->setEnabled(m_isManualInput && !m_isWaiting);
    m_confirm->setEnabled(!m_isWaiting);
    m_confirm->setText(m_isWaiting ? QStringLiteral("…")
                                   : tr_(m_command.cancelAndConfirm ? "confirm" : "complete_settings"));
    if (m_command.cancelAndConfirm)
        m_confirm->setStyleSheet(
            QStringLiteral("background: %1; color: white; font-size: 14px; padding: 0px 16px;")
                .arg(cssColor(AppThemeExtension::current().accentColor)));
    else
        m_confirm->setStyleSheet(m_isWaiting
                ? QStringLiteral("background: grey; color: white; padding: 0px;")
                : QStringLiteral("background: #49A1FF; color: white; font-size: 14px; padding: 0px;"));
}

void SamplingIntervalSheet::onSliderChanged(double seconds)
{
    m_frequency = seconds;
    if (!m_isManualInput)
        m_text->setText(samplingTypedText(seconds, m_command));
    refresh();
}

void SamplingIntervalSheet::setManualInput(bool manual)
{
    m_isManualInput = manual;
    if (m_manual->isChecked() != manual) {
        QSignalBlocker block(m_manual);
        m_manual->setChecked(manual);
    }
    if (!manual)
        m_text->setText(samplingTypedText(m_frequency, m_command));
    refresh();
}

void SamplingIntervalSheet::onTextChanged(const QString& text)
{
    if (m_text->text() != text)
        m_text->setText(text);
    if (!m_isManualInput || text.isEmpty())
        return;
    const std::optional<double> v = samplingTypedSeconds(text, m_command.typedDecimal);
    if (v && samplingWithin(*v, m_command.typedMinTenths, m_command.typedMaxTenths)) {
        m_frequency = m_command.typedAnyDecimals ? *v : std::llround(*v * 10) / 10.0;
        refresh();
    }
}

void SamplingIntervalSheet::onConfirm()
{
    if (m_isWaiting)
        return;
    std::optional<double> candidate = m_frequency;
    if (m_isManualInput) {
        // Too many digits to read count as out of range, like an empty field,
        // unless the family sends its last valid interval then.
        candidate = samplingTypedSeconds(m_text->text(), m_command.typedDecimal);
        if (!candidate && m_command.typedAnyDecimals)
            candidate = m_frequency;
    }
    if (!candidate || !samplingWithin(*candidate, m_command.minTenths, m_command.maxTenths)) {
        ToastUtil::showError(m_command.rangeToast());
        return;
    }
    // Tenths, exact halves away from zero (0.25 s goes as 3).
    m_isWaiting = true;
    const int tenths = int(std::llround(*candidate * 10));
    refresh();
    m_request->send(m_command.command, m_command.payload(tenths), m_command.replyTypes,
        { .refusal = DeviceCommandRequest::Refusal::KeepsWaiting });
}

void SamplingIntervalSheet::onReply(DeviceCommandRequest::Verdict verdict)
{
    m_isWaiting = false;
    if (verdict != DeviceCommandRequest::Verdict::Success) {
        refresh();
        showCommandFailure(verdict, tr_(m_command.timeoutToastKey));
        return;
    }
    // The interval the sheet shows goes back, not the one typed: a typed
    // entry left as rounded for display (2.5 s shown as 3) sends 3 s and
    // hands 2.5 s back.
    if (m_onFrequencyChanged)
        m_onFrequencyChanged(m_frequency);
    ToastUtil::showSuccess(tr_(m_command.successToastKey));
    accept();
}
