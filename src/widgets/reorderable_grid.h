#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// A grid of item widgets with a fixed number of columns, a fixed
// width-to-height ratio per item and equal spacing; it takes the height of its
// rows. An item can be dragged with the primary button onto another place:
// the grid reports the old index and the final index of the dragged item and
// leaves the new order to its owner (setItems). A press that is not dragged
// reaches the item unchanged.
class ReorderableGrid : public QWidget
{
    Q_OBJECT
public:
    explicit ReorderableGrid(QWidget* parent = nullptr);

    // Takes ownership; items not in the list that the grid held are deleted.
    void setItems(const QList<QWidget*>& items);
    const QList<QWidget*>& items() const { return m_items; }
    void setColumnCount(int columns);
    int columnCount() const { return m_columns; }
    void setSpacing(int spacing);
    void setAspectRatio(double widthOverHeight);
    // The rect the item at index occupies.
    QRect cellRect(int index) const;
    // The index a drop at pos (grid coordinates) gives.
    int indexAt(const QPoint& pos) const;
    bool isDragging() const { return m_dragIndex >= 0 && m_dragging; }

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

signals:
    void reordered(int oldIndex, int newIndex);

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    int itemHeight(int width) const;

    QList<QWidget*> m_items;
    int m_columns = 1;
    int m_spacing = 16;
    double m_ratio = 2.0;
    int m_dragIndex = -1;
    bool m_dragging = false;
    QPoint m_pressPos; // grid coordinates
    QPoint m_grabOffset; // press point inside the item
};
