/*
 * Shows the minimum, average and maximum of the queried series with their times, in a layout
 * chosen by the controller's family. The constructor builds one body layout for the life of the
 * card and keeps its labels in lists indexed by position; refresh() then writes texts and colours
 * into them from HistoryStatisticsRows. Three controller signals lead to refresh(), and so does
 * resizeEvent() when the card crosses the narrow width. The flag m_narrow links the two sides:
 * resizeEvent() sets it, and the placing and sizing methods read it. Lists that describe the same
 * blocks have to grow together, since one index reads them all.
 */
#include "widgets/cloud_history/history_statistics_card.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_statistics_rows.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_figure_fit.h"
#include "widgets/cloud_history/history_phase_statistics.h"
#include "widgets/cloud_history/history_style.h"
#include "widgets/elided_label.h"
#include "widgets/icons.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace
{
// This order is the meaning of the index `which` in figure() and subText(): 0 minimum, 1 average,
// 2 maximum. The code that hides the average's time line also counts on it.
const char* const kFigureKeys[3] = { "min_value", "avg_value", "max_value" };
// A card of exactly 480 px still has its parts side by side; 479 px is narrow.
constexpr int kSideBySideWidth = 480;

// A figure's label, dimmed but readable on its card's tint of the colour.
QColor dimLabelOn(const QColor& color)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    QColor dim = ext.textColor;
    dim.setAlphaF(0.7f);
    // The same 5 % tint that an energy block paints as its background, laid over the card's
    // colour, so the label is judged against what it really stands on. The two values belong
    // together.
    QColor tint = color;
    tint.setAlphaF(0.05f);
    return readableOn(dim, composite(tint, ext.cardBackgroundColor));
}

// A large card's label: the text colour at 70 %, as it is.
QColor largeLabelColour()
{
    QColor dim = AppThemeExtension::current().textColor;
    dim.setAlphaF(0.7f);
    return dim;
}

}

HistoryStatisticsCard::HistoryStatisticsCard(CloudHistoryController& controller, QWidget* parent)
    : QFrame(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("historyStatisticsCard"));
    // It takes what the query card leaves, however narrow; its rows adapt.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The selector by object name confines the rule to this frame; a style sheet without one would
    // also reach the child widgets.
    setStyleSheet(QStringLiteral("#historyStatisticsCard { background: %1; border-radius: 12px; }")
                      .arg(cssColor(ext.cardBackgroundColor)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("historyStatisticsHeader"));
    header->setStyleSheet(
        QStringLiteral("#historyStatisticsHeader { background: %1; border-top-left-radius: 12px;"
                       " border-top-right-radius: 12px; border-bottom: 1px solid %2; }")
            .arg(cssColor(ext.highlightBackgroundColor), HistoryStyle::alpha(ext.textColor, 0.1)));
    // Kept in m_headerRow, because arrangeHeader() turns it from one line into two when the title
    // and the count do not fit.
    auto* headerRow = new QBoxLayout(QBoxLayout::LeftToRight, header);
    headerRow->setContentsMargins(16, 10, 16, 10);
    headerRow->setSpacing(4);
    m_headerRow = headerRow;
    QLabel* title = HistoryStyle::label(tr_("channel_statistics_analysis"), 16, header, true);
    m_title = title;
    title->setObjectName(QStringLiteral("historyStatisticsTitle"));
    headerRow->addWidget(title, 1);
    m_count = HistoryStyle::label(QString(), 13, header);
    m_count->setObjectName(QStringLiteral("historyCount"));
    // At the right end also on a line of its own.
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headerRow->addWidget(m_count);
    column->addWidget(header);

    auto* body = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body);
    const HistoryFamily& family = controller.family();
    // The first branch that applies decides the body. refresh() tells the layouts apart in the
    // same order, so a new layout needs its place in both, or the refresh would reach for labels
    // that were not built.
    if (family.poolsTabs()) {
        // The phases of the selected tab in one table.
        bodyColumn->setContentsMargins(16, 10, 16, 10);
        m_phaseTable = new HistoryPhaseStatistics(controller, body);
        bodyColumn->addWidget(m_phaseTable);
    } else if (family.statisticsChannelRows) {
        buildCompactRows(bodyColumn, body);
    } else if (!family.tabs.isEmpty()) {
        buildTabBlocks(bodyColumn, body);
    } else if (family.hasChannelToggle() && !family.statisticsByTab) {
        bodyColumn->setContentsMargins(16, 10, 16, 10);
        bodyColumn->setSpacing(12);
        // Set for this layout only; resizeEvent() uses it to draw the rows closer together in a
        // narrow card.
        m_body = bodyColumn;
        // One row for each series in the family's order, then the energy row if there is one.
        // refresh() fills them by position from the statistics rows, so the row's place is its
        // only link to its data.
        for (int index = 0; index < family.seriesCount(); ++index) {
            const HistoryValueColumn& series = family.values[index];
            addChannelRow(bodyColumn, body, tr_(series.toggleKey), QColor::fromRgba(series.argb),
                { tr_(kFigureKeys[0]), tr_(kFigureKeys[1]), tr_(kFigureKeys[2]) });
        }
        if (family.energyTab)
            // Fixed texts, the same in every language.
            addChannelRow(bodyColumn, body, tr_(family.energyTab->labelKey),
                QColor::fromRgba(family.energyTab->argb),
                { QStringLiteral("起始电量"), QStringLiteral("结束电量"), QStringLiteral("累计") });
    } else {
        // Taken by a family without a channel toggle and by one whose single row follows the
        // selected tab (statisticsByTab). Both get one set of three large cards.
        bodyColumn->setContentsMargins(16, 32, 16, 32);
        auto* row = new QHBoxLayout();
        row->setSpacing(16);
        std::array<Figure, 3> figures;
        // Three equally wide cards, whatever their texts.
        for (int i = 0; i < 3; ++i) {
            QWidget* card = largeCard(QString::fromLatin1(kFigureKeys[i]), figures[i]);
            // With the width hint ignored only the equal stretch counts; otherwise a long time
            // text would widen its own card at the others' cost.
            card->setSizePolicy(QSizePolicy::Ignored, card->sizePolicy().verticalPolicy());
            row->addWidget(card, 1);
        }
        m_figures.append(figures);
        bodyColumn->addLayout(row);
        m_largeRow = true;
    }
    column->addWidget(body);

    connect(&controller, &CloudHistoryController::statisticsChanged, this, &HistoryStatisticsCard::refresh);
    connect(&controller, &CloudHistoryController::dataVersionChanged, this, &HistoryStatisticsCard::refresh);
    connect(&controller, &CloudHistoryController::updated, this, &HistoryStatisticsCard::refresh);
    // No signal has arrived yet, so the first fill is done here. It comes last because refresh()
    // writes into the labels and lists built above.
    refresh();
}

void HistoryStatisticsCard::addChannelRow(QVBoxLayout* bodyColumn, QWidget* body, const QString& name,
    const QColor& color, const std::array<QString, 3>& labels)
{
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
    row->setSpacing(8);
    // resizeEvent() goes through this list to put the name above its three cards or beside them.
    m_channelRows.append(row);
    auto* labelBlock = new QWidget(body);
    // 100 px, or as wide as the longest name of the card ("Measured Value"),
    // the same for every row so that their figures stand in columns.
    QFont bold = font();
    // Measured in the 13 px bold that the name is shown in; a lighter font would give too small a
    // width and the name would be cut.
    bold.setPixelSize(13);
    bold.setBold(true);
    // The text's width plus the 8 px of the dot and 6 px more: a name of 110 px asks for 124. The
    // width only grows from row to row.
    m_labelWidth = std::max(m_labelWidth, QFontMetrics(bold).horizontalAdvance(name) + 8 + 6);
    m_labelBlocks.append(labelBlock);
    // The earlier blocks are set again as well, since a later, longer name may just have raised
    // the common width.
    for (QWidget* block : std::as_const(m_labelBlocks))
        block->setFixedWidth(m_labelWidth);
    auto* labelRow = new QHBoxLayout(labelBlock);
    labelRow->setContentsMargins(0, 0, 0, 0);
    auto* dot = new QFrame(labelBlock);
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(cssColor(color)));
    labelRow->addWidget(dot);
    labelRow->addWidget(HistoryStyle::label(name, 13, labelBlock, true), 1);
    row->addWidget(labelBlock);
    std::array<Figure, 3> figures;
    auto* cards = new QHBoxLayout();
    cards->setSpacing(8);
    for (int i = 0; i < 3; ++i)
        cards->addWidget(miniCard(labels[size_t(i)], color, figures[size_t(i)]), 1);
    row->addLayout(cards, 1);
    // Appended once the cards have filled the array, since the list takes a copy; the copied
    // pointers lead to the same labels.
    m_figures.append(figures);
    bodyColumn->addLayout(row);
}

// Hands the card, its value and its second line back through `out`, which the caller stores for
// refresh(). The name label is not handed back, because it does not change after building.
QWidget* HistoryStatisticsCard::miniCard(const QString& label, QColor color, Figure& out)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("historyMiniCard"));
    card->setStyleSheet(QStringLiteral("#historyMiniCard { background: %1; border-radius: 6px; }")
                            .arg(HistoryStyle::alpha(color, 0.05)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(0);
    out.card = card;
    // Starts in the direction that fits the current width state and is listed in m_miniRows, so
    // that resizeEvent() can turn it later.
    auto* first = new QBoxLayout(m_narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    first->setSpacing(4);
    m_miniRows.append(first);
    QColor dim = ext.textColor;
    dim.setAlphaF(0.7f);
    first->addWidget(HistoryStyle::label(label, 11, card, false, dim));
    // A figure is never broken or cut: a narrow card sets it under its
    // label, on a line of its own, with its unit.
    out.value = HistoryStyle::label(QString(), 13, card, true, color);
    HistoryFigure::make(out.value, 13);
    first->addWidget(out.value, 1);
    column->addLayout(first);
    QColor sub = ext.textColor;
    sub.setAlphaF(0.5f);
    // A plain QLabel here, whereas the large and the tab cards use an ElidedLabel. refresh() and
    // subText() find out which it is by a cast and treat the two differently.
    out.sub = HistoryStyle::label(QString(), 10, card, false, sub);
    column->addWidget(out.sub);
    return card;
}

// Takes a translation key, not a finished text. Unlike miniCard() it also fills out.label, which
// showTab() needs to rename the card when the energy tab is selected.
QWidget* HistoryStatisticsCard::largeCard(const QString& labelKey, Figure& out)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QColor blue(0xFF2196F3);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("historyLargeCard"));
    card->setStyleSheet(QStringLiteral("#historyLargeCard { background: %1; border-radius: 8px; }")
                            .arg(HistoryStyle::alpha(blue, 0.05)));
    auto* column = new QVBoxLayout(card);
    // A card whose times wrap keeps a date whole on a line: 4 px at its sides.
    const bool wraps = m_controller.family().largeCardTimesWrap;
    column->setContentsMargins(wraps ? 4 : 8, 8, wraps ? 4 : 8, 8);
    // 8 between the name and its figure and between the figure and its slot.
    column->setSpacing(8);
    auto* label = HistoryStyle::label(tr_(labelKey), 14, card, false, largeLabelColour());
    label->setObjectName(QStringLiteral("historyLargeCardLabel"));
    label->setAlignment(Qt::AlignCenter);
    out.label = label;
    out.card = card;
    column->addWidget(label);
    out.value = HistoryStyle::label(QString(), 24, card, true, blue);
    out.value->setAlignment(Qt::AlignCenter);
    HistoryFigure::make(out.value, 24);
    column->addWidget(out.value);
    QColor sub = ext.textColor;
    sub.setAlphaF(0.5f);
    // The time on one line, cut with an ellipsis where the card is narrow
    // (or on the lines it needs, for a family whose cards wrap it).
    auto* time = new ElidedLabel(card);
    // Up to three lines for the families that wrap; the others keep the label's own limit.
    if (wraps)
        time->setMaximumLines(3);
    time->setStyleSheet(
        QStringLiteral("font-size: 12px; color: %1; background: transparent;").arg(cssColor(sub)));
    out.sub = time;
    out.sub->setAlignment(Qt::AlignCenter);
    // A slot of its own, so that the average card keeps the others' height.
    out.sub->setMinimumHeight(24);
    column->addWidget(out.sub);
    // Every card's name and figure level with the others' however the row
    // shares out its height (and the average's over two lines of times).
    column->addStretch(1);
    return card;
}

// Gives the single row of large cards the names, colour and size of the selected tab. `series` is
// an index into the family's values, or -1 for the energy tab. The figures themselves are written
// by refresh() afterwards.
void HistoryStatisticsCard::showTab(int series)
{
    // A narrow card writes its figures smaller.
    const int pixels = m_narrow ? 15 : 24;
    // Both the tab and the size must be unchanged to skip the work: crossing the narrow width with
    // the same tab still needs new sizes.
    if ((series == m_tabShown && pixels == m_tabPixels) || m_figures.isEmpty())
        return;
    m_tabShown = series;
    m_tabPixels = pixels;
    const HistoryFamily& family = m_controller.family();
    const bool energy = series < 0 && family.energyTab;
    // An index outside the family's series, or a negative one without an energy tab, falls back to
    // the blue that the cards are built with.
    const QColor color = energy                        ? QColor::fromRgba(family.energyTab->argb)
        : series >= 0 && series < family.seriesCount() ? QColor::fromRgba(family.values[series].argb)
                                                       : QColor(0xFF2196F3);
    // Fixed texts on the energy tab, the same in every language.
    const QString energyLabels[3]
        = { QStringLiteral("起始电量"), QStringLiteral("结束电量"), QStringLiteral("累计") };
    for (int i = 0; i < 3; ++i) {
        // Only large cards fill Figure::label. That holds here because refresh() calls this method
        // for statisticsByTab families alone, and past its earlier returns those have the large
        // row.
        Figure& f = m_figures[0][size_t(i)];
        f.label->setText(energy ? energyLabels[i] : tr_(kFigureKeys[i]));
        f.label->setStyleSheet(QStringLiteral("font-size: 14px; color: %1; background: transparent;")
                                   .arg(cssColor(largeLabelColour())));
        HistoryFigure::setLook(f.value, pixels, color);
        f.card->setStyleSheet(QStringLiteral("#historyLargeCard { background: %1; border-radius: 8px; }")
                                  .arg(HistoryStyle::alpha(color, 0.05)));
    }
}

// Builds two pages in a stack: page 0 for the quantity tabs, page 1 for energy. refreshTabs() and
// showsEnergyBlocks() use these numbers, so the order of the two addWidget calls on the stack
// matters.
void HistoryStatisticsCard::buildTabBlocks(QVBoxLayout* bodyColumn, QWidget* body)
{
    const HistoryFamily& family = m_controller.family();
    bodyColumn->setContentsMargins(16, 10, 16, 10);
    auto* stackBox = new QWidget(body);
    m_tabStack = new QStackedLayout(stackBox);
    // The quantity tabs: a block per series of the tab, side by side.
    auto* channels = new QWidget(stackBox);
    m_channelBlocks = new QBoxLayout(QBoxLayout::LeftToRight, channels);
    m_channelBlocks->setContentsMargins(0, 0, 0, 0);
    m_channelBlocks->setSpacing(12);
    // Listed with the channel rows, so that resizeEvent() also sets the blocks one below the other
    // in a narrow card.
    m_channelRows.append(m_channelBlocks);
    // The tabs share one set of blocks and the first tab decides how many there are. A later tab
    // with fewer series leaves its last blocks with a row of no series; one with more shows only
    // as many as there are blocks. The list of tabs must not be empty, which the constructor
    // checks.
    const qsizetype perTab = family.tabs.first().series.size();
    for (qsizetype k = 0; k < perTab; ++k) {
        auto* block = new QFrame(channels);
        block->setObjectName(QStringLiteral("historyChannelBlock"));
        auto* blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(10, 8, 10, 8);
        blockColumn->setSpacing(6);
        auto* title = HistoryStyle::label(QString(), 13, block, true);
        auto* titleRow = new QHBoxLayout();
        titleRow->setSpacing(6);
        if (family.statisticsBlockIcon) {
            // A line chart in the block's colour before its name.
            auto* icon = new QLabel(block);
            icon->setObjectName(QStringLiteral("historyBlockIcon"));
            icon->setFixedSize(16, 16);
            // Filled only for families with icons; refreshTabs() looks an icon up by position and
            // gets null for the rest.
            m_blockIcons.append(icon);
            titleRow->addWidget(icon);
        }
        titleRow->addWidget(title, 1);
        blockColumn->addLayout(titleRow);
        auto* cards = new QHBoxLayout();
        cards->setSpacing(6);
        std::array<Figure, 3> figures;
        for (int i = 0; i < 3; ++i)
            cards->addWidget(tabCard(tr_(kFigureKeys[i]), figures[size_t(i)]), 1);
        // Title, figures and frame of block k must all be appended in the same pass, because
        // refreshTabs() reads the three lists with one index.
        m_blockTitles.append(title);
        blockColumn->addLayout(cards);
        m_figures.append(figures);
        m_blockFrames.append(block);
        m_channelBlocks->addWidget(block, 1);
    }
    m_tabStack->addWidget(channels);
    // The energy tab: a block per counter with its oldest, newest and used reading.
    auto* energy = new QWidget(stackBox);
    auto* energyRow = new QGridLayout(energy);
    energyRow->setContentsMargins(0, 0, 0, 0);
    energyRow->setSpacing(8);
    // Without both the tab and its query the page stays empty, but it is still added to the stack,
    // so the page numbers do not shift.
    if (family.energyTab && family.energyQuery) {
        const QList<HistoryEnergySeries> series = family.energyQuery->allSeries();
        for (qsizetype k = 0; k < family.energyTab->counters.size(); ++k) {
            // Counter k goes with series k of the query; a counter beyond the series takes the
            // colour of the tab, and below also its name.
            const QColor color
                = QColor::fromRgba(k < series.size() ? series[k].argb : family.energyTab->argb);
            auto* block = new QFrame(energy);
            block->setObjectName(QStringLiteral("historyEnergyBlock"));
            block->setStyleSheet(QStringLiteral(
                "#historyEnergyBlock { background: %1; border: 1px solid %2; border-radius: 8px; }")
                                     .arg(HistoryStyle::alpha(color, 0.05), HistoryStyle::alpha(color, 0.2)));
            auto* grid = new QGridLayout(block);
            grid->setContentsMargins(10, 6, 10, 6);
            grid->setVerticalSpacing(2);
            QLabel* title = HistoryStyle::label(
                k < series.size() ? tr_(series[k].legendKey) : tr_(family.energyTab->labelKey), 13, block,
                true, color);
            // The title has row 0 across both columns. placeEnergyRows() starts below it at row 1.
            grid->addWidget(title, 0, 0, 1, 2);
            const char* const keys[3] = { "start_energy", "end_energy", "accumulated" };
            std::array<QLabel*, 3> labels {};
            std::array<QLabel*, 3> values {};
            const QColor dim = dimLabelOn(color);
            for (int i = 0; i < 3; ++i) {
                labels[size_t(i)] = HistoryStyle::label(tr_(keys[i]), 11, block, false, dim);
                // The third figure, the accumulated one, is the result of the block and is set
                // larger, bold and in the block's colour.
                values[size_t(i)] = i == 2 ? HistoryStyle::label(QString(), 14, block, true, color)
                                           : HistoryStyle::label(QString(), 12, block);
            }
            auto* divider = new QFrame(block);
            divider->setFixedHeight(1);
            divider->setStyleSheet(
                QStringLiteral("background: %1; border: none;").arg(HistoryStyle::alpha(color, 0.2)));
            // Labels, divider and values have a parent by now but no cell. placeEnergyRows() gives
            // them one, and it needs the four lists to be of equal length.
            m_energyLabels.append(labels);
            m_energyDividers.append(divider);
            m_energyValues.append(values);
            m_energyBlocks.append(block);
            energyRow->addWidget(block, 0, int(k));
            energyRow->setColumnStretch(int(k), 1);
        }
    }
    m_energyGrid = energyRow;
    placeEnergyRows();
    m_tabStack->addWidget(energy);
    bodyColumn->addWidget(stackBox);
}

// Leaves the card without a background, because the blocks are shared by the tabs: refreshTabs()
// paints card and figure in the colour of the series shown at that moment.
QWidget* HistoryStatisticsCard::tabCard(const QString& label, Figure& out)
{
    // The label above the value, so that both keep their room in a narrow card.
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("historyMiniCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(0);
    QColor dim = ext.textColor;
    dim.setAlphaF(0.7f);
    column->addWidget(HistoryStyle::label(label, 11, card, false, dim));
    out.value = HistoryStyle::label(QString(), 13, card, true);
    column->addWidget(out.value);
    QColor sub = ext.textColor;
    sub.setAlphaF(0.5f);
    // The time on one line, cut with an ellipsis where the card is short of
    // it (its date above its clock in a narrow card).
    auto* time = new ElidedLabel(card);
    time->setStyleSheet(
        QStringLiteral("font-size: 10px; color: %1; background: transparent;").arg(cssColor(sub)));
    out.sub = time;
    column->addWidget(out.sub);
    out.card = card;
    return card;
}

void HistoryStatisticsCard::arrangeEnergyBlocks()
{
    // Four side by side, or two by two in a narrow card.
    if (!m_energyGrid)
        return;
    // With four blocks, block 3 stands in row 0, column 3 of a wide card and in row 1, column 1 of
    // a narrow one.
    const int perRow = m_narrow ? 2 : int(m_energyBlocks.size());
    for (qsizetype k = 0; k < m_energyBlocks.size(); ++k) {
        // Taken out of its old cell first, as a widget may have only one place in the layout.
        m_energyGrid->removeWidget(m_energyBlocks[k]);
        m_energyGrid->addWidget(
            m_energyBlocks[k], int(k) / std::max(perRow, 1), int(k) % std::max(perRow, 1));
    }
    // Columns out of use go back to stretch 0. Left at 1, the empty columns 2 and 3 would keep
    // taking half the width in a narrow card with four blocks.
    for (int c = 0; c < int(m_energyBlocks.size()); ++c)
        m_energyGrid->setColumnStretch(c, c < perRow ? 1 : 0);
    placeEnergyRows();
}

void HistoryStatisticsCard::placeEnergyRows()
{
    // A figure is never cut: where a quarter of the card leaves no room
    // beside its name, it stands under it.
    for (qsizetype k = 0; k < m_energyBlocks.size(); ++k) {
        // The cast holds because buildTabBlocks() gives each of these blocks a QGridLayout.
        auto* grid = static_cast<QGridLayout*>(m_energyBlocks[k]->layout());
        // In a wide card the start is in row 1, the end in row 2, the divider in row 3 and the
        // accumulated figure in row 4. In a narrow card each name and figure take a row of their
        // own: 1 and 2, 3 and 4, the divider in 5, then 6 and 7.
        int row = 1;
        for (int i = 0; i < 3; ++i) {
            QLabel* label = m_energyLabels[k][size_t(i)];
            QLabel* value = m_energyValues[k][size_t(i)];
            grid->removeWidget(label);
            grid->removeWidget(value);
            if (i == 2) {
                grid->removeWidget(m_energyDividers[k]);
                grid->addWidget(m_energyDividers[k], row++, 0, 1, 2);
            }
            grid->addWidget(label, row, 0);
            if (m_narrow)
                ++row;
            // In the narrow card the figure goes into column 0 under its name without an
            // alignment; beside its name it is pushed to the right edge.
            grid->addWidget(value, row++, m_narrow ? 0 : 1, m_narrow ? Qt::Alignment() : Qt::AlignRight);
        }
    }
}

void HistoryStatisticsCard::refreshTabs()
{
    const HistoryFamily& family = m_controller.family();
    const int selected = m_controller.selectedChannel();
    const QList<HistoryStatisticsRow> rows = HistoryStatisticsRows::rows(m_controller);
    // The energy tab has its own page and its own labels, so this branch fills them and returns
    // before the quantity blocks are touched.
    if (selected == family.energyTabIndex()) {
        m_tabStack->setCurrentIndex(1);
        for (qsizetype k = 0; k < m_energyValues.size(); ++k) {
            // A counter without a row gets one made from an empty value with the tab's unit, so
            // that figures of an earlier query do not stay on screen.
            const HistoryStatisticsRow row = k < rows.size()
                ? rows[k]
                : HistoryStatisticsRows::energyRow({}, family.energyTabAt(selected)->figureUnit());
            for (int i = 0; i < 3; ++i)
                m_energyValues[k][size_t(i)]->setText(row.values[size_t(i)]);
        }
        return;
    }
    m_tabStack->setCurrentIndex(0);
    // An index outside the tabs takes the nearest one: 5 of three tabs gives tab 2. std::clamp
    // needs its upper bound not below the lower, so the list must have an entry; refresh() comes
    // here only when it has.
    const HistoryQuantityTab& tab = family.tabs[std::clamp(selected, 0, int(family.tabs.size()) - 1)];
    for (qsizetype k = 0; k < m_figures.size(); ++k) {
        // Blocks beyond the rows are filled from the row for series -1, which also replaces what
        // the previous tab left there.
        const HistoryStatisticsRow row
            = k < rows.size() ? rows[k] : HistoryStatisticsRows::seriesRow(m_controller, -1);
        const QColor color = QColor::fromRgba(row.argb);
        if (k < m_blockFrames.size())
            m_blockFrames[k]->setStyleSheet(
                QStringLiteral(
                    "#historyChannelBlock { background: %1; border: 1px solid %2; border-radius: 8px; }")
                    .arg(HistoryStyle::alpha(color, 0.05), HistoryStyle::alpha(color, 0.2)));
        std::array<Figure, 3>& f = m_figures[k];
        if (QLabel* icon = m_blockIcons.value(k))
            icon->setPixmap(Icons::icon(Icons::Kind::LineChart, color, 16).pixmap(16, 16));
        QLabel* title = m_blockTitles.value(k);
        // Without a row the name comes from the tab's own key for this position, so the block
        // stays named before there is data.
        title->setText(k < rows.size() ? row.name : tr_(tab.seriesKeys.value(k)));
        title->setStyleSheet(
            QStringLiteral("color: %1; font-size: 13px; font-weight: bold; background: transparent;")
                .arg(cssColor(color)));
        for (int i = 0; i < 3; ++i) {
            // "--" means no second line; a narrow card shows a time's date
            // above its clock.
            const QString sub
                = row.times[size_t(i)] == QLatin1String("--") ? QString() : row.times[size_t(i)];
            f[i].value->setText(row.values[size_t(i)]);
            // Written at every refresh, since the same card belongs to another series, with
            // another colour, once the tab changes.
            f[i].card->setStyleSheet(
                QStringLiteral("#historyMiniCard { background: %1; border-radius: 6px; }")
                    .arg(HistoryStyle::alpha(color, 0.08)));
            f[i].value->setStyleSheet(
                QStringLiteral("color: %1; font-size: 13px; font-weight: bold; background: transparent;")
                    .arg(cssColor(color)));
            // An unchecked cast: it relies on tabCard(), which makes the figures of this layout,
            // always putting an ElidedLabel here.
            auto* time = static_cast<ElidedLabel*>(f[i].sub);
            time->setMaximumLines(m_narrow ? 2 : 1);
            time->setFullText(sub);
            // The average has no time line.
            f[i].sub->setVisible(i != 1);
        }
    }
}

void HistoryStatisticsCard::refresh()
{
    // Set before arrangeHeader(), which measures the count's text to decide between one line and
    // two.
    m_count->setText(HistoryStatisticsRows::countText(m_controller));
    arrangeHeader();
    const HistoryFamily& family = m_controller.family();
    if (m_phaseTable)
        return; // it follows the controller itself
    if (family.statisticsChannelRows) {
        refreshCompactRows();
        return;
    }
    if (!family.tabs.isEmpty()) {
        refreshTabs();
        return;
    }
    // By tab: one row, showing the selected tab's figures in its colour.
    const int selected = m_controller.selectedChannel();
    // The energy tab's index is turned into -1, which showTab() reads as energy. This comes before
    // the figures are written, so the size is settled when they are fitted.
    if (family.statisticsByTab)
        showTab(selected == family.energyTabIndex() ? -1 : selected);
    else if (m_largeRow)
        sizeLargeFigures();
    const QList<HistoryStatisticsRow> rows = HistoryStatisticsRows::rows(m_controller);
    // Stops at the shorter of the two lists, so neither a row without cards nor cards without a
    // row is reached.
    for (qsizetype s = 0; s < m_figures.size() && s < rows.size(); ++s) {
        for (int i = 0; i < 3; ++i) {
            m_figures[s][i].value->setText(rows[s].values[size_t(i)]);
            // Follows setText(), because the fit is given only the label and has to find the new
            // figure in it.
            HistoryFigure::fit(m_figures[s][i].value);
            // "--" means no second line.
            const bool none = rows[s].times[size_t(i)] == QLatin1String("--");
            // A narrow card shows a time's date above its clock; a large
            // card keeps it on one line.
            QString sub = none ? QString() : rows[s].times[size_t(i)];
            // An ElidedLabel is given the whole time and does its own cutting. Only the plain
            // label of a small card has the line break written into its text, which subText()
            // turns back into a space.
            if (auto* time = qobject_cast<ElidedLabel*>(m_figures[s][i].sub))
                time->setFullText(sub);
            else {
                if (m_narrow)
                    sub.replace(QLatin1Char(' '), QLatin1Char('\n'));
                m_figures[s][i].sub->setText(sub);
            }
            // The large cards keep the slot, empty, so their figures stand level.
            if (family.hasChannelToggle() && !m_largeRow)
                m_figures[s][i].sub->setVisible(!none);
        }
    }
}

// The one row of large figures of a family without tabs: smaller in a narrow
// card, as the tabs' figures are.
void HistoryStatisticsCard::sizeLargeFigures()
{
    // Remembers the size in m_tabPixels, as showTab() does. They do not disturb each other, since
    // refresh() calls one or the other depending on statisticsByTab.
    const int pixels = m_narrow ? 15 : 24;
    if (pixels == m_tabPixels || m_figures.isEmpty())
        return;
    m_tabPixels = pixels;
    for (Figure& f : m_figures[0])
        HistoryFigure::setLook(f.value, pixels, QColor(0xFF2196F3));
}

void HistoryStatisticsCard::arrangeHeader()
{
    if (!m_headerRow || width() <= 0)
        return;
    const QMargins m = m_headerRow->contentsMargins();
    // A title of 180 px and a count of 120 px need 16 + 180 + 4 + 120 + 16 = 336 px: at 336 they
    // share a line, at 335 the count goes below. Size hints are added up, not the present widths,
    // so turning the row does not alter the sum and the header cannot flip back and forth.
    const int line = m.left() + m_title->sizeHint().width() + m_headerRow->spacing()
        + m_count->sizeHint().width() + m.right();
    const auto direction = line <= width() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_headerRow->direction() != direction)
        m_headerRow->setDirection(direction);
}

void HistoryStatisticsCard::resizeEvent(QResizeEvent* e)
{
    arrangeHeader();
    // Beside a 450 px query card in a small window the channel label goes
    // above its three figures, which keep their room that way.
    const bool narrow = width() < kSideBySideWidth;
    const auto direction = narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Holds the rows of the toggle layout and the row of tab blocks alike. The spacing is changed
    // only together with the direction.
    for (QBoxLayout* row : m_channelRows)
        if (row->direction() != direction) {
            row->setDirection(direction);
            row->setSpacing(narrow ? 2 : 8);
        }
    for (QBoxLayout* row : m_miniRows)
        row->setDirection(direction);
    if (m_body)
        m_body->setSpacing(narrow ? 6 : 12);
    if (m_phaseTable)
        // The times keep their room beside a wide query card.
        m_phaseTable->setNarrow(width() < 640);
    // Only a crossing of the limit gets here: from 600 to 500 px nothing is rebuilt, from 500 to
    // 470 px once.
    if (narrow != m_narrow) {
        // Must be set before the two calls below, which read it for the cells, the sizes and the
        // number of lines.
        m_narrow = narrow;
        arrangeEnergyBlocks();
        refresh();
    }
    QFrame::resizeEvent(e);
}

QString HistoryStatisticsCard::countText() const
{
    return m_count->text();
}

// In the tabs layout `series` is the block's position in the tab on screen, not an index into the
// family's values. An index out of range gives an empty string, and a figure on two lines is
// returned as one.
QString HistoryStatisticsCard::figure(int series, int which) const
{
    return series >= 0 && series < m_figures.size() && which >= 0 && which < 3
        ? m_figures[series][which].value->text().replace(QLatin1Char('\n'), QLatin1Char(' '))
        : QString();
}

QString HistoryStatisticsCard::subText(int series, int which) const
{
    if (series < 0 || series >= m_figures.size() || which < 0 || which >= 3)
        return {};
    const QLabel* sub = m_figures[series][which].sub;
    // An elided time is returned whole, not as it is cut on screen.
    if (const auto* time = qobject_cast<const ElidedLabel*>(sub))
        return time->fullText();
    return sub->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Reads the blocks of the energy page: 0 is the start, 1 the end, 2 the accumulated figure. In the
// toggle layout the energy row is the last series of figure() instead.
QString HistoryStatisticsCard::energyFigure(int counter, int which) const
{
    return counter >= 0 && counter < m_energyValues.size() && which >= 0 && which < 3
        ? m_energyValues[counter][size_t(which)]->text()
        : QString();
}

bool HistoryStatisticsCard::showsEnergyBlocks() const
{
    // Layouts without the two-page stack have a null pointer here and answer false.
    return m_tabStack && m_tabStack->currentIndex() == 1;
}
