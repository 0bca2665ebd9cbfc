/*
 * Lets the user pick the signal source's step on a slider and sends it through
 * SignalSourceController on confirmation. m_value is the working copy: the slider and setValue
 * write it, refresh shows it in the title and the label, and confirm sends it. No step is sent
 * before that, so closing the sheet in another way drops the choice. The widget is made without a
 * parent, and open puts it into a BottomSheet over the host, whose closed signal it passes on.
 */
#include "views/mobile/panels/signal_source/signal_source_step_mobile_sheet.h"

#include "controllers/panel/signal_source/signal_source_controller.h"
#include "translations/app_translations.h"
#include "widgets/bottom_sheet.h"
#include "widgets/panel/mobile_setting_parts.h"
#include "widgets/panel/mobile_sheet_style.h"
#include "widgets/phone_slider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

// The starting value comes from the controller's stepEditStart, so the caller should have begun
// the edit with beginStepEdit, as the page does.
SignalSourceStepMobileSheet::SignalSourceStepMobileSheet(
    SignalSourceController& controller, QWidget* host, Words words)
    : QWidget(nullptr)
    , m_controller(controller)
    , m_host(host)
    , m_value(controller.stepEditStart())
    , m_words(words)
{
    setObjectName(QStringLiteral("signalSourceStepMobileSheet"));
    QVBoxLayout* column = nullptr;
    m_title = MobileSettingParts::sheetHead(this, QStringLiteral("stepTitle"), &column);
    column->addSpacing(8);

    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    m_slider = new QSlider(Qt::Horizontal, this);
    makePhoneSlider(m_slider);
    m_slider->setObjectName(QStringLiteral("stepSlider"));
    m_slider->setRange(SignalSourceController::kMinStepTenths, SignalSourceController::kMaxStepTenths);
    m_slider->setPageStep(1);
    m_slider->setMinimumHeight(32);
    // Set before the connection below, so placing the thumb does not write a rounded value back
    // into m_value.
    m_slider->setValue(SignalSourceController::toTenths(m_value));
    // Slider positions are tenths: position 5 makes the step 0.5.
    connect(m_slider, &QSlider::valueChanged, this, [this](int t) {
        m_value = t / 10.0;
        refresh();
    });
    row->addWidget(m_slider, 1);
    m_valueLabel = new QLabel(this);
    m_valueLabel->setObjectName(QStringLiteral("stepValue"));
    m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // As wide as the widest value, so the slider keeps its length.
    m_valueLabel->setMinimumWidth(m_valueLabel->fontMetrics().horizontalAdvance(stepText(5.0)) + 4);
    row->addWidget(m_valueLabel);
    column->addLayout(row);
    column->addSpacing(12);

    m_confirm = new QPushButton(tr_("complete_settings"), this);
    m_confirm->setObjectName(QStringLiteral("completeSettings"));
    m_confirm->setMinimumHeight(40);
    m_confirm->setStyleSheet(MobileSheetStyle::filledButton());
    connect(m_confirm, &QPushButton::clicked, this, &SignalSourceStepMobileSheet::confirm);
    column->addWidget(m_confirm);
    // Needed for the first texts, as the slider was set before its signal was connected.
    refresh();
}

// Does nothing when a sheet has already been made or there is no host to lay it over.
void SignalSourceStepMobileSheet::open()
{
    if (m_sheet || !m_host)
        return;
    m_sheet = new BottomSheet(m_host, this);
    connect(m_sheet, &BottomSheet::closed, this, &SignalSourceStepMobileSheet::closed);
    m_sheet->open();
}

void SignalSourceStepMobileSheet::close()
{
    if (m_sheet)
        m_sheet->close();
}

bool SignalSourceStepMobileSheet::isOpen() const
{
    return m_sheet && m_sheet->isOpen();
}

// The blocker keeps the slider's handler from replacing m_value with the position's tenths,
// limited to the range. As no signal goes out, refresh has to be called here.
void SignalSourceStepMobileSheet::setValue(double value)
{
    m_value = value;
    const QSignalBlocker block(m_slider);
    m_slider->setValue(SignalSourceController::toTenths(value));
    refresh();
}

// Closes only when the controller reports the step as sent. With another result the sheet stays
// open and keeps the chosen value for a further try.
void SignalSourceStepMobileSheet::confirm()
{
    if (m_controller.setStep(m_value) == SignalSourceController::StepResult::Sent)
        close();
}

QString SignalSourceStepMobileSheet::stepText(double value)
{
    return SignalSourceController::stepText(value);
}

void SignalSourceStepMobileSheet::refresh()
{
    // Bare words show the number alone, a step of 0.5 as "0.5" in the label and after the colon in
    // the title. Otherwise the controller words both texts.
    if (m_words == Words::Bare) {
        const QString value = QString::number(m_value, 'f', 1);
        m_title->setText(tr_("set_step") + QStringLiteral(": ") + value);
        m_valueLabel->setText(value);
        return;
    }
    // One step moves the voltage by that many volts, the current by that
    // many milliamperes: the number is never shown without them.
    m_title->setText(SignalSourceController::stepSheetTitle(m_value));
    m_valueLabel->setText(stepText(m_value));
}
