/*
 * Fills the phone's notice list from a controller and sends the user's gestures back to it. Four
 * of the controller's signals lead to render, which picks the loading, empty or list state and
 * hands the windowed rows a builder that makes cards by position. Taps, long presses, menu entries
 * and bar buttons call the controller, and the page redraws when it signals. The constructor has
 * to create the selection bar and the rows before the first render, which uses both, and to set
 * the style sheet before render measures a card.
 */
#include "views/mobile/notification/device_notice_view.h"

#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/home/home_icons.h"
#include "widgets/lists/windowed_rows.h"
#include "widgets/notices/notice_text.h"
#include "widgets/page_app_bar.h"
#include "widgets/pull_to_refresh_area.h"
#include "widgets/touch_idioms.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
const QColor kMessageBlue(0xFF1976D2);
const QColor kUnreadTile(0xFFBBDEFB);

// Scales a design size to the screen and drops the fraction, so a scaled 13.8 gives 13 pixels.
int dp(double units)
{
    return int(ScreenUtil::r(units));
}
}

// ---- MobileNoticeCard ----

MobileNoticeCard::MobileNoticeCard(const QVariantMap& notice, bool selected, QWidget* parent)
    : QWidget(parent)
    , m_unread(!(notice.value(QStringLiteral("Read")).typeId() == QMetaType::Bool
          && notice.value(QStringLiteral("Read")).toBool()))
    , m_lifted(selected)
{
    // The initialiser above takes a notice as read just when "Read" holds a boolean true; a
    // missing value, a number 1 or the text "true" leaves it unread.
    const auto& ext = AppThemeExtension::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(dp(15), dp(8), dp(15), dp(4));
    column->setSpacing(dp(4));
    auto* date = new QLabel(NoticeText::dateForRow(notice), this);
    date->setObjectName(QStringLiteral("mobileNoticeDate"));
    date->setAlignment(Qt::AlignCenter);
    column->addWidget(date);
    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("mobileNoticeCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(dp(12), dp(12), dp(12), dp(12));
    row->setSpacing(dp(12));
    // The picture's fallback: a rounded square with a bell.
    auto* tile = new QLabel(m_card);
    tile->setObjectName(QStringLiteral("mobileNoticeTile"));
    tile->setFixedSize(dp(45), dp(45));
    tile->setAlignment(Qt::AlignCenter);
    // The bell and its tile are chosen once, from the flag set in the initialiser. Nothing here
    // repaints a card that exists, so a notice that has since been read needs a new card to show
    // it.
    tile->setPixmap(
        HomeIcons::icon(m_unread ? HomeIcons::Kind::NotificationsActive : HomeIcons::Kind::NotificationsNone,
            m_unread ? QColor(0xFF2196F3) : QColor(0xFF9E9E9E), dp(24))
            .pixmap(dp(24), dp(24)));
    QColor pale = ext.inputBackgroundColor;
    pale.setAlphaF(0.8);
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                            .arg(cssColor(m_unread ? kUnreadTile : pale))
                            .arg(dp(8)));
    row->addWidget(tile, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(dp(4));
    // "device_id_label" without its placeholder, the id after it.
    auto* id = new QLabel(tr_("device_id_label").replace(QStringLiteral("{deviceId}"), QString())
            + NoticeText::forRow(NoticeListUtil::textOf(notice, QStringLiteral("DeviceId"))),
        m_card);
    auto* name = new QLabel(tr_("device_name_label")
            + NoticeText::forRow(NoticeListUtil::textOf(notice, QStringLiteral("DeviceName"))),
        m_card);
    // The order must match the Line enum, because the text getters index this list with Date, Id
    // and Name.
    m_lines = { date, id, name };
    // Plain text keeps a device name such as "<b>pump</b>" as typed; a label left to detect the
    // format would take it for markup.
    for (QLabel* l : { id, name }) {
        l->setObjectName(QStringLiteral("mobileNoticeLine"));
        l->setTextFormat(Qt::PlainText);
        texts->addWidget(l);
    }
    m_message = new NoticeMessageLabel(2, m_card);
    m_message->setObjectName(QStringLiteral("mobileNoticeMessage"));
    // The whole message is kept apart from the label's text, which has gone through forRow, so
    // that messageText and isMessageCut can work from the unshortened string.
    m_wholeMessage = NoticeListUtil::textOf(notice, QStringLiteral("Message"));
    m_message->setFullText(NoticeText::forRow(m_wholeMessage));
    texts->addWidget(m_message);
    row->addLayout(texts, 1);
    column->addWidget(m_card);
    // The shadow is made only for a selected card, and m_card owns the effect once it is set. The
    // selection is not followed afterwards: a card built unselected stays flat.
    if (selected) {
        auto* lift = new QGraphicsDropShadowEffect(m_card);
        QColor shade = ext.textColor;
        shade.setAlphaF(0.5);
        lift->setColor(shade);
        lift->setOffset(0, dp(8));
        lift->setBlurRadius(dp(16));
        m_card->setGraphicsEffect(lift);
    }
    // The gestures are taken from the card frame, not from the whole widget with its date line.
    // They are passed on without a position, which makeCard adds when it connects them.
    auto* touch = new TouchIdioms(m_card);
    connect(touch, &TouchIdioms::tapped, this, &MobileNoticeCard::tapped);
    connect(touch, &TouchIdioms::longPressed, this, &MobileNoticeCard::longPressed);
}

QString MobileNoticeCard::dateText() const
{
    return m_lines[Date]->text();
}

QString MobileNoticeCard::idText() const
{
    // This is the line as shown, with the translated label in front of the id; nameText is built
    // the same way.
    return m_lines[Id]->text();
}

QString MobileNoticeCard::nameText() const
{
    return m_lines[Name]->text();
}

QString MobileNoticeCard::messageText() const
{
    return m_wholeMessage;
}

bool MobileNoticeCard::isMessageCut() const
{
    // Two separate signs of a cut: the message is longer than kRowChars, or the label has set a
    // tooltip. With a message of kRowChars + 1 characters the first test is enough; a shorter one
    // that still overruns its lines is told by the tooltip alone.
    return m_wholeMessage.size() > NoticeText::kRowChars || !m_message->toolTip().isEmpty();
}

// ---- DeviceNoticeView ----

DeviceNoticeView::DeviceNoticeView(QWidget* parent)
    : ListPageFrame(tr_("device_notices"), QWIDGETSIZE_MAX, parent)
{
    auto* c = m_controller.get();
    // The controller gets its yes or no through this callback, so it needs no widget; the page
    // lends itself as the dialog's parent.
    c->setConfirmer([this](QString question) -> QCoro::Task<bool> {
        return ConfirmDialog::ask(this,
            { .title = QString(),
                .message = question,
                .confirmText = tr_("confirm"),
                .cancelText = tr_("cancel") });
    });
    appBar()->setHeaderLook(int(ScreenUtil::sp(15)));
    m_menuButton = new QToolButton;
    m_menuButton->setObjectName(QStringLiteral("noticeMenu"));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    // A button with an instant popup draws a small arrow by default, which is taken away so that
    // only the icon shows.
    m_menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_menu = new QMenu(m_menuButton);
    m_menu->addAction(tr_("multi_select"), c, &DeviceNoticeController::toggleSelectMode);
    m_menu->addSeparator();
    m_menu->addAction(tr_("delete_all"), c, [c] { c->deleteAllNotices(); });
    m_menu->addSeparator();
    m_menu->addAction(tr_("mark_all_read"), c, &DeviceNoticeController::readAllNotices);
    m_menuButton->setMenu(m_menu);
    appBar()->addAction(m_menuButton);
    addBand(buildBand(), true);
    addFooter(buildSelectionBar());
    setEmptyIcon(HomeIcons::icon(HomeIcons::Kind::NotificationsNone, QColor(0xFF9E9E9E), dp(60))
                     .pixmap(dp(60), dp(60)));
    m_rows = new WindowedRows(listArea(), 1, rowParent());
    addRow(m_rows);
    listArea()->setRefreshAction([c]() -> QCoro::Task<void> { return c->queryDeviceNotices(); });
    // These signals share one full redraw instead of patching single cards. A card holds its
    // position and selected look from the moment it is built, so a change in either calls for new
    // cards.
    connect(c, &DeviceNoticeController::changed, this, [this] { render(); });
    connect(c, &DeviceNoticeController::isLoadingChanged, this, [this] { render(); });
    connect(c, &DeviceNoticeController::selectModeChanged, this, [this] { render(); });
    connect(c, &DeviceNoticeController::selectionChanged, this, [this] { render(); });
    // The style sheet comes first because render measures a card, and the font sizes that decide
    // its height are set there.
    applyTheme();
    render();
    // The first query starts after the first frame, which shows the empty state.
    QTimer::singleShot(0, c, [c] { c->onReady(); });
}

DeviceNoticeView::~DeviceNoticeView() = default;

QWidget* DeviceNoticeView::buildBand()
{
    auto* c = m_controller.get();
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("mobileNoticeBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(band);
    column->setContentsMargins(dp(16), dp(8), dp(16), dp(10));
    column->setSpacing(dp(2));
    // Decided once, while the page is built: the band does not switch kind later. With a device,
    // m_search and m_clear stay null, so searchField() gives null; without one, m_header stays
    // null and m_headerLines empty. The id is dereferenced below on the strength of this test,
    // while a missing name just leaves its label bare.
    if (c->hasDevice()) {
        m_header = band;
        m_headerLines << new QLabel(tr_("device_name_label") + c->deviceName().value_or(QString()), band)
                      << new QLabel(
                             tr_("device_id_label").replace(QStringLiteral("{deviceId}"), *c->deviceId()),
                             band);
        for (QLabel* l : std::as_const(m_headerLines)) {
            l->setObjectName(QStringLiteral("mobileNoticeHeaderLine"));
            l->setTextFormat(Qt::PlainText);
            column->addWidget(l);
        }
        return band;
    }
    m_search = new QLineEdit(band);
    m_search->setObjectName(QStringLiteral("mobileNoticeSearch"));
    m_search->setFixedHeight(dp(36));
    // The hint is a label of its own: a style sheet's field gets its hint at
    // half the text's strength, too faint on the header band.
    auto* hint = new QLabel(tr_("search_device_id_or_name"), m_search);
    hint->setObjectName(QStringLiteral("mobileNoticeHint"));
    // The hint lies over the field, so it must let presses through for a tap on the words to reach
    // the field.
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(
        m_search, &QLineEdit::textChanged, hint, [hint](const QString& t) { hint->setVisible(t.isEmpty()); });
    m_search->addAction(
        HomeIcons::icon(HomeIcons::Kind::Search, QColor(0xFF757575), dp(18)), QLineEdit::LeadingPosition);
    m_clear = new QToolButton(m_search);
    m_clear->setObjectName(QStringLiteral("mobileNoticeClear"));
    m_clear->setAutoRaise(true);
    m_clear->setIcon(HomeIcons::icon(HomeIcons::Kind::Close, QColor(0xFF757575), dp(16)));
    m_clear->hide();
    auto* inField = new QHBoxLayout(m_search);
    // The left margin keeps the hint clear of the search icon. The field's own right padding, set
    // in applyTheme, does the same between the typed text and the clear button.
    inField->setContentsMargins(dp(30), 0, dp(6), 0);
    inField->addWidget(hint);
    inField->addStretch(1);
    inField->addWidget(m_clear);
    column->addWidget(m_search);
    connect(m_search, &QLineEdit::textChanged, c, &DeviceNoticeController::setSearchKeyword);
    // The clear button follows the controller's keyword, not the field's text, so it also reacts
    // when the keyword changes from elsewhere.
    connect(c, &DeviceNoticeController::searchKeywordChanged, m_clear,
        [this](const QString& keyword) { m_clear->setVisible(!keyword.isEmpty()); });
    connect(m_clear, &QToolButton::clicked, this, [this, c] {
        c->clearSearch();
        const QSignalBlocker still(m_search); // field and list agree: both empty
        m_search->clear();
    });
    return band;
}

QWidget* DeviceNoticeView::buildSelectionBar()
{
    auto* c = m_controller.get();
    m_bar = new QFrame(this);
    m_bar->setObjectName(QStringLiteral("mobileNoticeBar"));
    m_bar->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(dp(12), dp(8), dp(12), dp(8));
    row->setSpacing(dp(6));
    m_count = new QLabel(m_bar);
    m_count->setObjectName(QStringLiteral("mobileNoticeCount"));
    row->addWidget(m_count);
    row->addStretch(1);
    m_deleteSelected = new QPushButton(tr_("delete_selected"), m_bar);
    m_markSelected = new QPushButton(tr_("mark_selected_read"), m_bar);
    m_cancel = new QPushButton(tr_("cancel"), m_bar);
    for (QPushButton* b : { m_deleteSelected, m_markSelected, m_cancel }) {
        b->setObjectName(QStringLiteral("mobileNoticeBarButton"));
        b->setMinimumHeight(dp(32));
        row->addWidget(b);
    }
    connect(m_deleteSelected, &QPushButton::clicked, c, [c] { c->deleteSelectedNotices(); });
    connect(m_markSelected, &QPushButton::clicked, c, &DeviceNoticeController::readSelectedNotices);
    // The controller only offers a toggle, so the mode is checked first; without that, a cancel
    // outside select mode would switch it on.
    connect(m_cancel, &QPushButton::clicked, c, [c] {
        if (c->isSelectMode())
            c->toggleSelectMode();
    });
    m_bar->hide();
    return m_bar;
}

void DeviceNoticeView::applyTheme()
{
    const auto& t = AppThemeExtension::current();
    const QColor page = AppTheme::current().scaffoldBackground;
    // At 90 % the band shows through the field, so the hint's colour is worked out against the mix
    // of the two, not against the field's colour alone.
    QColor field = t.cardBackgroundColor;
    field.setAlphaF(0.9);
    m_menuButton->setIcon(HomeIcons::icon(HomeIcons::Kind::MoreVert, t.headerForegroundColor, dp(22)));
    // Each arg call fills the lowest marker left, wherever it occurs, so the calls must keep the
    // order of the numbers: sp(13) is third and fills both %3. The pair in the last call fills %9
    // and %10; Qt reads two digits, so %10 is not taken for %1. The second string has its own
    // numbering, starting again at %1.
    setStyleSheet(
        QStringLiteral("#mobileNoticeBand { background: %1; }"
                       "#mobileNoticeHeaderLine { color: %2; font-size: %3px; }"
                       "QLineEdit#mobileNoticeSearch { background: %4; border: none; border-radius: %5px;"
                       " padding: 0 %6px 0 4px; color: %9; }"
                       "#mobileNoticeHint { color: %10; font-size: %3px; }"
                       "#mobileNoticeDate { color: %7; font-size: %8px; }")
            .arg(cssColor(appBar()->headerBackground()), cssColor(t.headerForegroundColor))
            .arg(int(ScreenUtil::sp(13)))
            .arg(cssColor(field))
            .arg(dp(18))
            .arg(dp(28))
            .arg(cssColor(readableOn(QColor(0xFF757575), page)))
            .arg(int(ScreenUtil::sp(11)))
            .arg(cssColor(t.textColor),
                cssColor(readableOn(QColor(0xFF757575), composite(field, appBar()->headerBackground()))))
        + QStringLiteral("#mobileNoticeCard { background: %1; border-radius: %2px; }"
                         "#mobileNoticeLine { color: %3; font-size: %4px; }"
                         "#mobileNoticeMessage { color: %5; font-size: %4px; }"
                         "#mobileNoticeBar { background: %1; border-top: 1px solid rgba(158,158,158,0.3); }"
                         "#mobileNoticeCount { color: %3; font-size: %6px; font-weight: 600; }"
                         "QPushButton#mobileNoticeBarButton { background: %7; color: white; border: none;"
                         " border-radius: %2px; padding: 0 %8px; font-size: %4px; }")
              .arg(cssColor(t.cardBackgroundColor))
              .arg(dp(10))
              .arg(cssColor(t.textColor))
              .arg(int(ScreenUtil::sp(13)))
              .arg(cssColor(readableOn(kMessageBlue, t.cardBackgroundColor)))
              .arg(int(ScreenUtil::sp(15)))
              .arg(cssColor(readableOn(t.accentColor, QColor(Qt::white), 4.5)))
              .arg(dp(8)));
}

void DeviceNoticeView::render()
{
    auto* c = m_controller.get();
    m_bar->setVisible(c->isSelectMode());
    m_count->setText(QString::number(c->selectedCount())); // a bare number on the phone
    setEmptyText(tr_(c->emptyTextKey()));
    const int count = int(c->shownList().size());
    // Loading wins over a filled list: 20 notices during a query still give no rows and the
    // loading state. With no query running, a count of 0 gives the empty state.
    if (c->isLoading() || count == 0) {
        m_rows->reset(0, {});
        setState(c->isLoading() ? State::Loading : State::Empty);
        return;
    }
    setState(State::List);
    // The height is measured anew for each list drawn, so it follows the style sheet in force at
    // that time.
    m_rows->setRowHeight(cardHeight());
    m_rows->reset(count, [this](int i, QWidget* host) { return makeCard(i, host); });
}

MobileNoticeCard* DeviceNoticeView::makeCard(int i, QWidget* host)
{
    auto* c = m_controller.get();
    // The rows ask by position, so a position outside the list as it is now gives no card instead
    // of reading past the end.
    if (i < 0 || i >= c->shownList().size())
        return nullptr;
    // The card takes its texts and flags out of the notice while it is built and keeps no
    // reference to it.
    auto* card = new MobileNoticeCard(*c->shownList()[i], c->isSelected(i), host);
    // The position is the one at build time and the card does not learn of a later shift, which is
    // why a changed list has to lead to a redraw.
    connect(card, &MobileNoticeCard::tapped, this, [this, card, i] { tap(i, card->isMessageCut()); });
    // A long press does nothing in select mode, so holding a card while choosing several cannot
    // start a deletion.
    connect(card, &MobileNoticeCard::longPressed, c, [c, i] {
        if (!c->isSelectMode())
            c->deleteDeviceNotice(i);
    });
    return card;
}

void DeviceNoticeView::tap(int position, bool wholeText)
{
    NoticeText::tapDeviceNotice(*m_controller.get(), position, wholeText, this);
}

// Every card is as tall as one whose message takes both lines, measured with
// the page's style sheet.
int DeviceNoticeView::cardHeight()
{
    // The probe is a child of m_rows so that the page's style sheet reaches it. It lives on the
    // stack and leaves its parent again when the function returns.
    MobileNoticeCard probe(NoticeText::twoLineDeviceNotice(), false, m_rows);
    return NoticeText::rowHeight(&probe);
}

QList<QAction*> DeviceNoticeView::menuActions() const
{
    // The menu holds five actions, two of them separators, so three come back.
    QList<QAction*> out;
    for (QAction* a : m_menu->actions())
        if (!a->isSeparator())
            out << a;
    return out;
}

QStringList DeviceNoticeView::headerTexts() const
{
    // Empty when the page shows all notices, as no header lines were made.
    QStringList out;
    for (QLabel* l : m_headerLines)
        out << l->text();
    return out;
}

QString DeviceNoticeView::selectedCountText() const
{
    return m_count->text();
}

QList<MobileNoticeCard*> DeviceNoticeView::cards() const
{
    QList<MobileNoticeCard*> out;
    // The cast leaves out a row that is not a notice card, or is null.
    for (QWidget* row : m_rows->rows())
        if (auto* card = qobject_cast<MobileNoticeCard*>(row))
            out << card;
    return out;
}
