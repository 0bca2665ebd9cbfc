/*
 * Builds the widgets of the firmware upgrade page once and then only updates them from an
 * OtaController. The constructor fills a two-page stack, a busy bar at index 0 and the scrolling
 * content at index 1; the _build methods create the sections and keep pointers to the widgets that
 * change later. The controller's change signals all lead to follow(), which re-reads the whole
 * state, so the order in which they arrive does not matter. User input takes the other way: the
 * start button calls the controller, and the page changes when the controller signals. Colours are
 * handled apart from this, in applyTheme().
 */
#include "widgets/ota_page_body.h"

#include "controllers/ota_controller.h"
#include "platform/screen_util.h"
#include "platform/shown_text.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

// Takes the defaults written in the struct, such as a column at most 600 wide and a start button
// 48 high.
OtaPageBody::Look OtaPageBody::desktopLook()
{
    return {};
}

// The sizes are scaled at the moment of the call and the page keeps a copy, so a later change of
// the screen scale does not reach a page that is already built. QWIDGETSIZE_MAX is Qt's "no limit"
// and also tells _buildContent() to leave out the side stretches.
OtaPageBody::Look OtaPageBody::mobileLook()
{
    Look look;
    look.maxWidth = QWIDGETSIZE_MAX;
    look.margin = ScreenUtil::wPx(16);
    look.spacing = ScreenUtil::hPx(16);
    look.buttonInset = ScreenUtil::wPx(40);
    look.buttonHeight = ScreenUtil::hPx(44);
    look.barWidth = ScreenUtil::wPx(200);
    return look;
}

// The controller is neither owned nor checked for null here: it must be valid and must outlive the
// page, because the button and follow() use the bare pointer.
OtaPageBody::OtaPageBody(OtaController* controller, const Look& look, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_look(look)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_body = new QStackedWidget(this);
    auto* spinnerPage = new QWidget(m_body);
    auto* spinnerColumn = new QVBoxLayout(spinnerPage);
    auto* spinner = new QProgressBar(spinnerPage);
    spinner->setObjectName(QStringLiteral("spinner"));
    spinner->setRange(0, 0); // busy
    spinner->setTextVisible(false);
    spinner->setFixedSize(160, 6);
    spinnerColumn->addStretch(1);
    spinnerColumn->addWidget(spinner, 0, Qt::AlignCenter);
    spinnerColumn->addStretch(1);
    // The spinner page has to be added first: showsSpinner() and follow() address the two pages by
    // index, 0 for this one and 1 for the content.
    m_body->addWidget(spinnerPage);

    auto* scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(_buildContent(scroll));
    m_body->addWidget(scroll);
    outer->addWidget(m_body, 1);

    applyTheme();
    // Gives the freshly built widgets their first state, since no signal need arrive before the
    // page is shown. It must come after _buildContent(), which creates the labels and rows it
    // writes to.
    follow();
    // The list's type is deduced from its elements, so a signal added here must have the same
    // signature as the others.
    const auto fields = { &OtaController::latestVersionChanged, &OtaController::updateInformationChanged,
        &OtaController::canUpgradeChanged, &OtaController::promptTextChanged, &OtaController::progressChanged,
        &OtaController::isLoadingChanged };
    for (auto signal : fields)
        connect(m_controller, signal, this, &OtaPageBody::follow);
    connect(m_controller, &OtaController::upgradeCompleteDialogRequested, this, [this] {
        ConfirmDialog::Options o;
        o.message = tr_("upgrade_complete_dialog_content");
        o.confirmText = tr_("confirm");
        o.closeOnOutsideClick = false;
        auto* dialog = new ConfirmDialog(o, this);
        // open() returns at once, so the dialog lives on the heap and deletes itself when it
        // closes; nothing else keeps a pointer to it.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
}

bool OtaPageBody::showsSpinner() const
{
    return m_body->currentIndex() == 0;
}

// Puts the sections in one column that grows with the page up to the look's maximum width.
QWidget* OtaPageBody::_buildContent(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName(QStringLiteral("page"));
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(m_look.margin, m_look.margin, m_look.margin, m_look.margin);
    auto* body = new QWidget(content);
    body->setMaximumWidth(m_look.maxWidth);
    // A column narrower than the page stands in its middle.
    const bool bounded = m_look.maxWidth < QWIDGETSIZE_MAX;
    if (bounded)
        centre->addStretch(1);
    // The factor 100 against 1 on each side gives the column nearly all the width until it reaches
    // its maximum; the stretches then share the rest. On a desktop page 1000 wide the margins
    // leave 960, the column stops at 600 and each side gets 180.
    centre->addWidget(body, 100);
    if (bounded)
        centre->addStretch(1);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_look.spacing);
    column->addWidget(_buildDeviceInfoCard(body));
    column->addWidget(_buildUpdateInfoCard(body));
    column->addWidget(_buildPromptText(body));
    column->addWidget(_buildUpgradeButton(body));
    column->addWidget(_buildProgressBar(body));
    column->addWidget(_buildInstructions(body));
    column->addStretch(1);
    return content;
}

QWidget* OtaPageBody::_buildDeviceInfoCard(QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("otaDeviceCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(16, 14, 16, 14);
    col->setSpacing(8);
    auto* heading = new QLabel(tr_("device_info"), card);
    heading->setObjectName(QStringLiteral("otaHeading"));
    col->addWidget(heading);
    // A device version longer than any number is shown cut: it offers nothing anyway.
    const QString current = shownText(m_controller->deviceVersion(), OtaController::kMaxVersionChars + 1);
    // The device's id, name and current version are read only while the page is built; follow()
    // does not refresh them.
    _buildInfoRow(QStringLiteral("device_id"), m_controller->deviceId(), col, card);
    _buildInfoRow(QStringLiteral("device_name"), m_controller->deviceName(), col, card);
    _buildInfoRow(QStringLiteral("current_firmware_version"),
        current.isEmpty() ? tr_("device_version_not_obtained") : current, col, card);
    // Starts empty and is kept as m_latest, the one row of this card that follow() rewrites.
    m_latest = _buildInfoRow(QStringLiteral("latest_firmware_version"), QString(), col, card);
    return card;
}

// Adds a "label: value" line to `into` and returns the value label, so that a caller can change it
// later. The label keeps its own width while the value takes the rest and wraps. Values are shown
// as plain text, so a device name such as "<b>x</b>" appears with its tags instead of in bold.
QLabel* OtaPageBody::_buildInfoRow(
    const QString& labelKey, const QString& value, QVBoxLayout* into, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* label = new QLabel(tr_(labelKey) + QStringLiteral("："), parent);
    label->setObjectName(QStringLiteral("otaLabel"));
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    row->addWidget(label, 0, Qt::AlignTop);
    auto* text = new QLabel(value, parent);
    text->setObjectName(QStringLiteral("otaValue"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    row->addWidget(text, 1);
    into->addLayout(row);
    return text;
}

QWidget* OtaPageBody::_buildUpdateInfoCard(QWidget* parent)
{
    m_updateCard = new QWidget(parent);
    m_updateCard->setObjectName(QStringLiteral("otaUpdateCard"));
    m_updateCard->setAttribute(Qt::WA_StyledBackground);
    auto* col = new QVBoxLayout(m_updateCard);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(6);
    m_updateHeading = new QLabel(m_updateCard);
    m_updateHeading->setObjectName(QStringLiteral("otaHeading"));
    // The heading contains the version string from the controller, so it too must not be read as
    // markup.
    m_updateHeading->setTextFormat(Qt::PlainText);
    m_updateHeading->setWordWrap(true);
    col->addWidget(m_updateHeading);
    m_updateText = new QLabel(m_updateCard);
    m_updateText->setObjectName(QStringLiteral("otaValue"));
    m_updateText->setTextFormat(Qt::PlainText); // the service's notes are text, never markup
    m_updateText->setWordWrap(true);
    col->addWidget(m_updateText);
    return m_updateCard;
}

QLabel* OtaPageBody::_buildPromptText(QWidget* parent)
{
    m_prompt = new QLabel(parent);
    m_prompt->setObjectName(QStringLiteral("otaPrompt"));
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setWordWrap(true);
    return m_prompt;
}

// The button sits in a row widget of its own, which carries the inset; follow() hides that row
// rather than the button, so the inset goes with it.
QWidget* OtaPageBody::_buildUpgradeButton(QWidget* parent)
{
    m_startRow = new QWidget(parent);
    auto* row = new QHBoxLayout(m_startRow);
    row->setContentsMargins(m_look.buttonInset, 0, m_look.buttonInset, 0);
    m_start = new QPushButton(tr_("start_upgrade"), m_startRow);
    m_start->setObjectName(QStringLiteral("otaStart"));
    m_start->setFixedHeight(m_look.buttonHeight);
    m_start->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_start);
    connect(m_start, &QPushButton::clicked, this, [this] { m_controller->startUpgrade(); });
    return m_startRow;
}

QWidget* OtaPageBody::_buildProgressBar(QWidget* parent)
{
    m_barRow = new QWidget(parent);
    auto* row = new QHBoxLayout(m_barRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_bar = new QProgressBar(m_barRow);
    m_bar->setObjectName(QStringLiteral("otaProgress"));
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    // The style sheet's corner radius of 4 is half this height, which gives the bar round ends;
    // change the two together.
    m_bar->setFixedSize(m_look.barWidth, 8);
    row->addWidget(m_bar, 0, Qt::AlignCenter);
    return m_barRow;
}

QWidget* OtaPageBody::_buildInstructions(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("otaInstructions"));
    box->setAttribute(Qt::WA_StyledBackground);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(4);
    auto* heading = new QLabel(tr_("operation_instructions"), box);
    heading->setObjectName(QStringLiteral("otaHeading"));
    col->addWidget(heading);
    for (const char* key : { "ota_instruction_1", "ota_instruction_2", "ota_instruction_3" })
        col->addWidget(_buildInstructionItem(QString::fromLatin1(key), box));
    return box;
}

QLabel* OtaPageBody::_buildInstructionItem(const QString& key, QWidget* parent)
{
    auto* item = new QLabel(tr_(key), parent);
    item->setObjectName(QStringLiteral("otaValue"));
    item->setWordWrap(true);
    return item;
}

// Copies the controller's whole state into the widgets. It may run any number of times and also
// while the spinner is shown, so the content is already up to date when the stack turns to it.
void OtaPageBody::follow()
{
    const OtaController& c = *m_controller;
    m_body->setCurrentIndex(c.isLoading() ? 0 : 1);
    m_latest->setText(c.latestVersion().isEmpty() ? tr_("loading") : c.latestVersion());
    m_updateCard->setVisible(!c.latestVersion().isEmpty());
    m_updateHeading->setText(c.latestVersion() + QStringLiteral(" ") + tr_("version_update_content"));
    m_updateText->setText(
        c.updateInformation().isEmpty() ? tr_("no_update_description") : c.updateInformation());
    m_prompt->setVisible(!c.promptText().isEmpty());
    m_prompt->setText(c.promptText());
    // Green from 100 % on; the state is a property so the style sheet stays put.
    const bool done = c.progress() >= 100;
    // Qt does not re-evaluate a [done="true"] selector when the property changes, hence the
    // unpolish and polish. They run only when the value flips, as this method is called on every
    // progress signal. A property not yet set reads as false, so nothing happens below 100 on the
    // first call.
    if (m_prompt->property("done").toBool() != done) {
        m_prompt->setProperty("done", done);
        m_prompt->style()->unpolish(m_prompt);
        m_prompt->style()->polish(m_prompt);
    }
    // The button and the bar are never shown together: at progress 0 only the button can appear,
    // at any other value only the bar. At 45 the bar stands at 45, and at 100 it stays visible and
    // full beside the green prompt.
    m_startRow->setVisible(c.canUpgrade() && c.progress() == 0);
    m_barRow->setVisible(c.progress() != 0);
    // Values outside the range are clamped, because QProgressBar ignores a setValue() beyond its
    // limits: 120 shows as 100 and -1 as an empty bar.
    m_bar->setValue(qBound(0, c.progress(), 100));
}

void OtaPageBody::applyTheme()
{
    // Must be stored before setStyleSheet(), whose change events come back through changeEvent():
    // with the old value still in place they would call this method again. The initial -1 equals
    // neither light (0) nor dark (1).
    m_appliedTheme = int(AppTheme::currentIsDark());
    const auto& e = AppThemeExtension::current();
    QColor dim = e.textColor;
    dim.setAlphaF(0.6);
    QColor tint = e.accentColor;
    tint.setAlphaF(0.08);
    // The device card stands on the header's colours as the theme has them;
    // its labels are fainter by weight, not by colour.
    const QColor cardText = e.headerForegroundColor;
    const QColor cardFill = e.headerBackgroundColor;
    // The card rule with an ID outranks the bare QLabel rule, so text on the device card keeps the
    // header's foreground while the other sections take the theme's text colour. The accent (%4)
    // and its faint tint (%5) each serve several rules. One arg() call fills all the places, so
    // their numbers must match the argument order.
    setStyleSheet(QStringLiteral(
        "#otaDeviceCard { background: %1; border-radius: 12px; }"
        "#otaDeviceCard QLabel { color: %2; }"
        "#otaDeviceCard #otaValue { font-weight: 600; }"
        "#otaUpdateCard { background: %3; border: 1px solid %4; border-radius: 10px; }"
        "#otaInstructions { background: %5; border-radius: 10px; }"
        "#otaHeading { font-size: 15px; font-weight: 600; }"
        "QLabel { color: %6; }"
        "#otaLabel { color: %7; }"
        "#otaPrompt { font-size: 14px; }"
        "#otaPrompt[done=\"true\"] { color: #4CAF50; }"
        "#otaStart { color: white; background: %4; border: none; border-radius: 8px; font-size: 15px; }"
        "#otaProgress { border: none; border-radius: 4px; background: %5; }"
        "#otaProgress::chunk { border-radius: 4px; background: %4; }")
                      .arg(cssColor(cardFill), cssColor(cardText), cssColor(e.highlightBackgroundColor),
                          cssColor(e.accentColor), cssColor(tint), cssColor(e.textColor), cssColor(dim)));
}

void OtaPageBody::changeEvent(QEvent* e)
{
    // Setting our own style sheet raises these events too: restyle only when the theme changed.
    if ((e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        && m_appliedTheme != int(AppTheme::currentIsDark()))
        applyTheme();
    QWidget::changeEvent(e);
}
