#include "widgets/cloud_history/history_list_section.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_style.h"
#include "widgets/cloud_history/history_table_model.h"
#include "widgets/icons.h"
#include "widgets/windowed_table.h"

#include <QApplication>
#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace history_list_section
{
// The rows' stripes and the marked rows' colour, under a cell as the
// default delegate draws it: the style sheet's item rule (its padding)
// draws its own empty background in place of the model's.
void paintRowBackground(QPainter* painter, const QStyleOptionViewItem& opt)
{
    if (opt.backgroundBrush.style() != Qt::NoBrush)
        painter->fillRect(opt.rect, opt.backgroundBrush);
}

class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        paintRowBackground(painter, opt);
        QStyledItemDelegate::paint(painter, option, index);
    }
};

// The phone's cells: a text wider than its column goes on in the next line
// of its row, at a space where it has one (see phoneCellText).
class WrappingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        paintRowBackground(painter, opt);
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QRect place = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        const HistoryListSection::PhoneCellText shaped
            = HistoryListSection::phoneCellText(text, opt.font, place.width());
        painter->save();
        painter->setFont(shaped.font);
        painter->setPen(opt.palette.color(QPalette::Text));
        if (const QVariant fg = index.data(Qt::ForegroundRole); fg.canConvert<QColor>())
            painter->setPen(fg.value<QColor>());
        painter->drawText(place, Qt::AlignLeft | Qt::AlignVCenter, shaped.lines.join(QLatin1Char('\n')));
        painter->restore();
    }
};

}

HistoryListSection::PhoneCellText HistoryListSection::phoneCellText(
    const QString& text, const QFont& font, int width)
{
    PhoneCellText out { font, {} };
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const auto widest = [&words](const QFont& f) {
        const QFontMetricsF metrics(f);
        double w = 0;
        for (const QString& word : words)
            w = std::max(w, metrics.horizontalAdvance(word));
        return w;
    };
    // A word wider than the column ("Disconnected" in 85 units) is set a
    // little smaller rather than broken; only below 70 % is it broken.
    const int px = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const int least = std::max(8, int(std::ceil(px * 0.7)));
    for (int size = px; size > least && widest(out.font) > width;) {
        --size;
        out.font.setPixelSize(size);
    }
    QTextLayout layout(text, out.font);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        out.lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

HistoryListSection::HistoryListSection(
    CloudHistoryController& controller, Actions actions, QWidget* parent, Form form)
    : QFrame(parent)
    , m_controller(controller)
    , m_actions(std::move(actions))
    , m_form(form)
{
    setObjectName(QStringLiteral("historyListSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_form == Form::Phone) {
        // The table alone, in a box of the page's colour 16 units in.
        setStyleSheet(QStringLiteral("#historyListBody { background: %1; border-radius: 8px; }")
                          .arg(cssColor(AppTheme::current().scaffoldBackground)));
        const int edge = controller.family().mobile.table.bare ? 0 : ScreenUtil::wPx(16);
        column->setContentsMargins(edge, edge, edge, edge);
    } else {
        setStyleSheet(QStringLiteral("#historyListSection { background: %1; border-radius: 12px; }")
                          .arg(cssColor(AppThemeExtension::current().cardBackgroundColor)));
        column->addWidget(buildHeader());
    }
    QWidget* body = buildBody();
    if (m_form == Form::Phone && controller.family().mobile.table.bare)
        column->addWidget(sideways(body), 1);
    else
        column->addWidget(body, 1);

    // A commit always redraws; other notices (info loads, a deletion) only
    // when the rows changed.
    connect(&controller, &CloudHistoryController::dataVersionChanged, this, [this] { refresh(true); });
    connect(&controller, &CloudHistoryController::updated, this, [this] { refresh(false); });
    connect(&controller, &CloudHistoryController::queryOptionChanged, this,
        [this] { m_model->setHeaderContext(m_controller.headerContext()); });
    refresh(true);
}

QWidget* HistoryListSection::sideways(QWidget* body)
{
    m_sideways = new QScrollArea(this);
    m_sideways->setObjectName(QStringLiteral("historyListSideways"));
    m_sideways->setProperty("scrollsSideways", true);
    m_sideways->setFrameShape(QFrame::NoFrame);
    m_sideways->setWidgetResizable(false);
    m_sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sideways->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_sideways->setStyleSheet(QStringLiteral("QScrollArea#historyListSideways { background: transparent; }"));
    m_sideways->viewport()->setAutoFillBackground(false);
    m_sideways->setWidget(body);
    m_sideways->viewport()->installEventFilter(this);
    return m_sideways;
}

void HistoryListSection::fitSideways()
{
    // As wide as the screen leaves, 32 units narrower, but never under the
    // table's least width; the rows scroll up and down within it.
    QWidget* view = m_sideways->viewport();
    const int least = ScreenUtil::wPx(m_controller.family().mobile.table.minimumWidth);
    const int room = view->width() - ScreenUtil::wPx(32);
    m_body->resize(view->width() > 0 ? std::max(room, least) : least, view->height());
}

void HistoryListSection::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    // A panel without a margin has no room for its shadow.
    if (m_form != Form::Phone || !m_body->isVisible() || m_sideways)
        return;
    QPainter p(this);
    HistoryStyle::paintLightShadow(p, QRectF(m_body->geometry()), 8);
}

void HistoryListSection::showEvent(QShowEvent* e)
{
    QFrame::showEvent(e);
    if (m_tablePainted)
        return;
    m_tablePainted = true;
    // The table's first paint (its styles polished, its header's fonts
    // shaped) falls in a turn of its own while "no data" shows, into an
    // image nobody sees, not in the turn that paints the first rows.
    QTimer::singleShot(0, this, [this] {
        // Where the stack shows "no data" (a stack's own geometry is not kept).
        const QRect place = m_noData->geometry();
        if (!showsNoData() || place.isEmpty())
            return;
        m_rows->setGeometry(place);
        QImage image(place.size(), QImage::Format_ARGB32_Premultiplied);
        m_rows->render(&image);
        // And the glyphs the rows' times and readings are written in.
        QPainter painter(&image);
        painter.setFont(m_table->font());
        painter.drawText(image.rect(), QStringLiteral("0123456789 -:.,+%()/ abcdefghijklmnopqrstuvwxyz"));
    });
}

QWidget* HistoryListSection::buildHeader()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("historyListHeader"));
    header->setStyleSheet(QStringLiteral("#historyListHeader { border-bottom: 1px solid %1; }")
                              .arg(HistoryStyle::alpha(ext.textColor, 0.1)));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 8, 12, 8);
    headerRow->addWidget(HistoryStyle::label(tr_("measurement_list"), 16, header, true));
    headerRow->addStretch(1);
    const struct {
        const char* key;
        const char* glyph;
    } buttons[] = { { "open_local_file", "📂" }, { "save_to_file", "💾" }, { "quick_to_top", nullptr } };
    for (const auto& b : buttons) {
        auto* button = new QToolButton(header);
        // Drawn where the fonts of many desktops have no glyph ("⤒").
        if (!b.glyph)
            button->setIcon(Icons::icon(Icons::Kind::ToTop, ext.textColor, 18));
        else
            button->setText(QString::fromUtf8(b.glyph));
        button->setToolTip(tr_(QString::fromLatin1(b.key)));
        button->setProperty("historyKey", QString::fromLatin1(b.key));
        button->setAutoRaise(true);
        button->setFixedSize(32, 32);
        button->setStyleSheet(
            QStringLiteral("QToolButton { color: %1; font-size: 16px; }").arg(cssColor(ext.textColor)));
        headerRow->addWidget(button);
        m_buttons.append(button);
    }
    connect(m_buttons[0], &QToolButton::clicked, this, [this] {
        if (m_actions.openFolder)
            m_actions.openFolder();
    });
    connect(m_buttons[1], &QToolButton::clicked, this, [this] {
        if (m_actions.save)
            m_actions.save();
    });
    connect(m_buttons[2], &QToolButton::clicked, this, &HistoryListSection::scrollToTop);
    return header;
}

QWidget* HistoryListSection::buildBody()
{
    const bool phone = m_form == Form::Phone;
    auto* body = new QWidget(this);
    m_body = body;
    body->setObjectName(QStringLiteral("historyListBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    m_stack = new QStackedLayout(body);
    m_noData = HistoryStyle::noDataLabel(body);
    m_stack->addWidget(m_noData);
    m_model = new HistoryTableModel(m_controller.family(), m_controller.deviceModel(), this);
    if (phone)
        m_model->setPhoneForm(
            m_controller.family().mobile.table.stripes, m_controller.family().mobile.table.lastKey);
    // One fixed row height, and the view is handed a window of the rows: a
    // reset of a million rows lays out and measures a few hundred. The
    // phone's rows hold two lines: a cell wraps there rather than being cut.
    m_rows = new WindowedTable(phone ? ScreenUtil::hPx(48) : 30, body);
    m_rows->setModel(m_model);
    m_table = m_rows->view();
    setUpTable();
    sizeColumns();
    m_table->viewport()->installEventFilter(this);
    const AppThemeExtension& ext = AppThemeExtension::current();
    const int font = phone ? ScreenUtil::spPx(14) : 14;
    // Headings at their columns' left start where the cells' texts start:
    // the desktop's cells stand the style's text margin inside their padding.
    int headingLeft = 6;
    if (!phone && m_controller.family().tableHeadingsLeft)
        headingLeft += m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1;
    m_table->setStyleSheet(
        QStringLiteral("QTableView { background: transparent; border: none; color: %1; font-size: %3px; }"
                       " QTableView::item { padding-left: 6px; border: none; }"
                       // Under the sections' tint the card, not the button colour.
                       " QHeaderView { background: transparent; border: none; }"
                       " QHeaderView::section { background: %2; color: %1; font-size: %3px; font-weight: %4;"
                       " border: none; padding: 6px; padding-left: %5px; }")
            .arg(cssColor(ext.textColor), HistoryStyle::alpha(ext.accentColor, 0.05))
            .arg(font)
            .arg(phone ? QStringLiteral("normal") : QStringLiteral("bold"))
            .arg(headingLeft));
    m_stack->addWidget(m_rows);
    return body;
}

void HistoryListSection::setUpTable()
{
    m_table->setObjectName(QStringLiteral("historyTable"));
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(false);
    // The desktop cuts a long text (the device name) with an ellipsis; the
    // phone wraps it within its two-line row.
    m_table->setWordWrap(m_form == Form::Phone);
    m_table->setTextElideMode(m_form == Form::Phone ? Qt::ElideNone : Qt::ElideRight);
    if (m_form == Form::Phone)
        m_table->setItemDelegate(new history_list_section::WrappingDelegate(m_table));
    else
        m_table->setItemDelegate(new history_list_section::RowDelegate(m_table));
    m_table->verticalHeader()->hide();
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void HistoryListSection::sizeColumns()
{
    QHeaderView* head = m_table->horizontalHeader();
    head->setHighlightSections(false);
    head->setMinimumSectionSize(40);
    const QList<HistoryTableColumn>& columns = m_controller.family().tableColumns;
    // Columns keep their widths plus the spaces between them; the last one
    // takes what is left above the minimum.
    for (qsizetype i = 0; i + 1 < columns.size(); ++i) {
        head->setSectionResizeMode(int(i), QHeaderView::Fixed);
        head->resizeSection(int(i), columnWidth(i));
    }
    showColumnsOf(nullptr);
    if (!columns.isEmpty())
        head->setSectionResizeMode(int(columns.size() - 1), QHeaderView::Fixed);
}

int HistoryListSection::columnWidth(qsizetype column) const
{
    const HistoryFamily& family = m_controller.family();
    const double own = family.tableColumns[column].relativeWidth;
    if (m_form == Form::Desktop)
        return int(own) + 12;
    // The phone's width with the space after it; the last column also
    // carries the table's two edges.
    const QList<int>& widths = family.mobile.table.widths;
    const double width = column < widths.size() ? widths[column] : own;
    const bool last = column + 1 == family.tableColumns.size();
    return ScreenUtil::wPx(width) + ScreenUtil::wPx(last ? 16 : 8);
}

QToolButton* HistoryListSection::button(const QString& tooltipKey) const
{
    for (QToolButton* b : m_buttons)
        if (b->property("historyKey").toString() == tooltipKey)
            return b;
    return nullptr;
}

bool HistoryListSection::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_table->viewport() && e->type() == QEvent::Resize)
        fitLastColumn();
    if (m_sideways && watched == m_sideways->viewport() && e->type() == QEvent::Resize)
        fitSideways();
    return QFrame::eventFilter(watched, e);
}

void HistoryListSection::fitLastColumn()
{
    const int last = m_model->columnCount() - 1;
    if (last < 0)
        return;
    // The remarks column takes the rest, but never less than the table's
    // minimum leaves it: below that the table scrolls sideways.
    int rest = std::max(m_table->viewport()->width() - m_fixedWidth, m_minimumWidth - m_fixedWidth);
    // The phone's last column keeps at least its own width.
    if (m_form == Form::Phone)
        rest = std::max(rest, columnWidth(last));
    m_table->horizontalHeader()->resizeSection(last, rest);
}

int HistoryListSection::tableWidth() const
{
    return m_table->horizontalHeader()->length();
}

bool HistoryListSection::showsNoData() const
{
    return m_stack->currentWidget() == m_noData;
}

void HistoryListSection::showColumnsOf(const HistoryRow* newest)
{
    const QList<HistoryTableColumn>& columns = m_controller.family().tableColumns;
    const HistoryFamily& family = m_controller.family();
    int fixed = 0;
    // A family's own minimum grows by each shown column that may be hidden.
    int minimum = family.tableMinimumWidth > 0 ? family.tableMinimumWidth
        : family.hasChannelToggle()            ? 1050
                                               : 700;
    // The phone's least width is the same whichever columns show.
    if (m_form == Form::Phone)
        minimum = ScreenUtil::wPx(family.mobile.table.minimumWidth);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const bool shown = !columns[i].shownWhen || (newest && columns[i].shownWhen(*newest));
        m_table->setColumnHidden(int(i), !shown);
        if (shown && i + 1 < columns.size())
            fixed += columnWidth(i);
        if (shown && columns[i].shownWhen && family.tableMinimumWidth > 0 && m_form == Form::Desktop)
            minimum += int(columns[i].relativeWidth);
    }
    m_fixedWidth = fixed;
    m_minimumWidth = minimum;
}

void HistoryListSection::refresh(bool force)
{
    const auto& rows = m_controller.dataList();
    // An info load notifies too; the table keeps its place unless the rows changed.
    const std::pair<qint64, size_t> shown { m_controller.dataVersion(), rows.size() };
    if (!force && shown == m_shown)
        return;
    m_shown = shown;
    // The model follows the controller's list; it is reset whenever that
    // list is replaced, and shows nothing while it is empty.
    m_model->reset(
        rows.empty() ? nullptr : &rows, m_controller.resultContext(), m_controller.headerContext());
    showColumnsOf(rows.empty() ? nullptr : &rows.front());
    m_stack->setCurrentWidget(rows.empty() ? m_noData : static_cast<QWidget*>(m_rows));
    fitLastColumn();
    fitHeader();
}

// The header goes on in a second line where a heading is wider than its
// column (a function's unit after "measured_value" on the phone, an energy
// counter's name and unit on the desktop), rather than being cut at both
// ends.
void HistoryListSection::fitHeader()
{
    const bool phone = m_form == Form::Phone;
    QHeaderView* head = m_table->horizontalHeader();
    QFont font = head->font();
    font.setPixelSize(phone ? ScreenUtil::spPx(14) : 14);
    font.setBold(!phone);
    const QFontMetrics metrics(font);
    const int padding = 2 * 6;
    bool wraps = false;
    int tallest = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (m_table->isColumnHidden(c))
            continue;
        const QString text = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const int room = head->sectionSize(c) - padding;
        wraps = wraps || metrics.horizontalAdvance(text) > room;
        tallest = std::max(tallest,
            metrics
                .boundingRect(QRect(0, 0, std::max(room, 1), 10000), Qt::AlignCenter | Qt::TextWordWrap, text)
                .height());
    }
    const Qt::Alignment place = m_controller.family().tableHeadingsLeft
        ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
        : Qt::Alignment(Qt::AlignCenter);
    head->setDefaultAlignment(wraps ? Qt::Alignment(place | Qt::TextWordWrap) : place);
    if (wraps) {
        head->setFixedHeight(tallest + padding);
    } else {
        head->setMinimumHeight(0);
        head->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void HistoryListSection::scrollToTop()
{
    if (showsNoData())
        return;
    QScrollBar* bar = m_rows->scrollBar();
    auto* animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(bar->value());
    animation->setEndValue(0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
