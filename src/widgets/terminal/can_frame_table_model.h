#pragma once

#include "widgets/frame_coalescer.h"

#include <QAbstractTableModel>

class CanTerminal;

// The CAN frame list as a table (direction, time, frame type, frame ID,
// data), newest at the top. A burst of frames reaches the view as one insert
// at the top and one removal at the end per frame tick.
class CanFrameTableModel : public QAbstractTableModel, private FrameCoalescer::Client
{
    Q_OBJECT
public:
    explicit CanFrameTableModel(CanTerminal& terminal, QObject* parent = nullptr);
    ~CanFrameTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Applies what is pending now (tests).
    void flush() { onFrame(); }

private:
    void onFrame() override;

    CanTerminal& m_terminal;
    int m_rows = 0; // rows the view knows of
    int m_pendingInserted = 0;
    int m_pendingRemoved = 0;
    bool m_reset = false;
};
