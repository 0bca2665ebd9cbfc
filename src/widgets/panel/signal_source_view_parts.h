#pragma once

#include "controllers/panel/signal_source/signal_source_controller.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStackedWidget>
#include <QString>

#include <functional>

class QSlider;
class QTableView;

// The pieces the signal-source views share: the G4 pages of both sets and the
// colour-screen multimeter's signal-source tab (and, for the slider wiring,
// its PWM tab).

// The colour-screen multimeter's small step buttons ("+0.1V", "-1Hz" and the
// like) are 28 high, in screen-adapted units on the phone.
inline constexpr double kSignalSourceSmallButtonHeight = 28;

// How the history's values are drawn: voltage blue and current green, or
// every cell in the text colour.
enum class SignalHistoryColours { ByQuantity, Text };

// The regulation history as a table, newest first: time, voltage, current,
// both values to one decimal, rows on alternating faint tints. At most
// `rowLimit` rows; `timeHeaderKey` names the first column.
class SignalHistoryTableModel : public QAbstractTableModel
{
public:
    SignalHistoryTableModel(const SignalSourceController& controller, int rowLimit, QString timeHeaderKey,
        SignalHistoryColours colours, QObject* parent);
    // Reads the controller's history again.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const SignalSourceController& m_controller;
    int m_rowLimit;
    QString m_timeHeaderKey;
    SignalHistoryColours m_colours;
    QList<SignalSourceController::HistoryRow> m_rows;
};

// The history's body: the faint centred `emptyText` while there are no
// entries, else the table (fixed header in `headerFontPx` with that side
// padding, no grid, no selection; tapping a row does nothing). The page sizes
// the columns, or lets the view share them (shareColumnsByWidth).
class SignalHistoryView : public QStackedWidget
{
public:
    SignalHistoryView(const SignalSourceController& controller, int rowLimit, const QString& timeHeaderKey,
        const QString& emptyText, int headerFontPx, int headerSidePadding, QWidget* parent,
        SignalHistoryColours colours = SignalHistoryColours::ByQuantity);
    // Reads the controller's history again.
    void refresh();
    bool showsEmpty() const { return currentIndex() == 0; }
    QTableView* table() const { return m_table; }
    // The G4 pages' columns: time, voltage and current share the table's
    // width 55 : 22 : 23 (each floored), kept so as it is resized.
    void shareColumnsByWidth();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sizeColumns();

    const SignalSourceController& m_controller;
    SignalHistoryTableModel* m_model;
    QTableView* m_table;
    bool m_sharedColumns = false;
};

// A value slider that sends once per release: while the thumb is held each
// value goes to `drag`; letting go, or a step by keyboard or wheel, goes to
// `release`. When either refuses (returns false) `restore` puts the slider
// back; the views set the slider's value under a signal blocker.
void connectDragRelease(QSlider* slider, QObject* context, std::function<bool(int)> drag,
    std::function<bool(int)> release, std::function<void()> restore);
