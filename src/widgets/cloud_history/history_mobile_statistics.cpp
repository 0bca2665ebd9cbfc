/*
 * Lays out a card with a count line and tabs over a table of figures, and an energy chart below
 * when the selected tab has one to show. The constructor builds the fixed widgets and connects the
 * controller's signals to refresh(), which reads the current state back from the controller.
 * refresh() sets the count and the checked tab, lets arrangeHeader() fit both to the width, passes
 * the table to showTable() and then picks the chart. showTable() compares the new table with the
 * one on screen, so that cells are built again only when their arrangement differs. Table cells
 * and charts are kept between refreshes.
 */
#include "widgets/cloud_history/history_mobile_statistics.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_chart_model.h"
#include "controllers/cloud_history/history_family.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_energy_chart.h"
#include "widgets/cloud_history/history_style.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace
{

const HistoryMobileSetup::Statistics& phoneSetupOf(const CloudHistoryController& controller)
{
    // Static because a reference to it is returned. A family without phone statistics settings
    // gets the default values, so callers need no check of their own.
    static const HistoryMobileSetup::Statistics none;
    const auto& own = controller.family().mobile.statistics;
    return own ? *own : none;
}

constexpr int kPhoneTabPadding = 6; // each side of a tab's text, in design units
constexpr int kCellPt = 12; // the table's text, headers and figures alike

// A cell of the table: centred on the card's background, a text broken
// between its words rather than cut.
QLabel* phoneCell(const QString& text, QWidget* parent, bool header, QLabel* made = nullptr)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    // A label passed as made is styled and returned as it is: text and parent then go unused, so
    // the caller must have given it its parent. This is how a FigureCell gets the look of the
    // other cells.
    auto* l = made ? made : new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setContentsMargins(ScreenUtil::wPx(2), ScreenUtil::hPx(6), ScreenUtil::wPx(2), ScreenUtil::hPx(6));
    l->setStyleSheet(
        QStringLiteral("background: %1; color: %2; font-size: %3px; font-weight: %4;")
            .arg(cssColor(ext.cardBackgroundColor), cssColor(header ? ext.textColor : ext.accentColor))
            .arg(ScreenUtil::spPx(kCellPt))
            .arg(header ? 500 : 600));
    return l;
}

// A figure over its time (smaller and dimmed). The figure keeps its unit on
// its line: where the cell is too narrow for it, it is set smaller (to
// 70 %) rather than broken.
class FigureCell : public QLabel
{
public:
    FigureCell(const HistoryMobileSetup::Statistics& setup, QWidget* parent)
        : QLabel(parent)
        , m_figurePt(setup.figurePt)
        , m_timePt(setup.timePt)
        , m_timeGap(setup.timeGap)
    {
        // The text is markup put together in fit(), so the figure and the time must be escaped
        // there before they go in.
        setTextFormat(Qt::RichText);
    }

    void setFigure(const QString& value, const QString& time, const QColor& dim)
    {
        m_value = value;
        m_time = time;
        m_dim = dim;
        fit();
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QLabel::resizeEvent(e);
        fit();
    }

private:
    // Picks the largest pixel size at which the figure fits on one line, then builds the markup
    // from it. It runs for a new figure and again on each resize, as the room depends on the
    // cell's width.
    void fit()
    {
        const int full = ScreenUtil::spPx(m_figurePt);
        // The smallest size tried. A full size of 15 px gives 10.5, rounded up to 11; a full size
        // of 10 px gives 7, raised to 8. If the full size is itself 8 or less, the loop below does
        // not run.
        const int least = std::max(8, int(std::ceil(full * 0.7)));
        QFont f = font();
        // Measured in the same weight that phoneCell() sets for figures (600 is DemiBold); a
        // lighter font would measure too narrow and the figure could still overflow.
        f.setPixelSize(full);
        f.setWeight(QFont::DemiBold);
        const int room = contentsRect().width();
        int px = full;
        // Goes down a pixel at a time and stops at the first size that fits, or at the least size
        // even if the figure is still too wide there.
        while (px > least && QFontMetrics(f).horizontalAdvance(m_value) > room)
            f.setPixelSize(--px);
        // Escaping comes first: done after the replacement, it would turn the ampersand of each
        // non-breaking space into plain text. The non-breaking spaces hold a figure such as "12.5
        // kWh" on one line although the label wraps words.
        QString html = m_value.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
        // The cell's own style sets its text at the table's size.
        if (px != ScreenUtil::spPx(kCellPt))
            html = QStringLiteral("<span style=\"font-size: %1px;\">%2</span>").arg(px).arg(html);
        if (!m_time.isEmpty() && m_timeGap > 0)
            // The gap above the time: a paragraph of its own with that margin.
            html = QStringLiteral("<p style=\"margin: 0;\">%1</p><p style=\"margin: %2px 0 0 0;"
                                  " font-size: %3px; font-weight: 400; color: %4;\">%5</p>")
                       .arg(html)
                       .arg(ScreenUtil::hPx(m_timeGap))
                       .arg(ScreenUtil::spPx(m_timePt))
                       .arg(m_dim.name(QColor::HexArgb), m_time.toHtmlEscaped());
        else if (!m_time.isEmpty())
            html += QStringLiteral(
                "<br><span style=\"font-size: %1px; font-weight: 400; color: %2;\">%3</span>")
                        .arg(ScreenUtil::spPx(m_timePt))
                        .arg(m_dim.name(QColor::HexArgb), m_time.toHtmlEscaped());
        // figurePx() reads the size back through this property, as it holds the cells as plain
        // QLabel pointers.
        setProperty("figurePx", px);
        // Since fit() also runs from resizeEvent(), the text is set only when the markup differs;
        // a new text can make the layout size the cell again.
        if (html != text())
            setText(html);
    }

    int m_figurePt;
    int m_timePt;
    int m_timeGap;
    QString m_value;
    QString m_time;
    QColor m_dim;
};

}

HistoryMobileStatistics::HistoryMobileStatistics(CloudHistoryController& controller, QWidget* parent)
    : QFrame(parent)
    , m_controller(controller)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    setObjectName(QStringLiteral("historyMobileStatistics"));
    setStyleSheet(QStringLiteral("#historyMobileStatistics { background: %1; border-radius: 8px; }")
                      .arg(cssColor(ext.highlightBackgroundColor)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(
        ScreenUtil::wPx(8), ScreenUtil::hPx(8), ScreenUtil::wPx(8), ScreenUtil::hPx(8));
    column->setSpacing(0);
    column->addWidget(buildHeader());

    // The body joins the selected tab above it.
    auto* body = new QFrame(this);
    body->setObjectName(QStringLiteral("historyMobileStatisticsBody"));
    body->setStyleSheet(QStringLiteral("#historyMobileStatisticsBody { background: %1; border-radius: 8px; }")
                            .arg(cssColor(ext.cardBackgroundColor)));
    auto* bodyColumn = new QVBoxLayout(body);
    const int inset = ScreenUtil::wPx(10);
    bodyColumn->setContentsMargins(inset, inset, inset, inset);
    bodyColumn->setSpacing(ScreenUtil::hPx(10));
    // The lines between rows and columns are the table's background showing
    // through the gaps; none around it.
    m_tableBox = new QWidget(body);
    m_tableBox->setObjectName(QStringLiteral("historyMobileStatisticsTable"));
    m_tableBox->setAttribute(Qt::WA_StyledBackground);
    m_tableBox->setStyleSheet(QStringLiteral("#historyMobileStatisticsTable { background: %1; }")
                                  .arg(HistoryStyle::alpha(ext.textColor, 0.1)));
    m_grid = new QGridLayout(m_tableBox);
    m_grid->setContentsMargins(0, 0, 0, 0);
    // The gap of one pixel is the thickness of the lines. The cells need opaque backgrounds, or
    // the table's colour would show through them as well.
    m_grid->setSpacing(1);
    bodyColumn->addWidget(m_tableBox);

    m_chartBox = new QFrame(body);
    m_chartBox->setObjectName(QStringLiteral("historyMobileEnergyBox"));
    m_chartBox->setStyleSheet(
        QStringLiteral("#historyMobileEnergyBox { background: %1; border-radius: 8px; }")
            .arg(HistoryStyle::alpha(ext.accentColor, 0.05)));
    m_chartBox->setFixedHeight(ScreenUtil::hPx(phoneSetupOf(controller).energyChartHeight));
    m_chartHost = new QVBoxLayout(m_chartBox);
    m_chartHost->setContentsMargins(ScreenUtil::wPx(1), 0, ScreenUtil::wPx(1), 0);
    // Hidden until refresh() finds energy to show; with its fixed height it would otherwise leave
    // an empty band under the table.
    m_chartBox->hide();
    bodyColumn->addWidget(m_chartBox);
    column->addWidget(body);

    // The braced list takes a single pointer type, so a signal added here must have the same
    // signature as the others. One change may set off several refreshes; showTable() returns early
    // when the table is the same.
    for (auto signal : { &CloudHistoryController::statisticsChanged,
             &CloudHistoryController::selectedChannelChanged, &CloudHistoryController::dataVersionChanged,
             &CloudHistoryController::energyByTimeChanged, &CloudHistoryController::energyResultChanged })
        connect(&controller, signal, this, &HistoryMobileStatistics::refresh);
    // Has to come last: it uses the count, the tabs, the grid and the chart box, which must all
    // exist by now.
    refresh();
}

QWidget* HistoryMobileStatistics::buildHeader()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const HistoryMobileSetup::Statistics& setup = phoneSetupOf(m_controller);
    auto* header = new QWidget(this);
    m_header = new QBoxLayout(QBoxLayout::LeftToRight, header);
    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setSpacing(ScreenUtil::hPx(4));
    m_count = new QLabel(header);
    m_count->setObjectName(QStringLiteral("historyMobileCount"));
    m_count->setStyleSheet(
        QStringLiteral("color: %1; font-size: %2px;").arg(cssColor(ext.textColor)).arg(ScreenUtil::spPx(12)));
    m_header->addWidget(m_count, setup.countShare, Qt::AlignVCenter);

    m_tabStrip = new QScrollArea(header);
    m_tabStrip->setObjectName(QStringLiteral("historyMobileTabStrip"));
    m_tabStrip->setFrameShape(QFrame::NoFrame);
    // The row fills the strip when there is room to spare. Once the minimum width set by
    // arrangeHeader() exceeds the strip, the row keeps that width and scrolls.
    m_tabStrip->setWidgetResizable(true);
    m_tabStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tabStrip->setStyleSheet(
        QStringLiteral("#historyMobileTabStrip, #historyMobileTabStrip > QWidget > QWidget"
                       " { background: transparent; }"
                       " QScrollBar:horizontal { height: 3px; background: transparent; }"
                       " QScrollBar::handle:horizontal { background: %1; min-width: 20px; }"
                       " QScrollBar::add-line, QScrollBar::sub-line { width: 0px; }")
            .arg(HistoryStyle::alpha(ext.textColor, 0.3)));
    m_tabRow = new QWidget(m_tabStrip);
    auto* row = new QHBoxLayout(m_tabRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QStringList keys = tabKeys();
    for (int i = 0; i < int(keys.size()); ++i) {
        // A fixed text from the phone settings wins over the translated key. value() gives an
        // empty string past the end of the list, so the settings may name fewer tabs than there
        // are.
        const QString fixed = setup.tabTexts.value(i);
        auto* b = new QPushButton(fixed.isEmpty() ? tr_(keys[i]) : fixed, m_tabRow);
        b->setObjectName(QStringLiteral("historyMobileTab"));
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFixedHeight(ScreenUtil::hPx(25));
        // Series tabs are a choice held by this card alone, so the click itself must call
        // refresh(), which also sets the check marks again after the button has toggled. Channel
        // tabs go to the controller, and the card follows through the signals connected in the
        // constructor.
        if (setup.seriesTabs)
            connect(b, &QPushButton::clicked, this, [this, i] {
                m_series = i;
                refresh();
            });
        else
            connect(b, &QPushButton::clicked, this, [this, i] { m_controller.switchChannel(i); });
        // The whole texts are kept apart from the buttons, because arrangeHeader() may put line
        // breaks into the buttons' texts and has to start from the unbroken ones at each new
        // width.
        m_tabTexts << b->text();
        row->addWidget(b, setup.tabWidths.value(i, 1));
        m_tabs.append(b);
    }
    m_tabStrip->setWidget(m_tabRow);
    m_header->addWidget(m_tabStrip, setup.tabsShare, Qt::AlignBottom);
    // A lone series has nothing to choose: the count alone.
    m_tabStrip->setVisible(m_tabs.size() > 1);
    styleTabs();
    return header;
}

// The order of the keys is the order of the tabs, and a tab's index is what a click passes to
// switchChannel() or stores as the series. Reordering the keys would therefore change what a tab
// selects.
QStringList HistoryMobileStatistics::tabKeys() const
{
    const HistoryFamily& family = m_controller.family();
    if (phoneSetupOf(m_controller).seriesTabs && !family.tabs.isEmpty())
        return family.tabs.first().seriesKeys;
    QStringList keys;
    const int quantities = family.tabCount();
    const int tabs = quantities + (family.energyTab ? 1 : 0);
    // The energy tab comes after the quantities: with two quantities and an energy tab there are
    // three keys, and index 2 takes the energy label. The index reaches quantities only when
    // energyTab is set, so it is read only then.
    for (int i = 0; i < tabs; ++i)
        keys << (i >= quantities        ? family.energyTab->labelKey
                : family.tabs.isEmpty() ? family.values[i].toggleKey
                                        : family.tabs[i].labelKey);
    return keys;
}

void HistoryMobileStatistics::styleTabs()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    QColor off = ext.textColor;
    off.setAlphaF(0.8f);
    // The four colours fill %1 to %4 in a single call; the two calls after it take the lowest
    // places left, first %5 for the font size and then %6 for the padding. Their order matters.
    const QString style
        = QStringLiteral("QPushButton { background: %1; color: %2; border: none; font-size: %5px;"
                         " font-weight: 400; padding: 0px %6px; border-top-left-radius: 6px;"
                         " border-top-right-radius: 6px; }"
                         " QPushButton:checked { background: %3; color: %4; font-weight: 500; }")
              .arg(cssColor(ext.highlightBackgroundColor), cssColor(off), cssColor(ext.cardBackgroundColor),
                  cssColor(ext.accentColor))
              .arg(ScreenUtil::spPx(11))
              .arg(ScreenUtil::wPx(kPhoneTabPadding));
    for (QAbstractButton* b : m_tabs)
        b->setStyleSheet(style);
}

// Decides whether the count stands beside the tabs or above them, and breaks tab texts where even
// the full width is too narrow. It depends on the card's width and on the count's text, so it runs
// on resize and from refresh().
void HistoryMobileStatistics::arrangeHeader()
{
    const HistoryMobileSetup::Statistics& setup = phoneSetupOf(m_controller);
    // Each tab at least as wide as its text (in the selected, heavier weight).
    QFont font = m_tabs.isEmpty() ? this->font() : m_tabs.first()->font();
    font.setPixelSize(ScreenUtil::spPx(11));
    font.setWeight(QFont::Medium);
    const QFontMetrics metrics(font);
    // The width a tab needs: its widest line, the padding on both sides and 2 px to spare. A line
    // of 40 px with a padding of 6 px needs 40 + 12 + 2 = 54 px.
    const auto least = [&](const QString& text) {
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest + 2 * ScreenUtil::wPx(kPhoneTabPadding) + 2;
    };
    QStringList texts = m_tabTexts;
    // Reads texts by reference, so after each break in the loop below it gives the new, narrower
    // sum.
    const auto total = [&] {
        int sum = 0;
        for (const QString& t : texts)
            sum += least(t);
        return sum;
    };
    // The card's inner width less the side margins of the column layout, which are set in the
    // constructor; the two must change together.
    const int width = contentsRect().width() - 2 * ScreenUtil::wPx(8);
    // At least 1, so that settings with both shares at 0 do not lead to a division by zero.
    const double shares = std::max(1, setup.countShare + setup.tabsShare);
    // With a width of 300 and shares of 1 for the count and 2 for the tabs, the tabs get 200 px; a
    // spacing of 4 then leaves 96 px for the count.
    const int tabsRoom = int(double(width) * setup.tabsShare / shares);
    const int countRoom = width - tabsRoom - m_header->spacing();
    const int countNeeds = m_count->fontMetrics().horizontalAdvance(m_count->text()) + 2;
    const bool beside = total() <= tabsRoom && countNeeds <= countRoom;
    // Under the count the tabs take the width; where their texts do not fit
    // it on one line, a text of several words takes two, the widest first;
    // what still does not fit scrolls.
    if (!beside) {
        // Each pass turns one space into a line break, so the loop ends when the texts fit or when
        // no text has a space left.
        while (total() > width) {
            int widest = -1;
            for (int i = 0; i < int(texts.size()); ++i)
                if (texts[i].contains(QLatin1Char(' '))
                    && (widest < 0 || least(texts[i]) > least(texts[widest])))
                    widest = i;
            if (widest < 0)
                break;
            // Broken at the space nearest its middle.
            const QString& t = texts[widest];
            // For "Total energy use", 16 characters long, the spaces at 5 and 12 lie 3 and 4 away
            // from the middle at 8, so it breaks after "Total". On a tie the earlier space is
            // kept.
            int at = -1;
            for (int i = 0; i < int(t.size()); ++i)
                if (t[i] == QLatin1Char(' ')
                    && (at < 0 || std::abs(i - int(t.size()) / 2) < std::abs(at - int(t.size()) / 2)))
                    at = i;
            texts[widest] = t.left(at) + QLatin1Char('\n') + t.mid(at + 1);
        }
    }
    const bool twoLines = texts.join(QString()).contains(QLatin1Char('\n'));
    // One broken text raises the height of all the tabs, so that they stay level with each other.
    const int height = ScreenUtil::hPx(25) + (twoLines ? metrics.lineSpacing() : 0);
    int needed = 0;
    for (int i = 0; i < int(m_tabs.size()); ++i) {
        if (m_tabs[i]->text() != texts.value(i))
            m_tabs[i]->setText(texts.value(i));
        m_tabs[i]->setMinimumWidth(least(texts.value(i)));
        m_tabs[i]->setFixedHeight(height);
        needed += least(texts.value(i));
    }
    // Without this minimum the scroll area would squeeze the row to its own width instead of
    // scrolling it.
    m_tabRow->setMinimumWidth(needed);
    // The 3 px more are the height of the horizontal scroll bar in the strip's style sheet; change
    // both together.
    m_tabStrip->setFixedHeight(height + 3);
    m_header->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // In a column the stretch factors would share out height instead of width, so they are dropped
    // while the count is above the tabs and put back when it returns beside them.
    m_header->setStretchFactor(m_count, beside ? setup.countShare : 0);
    m_header->setStretchFactor(m_tabStrip, beside ? setup.tabsShare : 0);
}

bool HistoryMobileStatistics::countAboveTabs() const
{
    return m_header->direction() == QBoxLayout::TopToBottom;
}

void HistoryMobileStatistics::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    arrangeHeader();
}

QString HistoryMobileStatistics::countText() const
{
    return m_count->text();
}

QStringList HistoryMobileStatistics::headerTexts() const
{
    return m_table.headers;
}

// Row 0 is the first row under the headers, and column 0 is the label when the table has a label
// column. A figure with a time reads as two lines; a position outside the table gives an empty
// string.
QString HistoryMobileStatistics::cellText(int row, int column) const
{
    return m_cells.value(row).value(column);
}

// Unlike in cellText(), the column counts the figures alone and leaves out a label column. The
// result is 0 where there is no such cell.
int HistoryMobileStatistics::figurePx(int row, int column) const
{
    const QLabel* cell = m_valueCells.value(row).value(column);
    return cell ? cell->property("figurePx").toInt() : 0;
}

void HistoryMobileStatistics::clearTable()
{
    // takeAt() hands over the item but not the deletion of its widget, so both are deleted here.
    // The lists of cell pointers must be emptied with them, or they would point to deleted labels.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // A grid keeps its column stretches after its items are gone. Four columns cover the label and
    // three figures, so a table without labels does not inherit the stretch of the fourth.
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnStretch(c, 0);
    m_headerCells.clear();
    m_valueCells.clear();
    m_cells.clear();
}

namespace
{
// Whether two tables take the same cells: the same label column, headers
// count and rows with the same labels and looks.
bool sameShape(const HistoryStatisticsTable& a, const HistoryStatisticsTable& b)
{
    // Labels, colours and chips are compared because only buildTable() writes them into cells.
    // Header texts and figures are left out, as fillTable() sets them anew in the existing cells.
    if ((a.labelShare > 0) != (b.labelShare > 0) || a.labelShare != b.labelShare
        || a.headers.size() != b.headers.size() || a.rows.size() != b.rows.size())
        return false;
    for (qsizetype r = 0; r < a.rows.size(); ++r)
        if (a.rows[r].label != b.rows[r].label || a.rows[r].argb != b.rows[r].argb
            || a.rows[r].chip != b.rows[r].chip)
            return false;
    return true;
}
}

void HistoryMobileStatistics::showTable(HistoryStatisticsTable table)
{
    // A commit tells the card more than once (its statistics, then its
    // rows): the cells, each a styled label, are built once and then only
    // take their new texts.
    if (m_tableShown && table == m_table)
        return;
    // Must be worked out before the table is moved into m_table, while that still holds the one on
    // screen.
    const bool rebuild = !m_tableShown || !sameShape(table, m_table);
    m_table = std::move(table);
    m_tableShown = true;
    if (rebuild)
        buildTable();
    fillTable();
}

// Makes the cells with empty headers and figures, which fillTable() then fills; the row labels get
// their text here. Grid row 0 holds the headers, so row r of the table goes to grid row r + 1.
void HistoryMobileStatistics::buildTable()
{
    clearTable();
    // Doubles as a flag and an offset: with a label column the figures start at grid column 1,
    // otherwise at 0.
    const int first = m_table.labelShare > 0 ? 1 : 0;
    if (first)
        m_grid->addWidget(phoneCell(QString(), m_tableBox, true), 0, 0);
    for (int c = 0; c < int(m_table.headers.size()); ++c) {
        QLabel* head = phoneCell(QString(), m_tableBox, true);
        m_grid->addWidget(head, 0, first + c);
        m_headerCells << head;
    }
    for (int r = 0; r < int(m_table.rows.size()); ++r) {
        if (first)
            m_grid->addWidget(labelCell(m_table.rows[r]), r + 1, 0);
        QList<QLabel*> figures;
        for (int c = 0; c < 3; ++c) {
            QLabel* l = phoneCell(
                QString(), m_tableBox, false, new FigureCell(phoneSetupOf(m_controller), m_tableBox));
            m_grid->addWidget(l, r + 1, first + c);
            figures << l;
        }
        m_valueCells << figures;
    }
    // Stretches are whole numbers, so shares are counted in hundredths against 100 for a figure
    // column: a labelShare of 0.5 gives 50, half a figure's share. The minimum of 1 keeps a tiny
    // share from becoming 0.
    if (first)
        m_grid->setColumnStretch(0, std::max(1, int(m_table.labelShare * 100)));
    for (int c = first; c < first + 3; ++c)
        m_grid->setColumnStretch(c, 100);
}

void HistoryMobileStatistics::fillTable()
{
    for (int c = 0; c < int(m_headerCells.size()); ++c)
        m_headerCells[c]->setText(m_table.headers.value(c));
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The times in the text colour at 70 %.
    QColor dim = ext.textColor;
    dim.setAlphaF(0.7f);
    const bool labels = m_table.labelShare > 0;
    m_cells.clear();
    for (int r = 0; r < int(m_table.rows.size()) && r < int(m_valueCells.size()); ++r) {
        const HistoryTableRow& row = m_table.rows[r];
        QStringList shown;
        if (labels)
            shown << row.label;
        for (int c = 0; c < 3; ++c) {
            const HistoryTableCell& cell = row.cells[size_t(c)];
            // The cast relies on buildTable() putting nothing but FigureCell objects into
            // m_valueCells.
            static_cast<FigureCell*>(m_valueCells[r][c])->setFigure(cell.value, cell.time, dim);
            // A plain copy for cellText(), since the label's own text is markup.
            shown << (cell.time.isEmpty() ? cell.value : cell.value + QLatin1Char('\n') + cell.time);
        }
        m_cells.append(shown);
    }
}

QWidget* HistoryMobileStatistics::labelCell(const HistoryTableRow& row)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* holder = new QWidget(m_tableBox);
    holder->setObjectName(QStringLiteral("historyMobileLabelCell"));
    holder->setAttribute(Qt::WA_StyledBackground);
    holder->setStyleSheet(
        QStringLiteral("#historyMobileLabelCell { background: %1; }").arg(cssColor(ext.cardBackgroundColor)));
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(ScreenUtil::wPx(2), ScreenUtil::hPx(4), ScreenUtil::wPx(2), ScreenUtil::hPx(4));
    auto* label = new QLabel(row.label, holder);
    label->setObjectName(QStringLiteral("historyMobileRowLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    if (row.chip) {
        // The counter's colour under its name, as its columns in the chart.
        QColor tint = QColor::fromRgba(row.argb);
        tint.setAlphaF(0.25f);
        const QColor under = composite(tint, ext.cardBackgroundColor);
        label->setStyleSheet(
            QStringLiteral("background: %1; color: %2; border-radius: 6px; padding: %3px %4px;"
                           " font-size: %5px; font-weight: 500;")
                .arg(cssColor(under), cssColor(ext.textColor))
                .arg(ScreenUtil::hPx(4))
                .arg(ScreenUtil::wPx(8))
                .arg(ScreenUtil::spPx(11)));
    } else {
        // A figure in the accent colour.
        label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 600;")
                                 .arg(cssColor(ext.accentColor))
                                 .arg(ScreenUtil::spPx(13)));
    }
    // Centred rather than stretched, the label keeps to its own size, so a chip's colour surrounds
    // the name and does not fill the cell.
    box->addWidget(label, 0, Qt::AlignCenter);
    return holder;
}

void HistoryMobileStatistics::refresh()
{
    // Set before arrangeHeader() is called, which measures this text to see whether the count fits
    // beside the tabs.
    m_count->setText(HistoryStatisticsRows::countText(m_controller, true));
    const int selected = m_controller.selectedChannel();
    const bool seriesTabs = phoneSetupOf(m_controller).seriesTabs;
    const int checked = seriesTabs ? m_series : selected;
    for (int i = 0; i < int(m_tabs.size()); ++i)
        m_tabs[i]->setChecked(i == checked);
    // value() gives null for an index without a tab, for instance when the list is empty, and then
    // nothing is scrolled.
    if (QAbstractButton* b = m_tabs.value(checked))
        m_tabStrip->ensureWidgetVisible(b, 0, 0);
    arrangeHeader();

    HistoryStatisticsTable table
        = HistoryStatisticsRows::table(m_controller, HistoryStatisticsRows::TableForm::Phone);
    // Tabs of the series: the chosen series' row alone.
    if (seriesTabs && m_series < table.rows.size())
        table.rows = { table.rows[m_series] };
    showTable(std::move(table));

    // The energy tab's columns while the box is ticked and the query found some.
    HistoryEnergyChart* shown = nullptr;
    const HistoryFamily& family = m_controller.family();
    if (family.energyTabAt(selected) && family.energyQuery) {
        const HistoryChartModel::Frame frame = HistoryChartModel::energyFrameOf(
            family, selected, m_controller.energyByTime(), m_controller.energyResult());
        if (frame.shows == HistoryChartModel::Frame::Shows::Energy) {
            // Charts are made when first needed, so a tab whose energy has not been shown has none
            // yet.
            shown = energyChartOf(selected);
            shown->setResult(frame.energy);
        }
    }
    // At most one chart is visible; with none to show, each is hidden and the box goes with them.
    for (const auto& [tab, chart] : m_energyCharts)
        chart->setVisible(chart == shown);
    m_chartBox->setVisible(shown != nullptr);
}

// Returns the tab's chart, making it on the first call. The chart takes its tab's query when
// constructed, which is why each tab has its own; m_chartBox is the parent and owns it.
HistoryEnergyChart* HistoryMobileStatistics::energyChartOf(int tab)
{
    for (const auto& entry : m_energyCharts)
        if (entry.first == tab)
            return entry.second;
    auto* chart
        = new HistoryEnergyChart(HistoryChartModel::energyQueryOf(m_controller.family(), tab), m_chartBox);
    const AppThemeExtension& ext = AppThemeExtension::current();
    QColor tint = ext.accentColor;
    tint.setAlphaF(0.05f);
    const HistoryMobileSetup::Statistics& setup = phoneSetupOf(m_controller);
    chart->setPhoneForm(ScreenUtil::wPx(setup.energyEntryWidth), composite(tint, ext.cardBackgroundColor));
    // A label size of 0 in the settings is passed on as 0 rather than scaled.
    chart->setPhoneColumns({ .share = setup.energyColumnShare,
        .labelPx = setup.energyLabelPt > 0 ? ScreenUtil::spPx(setup.energyLabelPt) : 0,
        .categoryOpacity = setup.energyCategoryOpacity,
        .wholeLabels = setup.energyWholeLabels,
        .valueAxis = setup.energyValueAxis });
    m_chartHost->addWidget(chart);
    m_energyCharts.append({ tab, chart });
    return chart;
}

HistoryEnergyChart* HistoryMobileStatistics::shownEnergyChart() const
{
    // isVisibleTo() asks whether the box would be visible if this card were, so the answer holds
    // even while the card or its page is hidden.
    if (!m_chartBox->isVisibleTo(this))
        return nullptr;
    for (const auto& entry : m_energyCharts)
        if (entry.second->isVisibleTo(m_chartBox))
            return entry.second;
    return nullptr;
}
