#include "widgets/cloud_history/history_phase_statistics.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_statistics_rows.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_style.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayoutItem>

#include <algorithm>

HistoryPhaseStatistics::HistoryPhaseStatistics(CloudHistoryController& controller, QWidget* parent)
    : QFrame(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("historyPhaseStatistics"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(1);
    m_grid->setVerticalSpacing(1);
    // The lines between rows and columns are the table's background showing
    // through the gaps.
    setStyleSheet(QStringLiteral("#historyPhaseStatistics { background: %1; }")
                      .arg(HistoryStyle::alpha(AppThemeExtension::current().textColor, 0.12)));
    connect(&controller, &CloudHistoryController::statisticsChanged, this, &HistoryPhaseStatistics::refresh);
    connect(&controller, &CloudHistoryController::dataVersionChanged, this, &HistoryPhaseStatistics::refresh);
    connect(&controller, &CloudHistoryController::updated, this, &HistoryPhaseStatistics::refresh);
    refresh();
}

void HistoryPhaseStatistics::clear()
{
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_labels.clear();
    m_cells.clear();
}

namespace
{

QLabel* tableCell(const QString& text, QWidget* parent, bool header, bool narrow = false)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    // A narrow table breaks a text between its words ("Start / Energy",
    // "2433.6 / kWh") rather than cutting it: a unit stays whole beside or
    // under its number.
    l->setWordWrap(true);
    l->setContentsMargins(narrow ? 2 : 4, 4, narrow ? 2 : 4, 4);
    l->setStyleSheet(
        QStringLiteral("background: %1; color: %2; font-size: %3px; font-weight: %4;")
            .arg(cssColor(ext.cardBackgroundColor), cssColor(header ? ext.textColor : ext.accentColor),
                QString::number(header ? (narrow ? 12 : 13) : 14),
                header ? QStringLiteral("500") : QStringLiteral("600")));
    return l;
}

}

void HistoryPhaseStatistics::addHeader(const QStringList& texts)
{
    m_grid->addWidget(tableCell(QString(), this, true), 0, 0);
    // A narrow table's headers in a size that fits its longest word.
    for (int c = 0; c < texts.size(); ++c)
        m_grid->addWidget(tableCell(texts[c], this, true, m_narrow), 0, c + 1);
}

void HistoryPhaseStatistics::addRow(
    int row, const QString& label, const QColor& color, const QStringList& cells)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The label on a chip of its series' colour.
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("historyPhaseLabelCell"));
    holder->setStyleSheet(
        QStringLiteral("#historyPhaseLabelCell { background: %1; }").arg(cssColor(ext.cardBackgroundColor)));
    auto* box = new QGridLayout(holder);
    const bool span = m_energy && m_controller.family().energyChipsSpanCells;
    if (span)
        box->setContentsMargins(12, 8, 12, 8);
    else
        box->setContentsMargins(2, 4, 2, 4);
    auto* chip = new QLabel(label, holder);
    chip->setAlignment(Qt::AlignCenter);
    // The names are short fixed texts ("零线电流"): kept on one line, never
    // broken between their characters.
    chip->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 4px; padding: %3;"
                                       " font-weight: bold; font-size: 13px;")
                            .arg(HistoryStyle::alpha(color, 0.2), cssColor(ext.textColor),
                                span ? QStringLiteral("4px 0px") : QStringLiteral("2px 3px")));
    if (span)
        box->addWidget(chip, 0, 0, Qt::AlignVCenter);
    else
        box->addWidget(chip, 0, 0, Qt::AlignCenter);
    m_grid->addWidget(holder, row, 0);
    m_labels.append(chip);
    QList<QLabel*> shown;
    QColor dim = ext.textColor;
    dim.setAlphaF(0.7f);
    for (int c = 0; c < cells.size(); ++c) {
        // A figure over its time: the time smaller and dimmed.
        const QStringList lines = cells[c].split(QLatin1Char('\n'));
        QLabel* cell = tableCell(QString(), this, false, m_narrow);
        cell->setTextFormat(Qt::RichText);
        QString html = lines.value(0).toHtmlEscaped();
        // A narrow table writes a time's date above its clock.
        QString time = lines.value(1).toHtmlEscaped();
        if (m_narrow)
            time.replace(QLatin1Char(' '), QStringLiteral("<br>"));
        if (lines.size() > 1)
            html += QStringLiteral(
                "<br><span style=\"font-size: 11px; font-weight: 400; color: %1;\">%2</span>")
                        .arg(dim.name(QColor::HexArgb), time);
        cell->setText(html);
        cell->setProperty("plainText", cells[c]);
        m_grid->addWidget(cell, row, c + 1);
        shown.append(cell);
    }
    m_cells.append(shown);
}

void HistoryPhaseStatistics::refresh()
{
    const HistoryStatisticsTable table
        = HistoryStatisticsRows::table(m_controller, HistoryStatisticsRows::TableForm::Desktop);
    // A commit notifies several times over; each cell is a styled label laid
    // out afresh, so a table the same as the one shown (its figures, its
    // form and its theme) is left as it is.
    Shown shown { table.headers, table.labelShare, table.rows, m_narrow, AppTheme::currentIsDark() };
    if (m_shown && *m_shown == shown)
        return;
    m_shown = std::move(shown);
    clear();
    m_energy = table.energy;
    m_grid->setColumnStretch(0, int(table.labelShare * 10));
    addHeader(table.headers);
    int row = 1;
    for (const HistoryTableRow& r : table.rows) {
        QStringList cells;
        for (const HistoryTableCell& c : r.cells)
            cells << (c.time.isEmpty() ? c.value : c.value + QLatin1Char('\n') + c.time);
        addRow(row++, r.label, QColor::fromRgba(r.argb), cells);
    }
    for (int c = 1; c <= 3; ++c)
        m_grid->setColumnStretch(c, 10);
    // The columns share the width by their stretch: a figure breaks within its
    // cell rather than widening its column at the others' cost. Only a word
    // that does not fit its share ("Accumulated" at the smallest window)
    // widens its column to that word.
    QList<int> least(4, 0);
    for (int i = 0; i < m_grid->count(); ++i) {
        QWidget* w = m_grid->itemAt(i)->widget();
        int row = 0, column = 0, rows = 0, columns = 0;
        m_grid->getItemPosition(i, &row, &column, &rows, &columns);
        if (!w || column < 0 || column >= least.size())
            continue;
        least[column] = std::max(least[column], w->minimumSizeHint().width());
        QSizePolicy policy = w->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        w->setSizePolicy(policy);
    }
    for (int c = 0; c < least.size(); ++c)
        m_grid->setColumnMinimumWidth(c, least[c]);
}

void HistoryPhaseStatistics::setNarrow(bool narrow)
{
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    refresh();
}

QStringList HistoryPhaseStatistics::rowLabels() const
{
    QStringList out;
    for (const QLabel* l : m_labels)
        out << l->text();
    return out;
}

QString HistoryPhaseStatistics::cellText(int row, int column) const
{
    if (row < 0 || row >= m_cells.size() || column < 1 || column > m_cells[row].size())
        return {};
    return m_cells[row][column - 1]->property("plainText").toString();
}
