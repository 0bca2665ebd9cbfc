/*
 * Holds a panel's measurement list as a flat table and tells attached views how it changed. Each
 * refresh selects the rows from the buffer, gets the columns from the family, and then either
 * resets the model or reports a row change and a data change. Cells, headers and copied lines are
 * answered from the rows, columns, settings and device stored by the last refresh. Header texts
 * are worked out on demand unless the platform's rules ask for a kept copy.
 */
#include "widgets/panel/reading_table_model.h"

#include "controllers/panel/template/panel_list_rows.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGuiApplication>

#include <algorithm>

// The family is held by reference and must outlive the model; the platform's rules are stored as a
// member, fetched once here.
ReadingTableModel::ReadingTableModel(const PanelCoreFamily& family, PanelPlatform platform, QObject* parent)
    : QAbstractTableModel(parent)
    , m_family(family)
    , m_platform(platform)
    , m_rules(family.rules(platform))
{
}

QStringList ReadingTableModel::columnKeys() const
{
    QStringList keys;
    for (const PanelListColumn& c : m_columns)
        keys << c.key;
    return keys;
}

void ReadingTableModel::refresh(const std::vector<MarkedMeasurement>& buffer, const DeviceSettings& settings,
    const std::optional<DeviceModel>& device, const MeasuringPanelBase* core)
{
    std::vector<MarkedMeasurement> rows = PanelListRows::select(buffer, settings, m_rules.listRowLimit);
    // Once kept, the columns no longer follow the settings. A family without a column function
    // gives an empty list.
    QList<PanelListColumn> columns = m_columnsKept ? m_columns
        : m_family.listColumns                     ? m_family.listColumns(settings, rows, core)
                                                   : QList<PanelListColumn>();
    // An empty refresh does not fix the columns, so the first one that lists rows still chooses
    // them.
    if (m_family.listColumnsKept && !rows.empty())
        m_columnsKept = true;
    QStringList newKeys;
    for (const PanelListColumn& c : columns)
        newKeys << c.key;

    // Stored before any signal goes out, because views may ask for cells while handling it.
    m_settings = settings;
    m_device = device;
    // Decided while m_columns still holds the old set, which columnKeys() reads.
    const bool takeHeader
        = m_rules.listHeaderKept && !rows.empty() && (m_keptHeader.isEmpty() || newKeys != columnKeys());
    // Only the keys and their order are compared; with equal keys the columns already held stay in
    // use.
    if (newKeys != columnKeys()) {
        beginResetModel();
        m_columns = std::move(columns);
        m_rows = std::move(rows);
        m_keptHeader.clear();
        // Needs the new columns in place, and must finish before the reset ends and views read the
        // header.
        if (takeHeader)
            keepHeader();
        endResetModel();
        return;
    }
    if (takeHeader) {
        keepHeader();
        if (!m_columns.isEmpty())
            emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
    }
    const int oldCount = int(m_rows.size());
    const int newCount = int(rows.size());
    // Rows are matched by position, not by identity. Going from 3 to 5 rows reports an insert of
    // rows 3 to 4, then a data change over 0 to 2, which covers the entries that moved down.
    if (newCount > oldCount) {
        beginInsertRows({}, oldCount, newCount - 1);
        m_rows = std::move(rows);
        endInsertRows();
    } else if (newCount < oldCount) {
        beginRemoveRows({}, newCount, oldCount - 1);
        m_rows = std::move(rows);
        endRemoveRows();
    } else {
        m_rows = std::move(rows);
    }
    const int kept = std::min(oldCount, newCount);
    if (kept > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(kept - 1, int(m_columns.size()) - 1));
}

int ReadingTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReadingTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QColor ReadingTableModel::rowBackground(int row, bool marked) const
{
    if (marked)
        return AppTheme::currentIsDark() ? QColor(0xFF315A02) : QColor(0xFFB2FF59);
    QColor c = AppThemeExtension::current().textColor;
    // The phone bands more strongly: its rows have no hover to tell them apart.
    const bool phone = m_platform == PanelPlatform::Mobile;
    // Even and odd rows alternate: 5 % and 10 % opacity on the desktop, 10 % and 20 % on the
    // phone.
    c.setAlphaF(row % 2 == 0 ? (phone ? 0.10f : 0.05f) : (phone ? 0.20f : 0.10f));
    return c;
}

QVariant ReadingTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()) || index.column() >= int(m_columns.size()))
        return {};
    const MarkedMeasurement& e = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // The cell function gets a null device until a refresh has supplied one.
        return m_columns[index.column()].cell(e, m_device ? &*m_device : nullptr)
            + m_rules.listCellSuffixes.value(m_columns[index.column()].key);
    case Qt::ToolTipRole:
        // The columns a narrow list cuts short: their whole text on hover.
        if (!m_family.listFitsWidth || !isDeviceListColumn(m_columns[index.column()]))
            return {};
        return m_columns[index.column()].cell(e, m_device ? &*m_device : nullptr);
    case MarkedRole:
        return e.isMarked;
    case Qt::BackgroundRole:
        return QBrush(rowBackground(index.row(), e.isMarked));
    case Qt::FontRole: {
        if (!m_columns[index.column()].smallerType)
            return {};
        QFont f = QGuiApplication::font();
        // A font sized in points reports a pixel size of -1, so whichever unit is in use gets
        // scaled: 14 pixels become 11.
        if (f.pixelSize() > 0)
            f.setPixelSize(std::max(1, f.pixelSize() * 85 / 100));
        else
            f.setPointSizeF(f.pointSizeF() * 0.85);
        return f;
    }
    case Qt::ForegroundRole: {
        // The cells in the theme's text colour on every band, as the list fixes it.
        return QBrush(AppThemeExtension::current().textColor);
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter | Qt::AlignLeft);
    default:
        return {};
    }
}

QVariant ReadingTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return {};
    const PanelListColumn& c = m_columns[section];
    const bool tip = role == Qt::ToolTipRole && m_family.listFitsWidth && isDeviceListColumn(c);
    if (role != Qt::DisplayRole && !tip)
        return {};
    // The kept header is either empty or has one text per column, since a changed column set
    // clears it.
    if (section < m_keptHeader.size())
        return m_keptHeader[section];
    return headerText(section);
}

// A column's own header text wins; otherwise its key is translated, with the platform's key and
// suffix taking precedence over the column's.
QString ReadingTableModel::headerText(int section) const
{
    const PanelListColumn& c = m_columns[section];
    if (!c.headerText.isEmpty())
        return c.headerText;
    return tr_(m_rules.listHeaderKeys.value(c.key, c.key))
        + m_rules.listHeaderSuffixes.value(c.key, c.headerSuffix);
}

void ReadingTableModel::keepHeader()
{
    m_keptHeader.clear();
    for (int i = 0; i < int(m_columns.size()); ++i)
        m_keptHeader << headerText(i);
}

// Nothing is signalled here; until the next snapshot headerData() works the texts out live.
void ReadingTableModel::retakeHeader()
{
    m_keptHeader.clear();
}

QString ReadingTableModel::copyText(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    const DeviceModel* device = m_device ? &*m_device : nullptr;
    return m_family.copyText(m_rows[size_t(row)], device, m_settings, columnKeys(), m_platform);
}

QString ReadingTableModel::copyToastKey() const
{
    return m_rules.copyToastKey.isEmpty() ? m_family.copyToastKey : m_rules.copyToastKey;
}
