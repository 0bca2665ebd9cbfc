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
#include <QClipboard>
#include <QFontMetrics>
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
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{

QFrame* card(QWidget* parent)
{
    return makePanelCard(parent);
}

// The list header's section text: its size and the padding on each side.
constexpr int kListHeaderPixels = 14;
constexpr int kListHeaderPadding = 4;

// A header whose section texts end in an ellipsis when their column is too
// narrow, measured in the font and padding the sections are drawn with (the
// style sheet's, which the header's own elision does not know).
class ElidingHeaderView : public QHeaderView
{
public:
    explicit ElidingHeaderView(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        m_painting = true;
        QHeaderView::paintSection(painter, rect, logicalIndex);
        m_painting = false;
    }
    // Cut only for drawing: the size a section's text needs stays its whole text's.
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (!m_painting)
            return;
        QFont f = font();
        f.setPixelSize(kListHeaderPixels);
        const int room = sectionSize(logicalIndex) - 2 * kListHeaderPadding;
        option->text = QFontMetrics(f).elidedText(option->text, Qt::ElideRight, std::max(0, room));
    }

private:
    mutable bool m_painting = false;
};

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

QList<ChartSeries> chartSeries(const QList<PanelChartModel::Series>& series)
{
    QList<ChartSeries> drawn;
    drawn.reserve(series.size());
    for (const PanelChartModel::Series& s : series)
        drawn.append({ s.name, QColor::fromRgba(s.argb), s.points });
    return drawn;
}

}

MeasuringPanelView::MeasuringPanelView(
    const PanelFamily& family, std::optional<DeviceModel> device, QWidget* parent, PageServices services)
    : QWidget(parent)
    , m_family(family)
    , m_services(std::move(services))
    , m_core(new MeasuringPanelBase(family, std::move(device), this))
    , m_chartModel(new PanelChartModel(
          *m_core, chartModelLayout(family.chartLayout.kind), family.windowQuantity, this))
{
    setObjectName(QStringLiteral("measuringPanelView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new SubPageStack(this);
    outer->addWidget(m_stack);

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
    connect(m_core, &MeasuringPanelBase::deviceChanged, this, [this] { refreshFrame(); });
    m_core->useDevices(m_services.devices);
    m_core->start();
    onStateChanged();
}

MeasuringPanelView::~MeasuringPanelView()
{
    m_core->close();
}

QWidget* MeasuringPanelView::buildTopBar()
{
    m_topBar = new PanelTopBar(m_family.categoryKey, m_services.mqtt, this);
    if (m_family.makeCloudDataPage)
        m_topBar->setCloudDataAction([this] {
            if (m_core->device())
                pushPage(m_family.makeCloudDataPage(*m_core->device(), m_services, nullptr));
        });
    return m_topBar;
}

QWidget* MeasuringPanelView::buildThirdRow()
{
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    row->addWidget(buildChartPanel(area), 1);
    row->addWidget(buildListPanel(area), 1);
    return area;
}

// The measurement list's card: its header line, then the table or, with no
// row to list, the family's empty text in its place.
QWidget* MeasuringPanelView::buildListPanel(QWidget* parent)
{
    auto* listPanel = card(parent);
    auto* listColumn = new QVBoxLayout(listPanel);
    buildListView(listPanel);
    if (m_family.chartListHeaders)
        listColumn->addLayout(buildListHeader(listPanel));
    auto* listBody = new QWidget(listPanel);
    m_listStack = new QStackedLayout(listBody);
    m_listStack->setContentsMargins(0, 0, 0, 0);
    m_listEmpty = new QLabel(listBody);
    m_listEmpty->setObjectName(QStringLiteral("listEmptyText"));
    m_listEmpty->setAlignment(Qt::AlignCenter);
    m_listEmpty->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: 14px; background: transparent;"));
    m_listStack->addWidget(m_listView);
    m_listStack->addWidget(m_listEmpty);
    listColumn->addWidget(listBody, 1);
    return listPanel;
}

// The list's title and its quick-to-top button.
QLayout* MeasuringPanelView::buildListHeader(QWidget* listPanel)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* listHeader = new QHBoxLayout();
    listHeader->setContentsMargins(16, 8, 16, 8);
    auto* listTitle = new QLabel(tr_("measurement_list"), listPanel);
    listTitle->setStyleSheet(
        QStringLiteral("font-size: 16px; font-weight: bold; color: %1;").arg(cssColor(ext.textColor)));
    listHeader->addWidget(listTitle, 1);
    // Drawn rather than a glyph: the fonts of many desktops have no "⤒".
    auto* top = new QPushButton(listPanel);
    top->setIcon(Icons::icon(Icons::Kind::ToTop, ext.textColor, 18));
    top->setObjectName(QStringLiteral("quickToTop"));
    top->setToolTip(tr_("quick_to_top"));
    top->setFlat(true);
    // Eased out rather than jumped, so that the reader sees where the rows went.
    auto* toTop = new QPropertyAnimation(m_listView->verticalScrollBar(), "value", this);
    toTop->setObjectName(QStringLiteral("quickToTopAnimation"));
    toTop->setDuration(300);
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    toTop->setEasingCurve(easeOut);
    connect(top, &QPushButton::clicked, this, [this, toTop] {
        toTop->stop();
        toTop->setStartValue(m_listView->verticalScrollBar()->value());
        toTop->setEndValue(0);
        toTop->start();
    });
    listHeader->addWidget(top);
    return listHeader;
}

// The table of the family's list model: columns laid out again at every
// reset, new row and resize, a tapped row copied.
void MeasuringPanelView::buildListView(QWidget* listPanel)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    m_listModel = new ReadingTableModel(m_family, this);
    m_listView = new QTableView(listPanel);
    if (m_family.listFitsWidth)
        m_listView->setHorizontalHeader(new ElidingHeaderView(m_listView));
    m_listView->setModel(m_listModel);
    m_listView->setShowGrid(false);
    m_listView->verticalHeader()->hide();
    m_listView->setSelectionMode(QAbstractItemView::NoSelection);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    if (m_family.listFitsWidth) {
        // One line per cell, cut at its end, rather than wrapped out of sight.
        m_listView->setWordWrap(false);
        m_listView->setTextElideMode(Qt::ElideRight);
        m_listView->horizontalHeader()->setTextElideMode(Qt::ElideRight);
        // A cut header keeps its start in view, as the cells below it do.
        m_listView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Many columns in a narrow list: a share smaller than the style's
        // least section still gets just its share.
        m_listView->horizontalHeader()->setMinimumSectionSize(1);
    }
    m_listView->viewport()->installEventFilter(this);
    connect(m_listModel, &QAbstractItemModel::modelReset, this, [this] { layoutListColumns(); });
    connect(m_listModel, &QAbstractItemModel::rowsInserted, this, [this] { layoutListColumns(); });
    // The faint accent tint laid over the card colour: a translucent section
    // would show the style's own button colour through it, and its text colour.
    const QColor header = blend(ext.cardBackgroundColor, ext.accentColor, 0.05);
    m_listView->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: %2; font-size: %3px; border: none;"
                       " padding: %4px; }")
            .arg(cssColor(header), cssColor(ext.textColor))
            .arg(kListHeaderPixels)
            .arg(kListHeaderPadding));
    connect(m_listView, &QTableView::clicked, this, [this](const QModelIndex& index) {
        const QString text = m_listModel->copyText(index.row());
        if (text.isEmpty())
            return;
        QApplication::clipboard()->setText(text);
        ToastUtil::showInfo(tr_(m_family.copyToastKey));
    });
}

QWidget* MeasuringPanelView::buildChartPanel(QWidget* parent)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* chartPanel = card(parent);
    auto* chartColumn = new QVBoxLayout(chartPanel);
    if (!m_family.chartListHeaders && m_family.chartLayout.kind == PanelChartLayout::Kind::Toggle) {
        // The bare chart: the family's one quantity, no title or toggle.
        m_chart = new TimeSeriesChart(chartPanel);
        m_chart->setMinimumHeight(m_family.chartMinimumHeight);
        m_charts = { m_chart };
        chartColumn->addWidget(m_chart, 1);
        return chartPanel;
    }
    auto* header = new QWidget(chartPanel);
    header->setObjectName(QStringLiteral("chartHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 12);
    headerRow->addStretch(1);
    auto* title = new QLabel(m_family.chartTitle ? m_family.chartTitle() : tr_("waveform_chart"), header);
    title->setObjectName(QStringLiteral("chartTitle"));
    title->setStyleSheet(
        QStringLiteral("font-size: 16px; font-weight: bold; color: %1;").arg(cssColor(ext.textColor)));
    headerRow->addWidget(title);
    if (m_family.chartRefreshButton) {
        auto* refresh = new QPushButton(QStringLiteral("⟳"), header);
        refresh->setObjectName(QStringLiteral("chartRefresh"));
        refresh->setToolTip(tr_("refresh"));
        refresh->setFlat(true);
        connect(refresh, &QPushButton::clicked, m_chartModel, &PanelChartModel::startAfresh);
        headerRow->addWidget(refresh);
    }
    headerRow->addSpacing(16);
    chartColumn->addWidget(header);
    if (m_family.chartLayout.kind != PanelChartLayout::Kind::Toggle) {
        // A static legend: every quantity is always charted, so the header
        // has nothing to choose. A combined chart's entries are chips tinted
        // with their colour.
        const bool chips = m_family.chartLayout.kind == PanelChartLayout::Kind::Combined;
        for (const PanelQuantity& q : m_family.quantities) {
            for (const PanelSeries& s : q.series()) {
                const QColor c = QColor::fromRgba(s.argb);
                auto* entry = new QWidget(header);
                entry->setObjectName(QStringLiteral("legend_") + s.key);
                auto* entryRow = new QHBoxLayout(entry);
                entryRow->setContentsMargins(chips ? 8 : 0, 2, chips ? 8 : 0, 2);
                entryRow->setSpacing(6);
                auto* bar = new QFrame(entry);
                bar->setFixedSize(16, 3);
                bar->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(cssColor(c)));
                entryRow->addWidget(bar);
                auto* text = new QLabel(tr_(s.key), entry);
                text->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; background: transparent;")
                                        .arg(cssColor(ext.textColor)));
                entryRow->addWidget(text);
                if (chips)
                    entry->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 6px; }")
                                             .arg(entry->objectName(), cssColorAlpha(c, 0.1)));
                headerRow->addWidget(entry);
            }
        }
        headerRow->addStretch(1);
        chartColumn->addWidget(buildChartColumn(chartPanel), 1);
        return chartPanel;
    }
    headerRow->addStretch(1);
    m_toggleRow = headerRow;
    m_toggle = new QButtonGroup(this);
    m_toggle->setExclusive(true);
    connect(m_toggle, &QButtonGroup::idClicked, this, [this](int i) {
        if (i >= 0 && i < m_toggleChannels.size())
            selectChannel(m_toggleChannels[i]);
    });
    m_chart = new TimeSeriesChart(chartPanel);
    m_chart->setMinimumHeight(m_family.chartMinimumHeight);
    m_charts = { m_chart };
    chartColumn->addWidget(m_chart, 1);
    return chartPanel;
}

// The charts of a stacked or combined layout in a vertical scroll area; their
// options are set once, so that zoom and pan live as long as the page.
QWidget* MeasuringPanelView::buildChartColumn(QWidget* parent)
{
    m_chartScroll = new QScrollArea(parent);
    m_chartScroll->setObjectName(QStringLiteral("chartScroll"));
    m_chartScroll->setWidgetResizable(true);
    m_chartScroll->setFrameShape(QFrame::NoFrame);
    m_chartScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chartScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* column = new QWidget(m_chartScroll);
    column->setObjectName(QStringLiteral("chartColumn"));
    column->setAutoFillBackground(false);
    auto* charts = new QVBoxLayout(column);
    charts->setContentsMargins(0, 0, 0, 0);
    charts->setSpacing(0); // the charts fill 0.99 of the area: no scroll bar at rest
    const int count
        = m_family.chartLayout.kind == PanelChartLayout::Kind::Stacked ? int(m_family.quantities.size()) : 1;
    for (int q = 0; q < count; ++q) {
        auto* chart = m_family.chartOptions ? new TimeSeriesChart(m_family.chartOptions(q, *m_core), column)
                                            : new TimeSeriesChart(column);
        chart->setObjectName(QStringLiteral("chart_%1").arg(q));
        charts->addWidget(chart);
        m_charts.append(chart);
    }
    charts->addStretch(1);
    m_chart = m_charts.value(0);
    m_chartScroll->setWidget(column);
    m_chartScroll->viewport()->installEventFilter(this);
    fitChartHeights();
    return m_chartScroll;
}

int MeasuringPanelView::chartHeightFor(double areaHeight, double heightFactor)
{
    const double base = std::isfinite(areaHeight) && areaHeight > 0 ? 1.1 * areaHeight : 420.0;
    return int(std::lround(base * heightFactor));
}

void MeasuringPanelView::fitChartHeights()
{
    if (!m_chartScroll)
        return;
    const int height = m_chartScroll->viewport()->height();
    const int each = chartHeightFor(
        m_chartScroll->isVisible() ? double(height) : qQNaN(), m_family.chartLayout.heightFactor);
    for (TimeSeriesChart* chart : m_charts)
        chart->setFixedHeight(each);
}

QWidget* MeasuringPanelView::buildButtonRow()
{
    auto* bar = new PanelActionRow(this);
    struct ActionButton {
        const char* key;
        const char* icon;
        std::function<void()> action;
    };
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
        if (QLatin1String(s.key) == QLatin1String("device_notification_settings")
            && m_family.limitsRoute.isEmpty())
            continue;
        const QString key = QString::fromLatin1(s.key);
        m_buttons.insert(key, bar->addAction(key, QString::fromUtf8(s.icon), tr_(s.key), s.action));
    }
    return bar;
}

namespace
{

// Widths of the family's own, widened only where a header (a longer
// translation) would be cut: the content is at least their sum + 24 wide, a
// wider list giving the rest to the last column, and both scroll bars stay
// in view.
void layoutFixedListColumns(QTableView* list, const QList<PanelListColumn>& columns, int width)
{
    QHeaderView* header = list->horizontalHeader();
    const int n = int(columns.size());
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const auto widthOf = [&](int i) { return std::max(columns[i].fixedWidth, header->sectionSizeHint(i)); };
    int sum = 0;
    for (int i = 0; i + 1 < n; ++i) {
        header->resizeSection(i, widthOf(i));
        sum += widthOf(i);
    }
    header->resizeSection(n - 1, std::max(widthOf(n - 1) + 24, width - sum));
}

// The widths of the columns that give way, for `room` pixels: each gets t
// times its relative size, but no less than its `least` and no more than its
// `whole` (header and cells), t chosen so that they fill the room; whole
// pixels whose sum is the room.
QList<int> yieldedWidths(
    const QList<double>& sizes, const QList<int>& least, const QList<int>& whole, int room)
{
    const int n = int(sizes.size());
    const auto fill = [&](double t) {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += std::clamp(t * sizes[i], double(least[i]), double(whole[i]));
        return sum;
    };
    double lo = 0;
    double hi = 1;
    while (fill(hi) < room && hi < 1e9)
        hi *= 2;
    for (int step = 0; step < 60; ++step) {
        const double mid = (lo + hi) / 2;
        if (fill(mid) < room)
            lo = mid;
        else
            hi = mid;
    }
    QList<int> widths(n, 0);
    double edge = 0;
    for (int i = 0; i < n; ++i) {
        const double next = edge + std::clamp(hi * sizes[i], double(least[i]), double(whole[i]));
        widths[i] = int(std::lround(next) - std::lround(edge));
        edge = next;
    }
    return widths;
}

// Too narrow for every column's header and cells (`whole`). The time and
// the values are what a reader scans for, so they keep their room whole; the
// device's id, name and the note share what is left, cut with an ellipsis
// down to a few characters each. Only when even that does not fit does the
// list scroll sideways.
void fitListColumnsToWidth(
    QTableView* list, const QList<PanelListColumn>& columns, const QList<int>& whole, int width)
{
    const int n = int(columns.size());
    const QFontMetrics cellFont(list->font());
    // Enough for the start of an id or a name: three characters and the ellipsis.
    const int leastYield = 3 * cellFont.averageCharWidth() + cellFont.horizontalAdvance(QStringLiteral("…"))
        + 2 * kListHeaderPadding;
    int kept = 0;
    int yieldLeast = 0;
    QList<int> yielding;
    QList<double> sizes;
    QList<int> least;
    QList<int> wholeYield;
    for (int i = 0; i < n; ++i) {
        if (!isDeviceListColumn(columns[i])) {
            kept += whole[i];
            continue;
        }
        yielding << i;
        sizes << std::max(columns[i].relativeWidth, 0.01);
        least << std::min(leastYield, whole[i]);
        wholeYield << whole[i];
        yieldLeast += least.last();
    }
    QHeaderView* header = list->horizontalHeader();
    for (int i = 0; i < n; ++i)
        header->resizeSection(i, whole[i]);
    const int room = width - kept;
    const bool scrolls = room < yieldLeast;
    list->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const QList<int> widths = scrolls ? least : yieldedWidths(sizes, least, wholeYield, room);
    for (int k = 0; k < int(yielding.size()); ++k)
        header->resizeSection(yielding[k], widths[k]);
}

// Fixed widths: a wide table keeps its proportions and scrolls; a column
// never gets less than its header and cells need.
void scaleListColumns(QTableView* list, const QList<PanelListColumn>& columns, const QList<int>& base,
    double total, int width, int minWidth)
{
    const double scale = std::max(width, minWidth) / total;
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    double edge = 0;
    for (int i = 0; i < int(columns.size()); ++i) {
        const double next = edge + columns[i].relativeWidth * scale;
        list->horizontalHeader()->resizeSection(
            i, std::max(base[i], int(std::lround(next) - std::lround(edge))));
        edge = next;
    }
}

// Each column keeps the room it needs; what the width has to spare goes by
// the relative sizes. Too narrow for the needs: the list scrolls sideways
// rather than cutting every cell short.
void shareListWidth(QTableView* list, const QList<PanelListColumn>& columns, const QList<int>& base,
    int needed, double total, int width)
{
    QHeaderView* header = list->horizontalHeader();
    const int n = int(columns.size());
    if (needed > width) {
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        for (int i = 0; i < n; ++i)
            header->resizeSection(i, base[i]);
        return;
    }
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int spare = width - needed;
    int used = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const int w = base[i] + int(spare * columns[i].relativeWidth / total);
        header->resizeSection(i, w);
        used += w;
    }
    header->resizeSection(n - 1, std::max(0, width - used));
}

}

// The list's columns share its width by the family's relative widths; while
// the width allows, every column first gets the room its header and its
// shown cells need.
void MeasuringPanelView::layoutListColumns()
{
    const QList<PanelListColumn>& columns = m_listModel->columns();
    const int n = int(columns.size());
    double total = 0;
    for (const PanelListColumn& c : columns)
        total += c.relativeWidth;
    const int width = m_listView->viewport()->width();
    if (n == 0 || total <= 0 || width <= 0)
        return;
    if (std::all_of(
            columns.begin(), columns.end(), [](const PanelListColumn& c) { return c.fixedWidth > 0; })) {
        layoutFixedListColumns(m_listView, columns, width);
        return;
    }
    QHeaderView* header = m_listView->horizontalHeader();
    const QAbstractItemView* view = m_listView;
    QList<int> base(n, 0);
    int needed = 0;
    for (int i = 0; i < n; ++i)
        needed += (base[i] = std::max(header->sectionSizeHint(i), view->sizeHintForColumn(i)));
    if (m_family.listFitsWidth && m_family.listMinWidth <= 0 && needed > width)
        fitListColumnsToWidth(m_listView, columns, base, width);
    else if (m_family.listMinWidth > 0)
        scaleListColumns(m_listView, columns, base, total, width, m_family.listMinWidth);
    else
        shareListWidth(m_listView, columns, base, needed, total, width);
}

bool MeasuringPanelView::eventFilter(QObject* watched, QEvent* event)
{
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
    if (channels != m_toggleChannels) {
        for (QAbstractButton* b : m_toggle->buttons()) {
            m_toggle->removeButton(b);
            b->deleteLater();
        }
        m_toggleChannels = channels;
        const int at = m_toggleRow->count() - 1; // before the closing stretch
        for (int i = 0; i < channels.size(); ++i) {
            auto* b = new QPushButton(tr_(m_family.quantities[channels[i]].key), m_toggleRow->parentWidget());
            b->setCheckable(true);
            b->setFixedHeight(32);
            b->setObjectName(QStringLiteral("toggle_") + m_family.quantities[channels[i]].key);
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
        // The fills alone hardly differ in the dark theme: the chosen tab
        // also has an edge and bold text.
        b->setStyleSheet(on
                ? QStringLiteral("background: %1; color: %2; border-radius: 8px; font-size: 13px;"
                                 " font-weight: bold; border: 2px solid %3;")
                      .arg(cssColor(ext.buttonBackgroundColor), cssColor(ext.headerForegroundColor),
                          cssColor(AppTheme::current().selectionEdgeColor()))
                : QStringLiteral("background: %1; color: %2; border-radius: 8px; font-size: 13px;"
                                 " border: 2px solid transparent;")
                      .arg(cssColor(ext.inputBackgroundColor), cssColorAlpha(ext.textColor, 0.7)));
        // Never narrower than its name in the style just set (a longer
        // translation would otherwise lose both ends).
        b->setMinimumWidth(std::max(90, b->sizeHint().width() + 16));
    }
}

void MeasuringPanelView::onThrottledRedraw()
{
    m_chartModel->noteRedraw();
    refreshChart();
    refreshList();
    refreshFrame();
    emit redrawn();
}

void MeasuringPanelView::onStateChanged()
{
    m_chartModel->noteStateChanged();
    rebuildToggle();
    refreshChart();
    refreshList();
    refreshFrame();
}

void MeasuringPanelView::refreshChart()
{
    const PanelChartModel::Frame frame = m_chartModel->frame();
    // Without readings one "no_data" stands for the whole chart area.
    for (qsizetype i = 1; i < m_charts.size(); ++i)
        m_charts[i]->setVisible(frame.hasReadings);
    if (!frame.hasReadings) {
        for (TimeSeriesChart* chart : m_charts)
            chart->setSeries({});
        return;
    }
    if (!frame.draws)
        return;
    if (m_family.chartLayout.kind != PanelChartLayout::Kind::Toggle) {
        drawChartColumn(frame);
        return;
    }
    const int channel = frame.channel;
    if (m_family.chartOptions) {
        ChartOptions options = m_family.chartOptions(channel, *m_core);
        if (channel != m_optionsChannel || options.unit != m_chart->options().unit
            || options.valueUnit != m_chart->options().valueUnit
            || options.valueDecimals != m_chart->options().valueDecimals) {
            m_optionsChannel = channel;
            m_chart->setOptions(std::move(options));
        }
    }
    m_chart->setSeries(chartSeries(frame.charts.value(0)), frame.start, frame.end);
}

// Every chart of a stacked layout draws its quantity, the combined chart all
// of them; all take the window of the first series.
void MeasuringPanelView::drawChartColumn(const PanelChartModel::Frame& frame)
{
    for (qsizetype i = 0; i < frame.charts.size() && i < m_charts.size(); ++i)
        m_charts[i]->setSeries(chartSeries(frame.charts[i]), frame.start, frame.end);
}

void MeasuringPanelView::refreshList()
{
    m_listModel->refresh(m_core->measurements(), m_core->settings(), m_core->device(), m_core);
    const bool empty = m_listModel->rowCount() == 0;
    if (empty)
        m_listEmpty->setText(tr_(m_family.listEmptyKey));
    m_listStack->setCurrentWidget(empty ? static_cast<QWidget*>(m_listEmpty) : m_listView);
    if (m_core->receivedCount() != m_listReceivedCount) {
        m_listReceivedCount = m_core->receivedCount();
        m_listTimer->start();
    }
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
    m_expiry->showFor(*device);

    refreshTopBar(*device);
    refreshPauseButton();
}

void MeasuringPanelView::refreshTopBar(const DeviceModel& device)
{
    // Status items read the registry's copy; without a registry, the page's own.
    const DeviceModel& rx = m_deviceRx ? m_deviceRx->value() : device;
    PanelTopBar::Status status;
    status.connection = rx.connectionType;
    status.online = rx.deviceOnline;
    status.alertPoints = rx.alertPoints;
    status.intervalText = m_family.intervalText
        ? m_family.intervalText(*m_core)
        : PanelTopBar::defaultIntervalText(m_core->samplingInterval(), m_core->samplingIntervalReceived());
    MeasurementPtr reading;
    if (!m_core->measurements().empty())
        reading = m_core->measurements().back().measurement;
    else if (rx.lastMeasurement && m_family.accepts && m_family.accepts(*rx.lastMeasurement))
        reading = rx.lastMeasurement;
    if (reading)
        status.readingTime = reading->timestamp;
    if (m_family.categoryText)
        status.categoryText = m_family.categoryText(*m_core);
    m_topBar->setStatus(status);
}

// The pause button's look follows the pause state; it is restyled only when that changes.
void MeasuringPanelView::refreshPauseButton()
{
    QPushButton* pause = m_buttons.value(QStringLiteral("pause_measurement"));
    const bool paused = m_core->isPaused();
    if (!pause || m_pausedShown == int(paused))
        return;
    m_pausedShown = int(paused);
    pause->setText(paused ? QStringLiteral("▶ ") + tr_("resume_measurement")
                          : QStringLiteral("⏸ ") + tr_("pause_measurement"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    pause->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 8px; }")
                             .arg(paused ? QStringLiteral("#494949") : cssColor(ext.buttonBackgroundColor),
                                 cssColor(ext.headerForegroundColor)));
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
        self->popPage();
        if (self->m_family.onOtherSettingsClosed && !self->m_core->isClosed())
            self->m_family.onOtherSettingsClosed(*self->m_core);
    };
    pushPage(new OtherSettingsPage(m_family, std::move(args)));
}

void MeasuringPanelView::applySettings(const DeviceSettings& settings)
{
    if (m_core->isClosed())
        return;
    m_core->setSettings(settings);
    QPointer<MeasuringPanelView> self(this);
    [](QPointer<MeasuringPanelView> self) -> QCoro::Task<void> {
        co_await self->m_core->saveSettings();
        if (self)
            self->onStateChanged();
    }(self);
}
