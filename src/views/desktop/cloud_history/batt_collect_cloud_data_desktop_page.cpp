/*
 * Builds on the cards the base page has already laid out: it finds their rows, puts the battery
 * cards in their places and wraps the waveform section in a card with a three-way toggle. After
 * that, resizes and controller updates lead to fitCards(), which first places the visible cells by
 * page width and then the statistics by the room that is left. The row, the strip and the lower
 * row share the same widgets, so m_narrow and m_statisticsBelow must match where the widgets
 * really are. The toggle works apart from this, through selectChart().
 */
#include "views/desktop/cloud_history/batt_collect_cloud_data_desktop_page.h"

#include "controllers/cloud_history/batt_collect_cloud_data_controller.h"
#include "controllers/cloud_history/cloud_history_controller.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_cell_group.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_statistics_card.h"
#include "widgets/cloud_history/history_style.h"
#include "widgets/cloud_history/history_waveform_section.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace
{

// The row layout of the page that holds this widget.
QBoxLayout* rowOf(QLayout* layout, QWidget* widget)
{
    // Searches depth first through nested layouts, but not inside the widgets' own layouts. The
    // result is null if the widget is not found or its direct layout is not a box layout.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return qobject_cast<QBoxLayout*>(layout);
        if (QLayout* inner = item->layout())
            if (QBoxLayout* found = rowOf(inner, widget))
                return found;
    }
    return nullptr;
}

}

// If the query card's row is not found, the battery cards and extra rows stay null, and the
// placing methods return early on those nulls.
BattCollectCloudDataDesktopPage::BattCollectCloudDataDesktopPage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryDesktopPage(std::make_unique<BattCollectCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("BattCollectCloudDataDesktopPage"));
    BattCollectCloudDataController& c = battController();
    queryCard()->setFixedWidth(kQueryWidth);
    if (QBoxLayout* second = rowOf(rowsLayout(), queryCard())) {
        m_visible = new HistoryVisibleCellsCard(c, this);
        m_visible->setFixedWidth(320);
        second->insertWidget(second->indexOf(queryCard()) + 1, m_visible, 0, Qt::AlignTop);
        m_battStatistics = new HistoryBattStatisticsCard(c, this);
        statisticsCard()->hide();
        // The old card is still in the row here because its index marks the spot. A row of query
        // and statistics becomes query, visible cells, battery statistics, old statistics, and the
        // removal below drops the last.
        second->insertWidget(second->indexOf(statisticsCard()), m_battStatistics, 1, Qt::AlignTop);
        second->removeWidget(statisticsCard());
        m_second = second;
        // The strip the visible cells move to on a narrow page.
        // Under it, the statistics where they cannot stand beside the query card.
        if (QBoxLayout* column = rowsLayout()) {
            m_strip = new QHBoxLayout();
            m_below = new QHBoxLayout();
            for (int i = 0; i < column->count(); ++i)
                if (column->itemAt(i)->layout() == second) {
                    // With the row at index 1, the strip goes to 2 and the lower row to 3. Both
                    // stay empty until a card is moved into them.
                    column->insertLayout(i + 1, m_strip);
                    column->insertLayout(i + 2, m_below);
                    break;
                }
        }
    }
    // New figures may need more room than the row leaves beside the query card.
    if (m_battStatistics) {
        connect(
            &c, &CloudHistoryController::statisticsChanged, this, &BattCollectCloudDataDesktopPage::fitCards);
        connect(&c, &CloudHistoryController::updated, this, &BattCollectCloudDataDesktopPage::fitCards);
    }
    if (QBoxLayout* third = rowOf(rowsLayout(), waveformSection())) {
        // Taken before the removal, so the chart card lands in the slot the waveform section
        // leaves; buildChartCard() then puts the section inside that card.
        const int at = third->indexOf(waveformSection());
        third->removeWidget(waveformSection());
        third->insertWidget(at, buildChartCard(), 1);
    }
}

// The unchecked cast holds because the constructor hands the base page a controller of exactly
// this type.
BattCollectCloudDataController& BattCollectCloudDataDesktopPage::battController() const
{
    return static_cast<BattCollectCloudDataController&>(controller());
}

// Moves the existing waveform section into the new card instead of making another, and stacks the
// cell chart with it so that one of the two shows at a time.
QWidget* BattCollectCloudDataDesktopPage::buildChartCard()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* card = HistoryStyle::card(QStringLiteral("historyBattChartCard"), this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QFrame(card);
    header->setObjectName(QStringLiteral("historyBattChartHeader"));
    header->setStyleSheet(QStringLiteral("#historyBattChartHeader { border-bottom: 1px solid %1; }")
                              .arg(HistoryStyle::alpha(ext.textColor, 0.1)));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 12, 8);
    row->addWidget(HistoryStyle::label(tr_("waveform_chart"), 16, header, true));
    row->addStretch(1);
    m_toggle = new QButtonGroup(this);
    m_toggle->setExclusive(true);
    const QList<std::pair<QString, QString>> segments { { QString::fromUtf8("⚡ "),
                                                            tr_("total_voltage_label") },
        { QString::fromUtf8("◔ "), tr_("current_label") }, { QString::fromUtf8("🔋 "), tr_("cell_label") } };
    // The position in the list becomes the button's id, which selectChart() receives as its index:
    // 0 voltage, 1 current, 2 cells. Reordering the segments would change what they select.
    for (int i = 0; i < int(segments.size()); ++i) {
        auto* b = new QPushButton(segments[i].first + segments[i].second, header);
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 10px; border: 1px solid %1; color: %2;"
                                        " background: transparent; }"
                                        "QPushButton:checked { background: %1; color: white; }")
                             .arg(ext.accentColor.name(), ext.textColor.name()));
        m_toggle->addButton(b, i);
        row->addWidget(b);
    }
    column->addWidget(header);
    // The template's chart draws voltage or current; its own header gives
    // way to this card's, with the three-way toggle.
    if (QLayoutItem* own = waveformSection()->layout()->itemAt(0); own && own->widget())
        own->widget()->hide();
    auto* body = new QWidget(card);
    m_charts = new QStackedLayout(body);
    waveformSection()->setParent(body);
    // Added first, so it is the stack's current page and agrees with button 0 being checked below.
    m_charts->addWidget(waveformSection());
    m_cellChart = new HistoryCellChart(battController(), body);
    m_charts->addWidget(m_cellChart);
    column->addWidget(body, 1);
    // idClicked comes from user clicks only, so the setChecked() calls here and in selectChart()
    // do not call back into selectChart().
    connect(m_toggle, &QButtonGroup::idClicked, this, &BattCollectCloudDataDesktopPage::selectChart);
    m_toggle->button(0)->setChecked(true);
    return card;
}

void BattCollectCloudDataDesktopPage::resizeEvent(QResizeEvent* e)
{
    CloudHistoryDesktopPage::resizeEvent(e);
    fitCards();
}

// The order matters: the visible cells are placed first because their place decides how much width
// remains for the statistics.
void BattCollectCloudDataDesktopPage::fitCards()
{
    const bool narrow = width() < kNarrow;
    if (narrow != m_narrow)
        placeCards(narrow);
    // Short of this width each figure stands under its label.
    if (!m_battStatistics)
        return;
    // Set before the minimum width is read below, so the measurement is of the form the card would
    // take in the row.
    m_battStatistics->setCompact(width() < kStatisticsWide);
    // The room the row leaves beside the query card and the visible cells
    // where they stand in it: the page less its margins.
    const int spacing = m_second ? m_second->spacing() : 0;
    // At a page width of 1300 with a spacing of 16, the cells stand in the row and 1300 - 32 - 400
    // - 16 - (320 + 16) leaves 516. At 1100 they are in the strip, and 1100 - 32 - 400 - 16 leaves
    // 652.
    const int beside = width() - 32 - kQueryWidth - spacing - (narrow ? 0 : m_visible->width() + spacing);
    placeStatistics(beside < m_battStatistics->minimumSizeHint().width());
    // Below, across the page, the figures stand beside their labels again.
    if (m_statisticsBelow)
        m_battStatistics->setCompact(false);
}

// The early return for an unchanged place keeps the stretch balanced: each move down adds one and
// each move up removes one.
void BattCollectCloudDataDesktopPage::placeStatistics(bool below)
{
    if (!m_second || !m_below || below == m_statisticsBelow)
        return;
    m_statisticsBelow = below;
    if (below) {
        m_second->removeWidget(m_battStatistics);
        // The query card keeps to the left where the statistics were.
        m_second->addStretch(1);
        m_below->addWidget(m_battStatistics);
    } else {
        m_below->removeWidget(m_battStatistics);
        // The stretch is still last, since placeCards() inserts directly after the query card.
        // takeAt() hands over ownership, hence the delete.
        delete m_second->takeAt(m_second->count() - 1);
        // After the query card and the visible cells where they stand beside it.
        const int visible = m_second->indexOf(m_visible);
        // With the query card at 0 and the visible cells at 1, the statistics go to 2. With the
        // cells in the strip, indexOf() gives -1 and they go to 1, next to the query card.
        const int at = (visible >= 0 ? visible : m_second->indexOf(queryCard())) + 1;
        m_second->insertWidget(at, m_battStatistics, 1, Qt::AlignTop);
    }
}

void BattCollectCloudDataDesktopPage::placeCards(bool narrow)
{
    if (!m_second || !m_strip || !m_visible)
        return;
    m_narrow = narrow;
    if (narrow) {
        m_second->removeWidget(m_visible);
        // setFixedWidth(320) had set both the minimum and the maximum, so both must be released
        // for the card to span the strip.
        m_visible->setMinimumWidth(0);
        m_visible->setMaximumWidth(QWIDGETSIZE_MAX);
        m_visible->setColumns(8);
        m_strip->addWidget(m_visible);
    } else {
        m_strip->removeWidget(m_visible);
        m_visible->setFixedWidth(320);
        m_visible->setColumns(4);
        // Statistics standing in the row move one place to the right, so they still follow the
        // visible cells.
        m_second->insertWidget(m_second->indexOf(queryCard()) + 1, m_visible, 0, Qt::AlignTop);
    }
}

// Can be called from code as well as by a click, so it checks the button itself. Index 2 only
// swaps the visible chart and leaves the controller's channel as it was; 0 and 1 are passed on as
// the channel before the waveform is shown.
void BattCollectCloudDataDesktopPage::selectChart(int index)
{
    if (QAbstractButton* b = m_toggle->button(index))
        b->setChecked(true);
    if (index == 2) {
        m_charts->setCurrentWidget(m_cellChart);
        return;
    }
    controller().switchChannel(index);
    m_charts->setCurrentWidget(waveformSection());
}
