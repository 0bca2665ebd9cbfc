#include "views/mobile/home/home_mobile_page.h"

#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "controllers/home_cards_model.h"
#include "controllers/home_controller.h"
#include "controllers/theme_controller.h"
#include "platform/router.h"
#include "services/api_service.h"
#include "services/image_service.h"
#include "translations/app_translations.h"
#include "views/mobile/home/device_card_mobile.h"
#include "views/mobile/home/device_list_mobile_drawer.h"
#include "views/mobile/home/image_carousel.h"
#include "views/mobile/home/user_menu_mobile_drawer.h"
#include "widgets/app_theme.h"
#include "widgets/frame_coalescer.h"
#include "widgets/home/home_icons.h"
#include "widgets/platform_appearance.h"
#include "widgets/pull_to_refresh_area.h"
#include "widgets/reorderable_grid.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace
{

QToolButton* roundButton(HomeIcons::Kind kind, int size, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setFixedSize(size, size);
    b->setIconSize(QSize(size / 2, size / 2));
    b->setProperty("homeIcon", int(kind));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// One cell of the card column, made with its card when the cell comes near
// the view (the grid builds only those and lets the far ones go).
class HomeMobilePage::CardSlot : public QWidget
{
public:
    CardSlot(HomeMobilePage* page, const QString& deviceId)
        : m_deviceId(deviceId)
    {
        setObjectName("cardSlot");
        DeviceModel device;
        device.deviceId = deviceId;
        const QString id = deviceId;
        m_card = new DeviceCardMobile(
            device, page->m_services, [page, id] { page->openCard(id); }, this, page->m_coalescer);
        m_card->setBubbleHost(page->m_grid);
    }
    const QString& deviceId() const { return m_deviceId; }
    DeviceCardMobile* card() const { return m_card; }

protected:
    void resizeEvent(QResizeEvent*) override { m_card->setGeometry(rect()); }

private:
    QString m_deviceId;
    DeviceCardMobile* m_card = nullptr;
};

HomeMobilePage::HomeMobilePage(QWidget* parent)
    : HomeMobilePage(PageServices::fromRegistry(), parent)
{
}

HomeMobilePage::HomeMobilePage(PageServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName("HomeMobilePage");
    m_devices = m_services.devices;
    // The drawers slide in over this page and let themselves go once closed.
    openDeviceListDrawer = [this] { DeviceListMobileDrawer::open(this, m_services); };
    openUserMenuDrawer = [this] { UserMenuMobileDrawer::open(this, m_services); };
    m_coalescer = new FrameCoalescer(16, this);
    m_cards = new HomeCardsModel(m_devices, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildTopBar(column);
    buildMainArea(column);
    buildScrollButtons();
    followControllers();
    retranslate();
    restyle();
    updateCount();
    updateCarousel();
    rebuildCards();
    connect(
        qApp, &QGuiApplication::applicationStateChanged, this, &HomeMobilePage::onApplicationStateChanged);
}

HomeMobilePage::~HomeMobilePage()
{
    // The page stops watching first: the area's viewport still has events
    // while the area is taken apart, and the filter would call into an area
    // that is no longer one.
    m_area->viewport()->removeEventFilter(this);
    m_main->removeEventFilter(this);
    m_grid->removeEventFilter(this);
    // The cards go before the frame coalescer they are registered with.
    delete m_main;
}

void HomeMobilePage::buildTopBar(QVBoxLayout* column)
{
    m_topBar = new QWidget(this);
    m_topBar->setObjectName("homeTopBar");
    m_topBar->setAttribute(Qt::WA_StyledBackground);
    auto* bar = new QHBoxLayout(m_topBar);
    bar->setContentsMargins(10, 6, 10, 6);
    bar->setSpacing(8);
    m_leftButton = roundButton(HomeIcons::Kind::Indent, 50, m_topBar);
    m_leftButton->setObjectName("deviceListButton");
    connect(m_leftButton, &QToolButton::clicked, this, [this] {
        hideKeyboard();
        if (m_services.home)
            m_services.home->openLeftDrawer();
        if (openDeviceListDrawer)
            openDeviceListDrawer();
    });
    bar->addWidget(m_leftButton);
    bar->addStretch();
    m_search = new QLineEdit(m_topBar);
    m_search->setObjectName("searchField");
    m_search->setFixedSize(150, 40);
    m_search->setClearButtonEnabled(false);
    m_search->addAction(
        HomeIcons::icon(HomeIcons::Kind::Search, QColor(0xFF9E9E9E), 18), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_devices)
            m_devices->setSearchKeyword(text);
    });
    bar->addWidget(m_search);
    m_count = new QLabel(m_topBar);
    m_count->setObjectName("deviceCount");
    bar->addWidget(m_count);
    bar->addStretch();
    m_rightButton = roundButton(HomeIcons::Kind::Person, 50, m_topBar);
    m_rightButton->setObjectName("userMenuButton");
    connect(m_rightButton, &QToolButton::clicked, this, [this] {
        hideKeyboard();
        if (m_services.home)
            m_services.home->openRightDrawer();
        if (openUserMenuDrawer)
            openUserMenuDrawer();
    });
    bar->addWidget(m_rightButton);
    column->addWidget(m_topBar);
}

void HomeMobilePage::buildMainArea(QVBoxLayout* column)
{
    m_main = new QWidget(this);
    m_main->setObjectName("homeMain");
    column->addWidget(m_main, 1);
    // Where the focus goes when the keyboard is put away: out of sight, out
    // of the tab chain.
    m_blankFocus = new QWidget(m_main);
    m_blankFocus->setObjectName("blankFocus");
    m_blankFocus->setFocusPolicy(Qt::ClickFocus);
    m_blankFocus->setGeometry(-1000, -1000, 1, 1);

    m_area = new PullToRefreshArea(m_main);
    m_area->setObjectName("cardArea");
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setWidgetResizable(true);
    // A reload the user asked for: a failure is told, as on the desktop; the
    // cards keep what they showed.
    m_area->setRefreshAction(
        [cards = m_cards]() -> QCoro::Task<void> { co_await cards->refreshAskedByUser(); });
    m_content = new QWidget;
    m_content->setObjectName("homeContent");
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    m_carouselBox = new QWidget(m_content);
    m_carouselBox->setObjectName("carouselBox");
    auto* carouselLayout = new QVBoxLayout(m_carouselBox);
    carouselLayout->setContentsMargins(10, 12, 10, 12);
    content->addWidget(m_carouselBox);
    m_cardBlock = new QWidget(m_content);
    auto* cards = new QVBoxLayout(m_cardBlock);
    // Under the last card, room for the scroll buttons: at the list's end
    // they stand there, over no value.
    cards->setContentsMargins(10, 10, 10, kRoomUnderCards);
    m_grid = new ReorderableGrid(m_cardBlock);
    m_grid->setObjectName("cardGrid");
    m_grid->setSpacing(kCardSpacing);
    // Each card's shadow: black at 10 %, blur 4, 2 down, round its corners.
    m_grid->setItemShadow(12, 4);
    m_grid->setLongPressMode(m_area);
    connect(m_grid, &ReorderableGrid::reordered, this, &HomeMobilePage::onReorder);
    // The cards and the carousel fill the area: a drag on them pulls, unless
    // it carries a card away.
    m_area->setPullFromContent(true);
    connect(m_grid, &ReorderableGrid::dragStarted, this, [this] {
        hideKeyboard();
        m_area->cancelPull();
    });
    cards->addWidget(m_grid, 0, Qt::AlignTop);
    m_empty = new QLabel(m_cardBlock);
    m_empty->setObjectName("emptyCards");
    m_empty->setAlignment(Qt::AlignCenter);
    cards->addWidget(m_empty, 1);
    content->addWidget(m_cardBlock, 1);
    m_area->setWidget(m_content);
    m_area->viewport()->installEventFilter(this);
    m_main->installEventFilter(this);
    m_grid->installEventFilter(this);
    connect(m_area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // A list that shrinks below its scroll position (a search narrowing
        // it) pulls the position back to its new end: a scroll the user did
        // not make, which leaves the search field its focus.
        const bool pulledBack = m_lastScrollValue > m_area->verticalScrollBar()->maximum();
        m_lastScrollValue = value;
        onScroll(!pulledBack);
    });
}

void HomeMobilePage::buildScrollButtons()
{
    // Bars over and under an arrow: to the very top, to the very bottom.
    m_toTop = roundButton(HomeIcons::Kind::Update, 40, m_main);
    m_toTop->setObjectName("scrollToTop");
    m_toTop->setText(QStringLiteral("⤒"));
    m_toBottom = roundButton(HomeIcons::Kind::Update, 40, m_main);
    m_toBottom->setObjectName("scrollToBottom");
    m_toBottom->setText(QStringLiteral("⤓"));
    connect(m_toTop, &QToolButton::clicked, this, &HomeMobilePage::scrollToTop);
    connect(m_toBottom, &QToolButton::clicked, this, &HomeMobilePage::scrollToBottom);
    m_toTop->hide();
    m_toBottom->hide();
    m_scrollButtonTimer = new QTimer(this);
    m_scrollButtonTimer->setObjectName("scrollButtonTimer");
    m_scrollButtonTimer->setSingleShot(true);
    m_scrollButtonTimer->setInterval(kScrollButtonMs);
    connect(m_scrollButtonTimer, &QTimer::timeout, this, [this] {
        m_showScrollButtons = false;
        placeScrollButtons();
    });
}

void HomeMobilePage::followControllers()
{
    connect(m_cards, &HomeCardsModel::countsChanged, this, &HomeMobilePage::updateCount);
    connect(m_cards, &HomeCardsModel::cardsChanged, this, &HomeMobilePage::rebuildCards);
    if (m_services.theme)
        connect(m_services.theme, &ThemeController::themeModeChanged, this, [this] { updateCarousel(); });
}

void HomeMobilePage::retranslate()
{
    m_search->setPlaceholderText(tr_("search_devices"));
    m_empty->setText(tr_("no_device_cards"));
    m_leftButton->setToolTip(tr_("device_list"));
    m_rightButton->setToolTip(tr_("user_menu"));
}

void HomeMobilePage::restyle()
{
    const auto& ext = AppThemeExtension::current();
    m_topBar->setStyleSheet(
        QString("#homeTopBar { background: %1; }").arg(cssColor(ext.highlightBackgroundColor)));
    m_search->setStyleSheet(QString("QLineEdit { background: %1; border: none; border-radius: 20px; "
                                    "padding: 0 12px 0 4px; font-size: 13px; color: %2; }")
                                .arg(cssColor(ext.inputBackgroundColor), cssColor(ext.textColor)));
    m_count->setStyleSheet(
        QString("color: %1; font-size: 13px; font-weight: bold;").arg(cssColor(ext.textColor)));
    m_empty->setStyleSheet("color: #9E9E9E; font-size: 16px;");
    for (QToolButton* b : { m_leftButton, m_rightButton }) {
        b->setIcon(
            HomeIcons::icon(HomeIcons::Kind(b->property("homeIcon").toInt()), ext.cardBackgroundColor, 24));
        b->setStyleSheet(QString("QToolButton { background: %1; border-radius: 25px; border: none; }")
                             .arg(cssColor(ext.accentColor)));
    }
    // Their glyphs are large text: they read on a card or on the page's
    // background (the room under the last card) alike.
    QColor faded = ext.cardBackgroundColor;
    faded.setAlphaF(0.7);
    for (QToolButton* b : { m_toTop, m_toBottom })
        b->setStyleSheet(QString("QToolButton { background: %1; border-radius: 20px; border: 1px solid %2; "
                                 "color: %3; font-size: 20px; font-weight: bold; }")
                             .arg(cssColor(faded), cssColor(QColor(0, 0, 0, 20)), cssColor(ext.accentColor)));
}

void HomeMobilePage::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    else if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) {
        restyle();
        updateCarousel();
    }
    QWidget::changeEvent(e);
}

ImageCarousel* HomeMobilePage::carousel() const
{
    return m_carousel.data();
}

QString HomeMobilePage::countText() const
{
    return m_count->text();
}

void HomeMobilePage::updateCount()
{
    if (!m_devices)
        return;
    m_count->setText(
        QStringLiteral("%1/%2").arg(m_devices->onlineDeviceCount()).arg(m_devices->totalDeviceCount()));
}

void HomeMobilePage::updateCarousel()
{
    const QString mode = m_services.theme ? m_services.theme->themeMode() : QStringLiteral("light");
    const bool darkTheme = AppTheme::currentIsDark();
    const bool darkInEffect
        = mode == QLatin1String("dark") || (mode == QLatin1String("system") && PlatformAppearance::isDark());
    const QString key = QStringLiteral("carousel_%1_%2_%3")
                            .arg(mode, darkTheme ? QStringLiteral("dark") : QStringLiteral("light"),
                                darkInEffect ? QStringLiteral("true") : QStringLiteral("false"));
    if (key == m_carouselKey)
        return; // the request made for this theme stands
    m_carouselKey = key;
    loadCarousel(key);
}

QCoro::Task<void> HomeMobilePage::loadCarousel(QString key)
{
    ++m_carouselRequests;
    QPointer<HomeMobilePage> self(this);
    if (m_carousel)
        m_carousel->deleteLater();
    // While the request runs: a 200 high box (the images are local files).
    m_carouselBox->setFixedHeight(200);
    QStringList images;
    if (m_services.images)
        images = co_await m_services.images->getCarouselImages();
    if (!self || key != self->m_carouselKey)
        co_return; // a newer theme asked again meanwhile
    if (images.isEmpty()) {
        m_carouselBox->setFixedHeight(0);
        co_return;
    }
    m_carousel = new ImageCarousel(images, 200, m_carouselBox);
    m_carouselBox->layout()->addWidget(m_carousel);
    sizeCarouselBox();
    m_carousel->show();
}

void HomeMobilePage::sizeCarouselBox()
{
    if (!m_carousel)
        return;
    // A strip 4.5 times as wide as high inside margins of 10 and 12.
    const int width = std::max(0, m_area->viewport()->width() - 20);
    m_carouselBox->setFixedHeight(int(width / 4.5) + 24);
}

QString HomeMobilePage::gridKeyFor(const QStringList& ids)
{
    return QStringLiteral("device_cards_%1_%2").arg(ids.size()).arg(ids.join(QLatin1Char(',')));
}

void HomeMobilePage::rebuildCards()
{
    const QStringList& ids = m_cards->ids();
    m_grid->setVisible(!ids.isEmpty());
    m_empty->setVisible(ids.isEmpty());
    const QString key = gridKeyFor(ids);
    if (key != m_gridKey) {
        // Any change of the set or the order of the cards: the column anew,
        // its cells made only near the view (a card already made keeps its
        // device's cell wherever it moved).
        m_gridKey = key;
        fitCardsToWidth();
        m_grid->setLazyItems(m_area, ids, [this](int index) -> QWidget* {
            // A cell made as the view scrolls is placed after the scroll
            // placed the buttons: they look again once it stands.
            if (!std::exchange(m_placeButtonsQueued, true))
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        m_placeButtonsQueued = false;
                        placeScrollButtons();
                    },
                    Qt::QueuedConnection);
            return new CardSlot(this, m_grid->keys().at(index));
        });
    }
    placeScrollButtons();
    emit cardsRebuilt();
}

void HomeMobilePage::fitCardsToWidth()
{
    // A card as wide as the column and kCardHeight high.
    const int width = m_area->viewport()->width() - 20;
    if (width > 0)
        m_grid->setAspectRatio(width / double(kCardHeight));
}

QList<HomeMobilePage::CardSlot*> HomeMobilePage::builtSlots() const
{
    QList<CardSlot*> out;
    for (QWidget* w : m_grid->builtItems())
        out << static_cast<CardSlot*>(w);
    return out;
}

QStringList HomeMobilePage::shownDeviceIds() const
{
    return m_cards->ids();
}

DeviceCardMobile* HomeMobilePage::cardFor(const QString& deviceId) const
{
    for (CardSlot* slot : builtSlots())
        if (slot->deviceId() == deviceId)
            return slot->card();
    return nullptr;
}

QList<DeviceCardMobile*> HomeMobilePage::builtCards() const
{
    QList<DeviceCardMobile*> out;
    for (CardSlot* slot : builtSlots())
        out << slot->card();
    return out;
}

void HomeMobilePage::onReorder(int oldIndex, int newIndex)
{
    hideKeyboard();
    m_cards->move(oldIndex, newIndex);
}

void HomeMobilePage::openCard(const QString& deviceId)
{
    hideKeyboard();
    if (!m_devices)
        return;
    Router::toNamed("/measurement_panel", m_cards->panelArgument(deviceId));
}

void HomeMobilePage::hideKeyboard()
{
    if (m_search->hasFocus())
        m_blankFocus->setFocus(Qt::OtherFocusReason);
}

bool HomeMobilePage::scrollButtonsShown() const
{
    return m_toTop->isVisible();
}

void HomeMobilePage::onScroll(bool byUser)
{
    if (byUser && m_search->hasFocus())
        hideKeyboard();
    m_showScrollButtons = true;
    m_scrollButtonTimer->start(); // 2 s after the last scroll event
    placeScrollButtons();
}

void HomeMobilePage::placeScrollButtons()
{
    const bool shown = m_showScrollButtons && m_cards->ids().size() > kScrollButtonsAfter;
    m_toTop->setVisible(shown);
    m_toBottom->setVisible(shown);
    if (!shown)
        return;
    const int x = m_main->width() - 10 - m_toTop->width();
    // Along the right edge, where the cards have their bell and menu buttons
    // and values end: a button that would stand on a card's header, value,
    // chip or bubble moves to the nearest free spot (the room under the last
    // card at the list's end is one). Where the column holds no such spot
    // (cards full of values and bubbles), it keeps off the headers at least:
    // their bell, menu and time are what a button must never hide.
    QList<QRect> taken;
    QList<QRect> headers;
    for (CardSlot* slot : builtSlots()) {
        const QPoint at = slot->mapTo(m_main, QPoint(0, 0));
        if (!m_main->rect().intersects(QRect(at, slot->size())))
            continue; // only the cards in view are laid out again
        for (const QRect& r : slot->card()->shownAreas())
            taken << r.translated(at);
        headers << QRect(at, QSize(slot->width(), DeviceCardMobile::kHeaderHeight));
    }
    const auto place = [&](const QRect& wanted) {
        if (const auto spot = clearSpot(wanted, taken))
            return *spot;
        return clearSpot(wanted, headers).value_or(wanted);
    };
    const QRect bottom
        = place(QRect(QPoint(x, m_main->height() - 100 - m_toBottom->height()), m_toBottom->size()));
    m_toBottom->move(bottom.topLeft());
    taken << bottom.adjusted(0, -5, 0, 5);
    headers << bottom.adjusted(0, -5, 0, 5);
    m_toTop->move(place(QRect(QPoint(x, 100), m_toTop->size())).topLeft());
    m_toTop->raise();
    m_toBottom->raise();
}

std::optional<QRect> HomeMobilePage::clearSpot(QRect wanted, const QList<QRect>& shown) const
{
    // Down from the wanted spot past whatever it meets, else up from it;
    // none where neither finds room inside the main area.
    const auto hit = [&shown](const QRect& r) -> const QRect* {
        for (const QRect& s : shown)
            if (r.intersects(s))
                return &s;
        return nullptr;
    };
    QRect r = wanted;
    while (const QRect* s = hit(r))
        r.moveTop(s->bottom() + 5);
    if (r.bottom() < m_main->height())
        return r;
    r = wanted;
    while (const QRect* s = hit(r))
        r.moveBottom(s->top() - 5);
    if (r.top() >= 0)
        return r;
    return std::nullopt;
}

void HomeMobilePage::scrollToTop()
{
    auto* anim = new QPropertyAnimation(m_area->verticalScrollBar(), "value", this);
    anim->setDuration(300);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    anim->setEndValue(0);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void HomeMobilePage::scrollToBottom()
{
    auto* anim = new QPropertyAnimation(m_area->verticalScrollBar(), "value", this);
    anim->setDuration(300);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    anim->setEndValue(m_area->verticalScrollBar()->maximum());
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void HomeMobilePage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeScrollButtons();
}

bool HomeMobilePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_main && event->type() == QEvent::Resize) {
        m_area->setGeometry(m_main->rect());
        placeScrollButtons();
    }
    if (watched == m_area->viewport() && event->type() == QEvent::Resize) {
        // The content is at least as tall as the area.
        m_content->setMinimumHeight(m_area->viewport()->height());
        sizeCarouselBox();
        fitCardsToWidth();
    }
    if (watched == m_area->viewport() && event->type() == QEvent::MouseButtonRelease)
        hideKeyboard(); // a tap that no control takes
    return QWidget::eventFilter(watched, event);
}

void HomeMobilePage::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_firstShown)
        return;
    m_firstShown = true;
    // After the first frame: the clipboard, then the user information, neither
    // waiting for the other.
    QPointer<HomeMobilePage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->checkClipboard();
        self->loadUserInfo();
    });
}

void HomeMobilePage::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        checkClipboard();
}

QCoro::Task<void> HomeMobilePage::loadUserInfo()
{
    const QString phone = m_services.auth ? m_services.auth->userPhone() : QString();
    if (phone.isEmpty() || !m_services.api)
        co_return;
    const auto info = co_await m_services.api->getUserInfoV2(phone);
    if (!info)
        qDebug().noquote() << "加载用户信息失败: " + info.error();
}
