#pragma once

#include "controllers/cloud_history/history_statistics_rows.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <optional>

class CloudHistoryController;
class QGridLayout;
class QLabel;

// The statistics of a family whose tabs pool their phases, as a table of the
// selected tab: on a quantity tab a row per series (the phases, and a
// neutral line where the tab has one) with its minimum and maximum, each over
// its time, and its average, plus the pooled row where the tab has one; on an
// energy tab a row per counter with its start, end and accumulated energy in
// the tab's unit. Rebuilt from the controller's figures on every change.
class HistoryPhaseStatistics : public QFrame
{
    Q_OBJECT
public:
    explicit HistoryPhaseStatistics(CloudHistoryController& controller, QWidget* parent = nullptr);

    // The table as shown: its row labels, and a cell's text (columns 1 to 3;
    // a minimum or maximum cell its value and, on its own line, its time).
    QStringList rowLabels() const;
    QString cellText(int row, int column) const;
    bool showsEnergy() const { return m_energy; }

    void refresh();
    // A narrow table writes a time's date above its clock.
    void setNarrow(bool narrow);

private:
    void clear();
    void addHeader(const QStringList& texts);
    void addRow(int row, const QString& label, const QColor& color, const QStringList& cells);

    CloudHistoryController& m_controller;
    QGridLayout* m_grid = nullptr;
    QList<QLabel*> m_labels;
    QList<QList<QLabel*>> m_cells;
    bool m_energy = false;
    bool m_narrow = false;
    // What the cells were made from.
    struct Shown {
        QStringList headers;
        double labelShare = 0;
        QList<HistoryTableRow> rows;
        bool narrow = false;
        bool dark = false;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> m_shown;
};
