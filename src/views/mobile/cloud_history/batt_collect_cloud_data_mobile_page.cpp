/*
 * Fits a battery statistics view, a cell chart and a loading overlay into the shared mobile
 * history page, with both views working on the page's one controller. A change of the selected
 * channel runs showChosenView, and chartView answers with the cell chart for channel 2 outside
 * full screen. The overlay follows the controller's switching state and is kept at the page's
 * size.
 */
#include "views/mobile/cloud_history/batt_collect_cloud_data_mobile_page.h"

#include "controllers/cloud_history/batt_collect_cloud_data_controller.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "views/mobile/cloud_history/batt_cell_mobile_views.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_cell_group.h"
#include "widgets/cloud_history/history_style.h"

#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

BattCollectCloudDataMobilePage::BattCollectCloudDataMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryMobilePage(std::make_unique<BattCollectCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("BattCollectCloudDataMobilePage"));
    BattCollectCloudDataController& c = battController();
    m_statistics = new BattStatisticsMobileView(c, this);
    replaceStatistics(m_statistics);
    m_cellChart = new HistoryCellChart(c, viewArea(), HistoryCellChart::Look::Phone);
    // A pinch zooms the cells as it does the waveform.
    m_cellChart->chart()->setTouchForm(true);
    viewArea()->addWidget(m_cellChart);

    // The card over the whole page while a tab switch pauses.
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The overlay joins no layout here, so followSwitch and resizeEvent have to set its geometry
    // by hand.
    m_loading = new QWidget(this);
    m_loading->setObjectName(QStringLiteral("battLoadingOverlay"));
    auto* centre = new QVBoxLayout(m_loading);
    auto* card = new QFrame(m_loading);
    card->setObjectName(QStringLiteral("battLoadingCard"));
    card->setStyleSheet(QStringLiteral("#battLoadingCard { background: %1; border-radius: 12px; }")
                            .arg(cssColor(ext.cardBackgroundColor)));
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(32, 24, 32, 24);
    inner->setSpacing(16);
    auto* spinner = new QProgressBar(card);
    // Equal minimum and maximum of 0 put the bar into its busy state, which needs no progress
    // values.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(120, 6);
    inner->addWidget(spinner, 0, Qt::AlignHCenter);
    QLabel* text = HistoryStyle::label(tr_("loading"), ScreenUtil::spPx(16), card, true);
    text->setAlignment(Qt::AlignCenter);
    inner->addWidget(text);
    centre->addWidget(card, 0, Qt::AlignCenter);
    // A child not hidden explicitly would appear together with the page.
    m_loading->hide();

    connect(&c, &BattCollectCloudDataController::switchingChannelChanged, this,
        &BattCollectCloudDataMobilePage::followSwitch);
    connect(&c, &CloudHistoryController::selectedChannelChanged, this,
        &BattCollectCloudDataMobilePage::showChosenView);
}

BattCollectCloudDataMobilePage::~BattCollectCloudDataMobilePage()
{
    // The switch's timers stop with the page: neither fires into it later.
    battController().onClose();
}

BattCollectCloudDataController& BattCollectCloudDataMobilePage::battController() const
{
    // The cast holds because the constructor gives the base a BattCollectCloudDataController;
    // another controller type there would make it undefined.
    return static_cast<BattCollectCloudDataController&>(controller());
}

// m_cellChart stays null until the constructor creates it, so an earlier call gets the base's
// view.
QWidget* BattCollectCloudDataMobilePage::chartView() const
{
    // Full screen keeps the waveform even on the cell tab.
    if (m_cellChart && !isFullscreen() && battController().selectedChannel() == 2)
        return m_cellChart;
    return CloudHistoryMobilePage::chartView();
}

void BattCollectCloudDataMobilePage::followSwitch()
{
    // The size is taken afresh before showing, and raise() lifts the overlay above siblings
    // created after it.
    m_loading->setGeometry(rect());
    m_loading->setVisible(battController().isSwitchingChannel());
    m_loading->raise();
}

void BattCollectCloudDataMobilePage::resizeEvent(QResizeEvent* e)
{
    CloudHistoryMobilePage::resizeEvent(e);
    // A resize can only be passed on once the constructor has created the overlay.
    if (m_loading)
        m_loading->setGeometry(rect());
}
