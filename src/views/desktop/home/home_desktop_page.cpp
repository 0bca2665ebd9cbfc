/*
 * Lays out the desktop home page as two sliding side slots around a centre column, and fills the
 * centre with a grid that builds its device cards on demand. Changes arrive as signals:
 * countsChanged and cardsChanged of HomeCardsModel lead to updateCounts and rebuildCards, and the
 * two drawer signals of HomeController lead to syncPanels. User input goes the other way, from
 * buttons, search text and drags into the controllers or the model. The constructor builds the
 * widgets first, connects next and fills last, because the fill steps dereference widgets made
 * earlier.
 */
#include "views/desktop/home/home_desktop_page.h"

#include "controllers/device_controller.h"
#include "controllers/home_cards_model.h"
#include "controllers/home_controller.h"
#include "platform/router.h"
#include "translations/app_translations.h"
#include "views/desktop/home/device_card_desktop.h"
#include "views/desktop/home/device_list_desktop_drawer.h"
#include "views/desktop/home/user_menu_desktop_drawer.h"
#include "widgets/app_theme.h"
#include "widgets/frame_coalescer.h"
#include "widgets/home/home_icons.h"
#include "widgets/pull_to_refresh_area.h"
#include "widgets/reorderable_grid.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVariant>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kLeftWidth = 300;
constexpr int kRightWidth = 250;

// A statistic's tinted square with its icon.
class StatIcon : public QWidget
{
public:
    StatIcon(HomeIcons::Kind kind, QColor color, QWidget* parent)
        : QWidget(parent)
        , m_kind(kind)
        , m_color(color)
    {
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The square uses the icon's own colour at 15 percent, so one colour per statistic is
        // enough to set both.
        QColor tint = m_color;
        tint.setAlphaF(0.15);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(rect(), 8, 8);
        // An 18 px icon at offset 9 sits in the middle of the fixed 36 px square: 9 + 18 + 9 = 36.
        HomeIcons::paint(p, m_kind, QRectF(9, 9, 18, 18), m_color);
    }

private:
    HomeIcons::Kind m_kind;
    QColor m_color;
};

// A side-panel slot: its width animates and it clips the panel inside it.
class PanelSlot : public QWidget
{
public:
    // A slot starts with no width at all, so it takes no room in the page's row until syncPanels
    // opens it.
    PanelSlot(int panelWidth, bool alignRight, QWidget* parent)
        : QWidget(parent)
        , m_panelWidth(panelWidth)
        , m_right(alignRight)
    {
        setFixedWidth(0);
    }
    // The panel keeps its full width while the slot grows or shrinks, so its contents are clipped
    // and not laid out again at each step. A right-hand slot of 100 px with a 250 px panel puts
    // the panel at x = 100 - 250 = -150, which holds the two right edges together. A left-hand
    // slot pins the panel at x = 0.
    void place(QWidget* panel)
    {
        if (panel)
            panel->setGeometry(m_right ? width() - m_panelWidth : 0, 0, m_panelWidth, height());
    }

protected:
    // Each width step of the animation arrives here and puts the panel back in its place. The
    // children are plain QObjects to Qt, hence the cast before placing.
    void resizeEvent(QResizeEvent*) override
    {
        for (QObject* o : children())
            if (auto* w = qobject_cast<QWidget*>(o))
                place(w);
    }

private:
    int m_panelWidth;
    bool m_right;
};

QToolButton* circleButton(HomeIcons::Kind kind, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setFixedSize(50, 50);
    b->setIconSize(QSize(24, 24));
    // restyle reads this property back to draw the icon again in the current theme's colours, so a
    // button made here needs no icon yet.
    b->setProperty("homeIcon", int(kind));
    return b;
}

} // namespace

// The controllers are read from m_services, since the parameter has been moved from. The order of
// the steps matters: buildSlots yields the column that buildCardArea fills, syncPanels needs the
// animations, and retranslate and restyle need the labels and buttons of the top bar. The first
// syncPanels does not animate, so a drawer that is already open appears at full width.
HomeDesktopPage::HomeDesktopPage(PageServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName("HomeDesktopPage");
    m_deviceController = m_services.devices;
    m_homeController = m_services.home;
    m_coalescer = new FrameCoalescer(16, this);
    m_cardsModel = new HomeCardsModel(m_services.devices, this);

    QVBoxLayout* column = buildSlots();
    buildCardArea(column);
    buildPanelAnimations();
    followControllers();
    retranslate();
    restyle();
    updateCounts();
    syncPanels(false);
    rebuildCards();
}

// Only the centre has a stretch factor, so it takes up whatever width the two slots give back and
// shrinks as they open. The returned column already holds the top bar; buildCardArea adds the card
// area below it.
QVBoxLayout* HomeDesktopPage::buildSlots()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_leftSlot = new PanelSlot(kLeftWidth, false, this);
    m_rightSlot = new PanelSlot(kRightWidth, true, this);
    auto* centre = new QWidget(this);
    centre->setObjectName("homeCentre");
    row->addWidget(m_leftSlot);
    row->addWidget(centre, 1);
    row->addWidget(m_rightSlot);

    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildTopBar(centre);
    column->addWidget(m_topBar);
    return column;
}

void HomeDesktopPage::buildCardArea(QVBoxLayout* column)
{
    // The column was installed on the centre widget, so its parentWidget is that centre.
    QWidget* centre = column->parentWidget();
    m_area = new PullToRefreshArea(centre);
    m_area->setObjectName("cardArea");
    // With the bar permanently shown, the viewport's width does not depend on how tall the cards
    // are. That width sets the column count, which in turn sets the height, so a bar that came and
    // went could make the two chase each other.
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A reload the user asked for (a pull, the refresh button): a failure is
    // told, not only logged; the cards keep what they showed.
    m_area->setRefreshAction(
        [cards = m_cardsModel]() -> QCoro::Task<void> { co_await cards->refreshAskedByUser(); });
    m_stack = new QStackedWidget;
    m_gridPage = new QWidget;
    auto* gridLayout = new QVBoxLayout(m_gridPage);
    gridLayout->setContentsMargins(16, 16, 16, 16);
    m_grid = new ReorderableGrid(m_gridPage);
    m_grid->setObjectName("cardGrid");
    m_grid->setSpacing(16);
    m_grid->setAspectRatio(2.0);
    gridLayout->addWidget(m_grid, 0, Qt::AlignTop); // extra height below the cards, never above
    gridLayout->addStretch();
    connect(m_grid, &ReorderableGrid::reordered, this, &HomeDesktopPage::onReorder);
    m_empty = new QLabel(QStringLiteral("暂无设备卡片"));
    m_empty->setObjectName("emptyCards");
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet("color: #9E9E9E; font-size: 16px;");
    m_stack->addWidget(m_gridPage);
    m_stack->addWidget(m_empty);
    m_area->setWidget(m_stack);
    // The viewport also changes width when a side slot opens or closes while the page itself keeps
    // its size, and resizeEvent would not see that.
    m_area->viewport()->installEventFilter(this);
    column->addWidget(m_area, 1);
}

// Only the duration, the curve and the effect of a step are set here; syncPanels supplies the
// start and end widths for each run. Every step sets a fixed width, which makes the row layout
// move the centre along with the slot.
void HomeDesktopPage::buildPanelAnimations()
{
    m_leftAnim = new QVariantAnimation(this);
    m_leftAnim->setDuration(300);
    m_leftAnim->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_leftAnim, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& v) { m_leftSlot->setFixedWidth(v.toInt()); });
    m_rightAnim = new QVariantAnimation(this);
    m_rightAnim->setDuration(250);
    m_rightAnim->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_rightAnim, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& v) { m_rightSlot->setFixedWidth(v.toInt()); });
}

// Both controllers may be null: without a HomeController the drawers stay closed, and without a
// DeviceController the search field starts empty and is not tied to a keyword.
void HomeDesktopPage::followControllers()
{
    if (m_homeController) {
        connect(
            m_homeController, &HomeController::isLeftDrawerOpenChanged, this, [this] { syncPanels(true); });
        connect(
            m_homeController, &HomeController::isRightDrawerOpenChanged, this, [this] { syncPanels(true); });
    }
    connect(m_cardsModel, &HomeCardsModel::countsChanged, this, &HomeDesktopPage::updateCounts);
    connect(m_cardsModel, &HomeCardsModel::cardsChanged, this, &HomeDesktopPage::rebuildCards);
    if (m_deviceController) {
        connect(m_deviceController, &DeviceController::filtersChanged, this,
            [this] { m_clear->setVisible(!m_deviceController->searchKeyword().isEmpty()); });
        // This fires textChanged, whose handler finds the keyword equal to the text, writes
        // nothing back and just shows or hides the clear button.
        m_search->setText(m_deviceController->searchKeyword());
    }
}

HomeDesktopPage::~HomeDesktopPage()
{
    // Cards leave the coalescer before it goes (it is an earlier child).
    qDeleteAll(findChildren<DeviceCardDesktop*>());
}

void HomeDesktopPage::buildTopBar(QWidget* centre)
{
    m_topBar = new QWidget(centre);
    m_topBar->setObjectName("homeTopBar");
    m_topBar->setFixedHeight(64);
    auto* bar = new QHBoxLayout(m_topBar);
    bar->setContentsMargins(16, 0, 16, 0);
    bar->setSpacing(0);
    m_leftButton = circleButton(HomeIcons::Kind::Indent, m_topBar);
    m_leftButton->setObjectName("deviceListButton");
    connect(m_leftButton, &QToolButton::clicked, this, [this] {
        if (m_homeController)
            m_homeController->toggleLeftDrawer();
    });
    bar->addWidget(m_leftButton);
    bar->addSpacing(30);

    auto* middle = new QWidget(m_topBar);
    middle->setObjectName("homeStats");
    // Ignored keeps the width of the statistics and the search field out of the bar's minimum, so
    // a narrow window or an open side panel can squeeze this part instead of being held wide by
    // it.
    middle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* stats = new QHBoxLayout(middle);
    stats->setContentsMargins(0, 0, 0, 0);
    stats->setSpacing(0);
    // The position in this array is shared by three places: 0 is the total, 1 online and 2 offline
    // here, in the keys of retranslate and in updateCounts. Reordering one means reordering the
    // others.
    const std::tuple<HomeIcons::Kind, QColor> defs[3] = { { HomeIcons::Kind::Devices, QColor(0xFF42A5F5) },
        { HomeIcons::Kind::CheckCircle, QColor(0xFF66BB6A) },
        { HomeIcons::Kind::Warning, QColor(0xFFFFA726) } };
    for (int i = 0; i < 3; ++i) {
        m_statIcons[i] = new StatIcon(std::get<0>(defs[i]), std::get<1>(defs[i]), middle);
        stats->addWidget(m_statIcons[i]);
        stats->addSpacing(8);
        auto* col = new QVBoxLayout;
        col->setSpacing(0);
        m_statLabels[i] = new QLabel(middle);
        m_statCounts[i] = new QLabel(middle);
        m_statCounts[i]->setObjectName(QStringList { "statTotal", "statOnline", "statOffline" }[i]);
        col->addWidget(m_statLabels[i]);
        col->addWidget(m_statCounts[i]);
        stats->addLayout(col);
        // The gap is 20 px between two statistics and 16 px after the last one, before the search
        // field.
        stats->addSpacing(i < 2 ? 20 : 16);
    }
    buildSearchField(middle);
    stats->addWidget(m_search);
    stats->addSpacing(16);
    m_refresh = new QToolButton(middle);
    m_refresh->setObjectName("refreshButton");
    m_refresh->setAutoRaise(true);
    m_refresh->setIconSize(QSize(36, 36));
    connect(m_refresh, &QToolButton::clicked, m_cardsModel, &HomeCardsModel::refreshAskedByUser);
    stats->addWidget(m_refresh);
    stats->addStretch();
    bar->addWidget(middle, 1);

    m_rightButton = circleButton(HomeIcons::Kind::Person, m_topBar);
    m_rightButton->setObjectName("userMenuButton");
    connect(m_rightButton, &QToolButton::clicked, this, [this] {
        if (m_homeController)
            m_homeController->toggleRightDrawer();
    });
    bar->addWidget(m_rightButton);
}

void HomeDesktopPage::buildSearchField(QWidget* parent)
{
    m_search = new QLineEdit(parent);
    m_search->setObjectName("searchField");
    m_search->setFixedSize(200, 40);
    m_search->addAction(
        HomeIcons::icon(HomeIcons::Kind::Search, QColor(0xFF9E9E9E), 16), QLineEdit::LeadingPosition);
    m_clear = new QToolButton(m_search);
    m_clear->setObjectName("searchClear");
    m_clear->setAutoRaise(true);
    m_clear->setIcon(HomeIcons::icon(HomeIcons::Kind::Close, QColor(0xFF9E9E9E), 16));
    m_clear->setFixedSize(24, 24);
    // The position is worked out from the field's fixed 200 × 40: x = 170 leaves 6 px to the right
    // of the 24 px button, and y = 8 leaves 8 px above and below it. A change of the field's size
    // has to change this too.
    m_clear->move(200 - 30, 8);
    m_clear->hide();
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The comparison keeps text that came from the controller, as in followControllers, from
        // being sent back to it.
        if (m_deviceController && m_deviceController->searchKeyword() != text)
            m_deviceController->setSearchKeyword(text);
        m_clear->setVisible(!text.isEmpty());
    });
    // Clearing a field with text in it already sends the empty keyword through textChanged. An
    // empty field emits nothing, so the explicit call covers a keyword that is still set in the
    // controller while the field is blank.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_search->clear();
        if (m_deviceController)
            m_deviceController->setSearchKeyword(QString());
    });
}

// Runs at construction and again on each LanguageChange, so it only sets texts and creates
// nothing.
void HomeDesktopPage::retranslate()
{
    m_leftButton->setToolTip(tr_("device_list"));
    m_rightButton->setToolTip(tr_("user_menu"));
    m_refresh->setToolTip(tr_("refresh"));
    m_search->setPlaceholderText(tr_("search_devices"));
    const char* keys[3] = { "all_devices", "device_online", "device_offline" };
    for (int i = 0; i < 3; ++i)
        m_statLabels[i]->setText(tr_(keys[i]));
}

// Colours are baked into style sheets and pixmaps, so a theme change takes effect only by running
// this again. The sheets go on child widgets and not on the page, so setting them does not send
// the page itself another StyleChange.
void HomeDesktopPage::restyle()
{
    const auto& ext = AppThemeExtension::current();
    const auto& theme = AppTheme::current();
    QColor faded = ext.textColor;
    faded.setAlphaF(0.6);
    for (int i = 0; i < 3; ++i) {
        m_statLabels[i]->setStyleSheet(QString("color: %1; font-size: 11px;").arg(cssColor(faded)));
        m_statCounts[i]->setStyleSheet(
            QString("color: %1; font-size: 15px; font-weight: bold;").arg(cssColor(ext.accentColor)));
    }
    QColor input = ext.inputBackgroundColor;
    input.setAlphaF(0.5);
    m_search->setStyleSheet(QString("QLineEdit { background: %1; border: 1px solid transparent; "
                                    "border-radius: 8px; padding-right: 24px; }"
                                    "QLineEdit:focus { border: 1px solid %2; }")
                                .arg(cssColor(input), cssColor(ext.accentColor)));
    m_topBar->setStyleSheet(QString("#homeTopBar { background: %1; border-bottom: 1px solid %2; }")
                                .arg(cssColor(theme.scaffoldBackground), cssColor(ext.inputBackgroundColor)));
    for (QToolButton* b : { m_leftButton, m_rightButton }) {
        b->setIcon(
            HomeIcons::icon(HomeIcons::Kind(b->property("homeIcon").toInt()), ext.cardBackgroundColor, 24));
        // A radius of 25 px is half of the button's 50 px side, which makes it a circle.
        b->setStyleSheet(QString("QToolButton { background: %1; border-radius: 25px; border: none; }")
                             .arg(cssColor(ext.accentColor)));
    }
    m_refresh->setIcon(HomeIcons::icon(HomeIcons::Kind::Refresh, ext.accentColor, 36));
}

void HomeDesktopPage::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    else if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        restyle();
    QWidget::changeEvent(e);
}

// With 12 devices of which 9 are online the result is "12 9 3"; it reads the labels, so it gives
// what is on screen and not a fresh count.
QString HomeDesktopPage::statisticText() const
{
    return QStringList { m_statCounts[0]->text(), m_statCounts[1]->text(), m_statCounts[2]->text() }.join(
        ' ');
}

void HomeDesktopPage::updateCounts()
{
    // Without a controller the count labels keep their initial empty text.
    if (!m_deviceController)
        return;
    m_statCounts[0]->setText(QString::number(m_deviceController->totalDeviceCount()));
    m_statCounts[1]->setText(QString::number(m_deviceController->onlineDeviceCount()));
    m_statCounts[2]->setText(QString::number(m_deviceController->offlineDeviceCount()));
}

// The 32 equals the two 16 px side margins of the grid page. A width of 1220 gives (1220 - 32) /
// 396 = 3 columns, while 1219 falls just short and gives 2. Widths below 428 come out as 1 through
// the clamp, even when the floor is 0 or -1, and from 3992 on the answer stays 10.
int HomeDesktopPage::columnCountForWidth(int width)
{
    return std::clamp(int(std::floor((width - 32) / 396.0)), 1, 10);
}

// Ids a, b, a give "desktop_cards_3_2": three entries, two of them distinct. Order plays no part,
// so moving a card leaves the identity as it was and rebuildCards does not empty the grid for it.
QString HomeDesktopPage::gridIdentityFor(const QStringList& ids)
{
    return QStringLiteral("desktop_cards_%1_%2")
        .arg(ids.size())
        .arg(QSet<QString>(ids.begin(), ids.end()).size());
}

void HomeDesktopPage::rebuildCards()
{
    ++m_listRebuilds;
    const QList<DeviceModel>& devices = m_cardsModel->devices();
    if (devices.isEmpty()) {
        // The grid lets go of its cells before m_shown is cleared, because the cell builder looks
        // its records up through m_shown. Clearing the identity makes the next list with devices
        // count as a new grid.
        m_grid->setItems({});
        m_shown.clear();
        m_identity.clear();
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    m_stack->setCurrentWidget(m_gridPage);
    const QString identity = gridIdentityFor(m_cardsModel->ids());
    if (identity != m_identity) {
        // A card was added or removed: a fresh grid.
        ++m_gridBuilds;
        m_identity = identity;
        m_grid->setItems({});
    }
    // One cell a device, where it first comes; a cell keeps the index of its
    // record in the model's list (copying ten thousand records would cost
    // more than the few cards in view).
    QList<int> shown;
    QStringList keys;
    QSet<QString> seen;
    shown.reserve(devices.size());
    keys.reserve(devices.size());
    seen.reserve(devices.size());
    // keys and shown grow together, so a position in the grid means the same device in both. Ids
    // a, b, a, c give the keys a, b, c and the indices 0, 1, 3; cell 2 therefore reads record 3.
    for (int i = 0; i < devices.size(); ++i) {
        const QString& id = devices[i].deviceId;
        if (!seen.contains(id)) {
            seen.insert(id);
            shown << i;
            keys << id;
        }
    }
    // The columns first: the grid may build cells for them, of the cards it holds.
    updateColumns();
    // Replaced only after updateColumns, since cells built during that call still ask for
    // positions in the previous list.
    m_shown = std::move(shown);
    // The grid runs this builder whenever it needs a card, possibly long after this method
    // returned. It therefore looks up m_shown and the model's list at that moment, and the two
    // must stay in step; cardsChanged brings every announced change of the list back through here.
    m_grid->setLazyItems(m_area, keys, [this](int index) -> QWidget* {
        const DeviceModel& device = m_cardsModel->devices().at(m_shown[index]);
        // The click handler keeps the id and not the index, as a position may belong to another
        // device by the time the card is clicked.
        const QString id = device.deviceId;
        return new DeviceCardDesktop(
            device, m_services, [this, id] { openCard(id); }, m_grid, m_coalescer);
    });
}

QStringList HomeDesktopPage::shownDeviceIds() const
{
    return m_grid->keys();
}

// The cast needs no check because the builder in rebuildCards is the only source of the grid's
// items and creates nothing but DeviceCardDesktop.
QList<DeviceCardDesktop*> HomeDesktopPage::builtCards() const
{
    QList<DeviceCardDesktop*> out;
    for (QWidget* w : m_grid->builtItems())
        out << static_cast<DeviceCardDesktop*>(w);
    return out;
}

DeviceCardDesktop* HomeDesktopPage::cardFor(const QString& id) const
{
    return static_cast<DeviceCardDesktop*>(m_grid->ensureBuilt(id));
}

// Measures the viewport and not the page, so the side slots and the scroll bar are already taken
// off the width.
void HomeDesktopPage::updateColumns()
{
    m_grid->setColumnCount(columnCountForWidth(m_area->viewport()->width()));
}

void HomeDesktopPage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    updateColumns();
}

bool HomeDesktopPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::Resize)
        updateColumns();
    // The event is only observed and goes on to the viewport, which still has to handle its own
    // resize.
    return QWidget::eventFilter(watched, event);
}

void HomeDesktopPage::onReorder(int oldIndex, int newIndex)
{
    m_cardsModel->move(oldIndex, newIndex);
}

void HomeDesktopPage::openCard(const QString& deviceId)
{
    if (!m_deviceController)
        return;
    Router::toNamed("/measurement_panel", m_cardsModel->panelArgument(deviceId));
}

// Null while the drawer is closed, because syncPanels deletes the panel and the QPointer clears
// itself.
DeviceListDesktopDrawer* HomeDesktopPage::leftPanel() const
{
    return m_leftPanel.data();
}
UserMenuDesktopDrawer* HomeDesktopPage::rightPanel() const
{
    return m_rightPanel.data();
}

// The width at this moment, which lies between 0 and 300 while the slot is moving.
int HomeDesktopPage::leftSlotWidth() const
{
    return m_leftSlot->width();
}
int HomeDesktopPage::rightSlotWidth() const
{
    return m_rightSlot->width();
}

// Brings both sides in line with the controller, whichever drawer changed, so it can be called at
// any time and does nothing more for a side that already agrees. A panel exists exactly while its
// drawer is open: opening creates a new one at full width inside the still narrow slot, and
// closing deletes it first and then slides the empty slot shut.
void HomeDesktopPage::syncPanels(bool animate)
{
    const bool left = m_homeController && m_homeController->isLeftDrawerOpen();
    const bool right = m_homeController && m_homeController->isRightDrawerOpen();
    if (left && !m_leftPanel) {
        m_leftPanel = new DeviceListDesktopDrawer(m_services, m_leftSlot);
        static_cast<PanelSlot*>(m_leftSlot)->place(m_leftPanel);
        m_leftPanel->show();
    } else if (!left && m_leftPanel) {
        delete m_leftPanel; // its state is discarded at once
    }
    if (right && !m_rightPanel) {
        m_rightPanel = new UserMenuDesktopDrawer(m_services, m_rightSlot);
        static_cast<PanelSlot*>(m_rightSlot)->place(m_rightPanel);
        m_rightPanel->show();
    } else if (!right && m_rightPanel) {
        delete m_rightPanel;
    }
    auto run = [animate](QVariantAnimation* anim, QWidget* slot, int target) {
        // Stopping first keeps a running animation from overwriting the width set below, and lets
        // a reversed one continue from where it is. A drawer closed again at 120 px runs from 120
        // to 0 and does not jump to 300 first.
        anim->stop();
        if (!animate || slot->width() == target) {
            slot->setFixedWidth(target);
            return;
        }
        anim->setStartValue(slot->width());
        anim->setEndValue(target);
        anim->start();
    };
    run(m_leftAnim, m_leftSlot, left ? kLeftWidth : 0);
    run(m_rightAnim, m_rightSlot, right ? kRightWidth : 0);
}
