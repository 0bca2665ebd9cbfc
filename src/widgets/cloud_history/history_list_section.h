#pragma once

#include <QFont>
#include <QFrame>
#include <QStringList>

#include <functional>
#include <utility>

class CloudHistoryController;
class HistoryTableModel;
struct HistoryRow;
class QScrollArea;
class QStackedLayout;
class QTableView;
class QToolButton;
class WindowedTable;

// The record table card of a desktop history page: the title and three
// buttons (open the CSV folder, save to a file, back to the top) over the
// table of the last query, or "no_data" when it holds no rows. Columns and
// widths come from the family; the last column takes the rest of the width
// and below the family's minimum width the table scrolls sideways. The table
// view is shown a window of the rows (see WindowedTable); model() and the
// scroll bar of rows() span them all.
//
// The phone's form is the table alone in a box 16 units in from each edge
// (the page's control bar carries the actions), in the family's phone
// geometry (HistoryMobileSetup::Table): its widths, stripes and least width,
// a plain header, a cell's text wrapped within its row, never cut short.
class HistoryListSection : public QFrame
{
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openFolder;
        std::function<void()> save;
    };

    enum class Form { Desktop, Phone };

    HistoryListSection(CloudHistoryController& controller, Actions actions, QWidget* parent = nullptr,
        Form form = Form::Desktop);

    Form form() const { return m_form; }

    QTableView* table() const { return m_table; }
    // Every row of the last query; table() is shown a window of them.
    HistoryTableModel* model() const { return m_model; }
    WindowedTable* rows() const { return m_rows; }
    // The header's button (none on the phone).
    QToolButton* button(const QString& tooltipKey) const;
    bool showsNoData() const;
    void scrollToTop();

    // The width of all columns together.
    int tableWidth() const;

    // Shows the controller's rows again; without force only when they changed.
    void refresh(bool force = true);

    // How a phone cell sets its text in `width` px: the lines, broken at
    // spaces, and the font (smaller, to 70 %, where a word would otherwise
    // be broken inside it; only a word still too wide is broken).
    struct PhoneCellText {
        QFont font;
        QStringList lines;
    };
    static PhoneCellText phoneCellText(const QString& text, const QFont& font, int width);
    // The phone's box of the table (its light shadow is painted around it).
    QWidget* body() const { return m_body; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // The constructor's steps: the header with its buttons, the table under it
    // (its behaviour, then its column widths).
    QWidget* buildHeader();
    QWidget* buildBody();
    void setUpTable();
    void sizeColumns();
    void fitLastColumn();
    QWidget* sideways(QWidget* body);
    void fitSideways();
    void fitHeader();
    // A column's width with its share of the spaces between columns and of
    // the table's edges, in the form's geometry.
    int columnWidth(qsizetype column) const;
    // Hides the columns the newest row (none: no rows) does not have.
    void showColumnsOf(const HistoryRow* newest);

    CloudHistoryController& m_controller;
    Actions m_actions;
    Form m_form;
    HistoryTableModel* m_model;
    WindowedTable* m_rows;
    QTableView* m_table;
    QWidget* m_body = nullptr;
    // The bare panel's sideways scroll (none: the panel 16 units in).
    QScrollArea* m_sideways = nullptr;
    QStackedLayout* m_stack;
    QWidget* m_noData;
    QList<QToolButton*> m_buttons;
    int m_fixedWidth = 0;
    bool m_tablePainted = false;
    int m_minimumWidth = 0;
    std::pair<qint64, size_t> m_shown { -1, 0 };
};
