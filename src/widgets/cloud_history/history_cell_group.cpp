#include "widgets/cloud_history/history_cell_group.h"

#include "controllers/cloud_history/batt_collect_cloud_data_controller.h"
#include "platform/off_thread.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_style.h"
#include "widgets/cloud_history/history_waveform_section.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{

constexpr int kCells = BattCollectCloudDataController::kCells;
// The columns a cell series is thinned to before the chart thins it again at
// each zoom: 32 long series would otherwise cost every redraw a pass over all.
constexpr int kThinColumns = 1000;
// A result of more points than this (rows times the cells shown) has its
// cell series built on the thread pool and drawn in a turn of its own: the
// walk over them and the chart's rebuild take longer than a frame.
constexpr size_t kInlineCellPoints = 20000;

// A card's header strip: the title on the left, then what the caller adds.
QHBoxLayout* headerStrip(QFrame* card, QVBoxLayout* column, const QString& title, const QString& objectName)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* header = new QFrame(card);
    header->setObjectName(objectName);
    header->setStyleSheet(QStringLiteral("#%1 { border-bottom: 1px solid %2; }")
                              .arg(objectName, HistoryStyle::alpha(ext.textColor, 0.1)));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 12, 8);
    row->addWidget(HistoryStyle::label(title, 16, header, true));
    row->addStretch(1);
    column->addWidget(header);
    return row;
}

// The phone's tooltip as rich text: its plain lines, each cell's row after a
// small circle in that cell's colour.
QString phoneTooltipHtml(const QDateTime& time, const QList<std::pair<int, double>>& cells, bool multiDay)
{
    const QStringList lines = historyCellPhoneTooltip(time, cells, multiDay).split(QLatin1Char('\n'));
    // The time, the rows, and "..." when some cells were left out.
    const bool more = lines.last() == QLatin1String("...") && cells.size() > lines.size() - 2;
    const qsizetype rows = lines.size() - 1 - (more ? 1 : 0);
    QStringList out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype row = i - 1; // line 0 is the time
        QString line = lines[i].toHtmlEscaped();
        if (row >= 0 && row < rows)
            line = QStringLiteral("<span style=\"color:%1; font-size:9px;\">\u25CF</span>&nbsp;%2")
                       .arg(historyCellColour(cells[row].first).name(), line);
        out << line;
    }
    return out.join(QStringLiteral("<br>"));
}

}

QColor historyCellColour(int cell)
{
    return QColor::fromRgba(historyCellRgba(cell));
}

QList<ChartSeries> toChartSeries(QList<HistoryCellSeries> cells)
{
    QList<ChartSeries> out;
    out.reserve(cells.size());
    for (HistoryCellSeries& c : cells)
        out << ChartSeries { std::move(c.name), QColor::fromRgba(c.rgba), std::move(c.points) };
    return out;
}

QList<ChartSeries> historyCellSeries(
    const std::vector<HistoryRow>& rows, const QList<int>& cells, int columns)
{
    return toChartSeries(buildHistoryCellSeries(rows, cells, columns));
}

// ---- visible cells ----

HistoryVisibleCellsCard::HistoryVisibleCellsCard(BattCollectCloudDataController& controller, QWidget* parent)
    : QFrame(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("historyVisibleCells"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    setStyleSheet(QStringLiteral("#historyVisibleCells { background: %1; border-radius: 12px; }")
                      .arg(ext.cardBackgroundColor.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(4);
    QHBoxLayout* header
        = headerStrip(this, column, tr_("visible_series"), QStringLiteral("historyVisibleHeader"));
    const auto textButton = [this, header](const QString& key, quint32 mask) {
        auto* b = new QPushButton(tr_(key), this);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 2px 6px; }")
                             .arg(AppThemeExtension::current().accentColor.name()));
        connect(b, &QPushButton::clicked, this, [this, mask] { m_controller.setVisibleCellMask(mask); });
        header->addWidget(b);
        return b;
    };
    m_selectAll = textButton(QStringLiteral("select_all"), 0xFFFFFFFFu);
    m_clearAll = textButton(QStringLiteral("clear_all"), 0);

    auto* body = new QWidget(this);
    m_body = body;
    body->setFixedHeight(200);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(12, 4, 12, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < kCells; ++i) {
        auto* box = new QCheckBox(historyCellNumber(i), body);
        box->setObjectName(QStringLiteral("historyCell%1").arg(historyCellNumber(i)));
        box->setStyleSheet(
            QStringLiteral("QCheckBox { color: %1; font-size: 12px; }").arg(ext.textColor.name()));
        connect(box, &QCheckBox::clicked, this, [this, i](bool on) {
            const quint32 bit = 1u << i;
            const quint32 v = m_controller.visibleCells();
            m_controller.setVisibleCellMask(on ? v | bit : v & ~bit);
        });
        grid->addWidget(box, i / 4, i % 4);
        m_boxes << box;
    }
    column->addWidget(body);
    column->addStretch(1);
    connect(&m_controller, &BattCollectCloudDataController::visibleCellsChanged, this,
        &HistoryVisibleCellsCard::refresh);
    refresh();
}

void HistoryVisibleCellsCard::setColumns(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    auto* grid = static_cast<QGridLayout*>(m_body->layout());
    for (QCheckBox* box : m_boxes)
        grid->removeWidget(box);
    for (int i = 0; i < kCells; ++i)
        grid->addWidget(m_boxes[i], i / columns, i % columns);
    m_body->setFixedHeight(columns == 4 ? 200 : 100);
}

void HistoryVisibleCellsCard::refresh()
{
    for (int i = 0; i < kCells; ++i)
        m_boxes[i]->setChecked(m_controller.isCellVisible(i));
}

// ---- cell chart ----

ChartOptions HistoryCellChart::chartOptions(Look look)
{
    ChartOptions options;
    options.curve = ChartOptions::Curve::MonotonicSpline;
    options.timeRange = ChartOptions::TimeRange::DataDriven;
    options.timeGuard = false;
    options.timeLabels = ChartOptions::TimeLabels::ByUnit;
    options.maxZoom = 10;
    options.thinToWidth = true;
    // Up to 32 series of thousands of points: drawn by the chart itself, so
    // that a zoom, a pan or a ticked cell redraws within a frame.
    options.ownLines = true;
    options.trackballMinPoints = 2;
    options.trackballSticky = true;
    options.legend = false;
    options.valueTitle = tr_("cell_voltage_v");
    if (look == Look::Phone) {
        options.maxZoom = 100;
        options.curveMaxPoints = 500;
    }
    return options;
}

HistoryCellChart::HistoryCellChart(BattCollectCloudDataController& controller, QWidget* parent, Look look)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("historyCellChart"));
    m_stack = new QStackedLayout(this);
    m_hint = HistoryStyle::noDataLabel(this);
    m_stack->addWidget(m_hint);
    ChartOptions options = chartOptions(look);
    // The tooltip names each row by its own drawn cell.
    const auto tooltip = look == Look::Phone ? &phoneTooltipHtml : &historyCellTooltip;
    options.trackballRichText = look == Look::Phone;
    options.trackballText
        = [this, tooltip](const QDateTime& time, const QList<std::pair<int, double>>& values, bool multiDay) {
              QList<std::pair<int, double>> cells;
              for (const auto& [series, value] : values)
                  if (series >= 0 && series < m_cells.size())
                      cells.append(std::make_pair(m_cells[series], value));
              return tooltip(time, cells, multiDay);
          };
    m_chart = new TimeSeriesChart(options, this);
    // The chart stands at the top of its place, 94 % as high; the desktop's
    // place is a box in the page's background colour.
    m_chartPage = new QWidget(this);
    if (look != Look::Phone) {
        m_chartPage->setObjectName(QStringLiteral("historyCellChartBox"));
        m_chartPage->setAttribute(Qt::WA_StyledBackground);
        m_chartPage->setStyleSheet(QStringLiteral("#historyCellChartBox { background: %1; }")
                                       .arg(cssColor(AppTheme::current().scaffoldBackground)));
    }
    auto* column = new QVBoxLayout(m_chartPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_chart);
    column->addStretch(1);
    m_heightShare = 0.94;
    m_stack->addWidget(m_chartPage);
    connect(&m_controller, &CloudHistoryController::updated, this, &HistoryCellChart::refresh);
    connect(&m_controller, &BattCollectCloudDataController::visibleCellsChanged, this,
        &HistoryCellChart::refresh);
    refresh();
}

void HistoryCellChart::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (m_heightShare > 0) {
        // No room given yet: the chart's own 400.
        const int place = height() > 0 ? height() : ScreenUtil::hPx(400);
        m_chart->setFixedHeight(std::max(1, int(std::floor(m_heightShare * place))));
    }
}

QString HistoryCellChart::hintText() const
{
    return m_stack->currentWidget() == m_hint ? m_hint->text() : QString();
}

void HistoryCellChart::refresh()
{
    // A new result with the same first and last times is still a new
    // result: the series are kept per list of rows, not per time span.
    const std::vector<HistoryRow>& rows = m_controller.dataList();
    ++m_drawing;
    m_cells.clear();
    for (int i = 0; i < kCells; ++i)
        if (m_controller.isCellVisible(i))
            m_cells << i;
    if (m_cells.isEmpty() || rows.empty()) {
        m_hint->setText(m_cells.isEmpty() ? tr_("please_select_series_hint") : tr_("no_data"));
        m_chart->setSeries({});
        m_stack->setCurrentWidget(m_hint);
        return;
    }
    const int columns = std::max(width(), kThinColumns);
    if (rows.size() * size_t(m_cells.size()) > kInlineCellPoints
        && !m_controller.missingCellSeries(m_cells, columns).isEmpty()) {
        prepareOffThread(m_cells, columns);
        return;
    }
    m_chart->setSeries(toChartSeries(m_controller.cellSeries(m_cells, columns)));
    m_stack->setCurrentWidget(m_chartPage);
}

QCoro::Task<void> HistoryCellChart::prepareOffThread(QList<int> cells, int columns)
{
    const quint64 generation = m_drawing;
    QPointer<HistoryCellChart> self(this);
    const std::shared_ptr<const std::vector<HistoryRow>> rows = m_controller.sharedDataList();
    const QList<int> missing = m_controller.missingCellSeries(cells, columns);
    // The work and its task named, not temporaries of the awaiting
    // expression: the compiler's coroutines have freed such temporaries twice.
    auto build = [rows, missing, columns] { return buildHistoryCellSeries(*rows, missing, columns); };
    QCoro::Task<QList<HistoryCellSeries>> building = offthread::run(std::move(build));
    QList<HistoryCellSeries> built = co_await building;
    // Drawn in a turn of its own, not the result's, where a paint waiting
    // would run right after it; a newer drawing or the chart's end may come
    // meanwhile.
    if (self && generation == m_drawing)
        co_await offthread::nextTurn();
    if (!self || generation != m_drawing)
        co_return;
    m_controller.addCellSeries(rows, missing, std::move(built));
    m_chart->setSeries(toChartSeries(m_controller.cellSeries(cells, columns)));
    m_stack->setCurrentWidget(m_chartPage);
}

// ---- statistics ----

HistoryBattStatisticsCard::HistoryBattStatisticsCard(
    BattCollectCloudDataController& controller, QWidget* parent)
    : QFrame(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("historyBattStatistics"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    setStyleSheet(QStringLiteral("#historyBattStatistics { background: %1; border-radius: 12px; }")
                      .arg(ext.cardBackgroundColor.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(6);
    QHBoxLayout* header = headerStrip(
        this, column, tr_("statistics_analysis"), QStringLiteral("historyBattStatisticsHeader"));
    // The template's strip: on the highlight background.
    header->parentWidget()->setStyleSheet(
        QStringLiteral("#historyBattStatisticsHeader { background: %1; border-top-left-radius: 12px;"
                       " border-top-right-radius: 12px; border-bottom: 1px solid %2; }")
            .arg(cssColor(ext.highlightBackgroundColor), HistoryStyle::alpha(ext.textColor, 0.1)));
    m_count = HistoryStyle::label(QString(), 13, this);
    m_count->setObjectName(QStringLiteral("historyBattCount"));
    header->addWidget(m_count);

    const QList<RowLook> looks {
        { tr_("total_voltage_label"), QColor::fromRgba(0xFF2196F3) },
        { tr_("current_label"), QColor::fromRgba(0xFFF44336) },
        { tr_("temperature") + QStringLiteral("1"), QColor::fromRgba(0xFFFF9800) },
        { tr_("temperature") + QStringLiteral("2"), QColor::fromRgba(0xFFDBCD06) },
        { tr_("cell_label"), QColor::fromRgba(0xFF4CAF50) },
    };
    // One label width for every row, so that the cards stand in columns: 100,
    // or the longest name with its dot (a narrow card: its longest word).
    QFont bold = font();
    bold.setPixelSize(13);
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (const RowLook& look : looks) {
        m_labelWidth = std::max(m_labelWidth, metrics.horizontalAdvance(look.label) + 10 + 6 + 2);
        for (const QString& word : look.label.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            m_compactLabelWidth = std::max(m_compactLabelWidth, metrics.horizontalAdvance(word) + 10 + 6 + 2);
    }
    for (const RowLook& look : looks)
        addRow(column, look);
    connect(
        &m_controller, &CloudHistoryController::statisticsChanged, this, &HistoryBattStatisticsCard::refresh);
    connect(&m_controller, &CloudHistoryController::updated, this, &HistoryBattStatisticsCard::refresh);
    refresh();
}

void HistoryBattStatisticsCard::addRow(QVBoxLayout* column, const RowLook& look)
{
    const QStringList cardKeys { QStringLiteral("min_value"), QStringLiteral("avg_value"),
        QStringLiteral("max_value") };
    QColor dim = AppThemeExtension::current().textColor;
    dim.setAlphaF(0.65f);
    const bool cells = m_cards.size() == BattCollectCloudDataController::kStatisticsRows - 1;
    auto* row = new QHBoxLayout();
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    m_rows.append(row);
    auto* labelBlock = new QWidget(this);
    labelBlock->setFixedWidth(m_labelWidth);
    m_labelBlocks.append(labelBlock);
    auto* labelRow = new QHBoxLayout(labelBlock);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(6);
    auto* dot = new QFrame(labelBlock);
    dot->setFixedSize(10, 10);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(look.colour.name()));
    labelRow->addWidget(dot, 0, Qt::AlignVCenter);
    QLabel* name = HistoryStyle::label(look.label, 13, labelBlock, true);
    name->setWordWrap(true);
    labelRow->addWidget(name, 1);
    row->addWidget(labelBlock);
    QList<std::pair<QLabel*, QLabel*>> cards;
    for (const QString& key : cardKeys) {
        auto* card = new QFrame(this);
        card->setStyleSheet(QStringLiteral("QFrame { background: %1; border-radius: 6px; }")
                                .arg(HistoryStyle::alpha(look.colour, 0.12)));
        auto* lines = new QVBoxLayout(card);
        lines->setContentsMargins(8, 3, 8, 3);
        lines->setSpacing(0);
        m_cardLines.append(lines);
        QLabel* value = nullptr;
        if (cells && key == QStringLiteral("avg_value")) {
            // The cells have no average: their middle card holds a dimmed
            // "--" alone, in its middle.
            value = HistoryStyle::label(QString(), 13, card, false, dim);
            value->setAlignment(Qt::AlignCenter);
            lines->addWidget(value, 1);
        } else {
            auto* top = new QBoxLayout(QBoxLayout::LeftToRight);
            top->setSpacing(4);
            m_cardTops.append(top);
            top->addWidget(HistoryStyle::label(tr_(key), 11, card, false, dim));
            value = HistoryStyle::label(QString(), 13, card, true, look.colour);
            top->addWidget(value, 1, Qt::AlignRight);
            lines->addLayout(top);
        }
        auto* second = HistoryStyle::label(QString(), 10, card, false, dim);
        // A narrow card sets the time's clock under its date.
        second->setWordWrap(true);
        lines->addWidget(second);
        row->addWidget(card, 1);
        cards.append(std::make_pair(value, second));
    }
    column->addLayout(row);
    m_cards << cards;
}

QString HistoryBattStatisticsCard::countText() const
{
    return m_count->text();
}

QString HistoryBattStatisticsCard::cardText(int row, int card) const
{
    const auto& [value, second] = m_cards[row][card];
    return value->text() + QLatin1Char('|') + (second->isVisible() ? second->text() : QString());
}

QLabel* HistoryBattStatisticsCard::cardValue(int row, int card) const
{
    return m_cards[row][card].first;
}

void HistoryBattStatisticsCard::setCompact(bool compact)
{
    // Narrow: each figure under its label, in tighter rows and cards, so that
    // the three cards keep beside the query card.
    for (QBoxLayout* top : std::as_const(m_cardTops)) {
        top->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        if (QLayoutItem* value = top->itemAt(1))
            value->setAlignment(compact ? Qt::AlignLeft : Qt::AlignRight);
    }
    for (QWidget* block : std::as_const(m_labelBlocks))
        block->setFixedWidth(compact ? m_compactLabelWidth : m_labelWidth);
    for (QVBoxLayout* lines : std::as_const(m_cardLines))
        lines->setContentsMargins(compact ? 4 : 8, 3, compact ? 4 : 8, 3);
    for (QHBoxLayout* row : std::as_const(m_rows)) {
        row->setContentsMargins(compact ? 6 : 12, 0, compact ? 6 : 12, 0);
        row->setSpacing(compact ? 4 : 8);
    }
    evenCards();
}

void HistoryBattStatisticsCard::refresh()
{
    m_count->setText(tr_("current_count")
                         .replace(QStringLiteral("@count"), QString::number(m_controller.dataList().size())));
    const BattCollectCloudDataController::StatisticsFigures figures = m_controller.statisticsFigures();
    for (int row = 0; row < BattCollectCloudDataController::kStatisticsRows; ++row)
        for (int card = 0; card < 3; ++card) {
            const auto& [value, second] = figures[size_t(row)][size_t(card)];
            QLabel* figure = m_cards[row][card].first;
            figure->setText(value);
            // A figure is never cut: its card is at least as wide as it.
            figure->setMinimumWidth(figure->sizeHint().width());
            m_cards[row][card].second->setText(second);
            m_cards[row][card].second->setVisible(second != QStringLiteral("--"));
        }
    evenCards();
}

void HistoryBattStatisticsCard::evenCards()
{
    // The cards one width, the widest one's least: their columns line up
    // and no figure is cut.
    int widest = 0;
    // The cards' inner rows hold their least sizes until told otherwise.
    for (QBoxLayout* top : std::as_const(m_cardTops))
        top->invalidate();
    for (QVBoxLayout* lines : std::as_const(m_cardLines))
        lines->invalidate();
    for (const auto& row : std::as_const(m_cards))
        for (const auto& [value, second] : row) {
            value->parentWidget()->setMinimumWidth(0);
            widest = std::max(widest, value->parentWidget()->minimumSizeHint().width());
        }
    for (const auto& row : std::as_const(m_cards))
        for (const auto& [value, second] : row)
            value->parentWidget()->setMinimumWidth(widest);
}
