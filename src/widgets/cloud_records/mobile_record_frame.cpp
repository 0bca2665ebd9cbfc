/*
 * Builds a phone page around a record controller that it owns: a header, a foldable control panel
 * and a data box of fixed height, together in one scroll area. The controller's signals refill the
 * texts of the header and the times, while taps open dialogs that work on the same controller.
 * Those dialogs are remembered, so that the destructor can delete them while the controller still
 * lives. Widgets must be built before the first styling and refresh, which write to them, and
 * loading begins with start().
 */
#include "widgets/cloud_records/mobile_record_frame.h"

#include "controllers/cloud_records/cloud_record_controller.h"
#include "controllers/language_controller.h"
#include "platform/phone_services.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_date_time_picker.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_history/history_quick_range_dialog.h"
#include "widgets/cloud_history/history_style.h"
#include "widgets/cloud_records/record_dialogs.h"
#include "widgets/elided_label.h"
#include "widgets/panel/mobile_header_look.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// Takes over the controller, which must not be null: buildHeader already reads its device. The
// language controller is kept as a plain pointer and stays the caller's.
MobileRecordFrame::MobileRecordFrame(std::unique_ptr<CloudRecordController> controller,
    HistoryDeleteTexts deletion, LanguageController* language, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_deletion(std::move(deletion))
    , m_language(language)
{
    setObjectName(QStringLiteral("mobileRecordFrame"));
    setAttribute(Qt::WA_StyledBackground);
    // A tap the controls leave takes the focus from any field (the keyboard closes).
    setFocusPolicy(Qt::ClickFocus);
    auto* outer = new QVBoxLayout(this);
    // The inset keeps the page clear of the screen's top edge. dataBoxHeight takes the same inset
    // off the screen's height, so the two must change together.
    outer->setContentsMargins(0, PhoneServices::safeAreaInsets().top(), 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("recordScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled by touch (and the wheel): no bar takes from the page's width.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("recordContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader(content));
    column->addWidget(buildPanel(content));

    m_box = new QFrame(content);
    m_box->setObjectName(QStringLiteral("recordDataBox"));
    m_dataBody = new QVBoxLayout(m_box);
    m_dataBody->setContentsMargins(8, 8, 8, 8);
    auto* boxRow = new QVBoxLayout();
    boxRow->setContentsMargins(8, 8, 8, 8);
    boxRow->addWidget(m_box);
    column->addLayout(boxRow);
    // Takes the height left over below the box, so that the header and panel stay together at the
    // top when the panel folds.
    column->addStretch(1);
    // The content is handed over once its layout is in place; QScrollArea needs that order to show
    // it, and owns the widget from here on.
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll);

    CloudRecordController* c = m_controller.get();
    connect(c, &CloudRecordController::infoChanged, this, &MobileRecordFrame::refreshInfo);
    connect(c, &CloudRecordController::startTimeChanged, this, &MobileRecordFrame::refreshTimes);
    connect(c, &CloudRecordController::endTimeChanged, this, &MobileRecordFrame::refreshTimes);
    // The signals report later changes, so the present state is put in once by hand. refreshPanel
    // is called directly because setPanelExpanded returns early when the state is the same, which
    // would leave the toggle without its text and the box without its height.
    applyTheme();
    refreshInfo();
    refreshTimes();
    refreshPanel();
}

// The body runs before the members are destroyed, so the controller is still there while the
// dialogs go. A dialog destroyed earlier has left a null QPointer, and deleting null does nothing.
MobileRecordFrame::~MobileRecordFrame()
{
    // The dialogs work on the controller, and their countdowns end with them.
    for (const QPointer<QWidget>& d : m_dialogs)
        delete d.data();
    // The controller is destroyed as a member, before QObject's destructor would cut the
    // connections. Without this, a signal it sent while going would reach the slots of a
    // half-destroyed frame.
    m_controller->disconnect(this);
}

// The constructor makes neither call, so the caller has to start the page after building it and
// connecting to it.
void MobileRecordFrame::start()
{
    m_controller->onInit();
    m_controller->loadContacts();
}

// Depends on the screen and not on the frame's own size. With a screen 800 high and a top inset of
// 40, the box gets 760 less kOpenMargin while the panel is open, or 760 less kFoldedMargin while
// it is folded.
int MobileRecordFrame::dataBoxHeight(bool panelExpanded)
{
    const int screen = ScreenUtil::screenSize().height() - PhoneServices::safeAreaInsets().top();
    return screen - (panelExpanded ? kOpenMargin : kFoldedMargin);
}

QWidget* MobileRecordFrame::buildHeader(QWidget* parent)
{
    m_header = new QFrame(parent);
    m_header->setObjectName(QStringLiteral("recordHeader"));
    auto* column = new QVBoxLayout(m_header);
    column->setContentsMargins(
        ScreenUtil::wPx(16), ScreenUtil::hPx(12), ScreenUtil::wPx(16), ScreenUtil::hPx(12));
    column->setSpacing(0);
    auto* top = new QHBoxLayout();
    m_back = new QPushButton(QString::fromUtf8("← 返回"), m_header);
    m_back->setObjectName(QStringLiteral("recordBack"));
    // The page does not close itself: the tap is passed on as a signal, and whoever holds the page
    // acts on it.
    connect(m_back, &QPushButton::clicked, this, &MobileRecordFrame::backRequested);
    top->addWidget(m_back);
    top->addStretch(1);
    m_delete = new QPushButton(QString::fromUtf8("🗑 清空云端数据"), m_header);
    m_delete->setObjectName(QStringLiteral("recordDelete"));
    connect(m_delete, &QPushButton::clicked, this, [this] { showDeleteDialog(); });
    top->addWidget(m_delete);
    column->addLayout(top);
    column->addSpacing(ScreenUtil::hPx(12));
    m_line = new QFrame(m_header);
    m_line->setObjectName(QStringLiteral("recordHeaderLine"));
    m_line->setFixedHeight(1);
    column->addWidget(m_line);
    column->addSpacing(ScreenUtil::hPx(12));

    auto* halves = new QGridLayout();
    halves->setHorizontalSpacing(ScreenUtil::wPx(8));
    halves->setVerticalSpacing(ScreenUtil::hPx(6));
    // The ID here and the name below are written once, as the device stood when the page was
    // built. refreshInfo rewrites the term and the period alone, which is why those two labels
    // start empty.
    m_id = new QLabel(QString::fromUtf8("设备ID：") + m_controller->device().deviceId, m_header);
    m_id->setObjectName(QStringLiteral("recordDeviceId"));
    halves->addWidget(m_id, 0, 0);
    m_term = new QLabel(m_header);
    m_term->setObjectName(QStringLiteral("recordTerm"));
    halves->addWidget(m_term, 1, 0);
    m_name = new ElidedLabel(m_header);
    m_name->setObjectName(QStringLiteral("recordDeviceName"));
    m_name->setFullText(QString::fromUtf8("名称：") + m_controller->device().deviceName);
    halves->addWidget(m_name, 0, 1);
    // Equal stretch gives both columns the same share of spare width, the ID over the term at the
    // left and the name at the upper right.
    halves->setColumnStretch(0, 1);
    halves->setColumnStretch(1, 1);
    column->addLayout(halves);
    column->addSpacing(ScreenUtil::hPx(8));
    m_period = new QLabel(m_header);
    m_period->setObjectName(QStringLiteral("recordPeriod"));
    m_period->setAlignment(Qt::AlignCenter);
    m_period->setWordWrap(true);
    column->addWidget(m_period);
    return m_header;
}

// A button dressed as underlined text, so that it can be tapped. Its object name selects its rule
// in applyTheme's sheet, and the captured flag tells showPicker which end of the period was
// tapped.
QPushButton* MobileRecordFrame::timeLabel(bool start, QWidget* parent)
{
    auto* label = new QPushButton(parent);
    label->setObjectName(start ? QStringLiteral("recordStartTime") : QStringLiteral("recordEndTime"));
    label->setFlat(true);
    label->setCursor(Qt::PointingHandCursor);
    connect(label, &QPushButton::clicked, this, [this, start] { showPicker(start); });
    return label;
}

// The name has to match one in applyTheme's sheet, or the button gets no colours of its own. One
// fixed size for the panel's buttons keeps their column even, whatever the length of the labels.
QPushButton* MobileRecordFrame::panelButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setFixedSize(ScreenUtil::wPx(130), ScreenUtil::hPx(36));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Adds to m_left and parents the title to m_content, so both must exist before the first call. The
// field takes the width the title leaves, and the row is returned so that a caller can put more
// into it.
QHBoxLayout* MobileRecordFrame::addLeftRow(const QString& label, QWidget* field)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(ScreenUtil::wPx(4));
    auto* title = new QLabel(label, m_content);
    title->setProperty("recordLabel", true);
    row->addWidget(title);
    row->addWidget(field, 1);
    m_left->addLayout(row);
    return row;
}

QWidget* MobileRecordFrame::buildPanel(QWidget* parent)
{
    m_panel = new QFrame(parent);
    m_panel->setObjectName(QStringLiteral("recordPanel"));
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toggle = new QPushButton(m_panel);
    m_toggle->setObjectName(QStringLiteral("recordPanelToggle"));
    m_toggle->setFixedHeight(ScreenUtil::hPx(40));
    m_toggle->setCursor(Qt::PointingHandCursor);
    // m_expanded is read at the tap and not when connecting, so that successive taps open and fold
    // in turn.
    connect(m_toggle, &QPushButton::clicked, this, [this] { setPanelExpanded(!m_expanded); });
    column->addWidget(m_toggle);

    // Holds the rows and buttons in one widget, so that folding hides them with one call. The
    // toggle sits outside it in the panel and stays within reach to open it again.
    m_content = new QWidget(m_panel);
    m_content->setObjectName(QStringLiteral("recordPanelContent"));
    auto* halves = new QHBoxLayout(m_content);
    halves->setContentsMargins(
        ScreenUtil::wPx(16), ScreenUtil::hPx(12), ScreenUtil::wPx(16), ScreenUtil::hPx(12));
    halves->setSpacing(ScreenUtil::wPx(8));
    m_left = new QVBoxLayout();
    m_left->setSpacing(ScreenUtil::hPx(8));
    m_start = timeLabel(true, m_content);
    addLeftRow(QString::fromUtf8("起始："), m_start);
    m_end = timeLabel(false, m_content);
    addLeftRow(QString::fromUtf8("截止："), m_end);
    halves->addLayout(m_left, 1);
    // The rows keep their own gaps, centred beside the taller buttons' column.
    halves->setAlignment(m_left, Qt::AlignVCenter);

    m_right = new QVBoxLayout();
    m_right->setSpacing(ScreenUtil::hPx(8));
    m_quick = panelButton(QString::fromUtf8("⚡ ") + tr_("quick_short"), "recordQuick", m_content);
    connect(m_quick, &QPushButton::clicked, this, [this] { showQuickDateTimeDialog(); });
    m_right->addWidget(m_quick);
    m_mail = panelButton(QString::fromUtf8("✉ 发送到邮箱"), "recordMail", m_content);
    connect(m_mail, &QPushButton::clicked, this, [this] { showSendToMailDialog(); });
    m_right->addWidget(m_mail);
    m_query = panelButton(QString::fromUtf8("☁ 查询数据"), "recordQuery", m_content);
    connect(m_query, &QPushButton::clicked, this, &MobileRecordFrame::query);
    m_right->addWidget(m_query);
    halves->addLayout(m_right);
    column->addWidget(m_content);
    return m_panel;
}

// An unchanged state returns early and sends no signal. On a real change the page is refreshed
// first, so a listener already finds the box at its new height.
void MobileRecordFrame::setPanelExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    refreshPanel();
    Q_EMIT panelExpandedChanged(expanded);
}

// The toggle's text names what the next tap does, not the present state: open, it offers to hide
// the panel. The box's height goes with the fold, so it has to be set again here.
void MobileRecordFrame::refreshPanel()
{
    m_toggle->setText(m_expanded ? QString::fromUtf8("▲ 隐藏控制面板") : QString::fromUtf8("▼ 打开控制面板"));
    m_content->setVisible(m_expanded);
    m_box->setFixedHeight(dataBoxHeight(m_expanded));
}

void MobileRecordFrame::refreshInfo()
{
    m_term->setText(m_controller->storageTermLine());
    m_period->setText(m_controller->periodLine());
}

// Either time signal leads here and both labels are rewritten, whichever end changed.
void MobileRecordFrame::refreshTimes()
{
    m_start->setText(m_controller->startTimeText());
    m_end->setText(m_controller->endTimeText());
}

// Writes the whole sheet anew from the current theme and m_whiteBox, so it can be called again at
// any time after the widgets exist.
void MobileRecordFrame::applyTheme()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const AppTheme& theme = AppTheme::current();
    // Recorded before the sheet is set: setting it can bring a PaletteChange to changeEvent, which
    // compares the theme with m_dark. Were it recorded afterwards, that event would still see the
    // old theme and call applyTheme again from within.
    m_dark = AppTheme::currentIsDark();
    const int text = ScreenUtil::spPx(13);
    QColor tint = ext.headerBackgroundColor;
    // A light wash of the header's colour: with ordinary blending, a tint channel of 55 over a
    // page channel of 255 gives 0.1 × 55 + 0.9 × 255 = 235.
    tint.setAlphaF(0.10f);
    // The panel's tint drawn over the page, and its colours drawn as the
    // pages fix them: the accent, the text colour, the quick button's theme
    // pair, white on the accent and the note's orange.
    const QColor panel = composite(tint, theme.scaffoldBackground);
    const QColor note(0xFF, 0x98, 0x00);
    // An arg call fills the lowest numbers still open: the first takes %1 to %3, the second %4,
    // the third %5 to %13 in order, so %10 and %11 are the box's ground and border. A new colour
    // has to keep this count. The rule for recordPeriod names its ID as well as the type, which
    // lets it win over the plain white of the header's labels.
    setStyleSheet(
        QStringLiteral(
            "#mobileRecordFrame, #recordContent { background: %1; }"
            " #recordHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %2, stop:1 %3);"
            " border-bottom-left-radius: 20px; border-bottom-right-radius: 20px; }"
            " #recordHeader QLabel, #recordHeader QPushButton { color: white; font-size: %4px;"
            " background: transparent; border: none; }"
            " #recordHeaderLine { background: rgba(255, 255, 255, 97); }"
            " #recordHeader QLabel#recordPeriod { color: rgba(255, 255, 255, 179); }"
            " #recordPanel { background: %5; border: none; }"
            " #recordPanelToggle { color: %6; font-size: %4px; border: none; background: transparent; }"
            " #recordPanelContent QLabel { color: %7; font-size: %4px; background: transparent; }"
            " #recordPanelContent QLabel#recordNote { color: %12; }"
            " #recordStartTime, #recordEndTime { color: %6; font-size: %4px; font-weight: 600;"
            " text-decoration: underline; border: none; background: transparent; text-align: left;"
            " padding: 0; }"
            " #recordQuick { color: %8; background: %9; border: none; border-radius: 8px; font-size: %4px; }"
            " #recordMail, #recordQuery { color: white; background: %13; border: none; border-radius: 8px;"
            " font-size: %4px; }"
            " #recordDataBox { background: %10; border: 1px solid %11; border-radius: 8px; }")
            .arg(cssColor(theme.scaffoldBackground), cssColor(ext.gradientStartColor),
                cssColor(ext.gradientEndColor))
            .arg(text)
            .arg(cssColor(panel), cssColor(ext.accentColor), cssColor(ext.textColor),
                cssColor(ext.headerForegroundColor), cssColor(ext.buttonBackgroundColor),
                m_whiteBox ? QStringLiteral("white") : HistoryStyle::alpha(theme.cardColor, 0.3),
                m_whiteBox ? QStringLiteral("rgba(0, 0, 0, 31)") : HistoryStyle::alpha(ext.accentColor, 0.10),
                cssColor(note), cssColor(ext.accentColor)));
}

// For a page that wants its box white in either theme. The flag is kept, so a later change of
// theme restyles the rest and leaves the box white.
void MobileRecordFrame::setWhiteDataBox()
{
    m_whiteBox = true;
    applyTheme();
}

void MobileRecordFrame::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Setting the sheet changes the palette too: only a change of theme restyles.
    if (e->type() == QEvent::PaletteChange && AppTheme::currentIsDark() != m_dark)
        applyTheme();
}

// The height depends on the screen, so a turned phone, which comes here as a resize, needs it
// worked out again.
void MobileRecordFrame::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The box follows the screen, whatever room the header and panel take.
    m_box->setFixedHeight(dataBoxHeight(m_expanded));
}

// Null is passed over, so callers hand on what they got without a check. Entries are not taken out
// when a dialog closes; one that has been destroyed stays in the list as a null pointer.
void MobileRecordFrame::keep(QWidget* dialog)
{
    if (dialog)
        m_dialogs.append(dialog);
}

// The dialog is given the window and not this frame, so it is keep() that ties its life to the
// frame's. The same holds for the three dialogs below.
void MobileRecordFrame::showPicker(bool start)
{
    keep(RecordDialogs::picker(*m_controller, start, m_language, window()));
}

void MobileRecordFrame::query()
{
    RecordDialogs::query(*m_controller);
}

// Returns the dialog for the caller to work with, but the frame still deletes it on its own end,
// so the caller must neither delete it twice nor hold a plain pointer past the frame.
QWidget* MobileRecordFrame::showQuickDateTimeDialog()
{
    QWidget* d = RecordDialogs::quickRange(*m_controller, window(), HistoryDialogForm::Phone);
    keep(d);
    return d;
}

QWidget* MobileRecordFrame::showSendToMailDialog()
{
    QWidget* d = RecordDialogs::email(*m_controller, window(), HistoryDialogForm::Phone);
    keep(d);
    return d;
}

QWidget* MobileRecordFrame::showDeleteDialog()
{
    // The text says that the device's sharing rights cannot be controlled and the operation cannot
    // be carried out. The remaining wording comes from m_deletion, given at construction, so the
    // same frame can serve different kinds of record.
    QWidget* d = RecordDialogs::remove(*m_controller,
        QString::fromUtf8("该设备分享权限不可控，不能执行这个操作"), m_deletion, window(), true);
    keep(d);
    return d;
}
