#pragma once

#include "controllers/panel/signal_source/signal_source_controller.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>
#include <QStackedWidget>
#include <QString>

#include <functional>

class QLabel;
class QSlider;
class QVBoxLayout;
class QTableView;

// The pieces the signal-source views share: the G4 page and the colour-screen
// multimeter's signal-source tab (and, for the slider wiring, its PWM tab).

// The regulation history as a table, newest first: time, voltage, current,
// both values to one decimal, rows on alternating faint tints. At most
// `rowLimit` rows; `timeHeaderKey` names the first column.
class SignalHistoryTableModel : public QAbstractTableModel
{
public:
    SignalHistoryTableModel(
        const SignalSourceController& controller, int rowLimit, QString timeHeaderKey, QObject* parent);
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
    QList<SignalSourceController::HistoryRow> m_rows;
};

// The history's body: the faint centred `emptyText` while there are no
// entries, else the table (fixed header in `headerFontPx` with that side
// padding, no grid, no selection; tapping a row does nothing). The page sizes
// the columns.
class SignalHistoryView : public QStackedWidget
{
public:
    SignalHistoryView(const SignalSourceController& controller, int rowLimit, const QString& timeHeaderKey,
        const QString& emptyText, int headerFontPx, int headerSidePadding, QWidget* parent);
    // Reads the controller's history again.
    void refresh();
    bool showsEmpty() const { return currentIndex() == 0; }
    QTableView* table() const { return m_table; }

private:
    const SignalSourceController& m_controller;
    SignalHistoryTableModel* m_model;
    QTableView* m_table;
};

// A value slider that sends once per release: while the thumb is held each
// value goes to `drag`; letting go, or a step by keyboard or wheel, goes to
// `release`. When either refuses (returns false) `restore` puts the slider
// back; the views set the slider's value under a signal blocker.
void connectDragRelease(QSlider* slider, QObject* context, std::function<bool(int)> drag,
    std::function<bool(int)> release, std::function<void()> restore);

// The step editor: a slider over 0.1..5 in 49 divisions that changes only
// the editor's own value, starting at the controller's step.
//   Sheet (G4): title "set_step_value", one "complete_settings" button; an
//     out-of-range value is the controller's to refuse (its info toast).
//   Dialog (multimeter tab): 400 wide, title "set_step" + ": " + value,
//     "cancel" and "confirm"; confirming a value outside 0.1..5 is ignored
//     and the dialog stays open.
// Either closes once the step was sent.
class SignalSourceStepDialog : public QDialog
{
public:
    enum class Style { Sheet, Dialog };
    static constexpr int kSheetHeight = 250;
    static constexpr int kDialogWidth = 400;

    SignalSourceStepDialog(SignalSourceController& controller, Style style, QWidget* parent);

    double value() const { return m_value; }
    // The value confirm would send; the slider follows within its range.
    void setValue(double value);
    QString titleText() const;
    void confirm();

private:
    void addButtons(QVBoxLayout* column);
    void refresh();

    SignalSourceController& m_controller;
    Style m_style;
    double m_value;
    QLabel* m_title = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_valueLabel = nullptr;
};
