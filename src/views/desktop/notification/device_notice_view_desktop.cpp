/*
 * Shows device notices as a list of cards under a toolbar, either for one device or for all of
 * them with a search field, and with a selection bar at the bottom in select mode.
 * DeviceNoticeController holds the notices, the selection and the loading state; buttons and cards
 * only call it, and its signals lead back to render, which sets up the whole view again. Cards are
 * addressed by their position in the controller's shown list, so a card is valid only until the
 * next render. The page's style sheet colours the cards through their dynamic properties.
 */
#include "views/desktop/notification/device_notice_view_desktop.h"

#include "controllers/device_notice_controller.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/home/home_icons.h"
#include "widgets/lists/windowed_rows.h"
#include "widgets/notices/notice_text.h"
#include "widgets/page_app_bar.h"
#include "widgets/pull_to_refresh_area.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
const QColor kNoticeRed(0xFFF44336);

// The alpha is written as a fraction: kNoticeRed with 0.1 gives "rgba(244,67,54,0.1)".
QString noticeRgba(const QColor& c, double alpha)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

// A toolbar button's icon and text in one colour.
void colourNoticeToolButton(QPushButton* b, HomeIcons::Kind icon, const QColor& color)
{
    // Icon and style sheet are both replaced completely, so render can call this again on the same
    // button to change its colour.
    b->setIcon(HomeIcons::icon(icon, color, 18));
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 10px; }"
                                    "QPushButton:hover { background: %2; border-radius: 6px; }")
                         .arg(cssColor(color), noticeRgba(color, 0.1)));
}

QPushButton* noticeToolButton(HomeIcons::Kind icon, const QColor& color, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    colourNoticeToolButton(b, icon, color);
    return b;
}
}

// ---- HoverNoticeCard ----

HoverNoticeCard::HoverNoticeCard(const QVariantMap& notice, bool selected, bool selectMode, QWidget* parent)
    : ClickableCard(parent)
    , m_unread(!(notice.value(QStringLiteral("Read")).typeId() == QMetaType::Bool
          && notice.value(QStringLiteral("Read")).toBool()))
    , m_selectMode(selectMode)
{
    setObjectName(QStringLiteral("noticeCard"));
    // A notice counts as read only when its Read value is a real boolean true. A missing value,
    // the text "true" or the number 1 all leave it unread. The style sheet in applyTheme picks
    // fonts and colours by this property.
    setProperty("unread", m_unread);
    setSelected(selected);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(12);
    addLeading(row, selected);
    addMiddle(row, notice);
    addTrailing(row, notice);
    // The actions start hidden; from here on only hoveredChanged shows them.
    showActions(false);
    connect(this, &ClickableCard::hoveredChanged, this, &HoverNoticeCard::showActions);
}

// The unread stripe, the selection box and the bell circle.
void HoverNoticeCard::addLeading(QHBoxLayout* row, bool selected)
{
    const auto& theme = AppThemeExtension::current();
    auto* stripe = new QWidget(this);
    stripe->setFixedWidth(4);
    // A read notice keeps a transparent stripe of the same 4 px, so the contents of read and
    // unread cards line up.
    stripe->setStyleSheet(QStringLiteral("background: %1;")
                              .arg(m_unread ? cssColor(theme.accentColor) : QStringLiteral("transparent")));
    row->addWidget(stripe);
    // Outside select mode there is no box and m_check is left unset. render builds the cards anew
    // when the mode changes, so a card never has to gain or lose its box.
    if (m_selectMode) {
        m_check = new QCheckBox(this);
        m_check->setChecked(selected);
        // clicked is emitted for the user's clicks and not for setChecked, so only a real choice
        // reaches the controller.
        connect(m_check, &QCheckBox::clicked, this, &HoverNoticeCard::selectToggled);
        row->addWidget(m_check);
    }
    auto* circle = new QLabel(this);
    circle->setFixedSize(48, 48);
    circle->setAlignment(Qt::AlignCenter);
    circle->setObjectName(QStringLiteral("noticeCircle"));
    circle->setPixmap(
        HomeIcons::icon(m_unread ? HomeIcons::Kind::NotificationsActive : HomeIcons::Kind::NotificationsNone,
            m_unread ? theme.accentColor : withAlpha(theme.textColor, 0.4), 24)
            .pixmap(24, 24));
    // The radius of 24 px is half of the label's 48 px side and turns the square into a circle.
    circle->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 24px;")
            .arg(cssColor(m_unread ? theme.highlightBackgroundColor : theme.inputBackgroundColor)));
    row->addWidget(circle);
}

// The device's name and id over the message.
void HoverNoticeCard::addMiddle(QHBoxLayout* row, const QVariantMap& notice)
{
    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(0, 14, 0, 14);
    middle->setSpacing(6);
    auto* head = new QHBoxLayout;
    // Only a missing or null name is replaced by the text for an unknown device; a name that is
    // present but empty is not.
    const QVariant name = notice.value(QStringLiteral("DeviceName"));
    m_name = new QLabel(
        NoticeText::forRow(name.isValid() && !name.isNull() ? name.toString() : tr_("unknown_device")), this);
    m_name->setObjectName(QStringLiteral("noticeName"));
    // The name is data from the notice, so plain text keeps anything that looks like markup from
    // being rendered as such. The id chip is treated the same way.
    m_name->setTextFormat(Qt::PlainText);
    head->addWidget(m_name);
    auto* chip
        = new QLabel(NoticeText::forRow(NoticeListUtil::textOf(notice, QStringLiteral("DeviceId"))), this);
    chip->setObjectName(QStringLiteral("noticeChip"));
    chip->setTextFormat(Qt::PlainText);
    head->addWidget(chip);
    head->addStretch(1);
    middle->addLayout(head);
    m_message = new NoticeMessageLabel(2, this);
    m_message->setObjectName(QStringLiteral("noticeMessage"));
    // The label gets only the text prepared for a row, while the whole message is kept here for
    // messageText and for deciding whether the row cuts it.
    m_wholeMessage = NoticeListUtil::textOf(notice, QStringLiteral("Message"));
    m_message->setFullText(NoticeText::forRow(m_wholeMessage));
    middle->addWidget(m_message);
    row->addLayout(middle, 1);
}

// The date over the hover actions (mark read, delete).
void HoverNoticeCard::addTrailing(QHBoxLayout* row, const QVariantMap& notice)
{
    const auto& theme = AppThemeExtension::current();
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 12, 0, 8);
    m_date = new QLabel(NoticeText::dateForRow(notice), this);
    m_date->setObjectName(QStringLiteral("noticeDate"));
    right->addWidget(m_date, 0, Qt::AlignRight);
    right->addStretch(1);
    // This container is created in every mode, even when it ends up with no buttons, so
    // showActions and actionsShown can use it without a check.
    m_actions = new QWidget(this);
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    // An already read notice has nothing to mark, and in select mode the selection bar takes over
    // both actions, so the buttons are not created at all.
    if (m_unread && !m_selectMode) {
        m_read = new QToolButton(m_actions);
        m_read->setAutoRaise(true);
        m_read->setIcon(HomeIcons::icon(HomeIcons::Kind::Done, theme.accentColor, 18));
        m_read->setToolTip(tr_("mark_read"));
        // The signal carries no position; makeCard connects it to the card's index.
        connect(m_read, &QToolButton::clicked, this, &HoverNoticeCard::readRequested);
        actions->addWidget(m_read);
    }
    if (!m_selectMode) {
        m_delete = new QToolButton(m_actions);
        m_delete->setAutoRaise(true);
        m_delete->setIcon(HomeIcons::icon(HomeIcons::Kind::DeleteOutline, kNoticeRed, 18));
        m_delete->setToolTip(tr_("delete"));
        connect(m_delete, &QToolButton::clicked, this, &HoverNoticeCard::deleteRequested);
        actions->addWidget(m_delete);
    }
    right->addWidget(m_actions, 0, Qt::AlignRight);
    row->addLayout(right);
    // Kept in the layout while hidden, so the card does not change height on hover.
    QSizePolicy keep = m_actions->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_actions->setSizePolicy(keep);
}

// Select mode wins over hovering, so a card in that mode never shows its actions.
void HoverNoticeCard::showActions(bool hovered)
{
    m_actions->setVisible(hovered && !m_selectMode);
}

// isHidden tells whether the actions were hidden explicitly, so the answer is right even while the
// window itself is not on screen. isVisible would be false there.
bool HoverNoticeCard::actionsShown() const
{
    return !m_actions->isHidden();
}

QString HoverNoticeCard::nameText() const
{
    return m_name->text();
}

QString HoverNoticeCard::messageText() const
{
    return m_wholeMessage;
}

// There are two signs of a cut: the message is longer than a row takes at all, or the label
// carries a tooltip. The first depends only on the text, the second on the label's current state,
// so the answer is worked out anew on each call.
bool HoverNoticeCard::isMessageCut() const
{
    return m_wholeMessage.size() > NoticeText::kRowChars || !m_message->toolTip().isEmpty();
}

QString HoverNoticeCard::dateText() const
{
    return m_date->text();
}

// ---- DeviceNoticeViewDesktop ----

DeviceNoticeViewDesktop::DeviceNoticeViewDesktop(QWidget* parent)
    : ListPageFrame(tr_("device_notices"), 1000, parent)
{
    auto* c = m_controller.get();
    // The controller gets its yes or no from this dialog and waits for the task, so it needs to
    // know nothing about widgets. The title is left empty and the question stands as the message.
    c->setConfirmer([this](QString question) -> QCoro::Task<bool> {
        return ConfirmDialog::ask(this,
            { .title = QString(),
                .message = question,
                .confirmText = tr_("confirm"),
                .cancelText = tr_("cancel") });
    });
    appBar()->setPlainTitleSize(20);
    // The toolbar and the selection bar have to exist before the first render, which sets the
    // texts of the toggle and the count and shows or hides the bar.
    addBand(buildToolbar());
    addFooter(buildSelectionBar());
    setRowSpacing(12, QMargins(16, 12, 16, 12));
    m_rows = new WindowedRows(listArea(), 1, rowParent());
    // The same 12 px as the frame's row spacing above.
    m_rows->setGap(12);
    addRow(m_rows);
    setEmptyIcon(HomeIcons::icon(HomeIcons::Kind::NotificationsNone, QColor(0xFFBDBDBD), 64).pixmap(64, 64));
    listArea()->setRefreshAction([c]() -> QCoro::Task<void> { return c->queryDeviceNotices(); });
    // Comes before the first render because cardHeight measures a card with this style sheet
    // applied.
    applyTheme();
    connect(c, &DeviceNoticeController::changed, this, [this] { render(); });
    connect(c, &DeviceNoticeController::isLoadingChanged, this, [this] { render(); });
    connect(c, &DeviceNoticeController::selectModeChanged, this, [this] { render(); });
    // A change in the selection rewrites only the count and leaves the built cards in place,
    // unlike the three signals above, which go through render.
    connect(c, &DeviceNoticeController::selectionChanged, this, [this] {
        m_count->setText(
            tr_("selected_count")
                .replace(QStringLiteral("@count"), QString::number(m_controller.get()->selectedCount())));
    });
    render();
    // The first query starts after the first frame, which shows the empty state.
    QTimer::singleShot(0, c, [c] { c->onReady(); });
}

DeviceNoticeViewDesktop::~DeviceNoticeViewDesktop() = default;

QWidget* DeviceNoticeViewDesktop::buildToolbar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("noticeToolbar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 12, 10);
    auto* left = new QWidget(bar);
    auto* leftRow = new QHBoxLayout(left);
    leftRow->setContentsMargins(0, 0, 0, 0);
    // The choice is made once, when the page is built. The widgets of the other branch are never
    // created, which is why headerName and headerId check for null.
    if (m_controller.get()->hasDevice())
        addDeviceHeader(left, leftRow);
    else
        addSearchField(left, leftRow);
    // Stretch factors of 2 here and 1 for the buttons share out the width at roughly two to one.
    row->addWidget(left, 2);
    addToolButtons(bar, row);
    return bar;
}

// One device's notices: its icon, name and id.
void DeviceNoticeViewDesktop::addDeviceHeader(QWidget* left, QHBoxLayout* leftRow)
{
    // Called only when hasDevice is true; the id below is dereferenced on that condition, while a
    // missing name simply gives an empty label.
    auto* c = m_controller.get();
    const auto& theme = AppThemeExtension::current();
    m_header = left;
    auto* icon = new QLabel(left);
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setObjectName(QStringLiteral("noticeDeviceIcon"));
    icon->setPixmap(HomeIcons::icon(HomeIcons::Kind::DeveloperBoard, theme.accentColor, 22).pixmap(22, 22));
    leftRow->addWidget(icon);
    auto* texts = new QVBoxLayout;
    m_headerName = new QLabel(c->deviceName().value_or(QString()), left);
    m_headerName->setTextFormat(Qt::PlainText);
    m_headerName->setStyleSheet(QStringLiteral("font-weight: 700;"));
    m_headerId
        = new QLabel(tr_("device_id_label").replace(QStringLiteral("{deviceId}"), *c->deviceId()), left);
    m_headerId->setObjectName(QStringLiteral("noticeHeaderId"));
    texts->addWidget(m_headerName);
    texts->addWidget(m_headerId);
    leftRow->addLayout(texts, 1);
}

// Every device's notices: the search field with its clear button.
void DeviceNoticeViewDesktop::addSearchField(QWidget* left, QHBoxLayout* leftRow)
{
    auto* c = m_controller.get();
    m_search = new QLineEdit(left);
    m_search->setObjectName(QStringLiteral("noticeSearch"));
    m_search->setFixedHeight(40);
    m_search->setPlaceholderText(tr_("search_device_id_or_name"));
    m_search->addAction(
        HomeIcons::icon(HomeIcons::Kind::Search, QColor(0xFF9E9E9E), 18), QLineEdit::LeadingPosition);
    m_clear = new QToolButton(m_search);
    m_clear->setObjectName(QStringLiteral("noticeClear"));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setIcon(HomeIcons::icon(HomeIcons::Kind::Close, QColor(0xFF9E9E9E), 16));
    m_clear->hide();
    // The search field stretches with the window, so a layout inside it holds the clear button 8
    // px from the right edge at any width. The right padding of 32 px in applyTheme is the room
    // left for it.
    auto* inField = new QHBoxLayout(m_search);
    inField->setContentsMargins(0, 0, 8, 0);
    inField->addStretch(1);
    inField->addWidget(m_clear);
    leftRow->addWidget(m_search, 1);
    connect(m_search, &QLineEdit::textChanged, c, &DeviceNoticeController::setSearchKeyword);
    // The button follows the controller's keyword and not the field's text, so it also reacts when
    // the keyword is changed elsewhere.
    connect(c, &DeviceNoticeController::searchKeywordChanged, m_clear,
        [this](const QString& k) { m_clear->setVisible(!k.isEmpty()); });
    // The clear button empties the field as well, so field and list agree.
    connect(m_clear, &QToolButton::clicked, this, [this, c] {
        c->clearSearch();
        // clearSearch has already reset the keyword, so the field is emptied quietly; otherwise
        // textChanged would send the empty keyword a second time. The blocker lifts itself at the
        // end of the handler.
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    });
}

// Multi-select, mark all read, delete all and refresh.
void DeviceNoticeViewDesktop::addToolButtons(QFrame* bar, QHBoxLayout* row)
{
    auto* c = m_controller.get();
    const auto& theme = AppThemeExtension::current();
    m_toggle = noticeToolButton(HomeIcons::Kind::ChecklistRtl, theme.accentColor, tr_("multi_select"), bar);
    m_markAll = noticeToolButton(HomeIcons::Kind::DoneAll, theme.accentColor, tr_("mark_all_read"), bar);
    m_deleteAll = noticeToolButton(HomeIcons::Kind::DeleteSweep, kNoticeRed, tr_("delete_all"), bar);
    m_refresh = new QToolButton(bar);
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(HomeIcons::icon(HomeIcons::Kind::Refresh, theme.textColor, 20));
    m_refresh->setToolTip(tr_("refresh"));
    auto* divider = new QFrame(bar);
    divider->setFrameShape(QFrame::VLine);
    divider->setStyleSheet(QStringLiteral("color: rgba(158,158,158,0.4);"));
    auto* right = new QHBoxLayout;
    right->setSpacing(8);
    right->addStretch(1);
    // The list's type is spelled out because the pointers have different classes and a bare brace
    // list would not deduce a common one.
    for (QWidget* w :
        std::initializer_list<QWidget*> { m_toggle, m_markAll, m_deleteAll, divider, m_refresh })
        right->addWidget(w);
    row->addLayout(right, 1);
    connect(m_toggle, &QPushButton::clicked, c, &DeviceNoticeController::toggleSelectMode);
    connect(m_markAll, &QPushButton::clicked, c, &DeviceNoticeController::readAllNotices);
    connect(m_deleteAll, &QPushButton::clicked, c, [c] { c->deleteAllNotices(); });
    // The query's task is started and not awaited here; its progress shows through
    // isLoadingChanged and changed, which both call render.
    connect(m_refresh, &QToolButton::clicked, c, [c] { c->queryDeviceNotices(); });
}

QWidget* DeviceNoticeViewDesktop::buildSelectionBar()
{
    auto* c = m_controller.get();
    m_bar = new QFrame(this);
    m_bar->setObjectName(QStringLiteral("noticeSelectionBar"));
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setFixedHeight(70);
    auto* row = new QHBoxLayout(m_bar);
    row->addStretch(1);
    // Stays without text until render fills it in at the end of construction.
    m_count = new QLabel(m_bar);
    row->addWidget(m_count);
    row->addSpacing(16);
    // These two buttons have coloured backgrounds of their own in applyTheme, so their icons are
    // white in every theme.
    m_markSelected = new QPushButton(
        HomeIcons::icon(HomeIcons::Kind::DoneAll, Qt::white, 18), tr_("mark_selected_read"), m_bar);
    m_markSelected->setObjectName(QStringLiteral("noticeMarkSelected"));
    m_deleteSelected = new QPushButton(
        HomeIcons::icon(HomeIcons::Kind::DeleteOutline, Qt::white, 18), tr_("delete_selected"), m_bar);
    m_deleteSelected->setObjectName(QStringLiteral("noticeDeleteSelected"));
    row->addWidget(m_markSelected);
    row->addWidget(m_deleteSelected);
    row->addStretch(1);
    connect(m_markSelected, &QPushButton::clicked, c, &DeviceNoticeController::readSelectedNotices);
    connect(m_deleteSelected, &QPushButton::clicked, c, [c] { c->deleteSelectedNotices(); });
    // render shows the bar when the controller enters select mode.
    m_bar->hide();
    return m_bar;
}

void DeviceNoticeViewDesktop::applyTheme()
{
    const auto& t = AppThemeExtension::current();
    // The placeholders are filled in two rounds: the first arg call takes nine values for %1 to
    // %9, and the second takes the lowest numbers left, %10 to %13. The accent colour, first in
    // the second call, thus lands in %10. A new colour has to be added at the place that matches
    // its number. Card states are chosen by the properties hovered, selected and unread, so a card
    // needs no sheet of its own for them.
    setStyleSheet(QStringLiteral(
        "#noticeToolbar { background: %1; border-radius: 12px; }"
        "#noticeSelectionBar { background: %1; border-top: 1px solid rgba(158,158,158,0.3); }"
        "QLineEdit#noticeSearch { background: %2; border: 1px solid transparent; border-radius: 20px;"
        " padding: 0 32px 0 8px; color: %3; }"
        "QLineEdit#noticeSearch:focus { border: 1px solid %4; }"
        "#noticeDeviceIcon { background: %5; border-radius: 8px; }"
        "#noticeHeaderId { color: %6; font-size: 12px; }"
        "#noticeCard { background: %1; border-radius: 12px; border: 1px solid %7; }"
        "#noticeCard[hovered=\"true\"] { border: 1px solid %8; }"
        "#noticeCard[selected=\"true\"] { background: %9; border: 1px solid %10; }"
        "#noticeCard[unread=\"true\"] #noticeName { font-size: 16px; font-weight: 700; color: %3; }"
        "#noticeCard[unread=\"false\"] #noticeName { font-size: 16px; font-weight: 500; color: %11; }"
        "#noticeChip { background: %7; border-radius: 4px; padding: 1px 6px; font-size: 11px; color: %3; }"
        "#noticeCard[unread=\"true\"] #noticeMessage { color: %10; font-size: 14px; }"
        "#noticeCard[unread=\"false\"] #noticeMessage { color: %6; font-size: 14px; }"
        "#noticeDate { color: %12; font-size: 12px; }"
        "QPushButton#noticeMarkSelected { background: %13; color: white; border-radius: 6px; padding: 8px "
        "16px; }"
        "QPushButton#noticeDeleteSelected { background: #F44336; color: white; border-radius: 6px;"
        " padding: 8px 16px; }")
                      .arg(cssColor(t.cardBackgroundColor), cssColor(t.inputBackgroundColor),
                          cssColor(t.textColor), noticeRgba(t.accentColor, 0.5),
                          cssColor(t.highlightBackgroundColor), noticeRgba(t.textColor, 0.6),
                          noticeRgba(t.textColor, 0.05), noticeRgba(t.textColor, 0.15),
                          noticeRgba(t.highlightBackgroundColor, 0.5))
                      .arg(cssColor(t.accentColor), noticeRgba(t.textColor, 0.7),
                          noticeRgba(t.textColor, 0.4), cssColor(t.buttonBackgroundColor)));
}

// Sets everything from the controller's present state and keeps nothing from the previous call, so
// any signal may trigger it in any order.
void DeviceNoticeViewDesktop::render()
{
    auto* c = m_controller.get();
    const bool selectMode = c->isSelectMode();
    m_toggle->setText(tr_(selectMode ? "cancel" : "multi_select"));
    // Red while it ends select mode.
    colourNoticeToolButton(m_toggle, HomeIcons::Kind::ChecklistRtl,
        selectMode ? kNoticeRed : AppThemeExtension::current().accentColor);
    m_bar->setVisible(selectMode);
    m_count->setText(
        tr_("selected_count").replace(QStringLiteral("@count"), QString::number(c->selectedCount())));
    setEmptyText(tr_(c->emptyTextKey()));
    const int count = int(c->shownList().size());
    // Loading takes precedence over the list: while a query runs the cards are removed even if
    // notices are still held. The rows are emptied first, so no card is left pointing at a
    // position in a list that is about to change.
    if (c->isLoading() || count == 0) {
        m_rows->reset(0, {});
        setState(c->isLoading() ? State::Loading : State::Empty);
        return;
    }
    setState(State::List);
    // The height is set before the rows, as all cards share it and places can then be worked out
    // without building each card.
    m_rows->setRowHeight(cardHeight());
    m_rows->reset(count, [this](int i, QWidget* host) { return makeCard(i, host); });
}

HoverNoticeCard* DeviceNoticeViewDesktop::makeCard(int i, QWidget* host)
{
    auto* c = m_controller.get();
    // The rows ask for cards after render has returned, so the position is checked against the
    // list as it is now, and one outside it gives no card.
    if (i < 0 || i >= c->shownList().size())
        return nullptr;
    auto* card = new HoverNoticeCard(*c->shownList()[i], c->isSelected(i), c->isSelectMode(), host);
    // Whether the message is cut is asked at the click and not when the card is built, since the
    // label's tooltip can change in between. The card is the sender, so the connection and the
    // captured pointer end with it.
    connect(card, &ClickableCard::clicked, this, [this, card, i] { open(i, card->isMessageCut()); });
    // The index stays right for the card's lifetime because a changed list goes through render,
    // which replaces the cards.
    connect(card, &HoverNoticeCard::selectToggled, c, [c, i] { c->toggleSelected(i); });
    connect(card, &HoverNoticeCard::readRequested, c, [c, i] { c->readDeviceNotice(i); });
    connect(card, &HoverNoticeCard::deleteRequested, c, [c, i] { c->deleteDeviceNotice(i); });
    return card;
}

void DeviceNoticeViewDesktop::open(int position, bool wholeText)
{
    // Passes on whether the row cut the message, along with this page as the widget to work from.
    NoticeText::tapDeviceNotice(*m_controller.get(), position, wholeText, this);
}

// Every card is as tall as one whose message takes both lines, measured with
// the page's style sheet.
int DeviceNoticeViewDesktop::cardHeight()
{
    // The probe is a child of the rows, so the page's style sheet applies to it, and as a local it
    // is gone again on return. It is built outside select mode, where the hidden action buttons
    // still keep their space and count towards the height.
    HoverNoticeCard probe(NoticeText::twoLineDeviceNotice(), false, false, m_rows);
    return NoticeText::rowHeight(&probe);
}

// Empty when the page was built with the search field in place of a device header.
QString DeviceNoticeViewDesktop::headerName() const
{
    return m_headerName ? m_headerName->text() : QString();
}

QString DeviceNoticeViewDesktop::headerId() const
{
    return m_headerId ? m_headerId->text() : QString();
}

QString DeviceNoticeViewDesktop::selectedCountText() const
{
    return m_count->text();
}

// Holds only the cards built at the moment, which can be fewer than the notices in the list; rows
// of another type are skipped.
QList<HoverNoticeCard*> DeviceNoticeViewDesktop::cards() const
{
    QList<HoverNoticeCard*> out;
    for (QWidget* row : m_rows->rows())
        if (auto* card = qobject_cast<HoverNoticeCard*>(row))
            out << card;
    return out;
}

int DeviceNoticeViewDesktop::firstCardPosition() const
{
    return m_rows->firstBuilt();
}
