#include "views/mobile/cloud_history/batt_cell_mobile_views.h"

#include "controllers/cloud_history/batt_collect_cloud_data_controller.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/cloud_history/history_style.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{

constexpr int kCells = BattCollectCloudDataController::kCells;

QPushButton* textButton(const QString& key, QColor color, QWidget* parent, bool bold = false)
{
    auto* b = new QPushButton(tr_(key), parent);
    b->setProperty("buttonKey", key);
    b->setCursor(Qt::PointingHandCursor);
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                    " font-size: %2px; font-weight: %3; padding: 6px 10px; }")
                         .arg(cssColor(color))
                         .arg(ScreenUtil::spPx(15))
                         .arg(bold ? 600 : 400));
    return b;
}

}

BattCellSheetMobileView::BattCellSheetMobileView(BattCollectCloudDataController& controller, QWidget* host)
    : QFrame(nullptr)
    , m_controller(controller)
    , m_host(host)
{
    setObjectName(QStringLiteral("battCellSheet"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QColor accent = ext.accentColor;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(
        ScreenUtil::wPx(16), ScreenUtil::hPx(12), ScreenUtil::wPx(16), ScreenUtil::hPx(8));
    column->addWidget(HistoryStyle::label(tr_("set_series_number"), ScreenUtil::spPx(18), this, true));
    auto* quick = new QHBoxLayout();
    QPushButton* all = textButton(QStringLiteral("select_all"), accent, this);
    QPushButton* none = textButton(QStringLiteral("clear_all"), ext.textColor, this);
    quick->addWidget(all);
    quick->addWidget(none);
    quick->addStretch(1);
    column->addLayout(quick);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* grid = new QWidget(scroll);
    auto* cells = new QGridLayout(grid);
    cells->setSpacing(4);
    // The working copy is the boxes themselves: the controller hears of it
    // only on "confirm_ok".
    for (int i = 0; i < kCells; ++i) {
        auto* box = new QCheckBox(historyCellNumber(i), grid);
        box->setChecked(controller.isCellVisible(i));
        box->setStyleSheet(
            QStringLiteral("QCheckBox { font-size: %1px; padding: 4px; }").arg(ScreenUtil::spPx(15)));
        box->setMinimumHeight(ScreenUtil::hPx(36));
        cells->addWidget(box, i / 4, i % 4);
        m_boxes << box;
    }
    scroll->setWidget(grid);
    scroll->setMinimumHeight(ScreenUtil::hPx(320));
    column->addWidget(scroll, 1);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    QPushButton* cancel = textButton(QStringLiteral("cancel"), ext.textColor, this);
    QPushButton* ok = textButton(QStringLiteral("confirm_ok"), accent, this, true);
    bottom->addWidget(cancel);
    bottom->addWidget(ok);
    column->addLayout(bottom);
    m_buttons = { all, none, cancel, ok };

    connect(all, &QPushButton::clicked, this, [this] {
        for (QCheckBox* b : m_boxes)
            b->setChecked(true);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        for (QCheckBox* b : m_boxes)
            b->setChecked(false);
    });
    connect(cancel, &QPushButton::clicked, this, &BattCellSheetMobileView::close);
    connect(ok, &QPushButton::clicked, this, [this] {
        QList<bool> flags;
        for (QCheckBox* b : m_boxes)
            flags << b->isChecked();
        m_controller.setVisibleCells(flags);
        close();
    });
}

QPushButton* BattCellSheetMobileView::button(const QString& key) const
{
    for (QPushButton* b : m_buttons)
        if (b->property("buttonKey").toString() == key)
            return b;
    return nullptr;
}

void BattCellSheetMobileView::open()
{
    if (m_sheet || !m_host)
        return;
    m_sheet = new BottomSheet(m_host, this);
    connect(m_sheet, &BottomSheet::closed, this, &BattCellSheetMobileView::closed);
    m_sheet->open();
}

void BattCellSheetMobileView::close()
{
    if (m_sheet)
        m_sheet->close();
}

bool BattCellSheetMobileView::isOpen() const
{
    return m_sheet && m_sheet->isOpen();
}

BattStatisticsMobileView::BattStatisticsMobileView(
    BattCollectCloudDataController& controller, QWidget* parent)
    : QFrame(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("battStatisticsMobile"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The card on the highlight background; each body on a panel of the
    // card background, joined to the chosen tab above it.
    setStyleSheet(QStringLiteral("#battStatisticsMobile { background: %1; border-radius: 8px; }"
                                 " #battStatisticsBody { background: %2; border-radius: 8px; }")
                      .arg(cssColor(ext.highlightBackgroundColor), cssColor(ext.cardBackgroundColor)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(
        ScreenUtil::wPx(8), ScreenUtil::hPx(8), ScreenUtil::wPx(8), ScreenUtil::hPx(8));
    column->setSpacing(0);

    m_header = new QBoxLayout(QBoxLayout::LeftToRight);
    m_header->setSpacing(ScreenUtil::hPx(6));
    m_count = HistoryStyle::label(QString(), ScreenUtil::spPx(12), this);
    m_header->addWidget(m_count, 2, Qt::AlignVCenter);
    auto* tabs = new QHBoxLayout();
    tabs->setSpacing(ScreenUtil::wPx(2));
    m_tabs = new QButtonGroup(this);
    // The chosen tab in the card's colour with the accent label, weight 500;
    // the others on the highlight background, the text colour at 80 %.
    QColor offText = ext.textColor;
    offText.setAlphaF(0.8);
    const QString style
        = QStringLiteral("QPushButton { background: %1; color: %2; border: none; font-size: %5px;"
                         " padding: 4px 2px; border-top-left-radius: 6px; border-top-right-radius: 6px; }"
                         " QPushButton:checked { background: %3; color: %4; font-weight: 500; }")
              .arg(cssColor(ext.highlightBackgroundColor), cssColor(offText),
                  cssColor(ext.cardBackgroundColor), cssColor(ext.accentColor))
              .arg(ScreenUtil::spPx(12));
    int i = 0;
    for (const char* key : { "total_voltage_label", "current_label", "cell_label", "temperature_label" }) {
        auto* b = new QPushButton(tr_(key), this);
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(style);
        m_tabs->addButton(b, i++);
        tabs->addWidget(b, 1);
    }
    m_header->addLayout(tabs, 3);
    column->addLayout(m_header);
    // The tab's body, one of the two shown: a box lays out only the shown
    // one, so the card is as tall as what it shows.
    m_bodies = { buildTable(), buildCellBlock() };
    for (QWidget* body : m_bodies) {
        body->setObjectName(QStringLiteral("battStatisticsBody"));
        body->setAttribute(Qt::WA_StyledBackground);
        column->addWidget(body);
    }

    connect(m_tabs, &QButtonGroup::idClicked, this, [this](int tab) {
        if (tab != m_controller.selectedChannel())
            m_controller.switchTab(tab);
    });
    connect(&m_controller, &CloudHistoryController::updated, this, &BattStatisticsMobileView::refresh);
    connect(&m_controller, &CloudHistoryController::selectedChannelChanged, this,
        &BattStatisticsMobileView::refresh);
    connect(&m_controller, &BattCollectCloudDataController::visibleCellsChanged, this,
        &BattStatisticsMobileView::refresh);
    refresh();
}

QWidget* BattStatisticsMobileView::buildTable()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* table = new QWidget(this);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Inner lines only, in the text colour at 10 %: under the rows above
    // the last, right of the columns before the last.
    const QString line = HistoryStyle::alpha(ext.textColor, 0.1);
    const auto cell = [line](QLabel* l, bool below, bool right) {
        l->setProperty("cellSheet", l->styleSheet());
        l->setProperty("cellRight", right);
        l->setStyleSheet(l->styleSheet()
            + QStringLiteral(" border-style: solid; border-color: %1; border-bottom-width: %2px;"
                             " border-right-width: %3px; padding: %4px 2px;")
                  .arg(line)
                  .arg(below ? 1 : 0)
                  .arg(right ? 1 : 0)
                  .arg(ScreenUtil::hPx(6)));
    };
    m_line = line;
    const auto header = [&](const QString& text, QWidget* parent) {
        QLabel* l = HistoryStyle::label(text, ScreenUtil::spPx(12), parent);
        l->setStyleSheet(l->styleSheet() + QStringLiteral(" font-weight: 500;"));
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    m_corner = header(QString(), table);
    cell(m_corner, true, true);
    grid->addWidget(m_corner, 0, 0);
    int col = 1;
    for (const char* key : { "min_value", "max_value", "avg_value" }) {
        QLabel* head = header(tr_(key), table);
        cell(head, true, col < 3);
        grid->addWidget(head, 0, col++);
    }
    const QColor accent = ext.accentColor;
    for (int row = 0; row < 2; ++row) {
        // The temperature table's rows are "1" and "2", in the header's style.
        QLabel* name = header(QString::number(row + 1), table);
        cell(name, row == 0, true);
        grid->addWidget(name, row + 1, 0);
        m_rowNames << name;
        QList<QLabel*> figures;
        for (int c = 0; c < 3; ++c) {
            QLabel* f = HistoryStyle::label(QString(), ScreenUtil::spPx(14), table, false, accent);
            f->setStyleSheet(f->styleSheet() + QStringLiteral(" font-weight: 600;"));
            f->setAlignment(Qt::AlignCenter);
            f->setWordWrap(true);
            f->setTextFormat(Qt::RichText);
            cell(f, row == 0, c < 2);
            grid->addWidget(f, row + 1, c + 1);
            figures << f;
        }
        m_figures << figures;
    }
    m_grid = grid;
    return table;
}

QWidget* BattStatisticsMobileView::buildCellBlock()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ScreenUtil::hPx(6));
    auto* top = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(ScreenUtil::hPx(8));
    QLabel* visible = HistoryStyle::label(tr_("visible_series_colon"), ScreenUtil::spPx(11), block);
    visible->setWordWrap(true);
    left->addWidget(visible);
    m_settings = HistoryStyle::raisedButton(QString(), tr_("settings_short"), block, ScreenUtil::spPx(12));
    m_settings->setFixedHeight(ScreenUtil::hPx(28));
    // The word takes the column's whole width.
    m_settings->setStyleSheet(
        m_settings->styleSheet() + QStringLiteral(" QPushButton { padding: 0px 2px; }"));
    connect(m_settings, &QPushButton::clicked, this, [this] { showCellSheet(); });
    left->addWidget(m_settings);
    auto* leftBox = new QWidget(block);
    leftBox->setLayout(left);
    leftBox->setFixedWidth(ScreenUtil::wPx(70));
    top->addWidget(leftBox);
    auto* numbers = new QGridLayout();
    numbers->setHorizontalSpacing(0);
    numbers->setVerticalSpacing(ScreenUtil::hPx(6));
    for (int i = 0; i < kCells; ++i) {
        QLabel* n = HistoryStyle::label(historyCellNumber(i), ScreenUtil::spPx(10), block, true);
        n->setAlignment(Qt::AlignCenter);
        numbers->addWidget(n, i / 16, i % 16);
        m_cellNumbers << n;
    }
    top->addLayout(numbers, 1);
    column->addLayout(top);
    // 12 under the numbers a line of the text colour at 20 %, 8 over the strip.
    column->addSpacing(ScreenUtil::hPx(12) - column->spacing());
    auto* divider = new QFrame(block);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(HistoryStyle::alpha(ext.textColor, 0.2)));
    column->addWidget(divider);
    column->addSpacing(ScreenUtil::hPx(8) - column->spacing());

    auto* strip = new QHBoxLayout();
    for (int side = 0; side < 2; ++side) {
        if (side == 1) {
            auto* line = new QFrame(block);
            line->setFixedWidth(1);
            line->setStyleSheet(
                QStringLiteral("background: %1;").arg(HistoryStyle::alpha(ext.textColor, 0.35)));
            strip->addWidget(line);
        }
        m_extremes[side] = HistoryStyle::label(QString(), ScreenUtil::spPx(12), block);
        m_extremes[side]->setAlignment(Qt::AlignCenter);
        m_extremes[side]->setTextFormat(Qt::RichText);
        m_extremes[side]->setWordWrap(true);
        strip->addWidget(m_extremes[side], 1);
    }
    column->addLayout(strip);
    return block;
}

// The count in two fifths beside the tabs in three, where both fit their
// texts there; above the tabs (which then take the width) where not.
void BattStatisticsMobileView::arrangeHeader()
{
    const int width = contentsRect().width() - 2 * ScreenUtil::wPx(8);
    int tabsNeed = 0;
    for (QAbstractButton* b : m_tabs->buttons())
        tabsNeed += b->fontMetrics().horizontalAdvance(b->text()) + 2 * 2 + 4 + ScreenUtil::wPx(2);
    const int countNeed = m_count->fontMetrics().horizontalAdvance(m_count->text()) + 2;
    const bool beside = tabsNeed <= width * 3 / 5 && countNeed <= width * 2 / 5 - m_header->spacing();
    m_header->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_header->setStretch(0, beside ? 2 : 0);
    m_header->setStretch(1, beside ? 3 : 0);
    m_header->setSpacing(beside ? ScreenUtil::wPx(6) : ScreenUtil::hPx(6));
}

bool BattStatisticsMobileView::countBesideTabs() const
{
    return m_header->direction() == QBoxLayout::LeftToRight;
}

void BattStatisticsMobileView::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    arrangeHeader();
}

// A stack would size itself to its tallest page (the cell block), and leave
// the figures' table over an empty band.
void BattStatisticsMobileView::showBody(int page)
{
    for (int i = 0; i < m_bodies.size(); ++i)
        m_bodies[i]->setVisible(i == page);
}

// The count of the tab: the pack's points for its voltage and current, the
// records for the cells and the temperatures, 0 where no cell is shown or
// neither probe has a reading.
QString BattStatisticsMobileView::countOf(int tab) const
{
    if (tab == 0 || tab == 1)
        return m_controller.statistics(tab).count;
    const bool none = tab == 2 ? m_controller.visibleCells() == 0
                               : m_controller.statistics(2).count == QLatin1String("0")
            && m_controller.statistics(3).count == QLatin1String("0");
    return none ? QStringLiteral("0") : QString::number(m_controller.dataList().size());
}

QAbstractButton* BattStatisticsMobileView::tab(int index) const
{
    return m_tabs->button(index);
}

QString BattStatisticsMobileView::countText() const
{
    return m_count->text();
}

QString BattStatisticsMobileView::figureText(int row, int column) const
{
    const QLabel* f = m_figures.value(row).value(column);
    return f ? f->property("plain").toString() : QString();
}

bool BattStatisticsMobileView::cellNumberLit(int cell) const
{
    return m_cellNumbers.value(cell) && m_cellNumbers[cell]->property("lit").toBool();
}

QString BattStatisticsMobileView::extremeText(bool max) const
{
    return m_extremes[max ? 1 : 0]->property("plain").toString();
}

BattCellSheetMobileView* BattStatisticsMobileView::showCellSheet()
{
    if (BattCellSheetMobileView* open = cellSheet())
        return open;
    // Each opening starts from the controller's choice as it stands.
    m_sheet = new BattCellSheetMobileView(m_controller, window());
    connect(m_sheet, &BattCellSheetMobileView::closed, m_sheet, &QObject::deleteLater);
    m_sheet->open();
    return m_sheet;
}

void BattStatisticsMobileView::refresh()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const int tab = m_controller.selectedChannel();
    if (QAbstractButton* b = m_tabs->button(tab))
        b->setChecked(true);
    const auto figures = m_controller.statisticsFigures();
    const QString timeColour = HistoryStyle::alpha(ext.textColor, 0.7);
    const auto show = [&timeColour](QLabel* label, const std::pair<QString, QString>& figure, bool withTime) {
        label->setProperty(
            "plain", withTime ? figure.first + QLatin1Char('|') + figure.second : figure.first);
        QString html = figure.first.toHtmlEscaped();
        if (withTime)
            html += QStringLiteral("<div style=\"margin-top:%4px; font-size:%1px; font-weight:400;"
                                   " color:%2\">%3</div>")
                        .arg(ScreenUtil::spPx(10))
                        .arg(timeColour, figure.second.toHtmlEscaped())
                        .arg(ScreenUtil::hPx(4));
        label->setText(html);
    };
    m_count->setText(tr_("current_count").replace(QStringLiteral("@count"), countOf(tab)));
    arrangeHeader();
    // The cell block follows every change, shown or not.
    {
        const QColor accent = ext.accentColor;
        for (int i = 0; i < kCells; ++i) {
            const bool lit = m_controller.isCellVisible(i);
            m_cellNumbers[i]->setProperty("lit", lit);
            m_cellNumbers[i]->setStyleSheet(
                QStringLiteral("color: %1; font-size: %2px; font-weight: 500;")
                    .arg(lit ? cssColor(accent) : HistoryStyle::alpha(ext.textColor, 0.4))
                    .arg(ScreenUtil::spPx(10)));
        }
        const HistoryChannelExtremes& cells = m_controller.cellExtremes();
        for (int side = 0; side < 2; ++side) {
            const std::pair<QString, QString> figure = side == 0
                ? std::make_pair(historyCellExtremeText(cells.minChannel, cells.min), cells.minTime)
                : std::make_pair(historyCellExtremeText(cells.maxChannel, cells.max), cells.maxTime);
            m_extremes[side]->setProperty("plain", figure.first + QLatin1Char('|') + figure.second);
            m_extremes[side]->setText(
                QStringLiteral("%1<br><span style=\"color:%2; font-size:%3px; font-weight:600\">%4</span>"
                               "<br><span style=\"color:%5; font-size:%6px\">%7</span>")
                    .arg(tr_(side == 0 ? "min_value" : "max_value").toHtmlEscaped(), cssColor(accent))
                    .arg(ScreenUtil::spPx(14))
                    .arg(figure.first.toHtmlEscaped(), timeColour)
                    .arg(ScreenUtil::spPx(10))
                    .arg(figure.second.toHtmlEscaped()));
        }
    }
    showBody(tab == 2 ? 1 : 0);
    if (tab == 2)
        return;
    // Tabs 0 and 1 one row; tab 3 the two temperatures.
    const QList<int> rows = tab == 3 ? QList<int> { 2, 3 } : QList<int> { tab == 1 ? 1 : 0 };
    // Tabs 0 and 1: three equal columns; tab 3 a label column before them,
    // the columns at 0.2, 1.1, 1.1 and 0.8.
    const bool temperatures = tab == 3;
    const int stretches[2][4] = { { 0, 1, 1, 1 }, { 20, 110, 110, 80 } };
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnStretch(c, stretches[temperatures ? 1 : 0][c]);
    m_corner->setVisible(temperatures);
    // A line under the first row only where a second row follows it: the
    // table has no outer border.
    QList<QLabel*> first = m_figures[0];
    first.prepend(m_rowNames[0]);
    for (QLabel* l : first) {
        const QString sheet = l->property("cellSheet").toString()
            + QStringLiteral(" border-style: solid; border-color: %1; border-bottom-width: %2px;"
                             " border-right-width: %3px; padding: %4px 2px;")
                  .arg(m_line)
                  .arg(temperatures ? 1 : 0)
                  .arg(l->property("cellRight").toBool() ? 1 : 0)
                  .arg(ScreenUtil::hPx(6));
        if (l->styleSheet() != sheet)
            l->setStyleSheet(sheet);
    }
    for (int r = 0; r < 2; ++r) {
        const bool shown = r < rows.size();
        m_rowNames[r]->setVisible(shown && temperatures);
        for (QLabel* f : m_figures[r])
            f->setVisible(shown);
        if (!shown)
            continue;
        const auto& row = figures[size_t(rows[r])];
        show(m_figures[r][0], row[0], true);
        show(m_figures[r][1], row[2], true);
        show(m_figures[r][2], row[1], false);
    }
}
