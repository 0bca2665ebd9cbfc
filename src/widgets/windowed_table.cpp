#include "widgets/windowed_table.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <functional>

// The model's rows first .. first + count - 1 as rows 0 .. count - 1, with
// the model's columns. A change of the model's rows or columns is a reset
// here too (the owner then places the window anew); a change of cells or
// headers is passed on where it falls in the window.
class RowWindowModel final : public QAbstractTableModel
{
public:
    RowWindowModel(std::function<void()> placed, QObject* parent)
        : QAbstractTableModel(parent)
        , m_placed(std::move(placed))
    {
    }

    void setSource(QAbstractItemModel* source)
    {
        beginResetModel();
        if (m_source)
            disconnect(m_source, nullptr, this, nullptr);
        m_source = source;
        m_first = 0;
        m_count = 0;
        if (m_source)
            connectSource();
        endResetModel();
        m_placed();
    }

    int total() const { return m_source ? m_source->rowCount() : 0; }
    int first() const { return m_first; }

    // Shows count rows from first: a new count is a reset (and true), a new
    // first a change of every cell.
    bool show(int first, int count)
    {
        if (count != m_count) {
            beginResetModel();
            m_first = first;
            m_count = count;
            endResetModel();
            return true;
        }
        if (first != m_first) {
            m_first = first;
            if (m_count > 0 && columnCount() > 0)
                emit dataChanged(index(0, 0), index(m_count - 1, columnCount() - 1));
        }
        return false;
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_count; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !m_source ? 0 : m_source->columnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return m_source && index.isValid() ? m_source->data(toSource(index), role) : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return m_source && index.isValid() ? m_source->flags(toSource(index)) : Qt::NoItemFlags;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (!m_source)
            return {};
        return m_source->headerData(
            orientation == Qt::Vertical ? m_first + section : section, orientation, role);
    }

private:
    QModelIndex toSource(const QModelIndex& index) const
    {
        return m_source->index(m_first + index.row(), index.column());
    }

    void connectSource()
    {
        // Everything that changes rows or columns: the window is shown empty
        // until the model is whole again, then placed anew.
        const auto begin = [this] {
            beginResetModel();
            m_count = 0;
        };
        const auto end = [this] {
            endResetModel();
            m_placed();
        };
        QAbstractItemModel* s = m_source;
        connect(s, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_source = nullptr;
            m_first = 0;
            m_count = 0;
            endResetModel();
            m_placed();
        });
        connect(s, &QAbstractItemModel::modelAboutToBeReset, this, begin);
        connect(s, &QAbstractItemModel::modelReset, this, end);
        connect(s, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
        connect(s, &QAbstractItemModel::rowsInserted, this, end);
        connect(s, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
        connect(s, &QAbstractItemModel::rowsRemoved, this, end);
        connect(s, &QAbstractItemModel::rowsAboutToBeMoved, this, begin);
        connect(s, &QAbstractItemModel::rowsMoved, this, end);
        connect(s, &QAbstractItemModel::columnsAboutToBeInserted, this, begin);
        connect(s, &QAbstractItemModel::columnsInserted, this, end);
        connect(s, &QAbstractItemModel::columnsAboutToBeRemoved, this, begin);
        connect(s, &QAbstractItemModel::columnsRemoved, this, end);
        connect(s, &QAbstractItemModel::columnsAboutToBeMoved, this, begin);
        connect(s, &QAbstractItemModel::columnsMoved, this, end);
        connect(s, &QAbstractItemModel::layoutAboutToBeChanged, this, begin);
        connect(s, &QAbstractItemModel::layoutChanged, this, end);
        connect(s, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                const int top = std::max(topLeft.row(), m_first) - m_first;
                const int bottom = std::min(bottomRight.row(), m_first + m_count - 1) - m_first;
                if (top <= bottom)
                    emit dataChanged(
                        index(top, topLeft.column()), index(bottom, bottomRight.column()), roles);
            });
        connect(s, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (orientation == Qt::Horizontal)
                    emit headerDataChanged(orientation, first, last);
                else if (m_count > 0)
                    emit headerDataChanged(orientation, 0, m_count - 1);
            });
    }

    std::function<void()> m_placed;
    QAbstractItemModel* m_source = nullptr;
    int m_first = 0;
    int m_count = 0;
};

WindowedTable::WindowedTable(int rowHeight, QWidget* parent)
    : QWidget(parent)
    , m_rowHeight(std::max(1, rowHeight))
    , m_window(new RowWindowModel([this] { fitRange(); }, this))
    , m_view(new QTableView(this))
    , m_bar(new QScrollBar(Qt::Vertical, this))
{
    m_view->setModel(m_window);
    // The view scrolls only within its window, by rows, as the bar moves it.
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setMinimumSectionSize(1);
    m_view->verticalHeader()->setDefaultSectionSize(m_rowHeight);
    m_view->viewport()->installEventFilter(this);
    m_bar->setSingleStep(1);
    connect(m_bar, &QScrollBar::valueChanged, this, &WindowedTable::follow);
    QScrollBar* inner = m_view->verticalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, &WindowedTable::alignView);
    connect(inner, &QScrollBar::valueChanged, this, &WindowedTable::viewScrolled);
}

WindowedTable::~WindowedTable()
{
    // What the view signals while it and its window go reaches nothing here.
    m_view->verticalScrollBar()->disconnect(this);
    m_bar->disconnect(this);
    delete m_window;
}

void WindowedTable::setModel(QAbstractItemModel* model)
{
    m_window->setSource(model);
}

int WindowedTable::firstRow() const
{
    return m_window->first();
}

void WindowedTable::scrollToRow(int row)
{
    m_bar->setValue(row);
}

QSize WindowedTable::sizeHint() const
{
    return m_view->sizeHint() + QSize(m_bar->sizeHint().width(), 0);
}

QSize WindowedTable::minimumSizeHint() const
{
    return m_view->minimumSizeHint() + QSize(m_bar->sizeHint().width(), 0);
}

int WindowedTable::rowsInView() const
{
    return std::max(1, m_view->viewport()->height() / m_rowHeight);
}

void WindowedTable::fitRange()
{
    const int total = m_window->total();
    const int inView = rowsInView();
    // As the table's own bar by rows: the last row ends at the bottom.
    const bool fits = qint64(total) * m_rowHeight <= m_view->viewport()->height();
    m_bar->setPageStep(inView);
    m_bar->setRange(0, fits ? 0 : total - inView);
    follow();
}

void WindowedTable::follow()
{
    const int total = m_window->total();
    const int count = std::min(total, std::max(kWindowRows, rowsInView() + 1));
    // The window starts at the top row, but its last row is the model's last.
    const int top = m_bar->value();
    // A window of another length is laid out now, not at the next turn of
    // the loop, so that the view scrolls within it at once.
    if (m_window->show(std::clamp(top, 0, total - count), count))
        m_view->doItemsLayout();
    alignView();
}

void WindowedTable::alignView()
{
    m_aligning = true;
    m_view->verticalScrollBar()->setValue(m_bar->value() - m_window->first());
    m_aligning = false;
}

void WindowedTable::viewScrolled(int value)
{
    if (!m_aligning)
        m_bar->setValue(m_window->first() + value);
}

void WindowedTable::placeBar()
{
    // Beside the header and the rows, above the view's horizontal bar.
    const int width = m_bar->sizeHint().width();
    m_bar->setGeometry(this->width() - width, 0, width, m_view->viewport()->geometry().bottom() + 1);
}

void WindowedTable::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    m_view->setGeometry(0, 0, std::max(0, width() - m_bar->sizeHint().width()), height());
    placeBar();
}

bool WindowedTable::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_view->viewport()) {
        if (e->type() == QEvent::Resize) {
            placeBar();
            fitRange();
        } else if (e->type() == QEvent::Wheel) {
            // Up and down turn the bar of every row; sideways stays the view's.
            const auto* wheel = static_cast<QWheelEvent*>(e);
            if (std::abs(wheel->angleDelta().y()) >= std::abs(wheel->angleDelta().x())) {
                QCoreApplication::sendEvent(m_bar, e);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, e);
}
