/*
 * Lays out a device's panel for a phone as two stacked pages, a scrolling one and a full-screen
 * one, and moves a single chart-and-list stack between them. The constructor builds the pages,
 * then the views, places them, connects the core and only then draws for the first time. After
 * that the core's signals drive the page: redrawViews() feeds the view in front from the core's
 * measurements and settings, and refreshFrame() brings the rest up to date. Taps call the core,
 * change the view or go out as signals. The panel's and control rows' buttons are kept by key in
 * one hash.
 */
#include "widgets/panel/mobile_panel_view.h"

#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_chart_model.h"
#include "platform/orientation.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/icons.h"
#include "widgets/net_info_dialog.h"
#include "widgets/panel/mobile_header_look.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/panel_marking.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace
{

// Rounds to the nearest pixel, where a plain cast would cut 10.6 down to 10.
int w(double units)
{
    return int(std::lround(ScreenUtil::w(units)));
}
int h(double units)
{
    return int(std::lround(ScreenUtil::h(units)));
}

// placeViews() takes this off the rules' area height, so the row and the view together fill the
// area: with 400 units the view gets 320.
constexpr double kControlsHeight = 80; // what the area gives its control row
constexpr double kFullBarHeight = 60; // the full-screen control bar
QLabel* glyphLabel(const QString& glyph, QWidget* parent)
{
    auto* l = new QLabel(glyph, parent);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}

// The core is held by reference and has to outlive the view. The order of the build steps matters:
// placeViews() needs the columns of both pages and the views, and connectCore() connects the
// chart.
MobilePanelView::MobilePanelView(MeasuringPanelBase& core, PageServices services, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_services(std::move(services))
    , m_statusModel(core.family(), PanelPlatform::Mobile)
{
    setObjectName(QStringLiteral("mobilePanelView"));
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(buildNormalPage());
    m_pages->addWidget(buildFullPage());
    buildViews();
    placeViews();
    connectCore();

    applyTheme();
    refreshToggles();
    // The core's signals tell of later changes; what it holds already is drawn once here.
    redrawViews();
    refreshFrame();
}

MobilePanelView::~MobilePanelView() = default;

QWidget* MobilePanelView::buildNormalPage()
{
    // The normal page: one vertically scrolling column.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("mobilePanelScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A phone's page scrolls under the finger (and the wheel) without a bar
    // beside it: a bar's gutter would take the phone's width from the page,
    // and its right edge (cloud data, the reading's time) would be cut.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);
    auto* content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("mobilePanelContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // buildFirstRow() has to return a QFrame: for any other widget the cast gives null, and the
    // next line uses the result.
    m_firstRow = qobject_cast<QFrame*>(buildFirstRow());
    m_firstRow->setParent(content);
    column->addWidget(m_firstRow);
    column->addWidget(buildButtonPanel());
    column->addWidget(buildViewArea(content));
    column->addStretch(1);
    m_scroll->setWidget(content);
    return m_scroll;
}

QWidget* MobilePanelView::buildViewArea(QWidget* parent)
{
    m_area = new QWidget(parent);
    m_area->setObjectName(QStringLiteral("mobileViewArea"));
    // Fixed, so the page keeps its length while full screen has taken the views out of the area.
    m_area->setFixedHeight(h(m_core.rules().viewAreaHeight));
    m_areaColumn = new QVBoxLayout(m_area);
    m_areaColumn->setContentsMargins(0, 0, 0, 0);
    m_areaColumn->setSpacing(0);
    auto* controls = buildControls(false, m_area);
    controls->setFixedHeight(h(kControlsHeight));
    m_areaColumn->addWidget(controls);
    return m_area;
}

QWidget* MobilePanelView::buildFullPage()
{
    // The full-screen page: the control bar over the chart or list.
    m_fullPage = new QWidget(this);
    m_fullPage->setObjectName(QStringLiteral("mobileFullscreen"));
    m_fullColumn = new QVBoxLayout(m_fullPage);
    m_fullColumn->setContentsMargins(0, 0, 0, 0);
    m_fullColumn->setSpacing(0);
    auto* bar = buildControls(true, m_fullPage);
    bar->setObjectName(QStringLiteral("mobileFullscreenBar"));
    bar->setFixedHeight(h(kFullBarHeight));
    m_fullColumn->addWidget(bar);
    return m_fullPage;
}

void MobilePanelView::buildViews()
{
    const auto& rules = m_core.rules();
    // One stack serves both pages: placeViews() moves it, so the chart and the list are the same
    // objects in and out of full screen.
    m_views = new QStackedWidget(this);
    m_chart = new MobilePanelChart(m_views);
    m_chart->setLook(
        rules.chartEmptyKey, rules.chartMinHeight, rules.chartMaxHeight, rules.chartEmptyTextSize);
    m_chart->setNoPointsKey(rules.chartNoPointsKey);
    m_chart->setChartMargin(rules.chartMargin);
    m_chart->setGap(rules.chartGap);
    m_list = new MobilePanelList(m_core.family(), m_views);
    m_views->addWidget(m_chart);
    m_views->addWidget(m_list);
}

void MobilePanelView::connectCore()
{
    if (m_core.device())
        if (DeviceController* devices = m_services.devices)
            m_deviceRx = devices->getDeviceRx(m_core.device()->deviceId);
    // redrawn goes out last, so a listener finds the views and the frame up to date; stateChanged
    // does the same work without it. Having this as the context ends the connections with the
    // view, as the core may live on.
    connect(&m_core, &MeasuringPanelBase::redraw, this, [this] {
        redrawViews();
        refreshFrame();
        emit redrawn();
    });
    connect(&m_core, &MeasuringPanelBase::stateChanged, this, [this] {
        redrawViews();
        refreshFrame();
    });
    connect(&m_core, &MeasuringPanelBase::deviceChanged, this, [this] { refreshStatus(); });
    // Connected whichever view is shown, so charts of the old buffer do not outlast it while the
    // list is in front.
    connect(&m_core, &MeasuringPanelBase::bufferReset, m_chart, &MobilePanelChart::startAfresh);
}

QWidget* MobilePanelView::buildFirstRow()
{
    auto* row = new QFrame(this);
    row->setObjectName(QStringLiteral("mobileFirstRow"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(w(12), h(8), w(12), h(8));
    column->setSpacing(h(6));
    column->addWidget(buildTopBar(row));

    MobileHeaderLook::Identity ids;
    column->addWidget(MobileHeaderLook::buildGroupRow(row, ids));
    m_groupRow = ids.groupRow;
    m_group = ids.group;
    m_groupGap = ids.groupGap;
    m_address = ids.address;

    // An empty layout that keeps the cards' place in the row until setCards() fills it.
    m_cardsSlot = new QVBoxLayout;
    m_cardsSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_cardsSlot);

    m_expiry = MobileHeaderLook::buildShareLine(row);
    column->addWidget(m_expiry);
    column->addWidget(buildStatusBand(row));
    return row;
}

QWidget* MobilePanelView::buildTopBar(QWidget* parent)
{
    MobileHeaderLook::Identity ids;
    QWidget* bar = MobileHeaderLook::buildTopBar(parent, ids);
    m_buttons.insert(QStringLiteral("return_to_home"), ids.back);
    m_name = ids.name;
    m_id = ids.id;
    auto* cloud = MobileHeaderLook::iconOverTextButton(bar, QStringLiteral("cloudData"));
    connect(cloud, &QToolButton::clicked, this, &MobilePanelView::cloudDataAsked);
    m_buttons.insert(QStringLiteral("cloud_data"), cloud);
    bar->layout()->addWidget(cloud);
    return bar;
}

QWidget* MobilePanelView::buildStatusBand(QWidget* parent)
{
    m_band = new QFrame(parent);
    m_band->setObjectName(QStringLiteral("statusBand"));
    auto* row = new QHBoxLayout(m_band);
    row->setContentsMargins(w(4), h(6), w(4), h(6));
    row->setSpacing(w(5));
    // Link, category, alert points, interval: a glyph over a small text.
    const QStringList glyphs { QString(), QStringLiteral("⧉"), QStringLiteral("✉"), QStringLiteral("⏱") };
    // The index is the item's place in both status lists and in its object names, so an item put
    // in between moves the ones after it in all of them.
    for (int i = 0; i < glyphs.size(); ++i) {
        auto* item = new QWidget(m_band);
        auto* c = new QVBoxLayout(item);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(h(2));
        QLabel* glyph = glyphLabel(glyphs[i], item);
        glyph->setObjectName(QStringLiteral("statusGlyph%1").arg(i));
        auto* text = new QLabel(item);
        text->setAlignment(Qt::AlignCenter);
        text->setObjectName(QStringLiteral("statusItem%1").arg(i));
        // A family's name longer than the band has room for (the battery
        // pack's in English) breaks at its spaces, the page keeping the
        // phone's width.
        text->setWordWrap(i == 1);
        c->addWidget(glyph);
        c->addWidget(text);
        m_statusGlyphs << glyph;
        m_statusTexts << text;
        // The four status items stand 16 apart.
        if (i > 0)
            row->addSpacing(w(16) - row->spacing());
        row->addWidget(item);
    }
    // The battery, where the family's frame has it and the device reports it.
    m_batteryItem = new QWidget(m_band);
    m_batteryItem->setObjectName(QStringLiteral("batteryItem"));
    auto* battery = new QVBoxLayout(m_batteryItem);
    battery->setContentsMargins(0, 0, 0, 0);
    battery->setSpacing(h(2));
    m_batteryGlyph = glyphLabel(QString(), m_batteryItem);
    m_batteryText = new QLabel(m_batteryItem);
    m_batteryText->setObjectName(QStringLiteral("batteryText"));
    m_batteryText->setAlignment(Qt::AlignCenter);
    battery->addWidget(m_batteryGlyph);
    battery->addWidget(m_batteryText);
    // Hidden by an explicit call, so showing the band does not show it too.
    m_batteryItem->hide();
    row->addWidget(m_batteryItem);
    row->addStretch(1);
    m_badge = MobileHeaderLook::iconOverTextButton(m_band, QStringLiteral("connectionBadge"));
    connect(m_badge, &QToolButton::clicked, this, [this] {
        if (const auto& device = m_core.device())
            showNetInfoDialog(window(), device->deviceId, device->deviceName, m_services.mqtt);
    });
    row->addWidget(m_badge);
    m_readingTime = new QLabel(m_band);
    m_readingTime->setObjectName(QStringLiteral("readingTime"));
    m_readingTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_readingTime);
    return m_band;
}

// The key serves as label, object name and entry in m_buttons at once. A second button under the
// same key would replace the first in m_buttons, and the first could no longer be found there.
QPushButton* MobilePanelView::addAction(
    QWidget* parent, const QString& key, const std::function<void()>& action)
{
    auto* b = new QPushButton(tr_(key), parent);
    b->setObjectName(key);
    b->setCursor(Qt::PointingHandCursor);
    connect(b, &QPushButton::clicked, this, action);
    m_buttons.insert(key, b);
    return b;
}

QWidget* MobilePanelView::buildButtonPanel()
{
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // This bar is the panel's sibling, so it can stand while the panel is hidden; the hide bar is
    // inside the panel and goes away with it.
    m_showBar = new QPushButton(holder);
    m_showBar->setObjectName(QStringLiteral("showButtonPanel"));
    m_showBar->setFlat(true);
    m_showBar->setFixedHeight(h(40));
    connect(m_showBar, &QPushButton::clicked, this, [this] { setButtonPanelHidden(false); });
    column->addWidget(m_showBar);

    m_buttonPanel = new QWidget(holder);
    m_buttonPanel->setObjectName(QStringLiteral("buttonPanel"));
    auto* panel = new QVBoxLayout(m_buttonPanel);
    panel->setContentsMargins(0, 0, 0, h(m_core.rules().buttonPanelFoot));
    panel->setSpacing(h(6));
    m_hideBar = new QPushButton(m_buttonPanel);
    m_hideBar->setObjectName(QStringLiteral("hideButtonPanel"));
    m_hideBar->setFlat(true);
    m_hideBar->setFixedHeight(h(40));
    connect(m_hideBar, &QPushButton::clicked, this, [this] { setButtonPanelHidden(true); });
    panel->addWidget(m_hideBar);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(w(12), 0, w(12), 0);
    grid->setHorizontalSpacing(w(8));
    grid->setVerticalSpacing(h(m_core.rules().buttonRowGap));
    // The lambdas below refer to the core itself, not to this local name, so they stay valid after
    // the function returns for as long as the core lives.
    MeasuringPanelBase& core = m_core;
    const QList<std::pair<QString, std::function<void()>>> left {
        { QStringLiteral("clear_local_data"), [&core] { core.clearLocalData(); } },
        { QStringLiteral("device_notification_settings"), [&core] { core.openNotificationSettings(); } },
        { QStringLiteral("set_sampling_rate"), [this] { emit samplingAsked(); } },
    };
    const QList<std::pair<QString, std::function<void()>>> right {
        { QStringLiteral("pause_measurement"), [&core] { core.togglePause(); } },
        { QStringLiteral("mark_measurement"), [this] { PanelMarking::markMeasurement(m_core, window()); } },
        { QStringLiteral("other_settings"), [this] { emit settingsAsked(); } },
    };
    // Goes row by row across the two lists, which need three entries each: r = 1, c = 1 gives
    // mark_measurement.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            const auto& [key, action] = c == 0 ? left[r] : right[r];
            QPushButton* b = addAction(m_buttonPanel, key, action);
            b->setFixedHeight(h(35));
            // 140 wide, wider only for a label that needs it.
            b->setMinimumWidth(w(140));
            grid->addWidget(b, r, c, Qt::AlignHCenter);
        }
    }
    m_grid = grid;
    // Hugging columns are as wide as their buttons and stand together in the middle. Otherwise the
    // columns share the whole width and each button is centred in its share, so the pills move
    // apart on a wider screen.
    if (m_core.rules().buttonColumnsHug) {
        auto* middle = new QHBoxLayout;
        middle->setContentsMargins(0, 0, 0, 0);
        middle->addStretch(1);
        middle->addLayout(grid);
        middle->addStretch(1);
        panel->addLayout(middle);
    } else {
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        panel->addLayout(grid);
    }
    column->addWidget(m_buttonPanel);
    return holder;
}

// The control row of the view area, or the full-screen bar: files and save,
// the chart/list toggle, to top and full screen (or its exit).
QWidget* MobilePanelView::buildControls(bool fullscreen, QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(w(10), h(10), w(10), h(10));
    // The stretches spread the items; the 25-unit glyphs and both segments
    // need the whole of a phone's width between the insets.
    row->setSpacing(0);
    // Both control rows use the same keys. The suffix keeps them apart, as list and list@full;
    // without it the full-screen row, built second, would replace the normal row's entries in
    // m_buttons.
    const QString suffix = fullscreen ? QStringLiteral("@full") : QString();
    auto tool = [&](const QString& key, const QString& glyph, auto action) {
        auto* b = new QToolButton(bar);
        b->setObjectName(key + suffix);
        b->setAutoRaise(true);
        b->setText(glyph);
        b->setToolTip(tr_(key));
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QToolButton::clicked, this, action);
        m_buttons.insert(key + suffix, b);
        row->addWidget(b);
    };
    tool(QStringLiteral("file_list"), QStringLiteral("📂"), [this] { emit filesAsked(); });
    tool(QStringLiteral("save_to_file"), QStringLiteral("💾"), [this] { emit saveAsked(); });
    row->addStretch(1);
    QList<QPushButton*> segments;
    const QStringList keys { QStringLiteral("waveform_chart"), QStringLiteral("list") };
    // The position in keys is the index selectView() takes: 0 the chart, 1 the list.
    for (int i = 0; i < keys.size(); ++i) {
        auto* s = new QPushButton(bar);
        s->setObjectName(keys[i] + suffix);
        s->setCheckable(true);
        s->setCursor(Qt::PointingHandCursor);
        s->setMinimumWidth(80);
        s->setFixedHeight(h(30));
        connect(s, &QPushButton::clicked, this, [this, i] { selectView(i); });
        m_buttons.insert(keys[i] + suffix, s);
        segments << s;
        row->addWidget(s);
    }
    // Appended as one entry: the normal row's pair comes first and the full-screen bar's second,
    // in the order the pages are built.
    m_toggles << segments;
    row->addStretch(1);
    tool(QStringLiteral("quick_to_top"), QStringLiteral("⤒"), [this] { scrollToLatest(); });
    if (fullscreen)
        tool(QStringLiteral("exit_fullscreen"), QStringLiteral("🗗"), [this] { exitFullscreen(); });
    else
        tool(QStringLiteral("fullscreen"), QStringLiteral("⛶"), [this] { showFullscreen(); });
    return bar;
}

// The chart and list sit under the control row of the page that is shown.
void MobilePanelView::placeViews()
{
    // Adding the stack to the other column also makes it a child of that page and takes it out of
    // the column it was in.
    if (m_fullscreen) {
        // Undoes the fixed height set below, which binds both the minimum and the maximum;
        // otherwise the views would keep their normal height in full screen.
        m_views->setMinimumHeight(0);
        m_views->setMaximumHeight(QWIDGETSIZE_MAX);
        m_fullColumn->addWidget(m_views, 1);
    } else {
        m_views->setFixedHeight(h(m_core.rules().viewAreaHeight - kControlsHeight));
        m_areaColumn->addWidget(m_views);
    }
    m_pages->setCurrentWidget(m_fullscreen ? m_fullPage : static_cast<QWidget*>(m_scroll));
}

void MobilePanelView::setCards(QWidget* cards)
{
    // The same widget again must stop here, or the next step would delete what is then added.
    if (m_cards == cards)
        return;
    // The view owns its cards: the old ones go at once, and a deleted widget leaves its layout by
    // itself. Do not call this from a signal of the old cards.
    delete m_cards;
    m_cards = cards;
    if (cards)
        m_cardsSlot->addWidget(cards);
}

void MobilePanelView::selectView(int index)
{
    if (index < 0 || index > 1)
        return;
    // There is no early return for an unchanged index: a tap on the checked segment unchecks it,
    // and refreshToggles() has to run after that too.
    m_viewIndex = index;
    refreshToggles();
    redrawViews();
}

void MobilePanelView::scrollToLatest()
{
    if (showsWaveform()) {
        // Starting afresh takes the old charts away, so the redraw must follow to fill the new
        // ones.
        m_chart->startAfresh();
        redrawViews();
    } else {
        m_list->scrollToLatest();
    }
}

void MobilePanelView::showFullscreen()
{
    Orientation::lockPortrait();
    // Set before placeViews(), which reads it to choose the page. The redraw comes after, when the
    // views have their new place.
    m_fullscreen = true;
    placeViews();
    redrawViews();
}

void MobilePanelView::exitFullscreen()
{
    if (m_core.rules().fullscreenExitKeepsPortrait)
        Orientation::lockPortrait();
    else
        Orientation::allowAll();
    m_fullscreen = false;
    placeViews();
    redrawViews();
}

void MobilePanelView::setButtonPanelHidden(bool hidden)
{
    // A closed core is left alone: the choice is neither applied nor saved.
    if (m_core.isClosed())
        return;
    // The settings are copied, one field is changed and the whole is handed back, so the others
    // stay as they were. saveSettings() takes no argument and so has to come after setSettings().
    DeviceSettings s = m_core.settings();
    s.hideButtonPanel = hidden;
    m_core.setSettings(s);
    refreshButtons();
    m_core.saveSettings();
}

void MobilePanelView::redrawViews()
{
    // Only the view in front is fed; the other keeps what it had and is out of date until it is
    // chosen. So a change of view has to end in this method, as selectView() does.
    m_views->setCurrentWidget(showsWaveform() ? static_cast<QWidget*>(m_chart) : m_list);
    if (showsWaveform())
        m_chart->draw(
            PanelChartModel::mobileFrame(m_core.family(), m_core.measurements(), m_core.settings()));
    else
        m_list->refresh(m_core.measurements(), m_core.settings(), m_core.device(), &m_core);
}
