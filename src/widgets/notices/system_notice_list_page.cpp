#include "widgets/notices/system_notice_list_page.h"

#include "controllers/system_notice_controller.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/home/home_icons.h"
#include "widgets/lists/windowed_rows.h"
#include "widgets/notices/notice_text.h"
#include "widgets/page_app_bar.h"
#include "widgets/pull_to_refresh_area.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
SystemNoticeController::UrlOpener& systemNoticeOpener()
{
    static SystemNoticeController::UrlOpener opener;
    return opener;
}

constexpr int kSystemNoticeHoldMs = 600;
}

// ---- SystemNoticeItem ----

SystemNoticeItem::SystemNoticeItem(const QVariantMap& notice, QWidget* parent, int probeLines)
    : QWidget(parent)
{
    const auto& theme = AppThemeExtension::current();
    const QVariant read = notice.value(QStringLiteral("Read"));
    const bool isRead = read.typeId() == QMetaType::Bool && read.toBool();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(15, 8, 15, 4);
    column->setSpacing(4);
    m_date = new QLabel(NoticeText::dateForRow(notice), this);
    m_date->setObjectName(QStringLiteral("systemNoticeDate"));
    m_date->setAlignment(Qt::AlignCenter);
    column->addWidget(m_date);
    m_card = new ClickableCard(this);
    m_card->setObjectName(QStringLiteral("systemNoticeCard"));
    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* tile = new QLabel(m_card);
    tile->setFixedSize(45, 45);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(HomeIcons::icon(isRead ? HomeIcons::Kind::FeedOutline : HomeIcons::Kind::FeedFilled,
        isRead ? QColor(0xFF9E9E9E) : QColor(0xFF2196F3), 24)
                        .pixmap(24, 24));
    tile->setObjectName(QStringLiteral("systemNoticeTile"));
    tile->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 8px;")
            .arg(isRead ? cssColor(withAlpha(theme.inputBackgroundColor, 0.8)) : QStringLiteral("#BBDEFB")));
    row->addWidget(tile, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    // One line: a title longer than the card ends in "…".
    m_title = new ElidedLabel(m_card);
    m_title->setObjectName(QStringLiteral("systemNoticeTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFullText(NoticeText::forRow(NoticeListUtil::textOf(notice, QStringLiteral("Title"))));
    texts->addWidget(m_title);
    m_message = new NoticeMessageLabel(std::clamp(probeLines, 1, kMessageLines), m_card);
    m_message->setObjectName(QStringLiteral("systemNoticeMessage"));
    m_wholeMessage = NoticeListUtil::textOf(notice, QStringLiteral("Message"));
    m_message->setFullText(NoticeText::forRow(m_wholeMessage));
    m_message->setFitShownLines(true);
    texts->addWidget(m_message);
    if (!SystemNoticeController::linkOf(notice).isEmpty()) {
        texts->addSpacing(2);
        m_details = new QLabel(tr_("view_details"), m_card);
        m_details->setObjectName(QStringLiteral("systemNoticeDetails"));
        m_details->setCursor(Qt::PointingHandCursor);
        m_details->installEventFilter(this);
        texts->addWidget(m_details);
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    column->addWidget(m_card);

    m_hold = new QTimer(this);
    m_hold->setSingleShot(true);
    m_hold->setInterval(kSystemNoticeHoldMs);
    connect(m_hold, &QTimer::timeout, this, [this] {
        m_held = true;
        emit longPressed();
    });
    m_card->installEventFilter(this);
    connect(m_card, &ClickableCard::clicked, this, [this] {
        if (!m_held)
            emit activated();
    });
}

bool SystemNoticeItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_details && event->type() == QEvent::MouseButtonRelease) {
        emit activated(); // the tap goes to the line, not also to the card
        return true;
    }
    if (watched == m_details && event->type() == QEvent::MouseButtonPress)
        return true;
    if (watched == m_card && event->type() == QEvent::MouseButtonPress) {
        m_held = false;
        m_hold->start();
    }
    if (watched == m_card && event->type() == QEvent::MouseButtonRelease)
        m_hold->stop();
    return QWidget::eventFilter(watched, event);
}

QString SystemNoticeItem::dateText() const
{
    return m_date->text();
}

QString SystemNoticeItem::titleText() const
{
    return m_title->fullText();
}

QString SystemNoticeItem::messageText() const
{
    return m_wholeMessage;
}

bool SystemNoticeItem::isMessageCut() const
{
    return m_wholeMessage.size() > NoticeText::kRowChars || !m_message->toolTip().isEmpty();
}

// ---- SystemNoticeListPage ----

SystemNoticeListPage::SystemNoticeListPage(Look look, QWidget* parent)
    : ListPageFrame(tr_("system_notices"), look == Look::Phone ? QWIDGETSIZE_MAX : 800, parent)
{
    if (look == Look::Phone) {
        appBar()->setHeaderLook(int(ScreenUtil::sp(15)));
        // The page background at 90 %.
        QColor page = AppTheme::current().scaffoldBackground;
        page.setAlphaF(0.9);
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("SystemNoticeListPage { background: %1; }").arg(cssColor(page)));
    }
    auto* c = m_controller.get();
    c->setConfirmer([this](QString question) -> QCoro::Task<bool> {
        return ConfirmDialog::ask(this,
            { .title = QString(),
                .message = question,
                .confirmText = tr_("confirm"),
                .cancelText = tr_("cancel") });
    });
    const auto& theme = AppThemeExtension::current();
    // The pale lines are the text colour faded, so they read on both themes.
    const QColor text = theme.textColor;
    auto faded = [&text](double alpha) {
        return QStringLiteral("rgba(%1,%2,%3,%4)")
            .arg(text.red())
            .arg(text.green())
            .arg(text.blue())
            .arg(alpha);
    };
    // The pale lines in black faded, in both themes.
    auto pale = [](double alpha) { return cssColor(withAlpha(QColor(Qt::black), alpha)); };
    setStyleSheet(styleSheet()
        + QStringLiteral("#systemNoticeDate { color: %1; font-size: 11px; }"
                         "#systemNoticeCard { background: %2; border-radius: 10px; border: 1px solid %3; }"
                         "#systemNoticeTitle { color: %4; font-size: 13px; font-weight: 500; }"
                         "#systemNoticeMessage { color: #2196F3; font-size: 13px; }"
                         "#systemNoticeDetails { color: %5; font-size: 13px; }")
              .arg(pale(0.38), cssColor(theme.cardBackgroundColor), faded(0.15), cssColor(text), pale(0.45)));
    setEmptyText(tr_("no_system_notices"));
    setEmptyIcon(HomeIcons::icon(HomeIcons::Kind::FeedOutline, QColor(0xFF9E9E9E), 60).pixmap(60, 60));
    m_rows = new WindowedRows(listArea(), 1, rowParent());
    m_rows->installEventFilter(this);
    addRow(m_rows);
    listArea()->setRefreshAction([c]() -> QCoro::Task<void> { return c->querySystemNotices(); });
    connect(c, &SystemNoticeController::changed, this, [this] { render(); });
    connect(c, &SystemNoticeController::isLoadingChanged, this, [this] { render(); });
    connect(c, &SystemNoticeController::queryFailed, this, [this] { closeAfterFailure(); });
    setState(State::Empty);
    QTimer::singleShot(0, c, [c] { c->onReady(); });
}

SystemNoticeListPage::~SystemNoticeListPage() = default;

void SystemNoticeListPage::setUrlOpener(UrlOpener opener)
{
    systemNoticeOpener() = std::move(opener);
}

void SystemNoticeListPage::render()
{
    auto* c = m_controller.get();
    const int count = int(c->notices().size());
    if (c->isLoading() || count == 0) {
        m_rows->reset(0, {});
        setState(c->isLoading() ? State::Loading : State::Empty);
        return;
    }
    setState(State::List);
    m_rows->setRowHeight(itemHeight());
    m_rows->setRowHeights(rowHeights());
    m_rows->reset(count, [this](int i, QWidget* host) { return makeItem(i, host); });
}

bool SystemNoticeListPage::eventFilter(QObject* watched, QEvent* event)
{
    // The rows' heights follow the lines their messages take at the new width.
    if (watched == m_rows && event->type() == QEvent::Resize && m_rows->width() != m_heightsWidth
        && m_rows->count() > 0)
        QTimer::singleShot(0, this, [this] {
            if (m_rows->width() != m_heightsWidth && m_rows->count() > 0)
                render();
        });
    return ListPageFrame::eventFilter(watched, event);
}

QList<int> SystemNoticeListPage::rowHeights()
{
    const int width = m_rows->width();
    m_heightsWidth = width;
    const auto& notices = m_controller.get()->notices();
    if (width <= 0 || notices.isEmpty())
        return {};
    // A row of each height there is: one to three lines of message, with
    // and without the link line, measured with the page's style sheet.
    int heights[2][SystemNoticeItem::kMessageLines + 1] = {};
    int textWidth = 0;
    QFont messageFont;
    for (const bool link : { false, true }) {
        for (int lines = 1; lines <= SystemNoticeItem::kMessageLines; ++lines) {
            QVariantMap sample { { QStringLiteral("Title"), QStringLiteral("Wm") },
                { QStringLiteral("Date"), QStringLiteral("Wm") },
                { QStringLiteral("Message"), QStringLiteral("Wm") } };
            if (link)
                sample.insert(QStringLiteral("Url"), QStringLiteral("https://example.com"));
            SystemNoticeItem probe(sample, m_rows, lines);
            heights[link][lines] = NoticeText::rowHeight(&probe);
            if (!link && lines == SystemNoticeItem::kMessageLines) {
                // The message's width in a row of the list's width.
                probe.setGeometry(0, 0, width, heights[link][lines]);
                probe.layout()->setGeometry(probe.rect());
                probe.card()->layout()->setGeometry(probe.card()->rect());
                NoticeMessageLabel* label = probe.messageLabel();
                textWidth = label->contentsRect().width() - 2 * label->margin();
                messageFont = label->font();
            }
        }
    }
    QList<int> out;
    out.reserve(notices.size());
    for (const auto& notice : notices) {
        const bool link = !SystemNoticeController::linkOf(*notice).isEmpty();
        const QString message
            = NoticeText::forRow(NoticeListUtil::textOf(*notice, QStringLiteral("Message")));
        const int lines
            = ElidedLabel::lineCount(message, messageFont, textWidth, SystemNoticeItem::kMessageLines);
        out << heights[link][lines];
    }
    return out;
}

SystemNoticeItem* SystemNoticeListPage::makeItem(int i, QWidget* host)
{
    auto* c = m_controller.get();
    if (i < 0 || i >= c->notices().size())
        return nullptr;
    auto* item = new SystemNoticeItem(*c->notices()[i], host);
    connect(item, &SystemNoticeItem::activated, this, [this, item, i] { open(i, item->isMessageCut()); });
    connect(item, &SystemNoticeItem::longPressed, c, [c, i] { c->deleteSystemNotice(i); });
    return item;
}

void SystemNoticeListPage::open(int position, bool wholeText)
{
    auto* c = m_controller.get();
    if (position < 0 || position >= c->notices().size())
        return;
    const NoticeRecord notice = c->notices()[position];
    activate(position);
    if (wholeText)
        NoticeTextDialog::open(this, NoticeListUtil::textOf(*notice, QStringLiteral("Title")),
            NoticeListUtil::textOf(*notice, QStringLiteral("Message")));
}

// Every item is as tall as one with a link whose message takes every line
// it may, measured with the page's style sheet.
int SystemNoticeListPage::itemHeight()
{
    QString lines;
    while (lines.size() < 600)
        lines += QStringLiteral("Wm ");
    const QVariantMap sample { { QStringLiteral("Title"), lines.left(8) },
        { QStringLiteral("Date"), lines.left(8) },
        { QStringLiteral("Url"), QStringLiteral("https://example.com") },
        { QStringLiteral("Message"), lines } };
    SystemNoticeItem probe(sample, m_rows);
    return NoticeText::rowHeight(&probe);
}

QList<SystemNoticeItem*> SystemNoticeListPage::items() const
{
    QList<SystemNoticeItem*> out;
    for (QWidget* row : m_rows->rows())
        if (auto* item = qobject_cast<SystemNoticeItem*>(row))
            out << item;
    return out;
}

void SystemNoticeListPage::activate(int position)
{
    m_controller.get()->activate(position, opener());
}

void SystemNoticeListPage::_launchURL(const QString& link)
{
    SystemNoticeController::_launchURL(link, opener());
}

SystemNoticeController::UrlOpener SystemNoticeListPage::opener()
{
    if (const auto& installed = systemNoticeOpener())
        return installed;
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

void SystemNoticeListPage::closeAfterFailure()
{
    // Only while this page is the one shown, and once: a late failure must not
    // close the page the user has moved on to.
    if (m_closing || Router::currentRoute() != QLatin1String("/system_notices") || !isVisible())
        return;
    m_closing = true;
    Router::back();
}
