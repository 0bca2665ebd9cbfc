/*
 * Shows a modal dialog for choosing a sampling interval with a slider or by typing it. The editors
 * pass input to a SamplingIntervalModel, which holds the interval, the input mode and the waiting
 * state. Its signals come back through followModel() and refresh(), which bring the widgets in
 * line with it. Confirming goes to the model too, and the dialog closes once the model reports
 * acceptance; closing or destroying the dialog cancels the model.
 */
#include "widgets/panel/sampling_interval_sheet.h"

#include "controllers/panel/template/sampling_interval_model.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/busy_ring.h"
#include "widgets/dialog_host.h"
#include "widgets/panel/panel_card.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// The widest a bottom sheet of the application's theme stands.
constexpr int kBottomSheetMaxWidth = 640;
}

// Returns null when the model cannot be made for this panel, so callers must check. The sheet
// deletes itself on closing; a pointer kept longer than that dangles.
SamplingIntervalSheet* SamplingIntervalSheet::openFor(
    const SamplingCommand& command, MeasuringPanelBase& core, QWidget* parent)
{
    SamplingIntervalModel* model = SamplingIntervalModel::forPanel(command, core);
    if (!model)
        return nullptr;
    auto* sheet = new SamplingIntervalSheet(model, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once instead of blocking, so the sheet has to live on the heap and clean
    // up after itself.
    sheet->open();
    return sheet;
}

// The model is created without a parent here; the constructor delegated to adopts it.
SamplingIntervalSheet::SamplingIntervalSheet(const SamplingCommand& command, double currentFrequency,
    QString deviceId, std::function<void(double)> onFrequencyChanged, QWidget* parent)
    : SamplingIntervalSheet(new SamplingIntervalModel(command, currentFrequency, std::move(deviceId),
                                std::move(onFrequencyChanged)),
        parent)
{
}

SamplingIntervalSheet::SamplingIntervalSheet(SamplingIntervalModel* model, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
{
    // The sheet owns the model from here on. Child objects are deleted after the destructor's body
    // has run, so the destructor can still use the model.
    m_model->setParent(this);
    const SamplingCommand& command = m_model->command();
    setObjectName(QStringLiteral("samplingIntervalSheet"));
    setModal(true);
    setFixedHeight(250);
    if (command.dialogWidth > 0) {
        setFixedWidth(command.dialogWidth);
    } else {
        // A modal bottom sheet: at the window's foot, across it up to the
        // theme's widest sheet.
        setMinimumWidth(420);
        DialogHost::setAtFoot(this, kBottomSheetMaxWidth);
    }
    setStyleSheet(QStringLiteral("#samplingIntervalSheet { background: %1; }")
                      .arg(cssColor(AppThemeExtension::current().cardBackgroundColor)));
    // Once closed, a reply or time-out that comes later shows nothing.
    connect(this, &QDialog::finished, m_model, &SamplingIntervalModel::cancel);
    // accept() also emits finished, so cancel() runs after a successful confirmation as well as
    // after a rejection.
    connect(m_model, &SamplingIntervalModel::accepted, this, &QDialog::accept);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    // Only the gaps given between the parts.
    column->setSpacing(0);
    addTitle(column);
    addSlider(column);
    addTypedRow(column);
    addButtons(column);
    // The content takes only its own height, from the top of the box.
    column->addStretch(1);
    // Must follow the four add calls, because the handlers and refresh() use the widgets they
    // create. refresh() then fills in the title and the confirm button, which have no text yet.
    followModel();
    refresh();
}

void SamplingIntervalSheet::addTitle(QVBoxLayout* column)
{
    m_title = new QLabel(this);
    QFont tf = m_title->font();
    tf.setPixelSize(16);
    tf.setBold(true);
    m_title->setFont(tf);
    column->addWidget(m_title);
    column->addSpacing(10);
    // A rule of the text colour at 30 %, 5 in from either end.
    auto* inset = new QHBoxLayout();
    inset->setContentsMargins(5, 0, 5, 0);
    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("samplingRule"));
    line->setFixedHeight(1);
    QColor lineColor = AppThemeExtension::current().textColor;
    lineColor.setAlphaF(0.3f);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(lineColor)));
    inset->addWidget(line);
    column->addLayout(inset);
    column->addSpacing(5);
}

void SamplingIntervalSheet::addSlider(QVBoxLayout* column)
{
    m_slider = new QSlider(Qt::Horizontal, this);
    // The slider counts steps, not seconds; the model converts. With 10 steps it has 11 stops, 0
    // to 10, and a negative count is treated as 0.
    m_slider->setRange(0, std::max(0, m_model->command().sliderSteps));
    m_slider->setSingleStep(1);
    // Qt's default page step of 10 would skip positions on a click beside the handle.
    m_slider->setPageStep(1);
    // Set before the connection is made, so the starting position is not reported to the model as
    // a user's choice.
    m_slider->setValue(m_model->sliderPosition());
    connect(m_slider, &QSlider::valueChanged, m_model, &SamplingIntervalModel::setSliderPosition);
    column->addWidget(m_slider);
    // A widget rather than layout spacing, so that refresh() can hide the gap together with the
    // slider.
    m_sliderGap = new QWidget(this);
    m_sliderGap->setFixedHeight(5);
    column->addWidget(m_sliderGap);
}

void SamplingIntervalSheet::addTypedRow(QVBoxLayout* column)
{
    const SamplingCommand& command = m_model->command();
    auto* row = new QHBoxLayout();
    m_manual = new QCheckBox(this);
    connect(m_manual, &QCheckBox::toggled, m_model, &SamplingIntervalModel::setManualInput);
    row->addWidget(m_manual);
    const QString textSheet = QStringLiteral("font-size: 14px;");
    auto* manualLabel = new QLabel(tr_("manual_input"), this);
    manualLabel->setStyleSheet(textSheet);
    row->addWidget(manualLabel);
    row->addSpacing(8);
    m_text = new QLineEdit(m_model->typedText(), this);
    m_text->setFixedSize(80, 35);
    // Outlined, its text 8 inside (the outline's pixel included).
    m_text->setStyleSheet(outlinedFieldStyle(QStringLiteral("QLineEdit"), 7));
    // The any-decimals rule wins if both flags are set. The one-decimal pattern takes "1.5" and
    // "2." but not "1.25"; the last takes digits only. An empty field passes all three.
    const QString pattern = command.typedAnyDecimals ? QStringLiteral("[0-9.]*")
        : command.typedDecimal                       ? QStringLiteral("[0-9]*(\\.[0-9]?)?")
                                                     : QStringLiteral("[0-9]*");
    m_text->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), m_text));
    // Only a starting state: refresh() enables the field when typed mode is on and no answer is
    // awaited.
    m_text->setEnabled(false);
    // Any text the field takes counts (a paste, a value put in); the model
    // reads it only while typed mode is on.
    connect(m_text, &QLineEdit::textChanged, m_model, &SamplingIntervalModel::setTypedText);
    row->addWidget(m_text);
    row->addSpacing(8);
    auto* unit = new QLabel(tr_(command.unitKey), this);
    unit->setStyleSheet(textSheet);
    row->addWidget(unit);
    row->addStretch(1);
    column->addLayout(row);
    column->addSpacing(10);
}

void SamplingIntervalSheet::addButtons(QVBoxLayout* column)
{
    m_confirm = new QPushButton(this);
    m_confirm->setFixedHeight(30);
    connect(m_confirm, &QPushButton::clicked, m_model, &SamplingIntervalModel::confirm);
    // Without a cancel button, the confirm button goes straight into the column and spans the
    // sheet's width.
    if (!m_model->command().cancelAndConfirm) {
        column->addWidget(m_confirm);
        return;
    }
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* cancel = new QPushButton(tr_("cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFixedHeight(30);
    // Rejecting emits finished, which also cancels an answer still awaited.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
}

void SamplingIntervalSheet::followModel()
{
    // The model's changes reach the editors without coming back to it.
    connect(m_model, &SamplingIntervalModel::sliderPositionChanged, this, [this] {
        // Without the blocker, valueChanged would send the position back to the model as if the
        // user had moved the slider.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(m_model->sliderPosition());
    });
    connect(m_model, &SamplingIntervalModel::manualInputChanged, this, [this] {
        const QSignalBlocker block(m_manual);
        m_manual->setChecked(m_model->isManualInput());
        // The mode decides whether the slider shows and the text field is enabled, so the rest of
        // the sheet has to be brought up to date too.
        refresh();
    });
    connect(m_model, &SamplingIntervalModel::typedTextChanged, this, [this] {
        // setText() moves the cursor to the end and clears the undo history, which would disturb
        // someone typing, so an equal text is left alone.
        if (m_text->text() == m_model->typedText())
            return;
        const QSignalBlocker block(m_text);
        m_text->setText(m_model->typedText());
    });
    connect(m_model, &SamplingIntervalModel::frequencyChanged, this, &SamplingIntervalSheet::refresh);
    connect(m_model, &SamplingIntervalModel::waitingChanged, this, &SamplingIntervalSheet::refresh);
}

// Covers a sheet destroyed without being closed, for example along with its parent, when finished
// is not emitted.
SamplingIntervalSheet::~SamplingIntervalSheet()
{
    m_model->cancel();
}

double SamplingIntervalSheet::frequency() const
{
    return m_model->frequency();
}

bool SamplingIntervalSheet::isWaiting() const
{
    return m_model->isWaiting();
}

bool SamplingIntervalSheet::isManualInput() const
{
    return m_model->isManualInput();
}

QString SamplingIntervalSheet::titleText() const
{
    return m_model->titleText();
}

// Reads the field itself, so it gives what is displayed even while typed mode is off.
QString SamplingIntervalSheet::typedText() const
{
    return m_text->text();
}

// Derives the widgets' state from the model alone, so it can be called after any change and in any
// order of signals.
void SamplingIntervalSheet::refresh()
{
    const SamplingCommand& command = m_model->command();
    const bool waiting = m_model->isWaiting();
    const bool manual = m_model->isManualInput();
    m_title->setText(m_model->titleText());
    m_slider->setVisible(!manual);
    m_sliderGap->setVisible(!manual);
    m_slider->setToolTip(QString::number(m_model->frequency(), 'f', 1));
    m_text->setEnabled(manual && !waiting);
    // Blocks a second confirmation while the first is still awaiting its answer.
    m_confirm->setEnabled(!waiting);
    // A white ring 16 square in place of the label while the device's answer is awaited.
    BusyRing::showOn(m_confirm, waiting, tr_(command.cancelAndConfirm ? "confirm" : "complete_settings"), 16,
        QColor(Qt::white));
    // With a cancel button the confirm button keeps the accent colour while waiting; the single
    // button turns grey instead.
    if (command.cancelAndConfirm)
        m_confirm->setStyleSheet(
            QStringLiteral("background: %1; color: white; font-size: 14px; padding: 0px 16px;")
                .arg(cssColor(AppThemeExtension::current().accentColor)));
    else
        m_confirm->setStyleSheet(waiting
                ? QStringLiteral("background: grey; color: white; padding: 0px;")
                : QStringLiteral("background: #49A1FF; color: white; font-size: 14px; padding: 0px;"));
}

// Takes seconds, unlike the slider's own signal, which carries a step position. The slider moves
// only when the model reports a new position.
void SamplingIntervalSheet::onSliderChanged(double seconds)
{
    m_model->setSliderSeconds(seconds);
}

void SamplingIntervalSheet::setManualInput(bool manual)
{
    m_model->setManualInput(manual);
}

// A differing text reaches the model through the field's textChanged signal. Setting an equal text
// would emit nothing, so in that case the model is called directly.
void SamplingIntervalSheet::onTextChanged(const QString& text)
{
    // The field passes a changed text on to the model itself.
    if (m_text->text() != text)
        m_text->setText(text);
    else
        m_model->setTypedText(text);
}

void SamplingIntervalSheet::onConfirm()
{
    m_model->confirm();
}
