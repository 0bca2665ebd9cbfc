/*
 * Shows a sampling-interval model as a sheet and keeps the two in step in both directions. The
 * user's input goes straight to the model's setters, and the model's change signals all lead to
 * refresh(), which copies the whole state back into the widgets with their signals blocked.
 * Confirming only asks the model: the sheet closes when the model reports acceptance. Every way
 * out passes through the BottomSheet's closed signal or the destructor, and both cancel the model.
 */
#include "widgets/panel/mobile_sampling_sheet.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/sampling_interval_model.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/busy_ring.h"
#include "widgets/panel/mobile_setting_parts.h"
#include "widgets/panel/panel_card.h"
#include "widgets/phone_slider.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace mobile_sampling_sheet
{
namespace
{
// Rounds to the nearest whole pixel where a cast alone would cut: 208.6 becomes 209, not 208.
int units(double v)
{
    return int(std::lround(v));
}

// Works on its own copy of the font, so family and weight are kept and only the size is replaced,
// in pixels.
QFont pixelFont(QFont f, int size)
{
    f.setPixelSize(size);
    return f;
}

// The confirm button: white text, 14 in the screen's text units, on
// 0xFF49A1FF; grey while waiting.
QString confirmStyle(bool waiting)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; "
                          "padding: 0px 10px; font-size: %2px; }")
        .arg(waiting ? QStringLiteral("#757575") : QStringLiteral("#49A1FF"))
        .arg(ScreenUtil::spPx(14));
}
}
}

// Builds the widgets from the top down, then connects the model and fills in its state. The host
// is remembered but is not made the parent; it is needed when open() creates the BottomSheet.
MobileSamplingSheet::MobileSamplingSheet(SamplingIntervalModel* model, QWidget* host)
    : QWidget(nullptr)
    , m_host(host)
    , m_model(model)
{
    using namespace mobile_sampling_sheet;
    setObjectName(QStringLiteral("mobileSamplingSheet"));
    // A box 250 high on the card background, the column at its top.
    setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the background to the sheet itself, so its child widgets do not
    // inherit it. Only the top corners are rounded, as the lower edge is meant to meet the
    // screen's edge.
    setStyleSheet(QStringLiteral("#mobileSamplingSheet { background: %1; border-top-left-radius: %2px; "
                                 "border-top-right-radius: %2px; }")
                      .arg(cssColor(AppThemeExtension::current().cardBackgroundColor))
                      .arg(BottomSheet::kCornerRadius));
    setMinimumHeight(units(ScreenUtil::h(250)));
    // The model now lives exactly as long as the sheet. As a child it is deleted after the
    // destructor's body, so the cancel there still reaches a living object.
    m_model->setParent(this);
    const SamplingCommand& command = m_model->command();
    // sheetHead creates this layout and hands it back through the pointer, so nothing can be added
    // before that call.
    QVBoxLayout* column = nullptr;
    m_title = MobileSettingParts::sheetHead(this, QStringLiteral("samplingTitle"), &column, 5);
    column->addSpacing(ScreenUtil::hPx(5));

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("samplingSlider"));
    // Both ends count: 9 steps give the ten positions 0 to 9. A negative count is raised to 0,
    // which leaves a single position.
    m_slider->setRange(0, std::max(0, command.sliderSteps));
    // A tap or a drag to any position, a key one position, a page key two.
    makePhoneSlider(m_slider, 2);
    m_slider->setMinimumHeight(32);
    connect(m_slider, &QSlider::valueChanged, m_model, &SamplingIntervalModel::setSliderPosition);
    column->addWidget(m_slider);
    column->addSpacing(ScreenUtil::hPx(5));
    column->addLayout(buildEntryRow(command));
    column->addSpacing(ScreenUtil::hPx(10));

    m_confirm = new QPushButton(this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_confirm->setFixedHeight(units(ScreenUtil::h(30)));
    // The click does not close anything; the sheet stays up while the answer is awaited and goes
    // on the model's accepted signal.
    connect(m_confirm, &QPushButton::clicked, m_model, &SamplingIntervalModel::confirm);
    column->addWidget(m_confirm);
    column->addStretch(1);

    // Both calls come last because refresh() writes to the title, slider, check box, field and
    // confirm button, which must all exist by then.
    follow();
    refresh();
}

// Builds the row and connects its inputs to the model. The command decides whether a decimal point
// may be typed and which unit is shown.
QHBoxLayout* MobileSamplingSheet::buildEntryRow(const SamplingCommand& command)
{
    using namespace mobile_sampling_sheet;
    auto* row = new QHBoxLayout();
    // Every length and size in the screen's units.
    row->setSpacing(ScreenUtil::wPx(8));
    m_manual = new QCheckBox(tr_("manual_input"), this);
    m_manual->setObjectName(QStringLiteral("manualInput"));
    m_manual->setFont(pixelFont(m_manual->font(), ScreenUtil::spPx(14)));
    connect(m_manual, &QCheckBox::toggled, m_model, &SamplingIntervalModel::setManualInput);
    row->addWidget(m_manual);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("samplingText"));
    m_text->setFixedSize(ScreenUtil::wPx(80), ScreenUtil::hPx(35));
    // Outlined, its text the inner margin of 8 inside (the outline's pixel
    // included).
    m_text->setStyleSheet(outlinedFieldStyle(QStringLiteral("QLineEdit"), ScreenUtil::wPx(8) - 1));
    // The hint only chooses the on-screen keyboard; the validator below also covers pasted text
    // and a hardware keyboard. It limits the characters, not the value, and accepts an empty field
    // so that the entry can be cleared.
    m_text->setInputMethodHints(command.typedDecimal ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
    m_text->setValidator(new QRegularExpressionValidator(
        QRegularExpression(command.typedDecimal ? QStringLiteral("[0-9.]*") : QStringLiteral("[0-9]*")),
        m_text));
    connect(m_text, &QLineEdit::textChanged, m_model, &SamplingIntervalModel::setTypedText);
    row->addWidget(m_text);
    m_unit = new QLabel(tr_(command.mobileUnitKey), this);
    m_unit->setObjectName(QStringLiteral("samplingUnit"));
    m_unit->setFont(pixelFont(m_unit->font(), ScreenUtil::spPx(14)));
    row->addWidget(m_unit);
    row->addStretch(1);
    return row;
}

// Covers a sheet destroyed without having been closed. After a normal close this is a second
// cancel, so the model has to accept repeated calls.
MobileSamplingSheet::~MobileSamplingSheet()
{
    m_model->cancel();
}

MobileSamplingSheet* MobileSamplingSheet::openFor(
    const SamplingCommand& command, MeasuringPanelBase& core, QWidget* host)
{
    // Without a model nothing is built. Otherwise the sheet takes the model over in its
    // constructor, and the caller deals with the sheet alone.
    SamplingIntervalModel* model = SamplingIntervalModel::forPanel(command, core);
    if (!model)
        return nullptr;
    auto* sheet = new MobileSamplingSheet(model, host);
    sheet->open();
    return sheet;
}

// Does nothing while a BottomSheet exists or once the host is gone. Both pointers are QPointers
// and become null when their object is deleted, so a sheet can be opened again after its
// BottomSheet has been destroyed.
void MobileSamplingSheet::open()
{
    if (m_sheet || !m_host)
        return;
    m_sheet = new BottomSheet(m_host, this);
    // Connected before opening so that no closing is missed. The wait is ended before closed() is
    // emitted, so listeners find a model that is no longer pending.
    connect(m_sheet, &BottomSheet::closed, this, [this] {
        // Closed by the user or after the confirmation: nothing waits any more.
        m_model->cancel();
        emit closed();
    });
    m_sheet->open();
}

// Only passes the request on; the cleaning up happens in the closed handler, as it does when the
// user dismisses the sheet.
void MobileSamplingSheet::close()
{
    if (m_sheet)
        m_sheet->close();
}

bool MobileSamplingSheet::isOpen() const
{
    return m_sheet && m_sheet->isOpen();
}

// Each change leads to the same full refresh, so the order in which the model emits its signals
// does not matter.
void MobileSamplingSheet::follow()
{
    connect(m_model, &SamplingIntervalModel::accepted, this, &MobileSamplingSheet::close);
    connect(m_model, &SamplingIntervalModel::frequencyChanged, this, &MobileSamplingSheet::refresh);
    connect(m_model, &SamplingIntervalModel::waitingChanged, this, &MobileSamplingSheet::refresh);
    connect(m_model, &SamplingIntervalModel::sliderPositionChanged, this, &MobileSamplingSheet::refresh);
    connect(m_model, &SamplingIntervalModel::manualInputChanged, this, &MobileSamplingSheet::refresh);
    connect(m_model, &SamplingIntervalModel::typedTextChanged, this, &MobileSamplingSheet::refresh);
}

void MobileSamplingSheet::refresh()
{
    // Without the blockers setValue, setChecked and setText would emit their change signals and
    // call the model's setters from inside its own notification. They hold until the function
    // returns.
    const QSignalBlocker s(m_slider), m(m_manual), t(m_text);
    m_title->setText(m_model->titleText());
    const bool manual = m_model->isManualInput();
    m_slider->setVisible(!manual);
    m_slider->setValue(m_model->sliderPosition());
    // The slider's label: the interval with one decimal.
    m_slider->setToolTip(QString::number(m_model->frequency(), 'f', 1));
    m_manual->setChecked(manual);
    // Written only when different: setText moves the cursor to the end, which would disturb
    // someone typing in the middle of the number.
    if (m_text->text() != m_model->typedText())
        m_text->setText(m_model->typedText());
    m_text->setEnabled(manual);
    const bool waiting = m_model->isWaiting();
    // Disabled during the wait, so a second press cannot send another request.
    m_confirm->setEnabled(!waiting);
    // A white ring 16 × 16 in place of the label while the device's answer is awaited.
    BusyRing::showOn(m_confirm, waiting, tr_("complete_settings"), 16, QColor(Qt::white));
    m_confirm->setStyleSheet(mobile_sampling_sheet::confirmStyle(waiting));
    // Hiding or showing the slider changes the layout, so an open sheet takes its place again.
    // During construction m_sheet is still null and this is skipped.
    if (m_sheet && m_sheet->isOpen())
        setGeometry(m_sheet->contentGeometry());
}
