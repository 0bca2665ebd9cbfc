/*
 * A modal editor for the controller's step, drawn either as a sheet with one button or as a dialog
 * with cancel and confirm. m_value holds the step being edited; slider moves and setValue() change
 * it, and refresh() writes it to the title and the value label. Nothing reaches the controller
 * until confirm(), which closes the window only when setStep() reports Sent. The controller is
 * held by reference and must outlive the window, and its stepEditStart() supplies the first value.
 */
#include "views/desktop/panels/signal_source/signal_source_parts.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/panel_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

SignalSourceStepDialog::SignalSourceStepDialog(
    SignalSourceController& controller, Style style, QWidget* parent)
    : QDialog(parent)
    , m_controller(controller)
    , m_style(style)
    , m_value(controller.stepEditStart())
{
    const bool sheet = style == Style::Sheet;
    // Set before the stylesheet below, which uses the object name as its selector.
    setObjectName(sheet ? QStringLiteral("signalSourceStepSheet") : QStringLiteral("signalSourceStepDialog"));
    setModal(true);
    if (sheet) {
        setFixedHeight(kSheetHeight);
        setMinimumWidth(420);
    } else {
        setFixedWidth(kDialogWidth);
    }
    const AppThemeExtension& ext = AppThemeExtension::current();
    setStyleSheet(
        QStringLiteral("#%1 { background: %2; }").arg(objectName(), cssColor(ext.cardBackgroundColor)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("stepTitle"));
    m_title->setStyleSheet(
        QStringLiteral("font-size: 16px; font-weight: bold; color: %1;").arg(cssColor(ext.textColor)));
    column->addWidget(m_title);
    column->addSpacing(10);
    if (sheet) {
        auto* line = new QWidget(this);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: %1;").arg(cssColorAlpha(ext.textColor, 0.3)));
        column->addWidget(line);
        column->addSpacing(8);
    }
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("stepSlider"));
    m_slider->setRange(SignalSourceController::kMinStepTenths, SignalSourceController::kMaxStepTenths);
    m_slider->setPageStep(1);
    // Comes after the range, which would otherwise limit it wrongly, and before the connect, so
    // m_value keeps the exact start value even if the slider has to round or limit it.
    m_slider->setValue(SignalSourceController::toTenths(m_value));
    // From here on a slider move decides the value: position 12 makes it 1.2.
    connect(m_slider, &QSlider::valueChanged, this, [this](int t) {
        m_value = t / 10.0;
        refresh();
    });
    auto* sliderRow = new QHBoxLayout();
    sliderRow->addWidget(m_slider, 1);
    m_valueLabel = new QLabel(this);
    m_valueLabel->setObjectName(QStringLiteral("stepValue"));
    m_valueLabel->setMinimumWidth(36);
    m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_valueLabel->setStyleSheet(QStringLiteral("font-size: 15px; color: %1;").arg(cssColor(ext.textColor)));
    if (style == Style::Sheet) {
        // As wide as the widest step with its units, so the slider keeps its length.
        m_valueLabel->ensurePolished();
        // The width is measured after ensurePolished(), because only then do the font metrics
        // reflect the 15px size from the stylesheet.
        m_valueLabel->setMinimumWidth(
            m_valueLabel->fontMetrics().horizontalAdvance(SignalSourceController::stepText(5.0)) + 4);
    }
    sliderRow->addWidget(m_valueLabel);
    column->addLayout(sliderRow);
    column->addStretch(1);

    addButtons(column);
    refresh();
}

// The sheet's one button that completes the settings, or the dialog's cancel
// and confirm.
void SignalSourceStepDialog::addButtons(QVBoxLayout* column)
{
    const bool sheet = m_style == Style::Sheet;
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QString buttonStyle
        = QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 8px; }")
              .arg(cssColor(ext.buttonBackgroundColor), cssColor(ext.headerForegroundColor));
    // Takes a QBoxLayout, so the same helper serves the sheet's vertical column and the dialog's
    // horizontal row. The button is returned for the caller to connect.
    const auto addButton = [&](const char* key, const QString& name, QBoxLayout* row) {
        auto* b = new QPushButton(tr_(key), this);
        b->setObjectName(name);
        b->setMinimumHeight(40);
        b->setStyleSheet(buttonStyle);
        row->addWidget(b, 1);
        return b;
    };
    if (sheet) {
        // The sheet has no cancel button; dismissing it with Escape rejects it and leaves the step
        // unsent.
        connect(addButton("complete_settings", QStringLiteral("completeSettings"), column),
            &QPushButton::clicked, this, &SignalSourceStepDialog::confirm);
    } else {
        column->addSpacing(12);
        auto* buttons = new QHBoxLayout();
        buttons->setSpacing(12);
        connect(addButton("cancel", QStringLiteral("cancel"), buttons), &QPushButton::clicked, this,
            &QDialog::reject);
        connect(addButton("confirm", QStringLiteral("confirm"), buttons), &QPushButton::clicked, this,
            &SignalSourceStepDialog::confirm);
        column->addLayout(buttons);
    }
}

// Keeps the given value even where the slider can't show it. The blocker matters: if the slider
// ends at 50, setting 7.0 would otherwise run the valueChanged handler and turn m_value into 5.0.
void SignalSourceStepDialog::setValue(double value)
{
    m_value = value;
    const QSignalBlocker block(m_slider);
    m_slider->setValue(SignalSourceController::toTenths(value));
    refresh();
}

QString SignalSourceStepDialog::titleText() const
{
    return m_title->text();
}

void SignalSourceStepDialog::confirm()
{
    // Only the dialog style checks the range here; the sheet leaves the decision to setStep().
    // Written as a negated range, the test also turns away NaN.
    if (m_style == Style::Dialog && !(m_value >= 0.1 && m_value <= 5.0))
        return;
    // With any other result the window stays open and keeps its value, so the user can try again
    // or change it.
    if (m_controller.setStep(m_value) == SignalSourceController::StepResult::Sent)
        accept();
}

// Rounds for display only; m_value itself is not changed. In dialog style a step of 0.5 gives the
// translated title followed by ": 0.5", and plain "0.5" beside the slider.
void SignalSourceStepDialog::refresh()
{
    const QString value = QString::number(m_value, 'f', 1);
    m_title->setText(m_style == Style::Sheet ? SignalSourceController::stepSheetTitle(m_value)
                                             : tr_("set_step") + QStringLiteral(": ") + value);
    // The sheet names the step's units beside its number, as the phone's does.
    m_valueLabel->setText(m_style == Style::Sheet ? SignalSourceController::stepText(m_value) : value);
}
