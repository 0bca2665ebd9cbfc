/*
 * Serves the rows of a query to a table view, one column per entry of the family's tableColumns.
 * reset() brings in the rows with the context their cells are worked out in; the headers have a
 * context of their own, which setHeaderContext() can change without touching the cells. Cell and
 * header texts are produced anew at each request, not cached.
 */
#include "widgets/cloud_history/history_table_model.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"

HistoryTableModel::HistoryTableModel(const HistoryFamily& family, DeviceModel device, QObject* parent)
    : QAbstractTableModel(parent)
    , m_family(family)
    , m_device(std::move(device))
    , m_stripes(family.tableStripes)
{
}

// No signal is sent from here, so a view already attached shows the new stripes and last header
// only once something else makes it redraw.
void HistoryTableModel::setPhoneForm(std::pair<double, double> stripes, const QString& lastKey)
{
    m_stripes = stripes;
    m_lastKey = lastKey;
    m_phone = true;
}

void HistoryTableModel::reset(const std::vector<HistoryRow>* rows, const HistoryResultContext& result,
    const HistoryResultContext& headers)
{
    beginResetModel();
    // Only the pointer is kept: the vector must stay alive while the model uses it, and a change
    // in its size needs another reset. Null gives an empty table.
    m_rows = rows;
    m_result = result;
    m_headers = headers;
    endResetModel();
}

void HistoryTableModel::setHeaderContext(const HistoryResultContext& headers)
{
    if (headers == m_headers)
        return;
    m_headers = headers;
    // Only the header is announced as changed, so the view keeps its selection and scroll
    // position. Without columns the last section would be -1.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int HistoryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_rows ? 0 : int(m_rows->size());
}

int HistoryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_family.tableColumns.size());
}

QColor HistoryTableModel::rowBackground(
    bool marked, int row, bool dark, const QColor& text, double evenOpacity, double oddOpacity)
{
    if (marked)
        return dark ? QColor(0xFF315A02) : QColor(0xFFB2FF59);
    QColor c = text;
    c.setAlphaF(float(row % 2 == 0 ? evenOpacity : oddOpacity));
    return c;
}

namespace
{
// The text's first kShownCellChars characters and an ellipsis, where it is
// longer (a surrogate pair is not split).
QString shownCellText(QString text)
{
    if (text.size() <= HistoryTableModel::kShownCellChars)
        return text;
    // One place is left for the ellipsis. With a limit of 10, a text of 11 keeps 9, or 8 if the
    // ninth is the first half of a surrogate pair.
    qsizetype keep = HistoryTableModel::kShownCellChars - 1;
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    text.truncate(keep);
    return text + QChar(0x2026);
}
}

QVariant HistoryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_rows || size_t(index.row()) >= m_rows->size()
        || index.column() >= m_family.tableColumns.size())
        return {};
    const HistoryRow& row = (*m_rows)[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: {
        // A column's resultCell goes before its cell; a column without the former must have the
        // latter.
        const HistoryTableColumn& column = m_family.tableColumns[index.column()];
        return shownCellText(
            column.resultCell ? column.resultCell(row, m_result) : column.cell(row, m_device));
    }
    case Qt::BackgroundRole:
        return rowBackground(row.isMarked, index.row(), AppTheme::currentIsDark(),
            AppThemeExtension::current().textColor, m_stripes.first, m_stripes.second);
    case Qt::ForegroundRole: {
        // The cells in the theme's text colour on their stripe or marked
        // green, as the table fixes it.
        return AppThemeExtension::current().textColor;
    }
    case MarkedRole:
        return row.isMarked;
    default:
        return {};
    }
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= m_family.tableColumns.size())
        return {};
    const HistoryTableColumn& column = m_family.tableColumns[section];
    // The key from setPhoneForm() overrides whatever the last column defines; otherwise
    // resultHeader goes before header, and the translated key comes last.
    if (!m_lastKey.isEmpty() && section + 1 == m_family.tableColumns.size())
        return tr_(m_lastKey);
    if (column.resultHeader)
        return column.resultHeader(m_headers);
    return column.header ? column.header() : tr_(column.key);
}
