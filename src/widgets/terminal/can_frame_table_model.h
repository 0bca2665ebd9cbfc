#pragma once

#include "widgets/frame_coalescer.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QFont>
#include <QString>

class CanTerminal;
struct CanDataItem;

// The CAN frame list as a table (direction, time, frame type, frame ID,
// data), newest at the top. A burst of frames reaches the view as one insert
// at the top and one removal at the end per frame tick; once the list is at
// its bound, as one shift of every row by the new rows' count (rowsShifted(),
// then dataChanged() for all rows), which a view can draw by moving its
// pixels and painting only the new rows. Rows are striped by frame, not by
// position, so a row keeps its stripe as it moves down.
class CanFrameTableModel : public QAbstractTableModel, private FrameCoalescer::Client
{
    Q_OBJECT
public:
    explicit CanFrameTableModel(CanTerminal& terminal, QObject* parent = nullptr);
    ~CanFrameTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Applies what is pending now (tests).
    void flush() { onFrame(); }

signals:
    // Every row moved down by `rows`; the top `rows` rows are new. Comes just
    // before the dataChanged() that covers all rows.
    void rowsShifted(int rows);

private:
    // The shade of every other row.
    static QBrush stripeShade();
    void onFrame() override;
    const CanDataItem* frameAt(const QModelIndex& index) const;
    QVariant value(const CanDataItem& frame, const QModelIndex& index, int role) const;

    CanTerminal& m_terminal;
    int m_rows = 0; // rows the view knows of
    // The ids' and data's face, asked for at every paint of their cells.
    const QFont m_mono { QStringLiteral("monospace") };
    // The time text of the second last asked for: a busy list's rows share
    // their second, and formatting it was a good part of a cell's drawing.
    mutable int m_timeSecond = -1;
    mutable QString m_timeText;
    qint64 m_serial = 0; // frames the view was given (row r holds number m_serial - 1 - r)
    int m_pendingInserted = 0;
    int m_pendingRemoved = 0;
    bool m_reset = false;
};
