/*
 * Builds a form page whose state lives in a D9ConversionRulesModel. Clicks on channel and option
 * rows go to the model, and so does typing, which is sent as one set of six texts; formChanged
 * then leads back to showForm(), which writes the model's form into the widgets. busyChanged leads
 * to showBusy() for the two bottom buttons, and saved closes the page through the Router. Since
 * the fields report programmatic changes as well, showForm() blocks their signals while it writes,
 * which keeps the loop from feeding itself.
 */
#include "widgets/d9_conversion_rules_page_body.h"

#include "controllers/d9_conversion_rules_model.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/auth/account_form_fields.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace Parts = ConversionPageParts;

namespace
{

constexpr int kButtonWidth = 120; // the least width of a bottom button
constexpr int kSpinnerSide = 18;

}
using namespace D9ConversionRule;

D9ConversionRulesPageBody::D9ConversionRulesPageBody(
    D9ConversionRulesModel* model, const DeviceModel& device, const Parts::Look& look, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    QVBoxLayout* outer = nullptr;
    QVBoxLayout* column = Parts::buildDevicePage(this, device, look, &outer);
    QWidget* body = column->parentWidget();
    column->addWidget(
        Parts::buildSectionTitle(QStringLiteral("⇄"), QStringLiteral("channel_settings"), body));
    column->addWidget(_buildChannelCard(body));
    column->addWidget(
        Parts::buildSectionTitle(QStringLiteral("⚙"), QStringLiteral("custom_linear_conversion"), body));
    column->addWidget(_buildConversionCard(body));
    column->addWidget(_buildParamConfigCard(body));
    column->addStretch(1);
    outer->addWidget(_buildBottomButtons(look));

    connect(m_model, &D9ConversionRulesModel::formChanged, this, &D9ConversionRulesPageBody::showForm);
    connect(m_model, &D9ConversionRulesModel::busyChanged, this, &D9ConversionRulesPageBody::showBusy);
    connect(m_model, &D9ConversionRulesModel::saved, this, [] { Router::back(); });
    // textChanged also fires on setText(), unlike textEdited, so code that fills a field from the
    // model has to block its signals. These connections need the six fields to exist, hence their
    // place after the cards are built.
    for (QLineEdit* f : { m_measured1, m_measured2, m_converted1, m_converted2, m_decimals, m_unit })
        connect(f, &QLineEdit::textChanged, this, &D9ConversionRulesPageBody::takeTyping);
    // Nothing has been signalled yet, so the first state is pulled from the model by hand.
    // showBusy() does the same for an operation that may already be running when the page opens.
    showForm();
    showBusy();
    m_appliedTheme = int(AppTheme::currentIsDark());
    setStyleSheet(Parts::styleSheet());
}

void D9ConversionRulesPageBody::changeEvent(QEvent* e)
{
    // Setting our own style sheet raises these events too: restyle only when the theme changed.
    if ((e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        && m_appliedTheme != int(AppTheme::currentIsDark())) {
        // Stored first, then styled: the nested StyleChange event re-enters this handler, sees the
        // same theme and goes straight to the base class. In the other order the condition would
        // still hold during the nested call.
        m_appliedTheme = int(AppTheme::currentIsDark());
        setStyleSheet(Parts::styleSheet());
    }
    QWidget::changeEvent(e);
}

QWidget* D9ConversionRulesPageBody::_buildChannelCard(QWidget* parent)
{
    auto* card = new ConversionOptionCard(parent);
    m_currentRow = card->addRow(tr_("current_channel"));
    m_voltageRow = card->addRow(tr_("voltage_channel"));
    // The flag is worked out per row and captured by value: true for the first row, false for the
    // second. Both rows thus share one model setter, and the ticks change only when showForm()
    // runs.
    for (auto* row : { m_currentRow, m_voltageRow }) {
        const bool current = row == m_currentRow;
        connect(row, &QPushButton::clicked, this, [this, current] { m_model->setCurrentChannel(current); });
    }
    return card;
}

QWidget* D9ConversionRulesPageBody::_buildConversionCard(QWidget* parent)
{
    m_conversionCard = new ConversionOptionCard(parent);
    // One row per option; each kind's list shows its own presets between
    // "no_conversion" and "custom", which both lists share.
    for (int option = NoConversion; option <= Custom; ++option) {
        auto* row = m_conversionCard->addRow(tr_(optionKey(option)));
        connect(row, &QPushButton::clicked, this, [this, option] { m_model->selectOption(option); });
        m_optionRows.insert(option, row);
    }
    return m_conversionCard;
}

QWidget* D9ConversionRulesPageBody::_buildParamConfigCard(QWidget* parent)
{
    m_paramCard = Parts::buildCard(parent);
    auto* col = new QVBoxLayout(m_paramCard);
    col->setContentsMargins(16, 8, 16, 8);
    col->setSpacing(4);
    auto* title = new QLabel(tr_("parameter_configuration"), m_paramCard);
    title->setObjectName(QStringLiteral("sectionHeading"));
    col->addWidget(title);
    auto* explain = new QLabel(tr_("d9_conversion_description"), m_paramCard);
    explain->setObjectName(QStringLiteral("dimText"));
    explain->setWordWrap(true);
    col->addWidget(explain);
    // Starts a new line of the card below what is already there. The order of the row() calls is
    // therefore the order on screen.
    auto row = [&] {
        auto* r = new QHBoxLayout;
        r->setSpacing(12);
        col->addLayout(r);
        return r;
    };
    // Adds a cell with stretch 1, so two cells in a line share its width equally.
    auto cell = [](QHBoxLayout* r) {
        auto* c = new QVBoxLayout;
        c->setSpacing(2);
        r->addLayout(c, 1);
        return c;
    };
    QHBoxLayout* r1 = row();
    // The caption starts empty because it depends on the channel. The label is kept through the
    // last argument, and showForm() writes its text with the matching unit.
    m_measured1 = Parts::buildInputField(
        QString(), QStringLiteral("start_value"), true, cell(r1), m_paramCard, &m_measured1Caption);
    m_measured2 = Parts::buildInputField(
        QString(), QStringLiteral("end_value"), true, cell(r1), m_paramCard, &m_measured2Caption);
    QHBoxLayout* r2 = row();
    m_converted1 = Parts::buildInputField(
        tr_("converted_value_1"), QStringLiteral("start_value"), true, cell(r2), m_paramCard);
    m_converted2 = Parts::buildInputField(
        tr_("converted_value_2"), QStringLiteral("end_value"), true, cell(r2), m_paramCard);
    QHBoxLayout* r3 = row();
    m_decimals = Parts::buildInputField(tr_("decimal_digits"), QString(), false, cell(r3), m_paramCard);
    m_decimals->setPlaceholderText(QStringLiteral("0-9"));
    // Only a hint to on-screen keyboards; what may be typed is limited by the length and the
    // validator below.
    m_decimals->setInputMethodHints(Qt::ImhDigitsOnly);
    m_decimals->setMaxLength(1);
    // The question mark makes the digit optional, so the field can be emptied while editing: ""
    // and "7" pass, "x" does not. The field owns the validator as its parent.
    m_decimals->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), m_decimals));
    // "unit" has no entry in the translation table and shows its key.
    m_unit = Parts::buildInputField(
        tr_("unit"), QStringLiteral("example_celsius"), false, cell(r3), m_paramCard);
    return m_paramCard;
}

QWidget* D9ConversionRulesPageBody::_buildBottomButtons(const Parts::Look& look)
{
    QHBoxLayout* row = Parts::buildBottomBar(this, look);
    QWidget* bar = row->parentWidget();
    const QColor accent = AppThemeExtension::current().accentColor;
    m_queryButton = new AccountForm::BusyButton(QStringLiteral("query_params"), accent, bar);
    m_confirmButton = new AccountForm::BusyButton(QStringLiteral("complete_settings"), accent, bar);
    m_queryButton->setFillLifted(true);
    m_confirmButton->setFillLifted(true);
    // Two buttons of 120 x 36 spread across the bar (the phone's in design
    // units), each widened only as far as its longest translation needs; an
    // 18 px spinner in place of the label while its operation waits.
    const bool phone = look.equalButtons;
    // A phone look scales the base width through ScreenUtil, other looks use it as plain pixels.
    // The height and the spinner side below follow the same split.
    const int least = phone ? ScreenUtil::wPx(kButtonWidth) : kButtonWidth;
    const int height = phone ? ScreenUtil::hPx(Parts::kButtonHeight) : look.buttonHeight;
    row->setSpacing(0);
    // One stretch here and one after each button make three equal gaps. With 400 px to share and
    // two buttons of 120 px, the remaining 160 px split into about 53 px each.
    row->addStretch(1);
    for (auto* b : { m_queryButton, m_confirmButton }) {
        if (phone)
            b->setLabelPixelSize(ScreenUtil::spPx(15));
        b->setSpinnerSide(phone ? ScreenUtil::wPx(kSpinnerSide) : kSpinnerSide);
        // The label as the button paints it: bold at its pixel size.
        QFont painted = b->font();
        // Has to follow setLabelPixelSize() above, because the measured width depends on the size
        // the button will really use.
        painted.setPixelSize(b->labelPixelSize());
        painted.setBold(true);
        // The label's width plus 32 px competes with the least width: a label of 80 px needs 112
        // and stays at 120, one of 100 px widens the button to 132. The same height as minimum and
        // maximum fixes it.
        b->setMinimumSize(qMax(least, QFontMetrics(painted).horizontalAdvance(b->text()) + 32), height);
        b->setMaximumHeight(height);
        row->addWidget(b);
        row->addStretch(1);
    }
    connect(m_queryButton, &QPushButton::clicked, m_model, &D9ConversionRulesModel::query);
    connect(m_confirmButton, &QPushButton::clicked, m_model, &D9ConversionRulesModel::confirm);
    return bar;
}

// Sends all six texts on every change, whichever field it came from. The order must match the
// members of the model's field struct, since the braces assign by position.
void D9ConversionRulesPageBody::takeTyping()
{
    m_model->setFields({ m_measured1->text(), m_measured2->text(), m_converted1->text(), m_converted2->text(),
        m_decimals->text(), m_unit->text() });
}

// Writes the model's form into every widget that depends on it. It is safe to repeat, because it
// derives all visibility, ticks and captions from the form and not from what the widgets showed
// before.
void D9ConversionRulesPageBody::showForm()
{
    const Form& form = m_model->form();
    {
        // The model's own texts: writing them back is no typing.
        const QSignalBlocker b1(m_measured1), b2(m_measured2), b3(m_converted1), b4(m_converted2),
            b5(m_decimals), b6(m_unit);
        // An equal text is left alone because setText() moves the cursor to the end. When
        // formChanged follows a keystroke in the middle of a field, the cursor thus stays where
        // the user was typing.
        const auto put = [](QLineEdit* f, const QString& text) {
            if (f->text() != text)
                f->setText(text);
        };
        put(m_measured1, form.fields.measured1);
        put(m_measured2, form.fields.measured2);
        put(m_converted1, form.fields.converted1);
        put(m_converted2, form.fields.converted2);
        put(m_decimals, form.fields.decimals);
        put(m_unit, form.fields.unit);
    }
    m_currentRow->showChecked(form.isCurrent);
    m_voltageRow->showChecked(!form.isCurrent);
    // The options offered for the present channel. Rows outside this list are hidden rather than
    // removed, so switching the channel back needs no rebuilding.
    const QList<int> listed = optionsFor(form.isCurrent);
    for (auto it = m_optionRows.cbegin(); it != m_optionRows.cend(); ++it) {
        m_conversionCard->setRowShown(it.value(), listed.contains(it.key()));
        it.value()->showChecked(it.key() == form.option);
    }
    // Every option other than NoConversion shows the card, presets included, so their values can
    // be seen too.
    Parts::setCardShown(m_paramCard, form.option != NoConversion);
    // Only the measured pair follows this flag; the converted values, the decimals and the unit
    // are not locked here.
    Parts::setFieldReadOnly(m_measured1, m_model->measuredReadOnly());
    Parts::setFieldReadOnly(m_measured2, m_model->measuredReadOnly());
    // The current channel gives "(mA)" and the voltage channel "(V)", appended to the translated
    // caption without a space.
    const QString unit = QStringLiteral("(") + (form.isCurrent ? QStringLiteral("mA") : QStringLiteral("V"))
        + QStringLiteral(")");
    m_measured1Caption->setText(tr_("measured_value_1") + unit);
    m_measured2Caption->setText(tr_("measured_value_2") + unit);
}

// Each button follows its own flag, so a running query leaves the confirm button enabled and the
// other way round. Disabling the button also keeps a further click from starting the same
// operation twice.
void D9ConversionRulesPageBody::showBusy()
{
    m_queryButton->setBusy(m_model->isQuerying());
    m_queryButton->setEnabled(!m_model->isQuerying());
    m_confirmButton->setBusy(m_model->isSaving());
    m_confirmButton->setEnabled(!m_model->isSaving());
}
