// MeasuringPanelView: the measurement list: its card and header line, the table,
// and how its columns share the list's width.
#include "widgets/panel/measuring_panel_view.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/icons.h"
#include "widgets/light_shadow.h"
#include "widgets/panel/list_gap_delegate.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_action_row.h"
#include "widgets/panel/panel_card.h"
#include "widgets/panel/panel_export.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/panel_marking.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/panel/sampling_interval_sheet.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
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

// The list header's section text: its size and the padding on each side.
constexpr int kListHeaderPixels = 14;
constexpr int kListCellPixels = 13;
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

// The list's box: the table 8 in from the card's sides (the family's side
// margin where it has one) on the page's
// colour with corners of 8, its light shadow painted on the margin round it.
class ListBox : public QWidget
{
public:
    explicit ListBox(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("listBox"));
    }
    void setTable(QWidget* table) { m_table = table; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_table || !m_table->isVisible())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintLightShadow(p, QRectF(QRect(m_table->mapTo(this, QPoint(0, 0)), m_table->size())), 8);
    }

private:
    QWidget* m_table = nullptr;
};

}

// The measurement list's card: its header line, then the table or, with no
// row to list, the family's empty text in its place.
QWidget* MeasuringPanelView::buildListPanel(QWidget* parent)
{
    auto* listPanel = makePanelCard(parent);
    auto* listColumn = new QVBoxLayout(listPanel);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    buildListView(listPanel);
    if (m_family.chartListHeaders) {
        listColumn->addLayout(buildListHeader(listPanel));
        // The header strip's bottom edge: the text colour at 10 %.
        auto* rule = new QWidget(listPanel);
        rule->setObjectName(QStringLiteral("listHeaderRule"));
        rule->setAttribute(Qt::WA_StyledBackground);
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: %1;")
                                .arg(cssColorAlpha(AppThemeExtension::current().textColor, 0.1)));
        listColumn->addWidget(rule);
    }
    auto* listBox = new ListBox(listPanel);
    listBox->setTable(m_listView);
    auto* boxLayout = new QVBoxLayout(listBox);
    boxLayout->setContentsMargins(m_family.listSideMargin, 8, m_family.listSideMargin, 8);
    auto* listBody = new QWidget(listBox);
    boxLayout->addWidget(listBody);
    m_listStack = new QStackedLayout(listBody);
    m_listStack->setContentsMargins(0, 0, 0, 0);
    m_listEmpty = new QLabel(listBody);
    m_listEmpty->setObjectName(QStringLiteral("listEmptyText"));
    m_listEmpty->setAlignment(Qt::AlignCenter);
    // Black at 12 % in either theme: a faint word where the rows would be.
    m_listEmpty->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; background: transparent;")
                                   .arg(cssColor(QColor::fromRgba(0x1F000000))));
    m_listStack->addWidget(m_listView);
    m_listStack->addWidget(m_listEmpty);
    listColumn->addWidget(listBox, 1);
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
    top->setIcon(Icons::icon(Icons::Kind::ToTop, ext.textColor, 20));
    top->setIconSize(QSize(20, 20));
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
    m_listModel = new ReadingTableModel(m_family, PanelPlatform::Desktop, this);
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
    if (m_family.listCellPixels > 0) {
        QFont cells = m_listView->font();
        cells.setPixelSize(m_family.listCellPixels);
        m_listView->setFont(cells);
        // A list that fits its width keeps each cell on its one line.
        if (!m_family.listFitsWidth) {
            m_listView->setWordWrap(true);
            m_listView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        }
    } else {
        // The template's cells at 13, under headers of 14.
        QFont cells = m_listView->font();
        cells.setPixelSize(kListCellPixels);
        m_listView->setFont(cells);
    }
    if (const int gap = m_family.listColumnGap; gap > 0) {
        m_listView->setItemDelegate(new ListGapDelegate([gap] { return gap; }, m_listView));
        // Text columns: each header starts where its cells do.
        m_listView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_listView->viewport()->installEventFilter(this);
    connect(m_listModel, &QAbstractItemModel::modelReset, this, [this] { layoutListColumns(); });
    connect(m_listModel, &QAbstractItemModel::rowsInserted, this, [this] { layoutListColumns(); });
    connect(m_listModel, &QAbstractItemModel::headerDataChanged, this, [this] { layoutListColumns(); });
    // The table on the page's colour in its rounded box.
    const QColor page = AppTheme::current().scaffoldBackground;
    m_listView->setStyleSheet(
        QStringLiteral("QTableView { background: %1; border: none; border-radius: 8px; }")
            .arg(cssColor(page)));
    // The faint accent tint laid over the page colour: a translucent section
    // would show the style's own button colour through it, and its text colour.
    const QColor header = blend(page, ext.accentColor, 0.05);
    m_listView->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: %2; font-size: %3px; border: none;"
                       " padding: %4px %4px %4px %5px; }")
            .arg(cssColor(header), cssColor(ext.textColor))
            .arg(kListHeaderPixels)
            .arg(kListHeaderPadding)
            .arg(m_family.listColumnGap > 0 ? m_family.listColumnGap : kListHeaderPadding));
    connect(m_listView, &QTableView::clicked, this, [this](const QModelIndex& index) {
        const QString text = m_listModel->copyText(index.row());
        if (text.isEmpty())
            return;
        QApplication::clipboard()->setText(text);
        ToastUtil::showInfo(tr_(m_family.copyToastKey));
    });
}

namespace
{

// Widths of the family's own (each with the gap before its content),
// widened only where a header (a longer translation) would be cut: the
// content is at least their sum + 24 wide and at least the family's least
// width, a wider list giving the rest to the last column, and both scroll
// bars stay in view.
void layoutFixedListColumns(
    QTableView* list, const QList<PanelListColumn>& columns, int width, int minWidth, int gap)
{
    QHeaderView* header = list->horizontalHeader();
    const int n = int(columns.size());
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const auto widthOf
        = [&](int i) { return std::max(columns[i].fixedWidth + gap, header->sectionSizeHint(i)); };
    int sum = 0;
    for (int i = 0; i + 1 < n; ++i) {
        header->resizeSection(i, widthOf(i));
        sum += widthOf(i);
    }
    header->resizeSection(n - 1, std::max(widthOf(n - 1) + 24, std::max(width, minWidth) - sum));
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
        layoutFixedListColumns(m_listView, columns, width, m_family.listMinWidth, m_family.listColumnGap);
        return;
    }
    QHeaderView* header = m_listView->horizontalHeader();
    const QAbstractItemView* view = m_listView;
    QList<int> base(n, 0);
    int needed = 0;
    for (int i = 0; i < n; ++i)
        needed += (base[i] = std::max(header->sectionSizeHint(i), view->sizeHintForColumn(i)));
    if (m_family.listMinWidth > 0)
        scaleListColumns(m_listView, columns, base, total, width, m_family.listMinWidth);
    else
        shareListWidth(m_listView, columns, base, needed, total, width);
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
