/*
 * Builds the measuring panel's widgets for one family and keeps them in step with the core, which
 * holds the readings, settings and pause state. The constructor lays out either the family's own
 * frame or a column of top bar, cards, chart and list row and buttons, then connects the core's
 * signals before starting it. Throttled redraws and state changes both end in refreshes of chart,
 * list and frame; a state change rebuilds the quantity toggle first. Button actions go to the core
 * or to helpers, and sub-pages are pushed onto the stack that holds the root page.
 */
#include "widgets/panel/measuring_panel_view.h"

#include "controllers/device_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/icons.h"
#include "widgets/light_shadow.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_action_row.h"
#include "widgets/panel/panel_card.h"
#include "widgets/panel/panel_cards_view.h"
#include "widgets/panel/panel_export.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/panel_marking.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/panel/sampling_interval_sheet.h"
#include "widgets/panel/share_expiry_label.h"
#include "widgets/panel/sub_page_stack.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{

// Toggle leaves the switch for the closing return, which also answers for a value outside the
// enum. With no default label, a compiler can still warn here when a kind is added.
PanelChartModel::Layout chartModelLayout(PanelChartLayout::Kind kind)
{
    switch (kind) {
    case PanelChartLayout::Kind::Stacked:
        return PanelChartModel::Layout::Stacked;
    case PanelChartLayout::Kind::Combined:
        return PanelChartModel::Layout::Combined;
    case PanelChartLayout::Kind::Toggle:
        break;
    }
    return PanelChartModel::Layout::Toggle;
}

// The row of the chart's and the list's cards: each card's light shadow
// painted on the margin round it.
class CardRow : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Direct children only: geometry() is in the parent's coordinates, so the shadow of a card
        // nested deeper would land in the wrong place.
        for (QWidget* card : findChildren<QWidget*>(QStringLiteral("panelCard"), Qt::FindDirectChildrenOnly))
            if (card->isVisible())
                paintLightShadow(p, QRectF(card->geometry()), 12);
    }
};

}

// The chart model is built from *m_core, so the core must be initialised before it. The device is
// moved into the core, which is why the body asks m_core->device() and not the parameter. The
// closing onStateChanged() gives the widgets their first content.
MeasuringPanelView::MeasuringPanelView(
    const PanelFamily& family, std::optional<DeviceModel> device, QWidget* parent, PageServices services)
    : QWidget(parent)
    , m_family(family)
    , m_services(std::move(services))
    , m_core(new MeasuringPanelBase(family, std::move(device), PanelPlatform::Desktop, this))
    , m_chartModel(new PanelChartModel(
          *m_core, chartModelLayout(family.chartLayout.kind), family.windowQuantity, this))
    , m_statusModel(family, PanelPlatform::Desktop)
{
    setObjectName(QStringLiteral("measuringPanelView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new SubPageStack(this);
    outer->addWidget(m_stack);

    // A family frame gets only the chart and list row: no top bar, expiry label or buttons are
    // built here. refreshFrame() and the text getters test for that.
    if (m_family.makeFrame) {
        m_cards = m_family.makeFrame(*this, buildThirdRow());
        m_cards->attach(*m_core);
        m_stack->setRootPage(m_cards);
    } else {
        auto* main = new QWidget(m_stack);
        auto* column = new QVBoxLayout(main);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(buildTopBar());
        if (m_family.makeCards) {
            m_cards = m_family.makeCards(main);
            m_cards->attach(*m_core);
            column->addWidget(m_cards);
        }
        m_expiry = new ShareExpiryLabel(main);
        column->addWidget(m_expiry);
        column->addWidget(buildThirdRow(), 1);
        column->addWidget(buildButtonRow());
        m_stack->setRootPage(main);
    }

    // refreshList() starts this timer when the received count has changed, giving one more refresh
    // 300 ms later; a start while it runs begins the wait again. That refresh finds the count
    // unchanged unless readings came in meanwhile, so it does not repeat by itself. The timer must
    // exist before the core starts, as the refreshes below use it.
    m_listTimer = new QTimer(this);
    m_listTimer->setSingleShot(true);
    m_listTimer->setInterval(300);
    connect(m_listTimer, &QTimer::timeout, this, [this] { refreshList(); });

    connect(m_core, &MeasuringPanelBase::redraw, this, &MeasuringPanelView::onThrottledRedraw);
    connect(m_core, &MeasuringPanelBase::stateChanged, this, &MeasuringPanelView::onStateChanged);

    connect(m_chartModel, &PanelChartModel::windowReset, this, [this] {
        for (TimeSeriesChart* chart : m_charts)
            chart->resetZoom();
    });
    // The status items read the registry's copy; the core relays its change
    // notices (link and alert changes come here, readings at the redraw pace).
    if (m_core->device())
        if (DeviceController* devices = m_services.devices)
            m_deviceRx = devices->getDeviceRx(m_core->device()->deviceId);
    // Only the frame is refreshed here; the chart and the list wait for the redraw and state
    // signals.
    connect(m_core, &MeasuringPanelBase::deviceChanged, this, [this] { refreshFrame(); });
    m_core->useDevices(m_services.devices);
    m_core->start();
    onStateChanged();
}

MeasuringPanelView::~MeasuringPanelView()
{
    // The core is a child object, deleted by the base destructor after this class's members are
    // gone. Closing it here happens while they still exist.
    m_core->close();
}

QWidget* MeasuringPanelView::buildTopBar()
{
    m_topBar = new PanelTopBar(m_family.categoryKey, m_services.mqtt, this);
    m_topBar->setUnknownConnectionAsWifi(m_family.unknownConnectionAsWifi);
    m_topBar->setStackedItems(true);
    m_topBar->setNetworkAmongItems(m_family.networkAmongStatusItems);
    // A family without a cloud page gets no action at all. The device is looked up at the click,
    // and without one the click does nothing.
    if (m_family.makeCloudDataPage)
        m_topBar->setCloudDataAction([this] {
            if (m_core->device())
                pushPage(m_family.makeCloudDataPage(*m_core->device(), m_services, nullptr));
        });
    return m_topBar;
}

QWidget* MeasuringPanelView::buildThirdRow()
{
    auto* area = new CardRow(this);
    auto* row = new QHBoxLayout(area);
    // These margins and the spacing are also the room in which CardRow paints the cards' shadows;
    // at zero there would be none left for them.
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    row->addWidget(buildChartPanel(area), 1);
    row->addWidget(buildListPanel(area), 1);
    return area;
}

QWidget* MeasuringPanelView::buildButtonRow()
{
    auto* bar = new PanelActionRow(this);
    struct ActionButton {
        const char* key;
        const char* icon;
        std::function<void()> action;
    };
    // Each key serves as translation key, as the name handed to the row and as the key in
    // m_buttons. refreshPauseButton() looks up "pause_measurement", so a renamed key must change
    // there too.
    const QList<ActionButton> actions {
        { "open_local_file", "📂", [this] { showFileList(); } },
        { "save_to_file", "💾", [this] { saveToFile(); } },
        { "clear_local_data", "🗑", [this] { m_core->clearLocalData(); } },
        { "device_notification_settings", "🔔", [this] { m_core->openNotificationSettings(); } },
        { "set_sampling_rate", "⏱", [this] { showAcquisitionFrequencySettings(); } },
        { "pause_measurement", "⏸", [this] { m_core->togglePause(); } },
        { "mark_measurement", "🔖", [this] { markMeasurement(); } },
        { "other_settings", "⚙", [this] { openOtherSettings(); } },
    };
    for (const ActionButton& s : actions) {
        // A family without a limits route has no such button, so actionButton() returns null for
        // this key.
        if (QLatin1String(s.key) == QLatin1String("device_notification_settings")
            && m_family.limitsRoute.isEmpty())
            continue;
        const QString key = QString::fromLatin1(s.key);
        m_buttons.insert(key, bar->addAction(key, QString::fromUtf8(s.icon), tr_(s.key), s.action));
    }
    return bar;
}

bool MeasuringPanelView::eventFilter(QObject* watched, QEvent* event)
{
    // The viewports are watched rather than the views, since a scroll bar that appears narrows the
    // viewport without resizing its view. The event is not consumed and still reaches the
    // viewport.
    if (event->type() == QEvent::Resize) {
        if (m_listView && watched == m_listView->viewport())
            layoutListColumns();
        else if (m_chartScroll && watched == m_chartScroll->viewport())
            fitChartHeights();
    }
    return QWidget::eventFilter(watched, event);
}

QPushButton* MeasuringPanelView::actionButton(const QString& key) const
{
    return m_buttons.value(key);
}

int MeasuringPanelView::effectiveChannel() const
{
    return m_chartModel->effectiveChannel();
}

QStringList MeasuringPanelView::toggleKeys() const
{
    QStringList keys;
    for (int c : m_toggleChannels)
        keys << m_family.quantities[c].key;
    return keys;
}

void MeasuringPanelView::selectChannel(int channel)
{
    // The toggle and the chart are refreshed even when the channel stays the same; only the zoom
    // and the hidden series are then left as the user set them.
    const bool changed = m_chartModel->selectChannel(channel);
    rebuildToggle();
    // Another quantity starts as a fresh chart: zoom, pan and hidden series reset.
    if (changed) {
        m_chart->resetZoom();
        m_chart->showAllSeries();
    }
    refreshChart();
}

void MeasuringPanelView::rebuildToggle()
{
    if (!m_toggle || m_family.chartTitle)
        return; // one quantity with its title, or every quantity charted: no toggle
    const QList<int> channels = m_chartModel->toggleChannels();
    // Buttons are remade only when the list of channels differs; otherwise they stay and just get
    // their state and style again below.
    if (channels != m_toggleChannels) {
        for (QAbstractButton* b : m_toggle->buttons()) {
            m_toggle->removeButton(b);
            // Deleted later, so that a button outlives its own click handler if that is what led
            // here. Until then it still takes a place in the row.
            b->deleteLater();
        }
        m_toggleChannels = channels;
        // With three old buttons waiting for deletion and the stretch behind them, count() is 4
        // and at is 3: the new ones go in at 3, 4 and so on, each pushing the stretch along.
        const int at = m_toggleRow->count() - 1; // before the closing stretch
        for (int i = 0; i < channels.size(); ++i) {
            auto* b = new QPushButton(tr_(m_family.quantities[channels[i]].key), m_toggleRow->parentWidget());
            b->setCheckable(true);
            b->setFixedHeight(32);
            b->setObjectName(QStringLiteral("toggle_") + m_family.quantities[channels[i]].key);
            // The id is the position in the toggle, not the channel: button(i) below relies on it,
            // and m_toggleChannels[i] leads back to the channel.
            m_toggle->addButton(b, i);
            m_toggleRow->insertWidget(at + i, b);
        }
    }
    const int highlighted = m_chartModel->highlightedToggle();
    const AppThemeExtension& ext = AppThemeExtension::current();
    for (int i = 0; i < m_toggleChannels.size(); ++i) {
        QAbstractButton* b = m_toggle->button(i);
        const bool on = i == highlighted;
        b->setChecked(on);
        // Each segment in its own fill to its edge, the chosen one's text
        // bold. No padding above and below (the buttons' general 8 px would
        // leave the 32 px less than a line).
        const QColor fill = on ? ext.buttonBackgroundColor : ext.inputBackgroundColor;
        const QColor text = on ? ext.headerForegroundColor : withAlpha(ext.textColor, 0.7);
        b->setStyleSheet(
            QStringLiteral("background: %1; color: %2; border-radius: 8px; font-size: 13px;"
                           " %3 border: 2px solid %1; padding: 0px 10px;")
                .arg(cssColor(fill), cssColor(text), on ? QStringLiteral("font-weight: bold;") : QString()));
        // The icon is drawn in the text's colour, so it is made again whenever the highlight may
        // have moved. A quantity without an entry keeps its text alone.
        const auto icon = m_family.toggleIcons.constFind(m_family.quantities[m_toggleChannels[i]].key);
        if (icon != m_family.toggleIcons.cend()) {
            b->setIcon(Icons::icon(*icon, text, 14));
            b->setIconSize(QSize(14, 14));
        }
        // At least the family's least width, and never narrower than its
        // name in the style just set (a longer translation would otherwise
        // lose both ends).
        b->setMinimumWidth(std::max(m_family.toggleMinWidth, b->sizeHint().width()));
    }
}

void MeasuringPanelView::onThrottledRedraw()
{
    m_chartModel->noteRedraw();
    refreshChart();
    refreshList();
    refreshFrame();
    // Emitted last, so that a listener finds the chart, list and frame already refreshed.
    emit redrawn();
}

void MeasuringPanelView::onStateChanged()
{
    // The model is told first, because rebuildToggle() takes both the channels and the highlighted
    // position from it.
    m_chartModel->noteStateChanged();
    rebuildToggle();
    refreshChart();
    refreshList();
    refreshFrame();
}

void MeasuringPanelView::refreshFrame()
{
    const std::optional<DeviceModel>& device = m_core->device();
    if (!device)
        return;
    if (m_cards)
        m_cards->refresh(*m_core);
    if (!m_topBar)
        return; // a family frame shows the rest itself
    m_topBar->setDevice(*device);
    // Needs no null check of its own: the label is built in the same branch as the top bar tested
    // above.
    m_expiry->showText(m_statusModel.shareExpiryText(*device));

    refreshTopBar(*device);
    refreshPauseButton();
}

void MeasuringPanelView::refreshTopBar(const DeviceModel& device)
{
    // Status items read the registry's copy; without a registry, the page's own.
    const DeviceModel& rx = m_deviceRx ? m_deviceRx->value() : device;
    const PanelStatusModel::Status s = m_statusModel.status(*m_core, rx);
    PanelTopBar::Status status;
    status.connection = rx.connectionType;
    status.online = s.online;
    status.alertPoints = int(s.alertPoints);
    status.intervalText = s.intervalText;
    status.readingTime = s.readingTime;
    status.categoryText = s.categoryText;
    m_topBar->setStatus(status);
}

// The pause button's look follows the pause state; it is restyled only when that changes.
void MeasuringPanelView::refreshPauseButton()
{
    // m_pausedShown keeps the state last drawn as 0 or 1. A frame without this button returns here
    // and leaves it alone.
    QPushButton* pause = m_buttons.value(QStringLiteral("pause_measurement"));
    const bool paused = m_core->isPaused();
    if (!pause || m_pausedShown == int(paused))
        return;
    m_pausedShown = int(paused);
    setPanelActionIcon(pause, paused ? QStringLiteral("▶") : QStringLiteral("⏸"));
    // The button names what a press will do, not the present state: while paused it offers to
    // resume.
    pause->setText(tr_(paused ? "resume_measurement" : "pause_measurement"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    setPanelActionBackground(pause, paused ? QColor(0xFF494949) : ext.buttonBackgroundColor);
}

QString MeasuringPanelView::statusText() const
{
    return m_topBar ? m_topBar->statusText() : QString();
}
QString MeasuringPanelView::expiryText() const
{
    return m_expiry ? m_expiry->text() : QString();
}
QString MeasuringPanelView::groupAddressText() const
{
    return m_topBar ? m_topBar->groupAddressText() : QString();
}

void MeasuringPanelView::pushPage(QWidget* page)
{
    m_stack->pushPage(page);
}

void MeasuringPanelView::popPage()
{
    m_stack->popPage();
}

QWidget* MeasuringPanelView::currentSubPage() const
{
    return m_stack->currentSubPage();
}

void MeasuringPanelView::markMeasurement()
{
    PanelMarking::markMeasurement(*m_core, window());
}

void MeasuringPanelView::saveToFile()
{
    PanelExport::saveToFile(this, *m_core);
}

void MeasuringPanelView::showFileList()
{
    // The folder goes by the device's id, so without a device the button does nothing.
    if (m_core->device())
        PanelExport::openDeviceFolder(m_core->device()->deviceId);
}

void MeasuringPanelView::showAcquisitionFrequencySettings()
{
    SamplingIntervalSheet::openFor(m_family.sampling, *m_core, window());
}

void MeasuringPanelView::openOtherSettings()
{
    if (!m_core->device())
        return;
    const DeviceModel& d = *m_core->device();
    OtherSettingsPage::Args args;
    args.settings = m_core->settings();
    args.device = d;
    args.isControlRestricted = m_core->controlRestricted();
    args.services = m_services;
    // The settings page holds these callbacks and calls them later. The QPointer turns null when
    // the view is destroyed, and each callback then does nothing.
    QPointer<MeasuringPanelView> self(this);
    args.onSettingsChanged = [self](const DeviceSettings& s) {
        if (self)
            self->applySettings(s);
    };
    args.pushPage = [self](QWidget* page) {
        if (self)
            self->pushPage(page);
    };
    args.close = [self] {
        if (!self)
            return;
        // The page leaves the stack before the family's hook runs, and a closed core skips the
        // hook.
        self->popPage();
        if (self->m_family.onOtherSettingsClosed && !self->m_core->isClosed())
            self->m_family.onOtherSettingsClosed(*self->m_core);
    };
    pushPage(new OtherSettingsPage(m_family, std::move(args)));
}

// The order matters: the header is dropped and the core gets the new settings before
// saveSettings(), which takes no argument and so works from what the core holds. The views are
// refreshed only once the save has finished. After the core is closed nothing is applied or saved.
void MeasuringPanelView::applySettings(const DeviceSettings& settings)
{
    if (m_core->isClosed())
        return;
    // New settings: a kept list header is made anew, in the language of now.
    if (m_listModel)
        m_listModel->retakeHeader();
    m_core->setSettings(settings);
    QPointer<MeasuringPanelView> self(this);
    // The pointer is a parameter rather than a capture: a coroutine keeps its parameters in its
    // own frame, while captures would vanish with the temporary lambda at the first suspension.
    [](QPointer<MeasuringPanelView> self) -> QCoro::Task<void> {
        co_await self->m_core->saveSettings();
        // The view may have been destroyed while the save was pending, so the pointer is tested
        // again.
        if (self)
            self->onStateChanged();
    }(self);
}
