#include "widgets/cloud_history/cloud_history_mobile_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_export_flow.h"
#include "controllers/language_controller.h"
#include "platform/orientation.h"
#include "platform/screen_util.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_channel_tabs.h"
#include "widgets/cloud_history/history_chart_stack.h"
#include "widgets/cloud_history/history_daily_chart.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_mobile_statistics.h"
#include "widgets/cloud_history/history_page_actions.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_statistics_card.h"
#include "widgets/cloud_history/history_style.h"
#include "widgets/cloud_history/history_waveform_section.h"
#include "widgets/elided_label.h"
#include "widgets/panel/mobile_file_sheet.h"
#include "widgets/panel/mobile_header_look.h"
#include "widgets/panel/mobile_save_dialog.h"
#include "widgets/panel/sub_page_bar.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

constexpr int kControlsHeight = 80; // the fourth row's share above its view
constexpr int kFullscreenBarHeight = 60;

// A white label of the first row.
QLabel* whiteLabel(const QString& text, int sp, QWidget* parent, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent; font-size: %1px; %2")
                         .arg(ScreenUtil::spPx(sp))
                         .arg(bold ? QStringLiteral("font-weight: bold;") : QString()));
    return l;
}

// An action of the top bar: its icon above its label, white, no pressed look.
QPushButton* topAction(const QString& icon, const QString& label, QWidget* parent)
{
    auto* b = new QPushButton(icon + QLatin1Char('\n') + label, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none;"
                                    " font-size: %1px; padding: 2px; }")
                         .arg(ScreenUtil::spPx(11)));
    return b;
}

// An icon button of a control bar, in the accent colour.
QToolButton* controlButton(const QString& icon, const QString& tooltipKey, QWidget* parent)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* b = new QToolButton(parent);
    b->setText(icon);
    b->setToolTip(tr_(tooltipKey));
    b->setAccessibleName(tr_(tooltipKey));
    b->setProperty("controlKey", tooltipKey);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(ScreenUtil::wPx(36), ScreenUtil::hPx(36));
    b->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent; border: none;"
                                    " font-size: %2px; }")
                         .arg(cssColor(ext.accentColor))
                         .arg(ScreenUtil::spPx(18)));
    return b;
}

// The full-screen bar: its faint accent line painted along its own foot
// (a style sheet's border is not drawn on a plain frame).
class FootLinedBar : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        QColor line = AppThemeExtension::current().accentColor;
        line.setAlphaF(0.1f);
        QPainter p(this);
        p.fillRect(QRect(0, height() - 1, width(), 1), line);
    }
};

// The frame of a control bar; the full-screen bar is fixed at 60 with a
// faint accent line under it.
QFrame* controlBarFrame(bool fullscreen, QWidget* parent)
{
    QFrame* bar = fullscreen ? new FootLinedBar(parent) : new QFrame(parent);
    bar->setObjectName(
        fullscreen ? QStringLiteral("historyFullscreenBar") : QStringLiteral("historyControls"));
    if (fullscreen)
        bar->setFixedHeight(ScreenUtil::hPx(kFullscreenBarHeight));
    return bar;
}

// The row of a control bar.
QHBoxLayout* controlBarRow(bool fullscreen, QWidget* bar)
{
    auto* row = new QHBoxLayout(bar);
    // The normal bar's row is padded 10 all round; the full-screen bar,
    // fixed at 60, keeps its sides at 8.
    if (fullscreen)
        row->setContentsMargins(ScreenUtil::wPx(8), 0, ScreenUtil::wPx(8), 0);
    else
        row->setContentsMargins(
            ScreenUtil::wPx(10), ScreenUtil::hPx(10), ScreenUtil::wPx(10), ScreenUtil::hPx(10));
    row->setSpacing(ScreenUtil::wPx(2));
    return row;
}

// One segment of the chart/list toggle: the selected segment in the header
// colour (the full-screen bar's in its fixed light blue), the other on the
// input background. The full-screen bar's colours are fixed, its white label
// on the light blue included; the normal bar's follow the theme.
QPushButton* toggleSegment(int i, bool fullscreen, const HistoryMobileSetup& setup, QWidget* toggle)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QColor on = fullscreen ? QColor(0xFF49A1FF) : ext.headerBackgroundColor;
    const QColor off = fullscreen ? QColor(0xFFE0E0E0) : ext.inputBackgroundColor;
    const QColor offText = fullscreen ? QColor::fromRgba(0xDD000000) : QColor::fromRgba(0xDD414040);
    const struct {
        const char* icon;
        const char* key;
    } kSegments[] = { { "📈", "waveform_chart" }, { "📅", "measurement_list_short" } };
    auto* s = new QPushButton(
        QString::fromUtf8(kSegments[i].icon) + QLatin1Char(' ') + tr_(kSegments[i].key), toggle);
    s->setCheckable(true);
    s->setProperty("controlKey", QString::fromLatin1(kSegments[i].key));
    s->setFixedHeight(ScreenUtil::hPx(30));
    s->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; padding: 0 %5px;"
                                    " font-size: %6px; border-%7-radius: 6px; border-%8-radius: 6px; }"
                                    " QPushButton:checked { background: %3; color: %4; }")
                         .arg(cssColor(off), cssColor(offText), cssColor(on), cssColor(QColor(Qt::white)))
                         .arg(ScreenUtil::wPx(8))
                         .arg(ScreenUtil::spPx(fullscreen ? 12 : setup.toggleTextPt))
                         .arg(i == 0 ? QStringLiteral("top-left") : QStringLiteral("top-right"),
                             i == 0 ? QStringLiteral("bottom-left") : QStringLiteral("bottom-right")));
    if (!fullscreen && setup.toggleMinWidth > 0)
        s->setMinimumWidth(ScreenUtil::wPx(setup.toggleMinWidth));
    return s;
}

// A bar's controls in the order they stand.
struct ControlBarWidgets {
    QWidget* files;
    QWidget* save;
    QWidget* toggle;
    QWidget* top;
    QWidget* screen;
};

// A bar's controls in their row: grouped (files and save, the toggle in the
// middle, top and screen), or each in an equal share.
void placeControls(QHBoxLayout* row, bool grouped, const ControlBarWidgets& w)
{
    if (grouped) {
        row->addWidget(w.files);
        row->addWidget(w.save);
        row->addStretch(1);
        row->addWidget(w.toggle);
        row->addStretch(1);
        row->addWidget(w.top);
        row->addWidget(w.screen);
    } else {
        for (QWidget* c : { w.files, w.save, w.toggle, w.top, w.screen })
            row->addWidget(c, 1, Qt::AlignCenter);
    }
}

}

CloudHistoryMobilePage::CloudHistoryMobilePage(
    std::unique_ptr<CloudHistoryController> controller, QWidget* parent, const PageServices& services)
    : CloudHistoryPageBase(std::move(controller), parent)
{
    setObjectName(QStringLiteral("cloudHistoryMobilePage"));
    setAttribute(Qt::WA_StyledBackground);
    actions().setDialogForm(HistoryDialogForm::Phone);
    m_modes = new QStackedLayout(this);

    QVBoxLayout* column = buildScrolledColumn();
    column->addWidget(buildFirstRow());
    buildViewArea();
    column->addLayout(buildCards(services));
    column->addWidget(buildFourthRow());
    // The rows are taller than the screen, so the scroll gives them their
    // least height: let that be the height they ask for, or a card's lines
    // are squeezed.
    for (QWidget* w : { static_cast<QWidget*>(m_queryCard), static_cast<QWidget*>(m_statistics) })
        w->setSizePolicy(w->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    if (m_controller->family().mobile.statistics) {
        m_ownStatistics = new HistoryMobileStatistics(*m_controller, m_rows);
        replaceStatistics(m_ownStatistics);
    }
    m_scroll->setWidget(m_rows);
    m_modes->addWidget(m_scroll);
    m_modes->addWidget(buildFullscreenBody());
    placeView();

    followControllerAndStart();
}

QVBoxLayout* CloudHistoryMobilePage::buildScrolledColumn()
{
    // The normal page: the four rows in one scroll.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("historyPageScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled by touch (and the wheel): no bar over the rows' right edge.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QWidget(m_scroll);
    m_rows->installEventFilter(this);
    auto* column = new QVBoxLayout(m_rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ScreenUtil::hPx(8));
    return column;
}

void CloudHistoryMobilePage::buildViewArea()
{
    // The chart and the list share one area, placed into the fourth row or
    // the full-screen body; both are built once and keep their state.
    m_view = new QStackedWidget(this);
    m_view->setObjectName(QStringLiteral("historyViewArea"));
    // A family that stacks its charts shows the stack in the chart segment;
    // the others the waveform section with its tabs.
    if (m_controller->family().mobile.stack.isEmpty()) {
        m_waveform = new HistoryWaveformSection(*m_controller, m_view, HistoryWaveformSection::Form::Phone);
        m_view->addWidget(m_waveform);
    } else {
        m_stack = new HistoryChartStack(*m_controller, m_view);
        m_view->addWidget(m_stack);
    }
    m_list = new HistoryListSection(*m_controller,
        { .openFolder = [this] { showFileList(); }, .save = [this] { saveToFile(); } }, m_view,
        HistoryListSection::Form::Phone);
    m_view->addWidget(m_list);
}

QLayout* CloudHistoryMobilePage::buildCards(const PageServices& services)
{
    m_queryCard = new HistoryQueryCard(*m_controller,
        { .quick = [this] { showQuickDateTimeDialog(); },
            .download = [this] { downloadFile(); },
            .email = [this] { showSendEmailDialog(); } },
        services.language, m_rows, HistoryQueryCard::Form::Phone);
    auto* padded = new QVBoxLayout();
    padded->setContentsMargins(ScreenUtil::wPx(8), 0, ScreenUtil::wPx(8), 0);
    padded->setSpacing(ScreenUtil::hPx(8));
    padded->addWidget(m_queryCard);
    m_statistics = new HistoryStatisticsCard(*m_controller, m_rows);
    m_thirdRow = m_statistics;
    // The card takes the phone's width and arranges its figures narrow
    // there, rather than widening the page to its wide arrangement.
    m_statistics->setMinimumWidth(1);
    // Where the chart stacks every quantity, the card's channel is chosen by
    // tabs standing on it.
    auto* statistics = new QVBoxLayout();
    statistics->setSpacing(0);
    if (m_stack && m_controller->family().tabCount() + (m_controller->family().energyTab ? 1 : 0) > 1) {
        m_channelTabs = new HistoryChannelTabs(*m_controller, m_rows);
        statistics->addWidget(m_channelTabs);
    }
    statistics->addWidget(m_statistics);
    padded->addLayout(statistics);
    return padded;
}

QWidget* CloudHistoryMobilePage::buildFirstRow()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* row = new QFrame(this);
    row->setObjectName(QStringLiteral("historyFirstRow"));
    // The gradient's top as the panels' first row has it, so white reads on it.
    row->setStyleSheet(QStringLiteral("#historyFirstRow { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                                      " stop:0 %1, stop:1 %2); }")
                           .arg(cssColor(ext.gradientStartColor), cssColor(ext.gradientEndColor)));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(
        ScreenUtil::wPx(8), ScreenUtil::hPx(6), ScreenUtil::wPx(8), ScreenUtil::hPx(10));
    column->setSpacing(ScreenUtil::hPx(8));
    column->addWidget(buildTopBar(row));
    m_dailyChart = new HistoryDailyChart(row);
    m_dailyChart->setDateAxis(m_controller->family().dailyDateAxis);
    const HistoryMobileSetup& mobile = m_controller->family().mobile;
    m_dailyChart->setPhoneForm(mobile.dailyChartHeight, mobile.dailyLabelLift);
    if (mobile.dailySpansScreen)
        m_dailyChart->setPhoneMinimumWidth(ScreenUtil::screenSize().width() - ScreenUtil::wPx(24));
    column->addWidget(m_dailyChart);
    column->addWidget(buildDeviceInfo(row));
    return row;
}

QWidget* CloudHistoryMobilePage::buildTopBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    m_back = topAction(QString::fromUtf8("←"), tr_("return_to_panel"), bar);
    m_back->setObjectName(QStringLiteral("historyBack"));
    connect(m_back, &QPushButton::clicked, this, [this] { closeSubPage(this); });
    row->addWidget(m_back);
    auto* title = whiteLabel(tr_("cloud_data_query"), 17, bar, true);
    title->setAlignment(Qt::AlignCenter);
    row->addWidget(title, 1);
    m_delete = topAction(QString::fromUtf8("🗑"), tr_("clear_cloud_data"), bar);
    m_delete->setObjectName(QStringLiteral("historyDelete"));
    connect(m_delete, &QPushButton::clicked, this, [this] { showDeleteDialog(); });
    row->addWidget(m_delete);
    return bar;
}

QWidget* CloudHistoryMobilePage::buildDeviceInfo(QWidget* parent)
{
    auto* info = new QWidget(parent);
    auto* lines = new QVBoxLayout(info);
    lines->setContentsMargins(ScreenUtil::wPx(4), 0, ScreenUtil::wPx(4), 0);
    lines->setSpacing(0);
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(ScreenUtil::wPx(8));
    grid->setVerticalSpacing(ScreenUtil::hPx(4));
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    const int pt = m_controller->family().mobile.infoPt;
    m_id = whiteLabel(tr_("device_id_colon") + device().deviceId, pt, info);
    grid->addWidget(m_id, 0, 0);
    auto* name = new ElidedLabel(info);
    name->setStyleSheet(m_id->styleSheet());
    name->setFullText(tr_("name_colon") + device().deviceName);
    m_name = name;
    grid->addWidget(m_name, 0, 1);
    m_term = whiteLabel(QString(), pt, info);
    grid->addWidget(m_term, 1, 0);
    m_total = whiteLabel(QString(), pt, info);
    grid->addWidget(m_total, 1, 1);
    auto* period = new ElidedLabel(info);
    period->setStyleSheet(m_id->styleSheet());
    m_period = period;
    // The two columns' lines 4 apart, the time range 8 under them.
    lines->addLayout(grid);
    lines->addSpacing(ScreenUtil::hPx(8));
    lines->addWidget(m_period);
    return info;
}

QWidget* CloudHistoryMobilePage::buildFourthRow()
{
    m_fourthRow = new QWidget(this);
    m_fourthRow->setObjectName(QStringLiteral("historyFourthRow"));
    m_fourthRow->setFixedHeight(ScreenUtil::hPx(m_controller->family().mobile.fourthRowHeight));
    m_rowHost = new QVBoxLayout(m_fourthRow);
    m_rowHost->setContentsMargins(0, 0, 0, 0);
    m_rowHost->setSpacing(0);
    QWidget* controls = buildControls(false, m_fourthRow);
    controls->setMinimumHeight(ScreenUtil::hPx(kControlsHeight));
    m_rowHost->addWidget(controls);
    return m_fourthRow;
}

QWidget* CloudHistoryMobilePage::buildControls(bool fullscreen, QWidget* parent)
{
    QFrame* bar = controlBarFrame(fullscreen, parent);
    QHBoxLayout* row = controlBarRow(fullscreen, bar);
    QList<QAbstractButton*>& controls = m_controls[fullscreen ? 1 : 0];
    const auto add = [&](const QString& icon, const QString& key, auto action) {
        QToolButton* b = controlButton(icon, key, bar);
        connect(b, &QToolButton::clicked, this, action);
        controls.append(b);
        return b;
    };
    QToolButton* files = add(QString::fromUtf8("📂"), QStringLiteral("file_list"), [this] { showFileList(); });
    QToolButton* save = add(QString::fromUtf8("💾"), QStringLiteral("save_to_file"), [this] { saveToFile(); });
    QWidget* toggle = buildDisplayToggle(fullscreen, bar, controls);
    QToolButton* top = add(QString::fromUtf8("⤒"), QStringLiteral("quick_to_top"), [this] { scrollToTop(); });
    QToolButton* screen = fullscreen
        ? add(QString::fromUtf8("🗗"), QStringLiteral("exit_fullscreen"), [this] { exitFullscreen(); })
        : add(QString::fromUtf8("⛶"), QStringLiteral("fullscreen"), [this] { showFullscreen(); });

    const bool grouped
        = fullscreen || m_controller->family().mobile.controls == HistoryMobileSetup::Controls::Grouped;
    placeControls(
        row, grouped, { .files = files, .save = save, .toggle = toggle, .top = top, .screen = screen });
    return bar;
}

QWidget* CloudHistoryMobilePage::buildDisplayToggle(
    bool fullscreen, QWidget* bar, QList<QAbstractButton*>& controls)
{
    auto* toggle = new QWidget(bar);
    auto* segments = new QHBoxLayout(toggle);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    auto* group = new QButtonGroup(toggle);
    for (int i = 0; i < 2; ++i) {
        QPushButton* s = toggleSegment(i, fullscreen, m_controller->family().mobile, toggle);
        group->addButton(s, i);
        segments->addWidget(s);
        controls.append(s);
    }
    group->setExclusive(true);
    group->button(m_mode)->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &CloudHistoryMobilePage::setDisplayMode);
    m_toggles[fullscreen ? 1 : 0] = group;
    return toggle;
}

QWidget* CloudHistoryMobilePage::buildFullscreenBody()
{
    m_fullBody = new QWidget(this);
    m_fullBody->setObjectName(QStringLiteral("historyFullscreen"));
    m_fullHost = new QVBoxLayout(m_fullBody);
    m_fullHost->setContentsMargins(0, 0, 0, 0);
    m_fullHost->setSpacing(0);
    m_fullBar = buildControls(true, m_fullBody);
    m_fullHost->addWidget(m_fullBar);
    return m_fullBody;
}

void CloudHistoryMobilePage::placeView()
{
    // The area goes under the bar of the mode shown and takes what is left.
    QVBoxLayout* host = m_fullscreen ? m_fullHost : m_rowHost;
    host->addWidget(m_view, 1);
    showChosenView();
    m_modes->setCurrentIndex(m_fullscreen ? 1 : 0);
}

QWidget* CloudHistoryMobilePage::chartView() const
{
    if (m_stack)
        return m_stack;
    return m_waveform;
}

void CloudHistoryMobilePage::showChosenView()
{
    m_view->setCurrentWidget(m_mode == 0 ? chartView() : m_list);
}

bool CloudHistoryMobilePage::eventFilter(QObject* watched, QEvent* e)
{
    // The cards stand on the rows: their soft shadows are painted there first.
    if (watched == m_rows && e->type() == QEvent::Paint) {
        QPainter p(m_rows);
        for (QWidget* card : { static_cast<QWidget*>(m_queryCard), m_thirdRow })
            if (card && card->isVisible())
                HistoryStyle::paintLightShadow(p, QRectF(card->geometry()), 8);
    }
    return CloudHistoryPageBase::eventFilter(watched, e);
}

void CloudHistoryMobilePage::replaceStatistics(QWidget* view)
{
    QWidget* rows = m_statistics->parentWidget();
    for (QBoxLayout* box : rows->findChildren<QBoxLayout*>()) {
        const int at = box->indexOf(m_statistics);
        if (at < 0)
            continue;
        box->insertWidget(at, view);
        box->removeWidget(m_statistics);
        m_thirdRow = view;
        m_statistics->hide();
        // The family's own view carries its own tabs.
        if (m_channelTabs)
            m_channelTabs->hide();
        view->setSizePolicy(view->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        return;
    }
}

QAbstractButton* CloudHistoryMobilePage::control(const QString& key, bool fullscreenBar) const
{
    for (QAbstractButton* b : m_controls[fullscreenBar ? 1 : 0])
        if (b->property("controlKey").toString() == key)
            return b;
    return nullptr;
}

void CloudHistoryMobilePage::setDisplayMode(int index)
{
    m_mode = index == 0 ? 0 : 1;
    showChosenView();
    syncToggles();
}

void CloudHistoryMobilePage::syncToggles()
{
    for (QButtonGroup* g : m_toggles)
        if (g && g->button(m_mode))
            g->button(m_mode)->setChecked(true);
}

void CloudHistoryMobilePage::showFullscreen()
{
    // Portrait only while the view fills the screen; the back action is
    // not caught, so leaving the page from here keeps that setting.
    Orientation::lockPortrait();
    m_fullscreen = true;
    placeView();
}

void CloudHistoryMobilePage::exitFullscreen()
{
    Orientation::allowAll();
    m_fullscreen = false;
    placeView();
}

void CloudHistoryMobilePage::scrollToTop()
{
    if (m_mode == 0) {
        if (chartView() != m_waveform) {
            // Every chart of the view starts afresh: zoom, pan and trackball.
            for (TimeSeriesChart* chart : chartView()->findChildren<TimeSeriesChart*>())
                chart->resetZoom();
            if (chartView() == m_stack)
                m_stack->refresh(true);
            emit chartRenewed();
            return;
        }
        if (TimeSeriesChart* chart = m_waveform->chart())
            chart->resetZoom();
        m_waveform->refresh(true);
        emit chartRenewed();
        return;
    }
    m_list->scrollToTop();
}

MobileFileSheet* CloudHistoryMobilePage::showFileList()
{
    // One sheet for the page: it lists the folder afresh at every opening.
    if (!m_files) {
        m_files = new MobileFileSheet(device().deviceId, this);
        m_files->setTexts(PanelFileTexts::historyTexts());
        m_files->setIconButtons(true);
    }
    m_files->open();
    return m_files;
}

void CloudHistoryMobilePage::showSavedFile(const QString& path)
{
    // Its share button hands the file to the share sheet.
    auto* dialog = new MobileSaveDialog(QFileInfo(path), device().deviceId, window());
    if (const QString& lead = m_controller->family().mobile.savedShareLead; !lead.isEmpty())
        dialog->setShareText(lead + QFileInfo(path).fileName());
    dialog->setShareFailedLead(m_controller->family().mobile.savedShareFailedLead);
    dialog->setShareInAccent(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    actions().keep(dialog);
    m_saveDialog = dialog;
    dialog->open();
    emit fileSaved(path);
}

MobileSaveDialog* CloudHistoryMobilePage::saveDialog() const
{
    return static_cast<MobileSaveDialog*>(m_saveDialog.data());
}
