#pragma once

// A table over a model of any number of rows of one fixed height, of which
// Qt's table view is given only a window: the rows from the top of the view
// on, at most kWindowRows of them (or the rows in view, where more fit). Qt's
// table keeps a header section for every row its model has and lays them all
// out at each reset, which for a million rows stalls the window for tens of
// milliseconds and takes memory to match; a window of a few hundred costs
// nothing. The scroll bar beside the view spans every row of the model, one
// step a row as the table's own scrolling by rows does, and moving it moves
// the window. A model of up to kWindowRows rows is shown whole.
//
// The cells the view shows are the model's own (the same index row for
// row, shifted by firstRow()), so whatever a model draws by its row (stripes,
// marks) stays with its row wherever the window stands.

#include <QWidget>

class QAbstractItemModel;
class QScrollBar;
class QTableView;
class RowWindowModel;

class WindowedTable : public QWidget
{
    Q_OBJECT
public:
    explicit WindowedTable(int rowHeight, QWidget* parent = nullptr);
    ~WindowedTable() override;

    // The model of every row; the view shows a window of it. Not owned.
    void setModel(QAbstractItemModel* model);

    QTableView* view() const { return m_view; }
    // Spans every row of the model: its value is the row at the top of the
    // view, its page the rows in view.
    QScrollBar* scrollBar() const { return m_bar; }
    // The model's row that is the view's row 0 (a view row r is the model's
    // row firstRow() + r).
    int firstRow() const;
    // Scrolls the model's row to the top of the view (as far as the scroll
    // bar goes).
    void scrollToRow(int row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The most rows the view is given while they fit on screen.
    static constexpr int kWindowRows = 200;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int rowsInView() const;
    // The model's rows or the view's height changed: the scroll range and
    // the window follow.
    void fitRange();
    // Puts the window where the scroll bar's value names.
    void follow();
    // Scrolls the view within its window to the scroll bar's row.
    void alignView();
    // The view scrolled itself (a row brought into view): the bar follows.
    void viewScrolled(int value);
    void placeBar();

    int m_rowHeight;
    RowWindowModel* m_window;
    QTableView* m_view;
    QScrollBar* m_bar;
    bool m_aligning = false;
};
