#include "widgets/terminal/can_frame_table_model.h"

#include "controllers/terminal/can_terminal.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QTime>

#include <cmath>

CanFrameTableModel::CanFrameTableModel(CanTerminal& terminal, QObject* parent)
    : QAbstractTableModel(parent)
    , m_terminal(terminal)
    , m_rows(int(terminal.frames().size()))
    , m_serial(m_rows)
{
    connect(&terminal, &CanTerminal::framesInserted, this, [this](int inserted, int removed) {
        m_pendingInserted += inserted;
        m_pendingRemoved += removed;
        FrameCoalescer::shared().markDirty(this);
    });
    connect(&terminal, &CanTerminal::framesCleared, this, [this] {
        m_reset = true;
        FrameCoalescer::shared().markDirty(this);
    });
}

CanFrameTableModel::~CanFrameTableModel()
{
    FrameCoalescer::shared().forget(this);
}

void CanFrameTableModel::onFrame()
{
    const int now = int(m_terminal.frames().size());
    if (m_reset) {
        beginResetModel();
        m_rows = now;
        m_serial = now;
        m_reset = false;
        m_pendingInserted = m_pendingRemoved = 0;
        endResetModel();
        return;
    }
    // The view's rows: the old ones, less those trimmed from the end, after
    // the new ones at the top. More new rows than the bound means every old
    // row went.
    const int inserted = qMin(m_pendingInserted, now);
    const int kept = now - inserted;
    m_pendingInserted = m_pendingRemoved = 0;
    m_serial += inserted;
    if (inserted > 0 && kept > 0 && now == m_rows) {
        // At the bound: as many rows left the end as came in at the top.
        // Indexes kept elsewhere (the current row, the hovered one) follow
        // their frames as they would through a removal and an insert.
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& i : from)
            to.append(i.row() + inserted < now ? index(i.row() + inserted, i.column()) : QModelIndex());
        changePersistentIndexList(from, to);
        emit rowsShifted(inserted);
        emit dataChanged(index(0, 0), index(now - 1, columnCount() - 1));
        return;
    }
    if (kept < m_rows) {
        beginRemoveRows({}, kept, m_rows - 1);
        m_rows = kept;
        endRemoveRows();
    }
    if (inserted > 0) {
        beginInsertRows({}, 0, inserted - 1);
        m_rows += inserted;
        endInsertRows();
    }
}

int CanFrameTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int CanFrameTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

const CanDataItem* CanFrameTableModel::frameAt(const QModelIndex& index) const
{
    // The rows as the view was told of them: frames that came in since the
    // last tick sit above them, those trimmed since are gone. (A paint before
    // the tick then draws what the view knows, not rows it was never told of.)
    const auto& frames = m_terminal.frames();
    const size_t at = size_t(index.row()) + size_t(m_pendingInserted);
    if (!index.isValid() || m_reset || at >= frames.size())
        return nullptr;
    return &frames[at];
}

QVariant CanFrameTableModel::value(const CanDataItem& f, const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return f.direction;
        case 1: {
            if (!f.time.isValid())
                return QString();
            const QTime time = f.time.time();
            const int second = time.msecsSinceStartOfDay() / 1000;
            if (second != m_timeSecond) {
                m_timeSecond = second;
                m_timeText = time.toString(QStringLiteral("HH:mm:ss"));
            }
            return m_timeText;
        }
        case 2:
            return f.frameTypeText;
        case 3:
            return f.frameIdText;
        default:
            return f.dataText;
        }
    case Qt::BackgroundRole:
        if ((m_serial - 1 - index.row()) % 2 != 0)
            return stripeShade();
        return {};
    case Qt::ForegroundRole:
        if (index.column() == 0)
            return f.sent ? AppThemeExtension::current().accentColor : QColor(0xFF4CAF50);
        return {};
    case Qt::FontRole:
        if (index.column() >= 3)
            return m_mono;
        return {};
    default:
        return {};
    }
}

QBrush CanFrameTableModel::stripeShade()
{
    // The palette's alternate shade; where a theme gives it the shade of the
    // rows themselves (dark), the text colour at 6 % over them.
    const QPalette p = QGuiApplication::palette();
    const QColor base = p.base().color();
    const QColor alternate = p.alternateBase().color();
    if (alternate != base)
        return alternate;
    const QColor text = p.text().color();
    const auto mix = [](int under, int over) { return int(std::lround(under * 0.94 + over * 0.06)); };
    return QColor(
        mix(base.red(), text.red()), mix(base.green(), text.green()), mix(base.blue(), text.blue()));
}

QVariant CanFrameTableModel::data(const QModelIndex& index, int role) const
{
    const CanDataItem* f = frameAt(index);
    return f ? value(*f, index, role) : QVariant();
}

void CanFrameTableModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    // A cell's paint asks for all its roles at once: the frame is found once.
    const CanDataItem* f = frameAt(index);
    for (QModelRoleData& roleData : roleDataSpan)
        roleData.setData(f ? value(*f, index, roleData.role()) : QVariant());
}

QVariant CanFrameTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* keys[] = { "direction", "time", "frame_type", "frame_id", "data" };
    return section >= 0 && section < 5 ? tr_(keys[section]) : QVariant();
}
