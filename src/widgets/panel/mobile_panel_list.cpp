/*
 * Shows a panel's readings on a phone as a table in a shadowed box, or one centred text while
 * there are none. refresh() passes the buffer to the table model, whose signals run
 * layoutColumns(), and then picks the table or the text by the row count. The widths come from the
 * model's rules, the viewport and the size hints, so a resize runs the same step. The delegate,
 * the header's style sheet and the widths share one column gap and have to agree on it.
 */
#include "widgets/panel/mobile_panel_list.h"

#include "controllers/panel/template/panel_list_rows.h"
#include "platform/screen_util.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/light_shadow.h"
#include "widgets/panel/list_gap_delegate.h"
#include "widgets/panel/reading_table_model.h"

#include <QApplication>
#include <QClipboard>
#include <QEasingCurve>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

constexpr int kMargin = 16; // around the table's card
constexpr int kTextPixels = 14;
// Design units between one column's content and the next, and between the
// table's sides and the first and last column's.
constexpr int kColumnGap = 12;

// Worked out at each call, so the delegate, which is given this function and not a number, and
// layoutColumns() follow the current scale.
int columnGap()
{
    return ScreenUtil::wPx(kColumnGap);
}

}

MobilePanelList::MobilePanelList(const PanelCoreFamily& family, QWidget* parent)
    : QWidget(parent)
    , m_family(family)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_stack = new QStackedLayout;
    outer->addLayout(m_stack);

    m_model = new ReadingTableModel(family, PanelPlatform::Mobile, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("mobileList"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new ListGapDelegate([] { return columnGap(); }, m_table));
    m_table->setShowGrid(false);
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(m_model->rules().listCellsWrap);
    // With both bars in place from the start, the viewport's width does not depend on the rows, so
    // the widths worked out from it cannot bring up a bar and change it again.
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A larger minimum would count in sectionSizeHint(), and layoutColumns() would widen narrow
    // columns to it.
    m_table->horizontalHeader()->setMinimumSectionSize(1);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_stack->addWidget(m_table);

    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("mobileListEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_empty);

    // refresh() does not lay out the columns itself: these signals do, since new rows or header
    // texts may need more width.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { layoutColumns(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { layoutColumns(); });
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this] { layoutColumns(); });
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // A row without a copy text leaves the clipboard alone and shows no toast.
        const QString text = m_model->copyText(index.row());
        if (text.isEmpty())
            return;
        QApplication::clipboard()->setText(text);
        ToastUtil::showInfo(tr_(m_model->copyToastKey()));
    });

    m_toTop = new QPropertyAnimation(m_table->verticalScrollBar(), "value", this);
    m_toTop->setDuration(300);
    m_toTop->setEasingCurve(QEasingCurve::OutCubic);
    applyTheme();
}

MobilePanelList::~MobilePanelList() = default;

void MobilePanelList::refresh(const std::vector<MarkedMeasurement>& buffer, const DeviceSettings& settings,
    const std::optional<DeviceModel>& device, const MeasuringPanelBase* core)
{
    m_model->refresh(buffer, settings, device, core);
    m_empty->setText(tr_(m_model->rules().listEmptyKey));
    // Comes after the model's refresh, as the row count it leaves decides which of the two is
    // shown.
    m_stack->setCurrentWidget(m_model->rowCount() > 0 ? static_cast<QWidget*>(m_table) : m_empty);
}

void MobilePanelList::scrollToLatest()
{
    if (m_model->rowCount() == 0)
        return;
    // A second call in mid-run starts over from where the bar stands: at 400 it eases from 400 to
    // 0, again in 300 ms. The newest row is at the top, so 0 is the end.
    m_toTop->stop();
    m_toTop->setStartValue(m_table->verticalScrollBar()->value());
    m_toTop->setEndValue(0);
    m_toTop->start();
}

void MobilePanelList::retakeHeader()
{
    m_model->retakeHeader();
}

void MobilePanelList::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutColumns();
}

void MobilePanelList::paintEvent(QPaintEvent*)
{
    // The box's light shadow, on the margin around it.
    if (m_stack->currentWidget() != m_table)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintLightShadow(p, QRectF(m_table->geometry()), 8);
}

void MobilePanelList::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // applyTheme() sets style sheets on the children only, so it does not bring this widget
    // another StyleChange and loop.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        applyTheme();
}

// The platform's widths, widened only where a header (a longer
// translation) or a cell (a time in a wide font) would be cut. Each column
// is its content's width and the gap before it, the last one the gap after
// it too; the least width counts the gaps.
void MobilePanelList::layoutColumns()
{
    const QList<PanelListColumn>& columns = m_model->columns();
    const int gap = columnGap();
    const int n = int(columns.size());
    // There is a gap before each column and one after the last: three columns at a gap of 12 give
    // 48, so a viewport of 380 leaves 332 for content.
    const int gaps = (n + 1) * gap;
    PanelPlatformRules rules = m_model->rules();
    rules.listMinWidth = std::max(0, rules.listMinWidth - gaps);
    const QList<int> widths
        = PanelListRows::columnWidths(columns, rules, std::max(0, m_table->viewport()->width() - gaps));
    QHeaderView* header = m_table->horizontalHeader();
    const bool wraps = rules.listCellsWrap;
    if (wraps) {
        // Two lines of the cells' text and the style's room around them.
        QFont font = m_table->font();
        font.setPixelSize(kTextPixels);
        const QFontMetrics cells(font);
        m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // At a line spacing of 17 a row is 2 * 17 + 8 = 42 high, whatever its cells hold.
        m_table->verticalHeader()->setDefaultSectionSize(2 * cells.lineSpacing() + 8);
    }
    for (int i = 0; i < n; ++i) {
        // Wrapping cells break within their width; only a header widens it.
        const int cellNeed = wraps ? 0 : static_cast<QAbstractItemView*>(m_table)->sizeHintForColumn(i);
        // The hints count the gap before the column, so it comes off here and goes on again below.
        // At a gap of 12, a hint of 92 needs 80; against a given width of 70 the content gets 80
        // and the section 92, or 104 for the last column.
        const int need = std::max(header->sectionSizeHint(i), cellNeed) - gap;
        const int content = std::max(i < widths.size() ? widths[i] : 0, need);
        header->resizeSection(i, content + gap + (i + 1 == n ? gap : 0));
    }
}

void MobilePanelList::applyTheme()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The box is in the page's colour, the header's tint laid over it.
    const QColor card = AppTheme::current().scaffoldBackground;
    const QColor header = blend(card, ext.accentColor, 0.05);
    m_table->setStyleSheet(
        QStringLiteral("QTableView { background: %1; color: %2; font-size: %3px; border: none;"
                       " border-radius: 8px; }")
            .arg(cssColor(card), cssColor(ext.textColor))
            .arg(kTextPixels));
    // The left padding is the gap that layoutColumns() takes off the header's hint; the sheet
    // keeps the value it had when it was set.
    m_table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: %2; font-size: %3px; border: none;"
                       " padding: 6px 0px 6px %4px; }")
            .arg(cssColor(header), cssColor(ext.textColor))
            .arg(kTextPixels)
            .arg(columnGap()));
    // Black at 12 % as fixed for this text, in either theme.
    m_empty->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; background: transparent;")
                               .arg(cssColor(QColor::fromRgba(0x1F000000)))
                               .arg(kTextPixels));
}
