#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractScrollArea;
class QTimer;

// A grid of item widgets with a fixed number of columns, a fixed
// width-to-height ratio per item and equal spacing; it takes the height of its
// rows. An item can be dragged with the primary button onto another place:
// the grid reports the old index and the final index of the dragged item and
// leaves the new order to its owner (setItems). A press that is not dragged
// reaches the item unchanged.
//
// The phone's list is its one-column mode (setLongPressMode): an item is
// picked up by a press held kLongPressMs without moving, while a press that
// moves first scrolls the list's scroll area instead (the phone has no bar to
// grab). While an item is dragged, a pointer within kAutoScrollEdge px of the
// window's top or bottom scrolls the area kAutoScrollStep px every
// kAutoScrollTickMs, never past its ends; a pointer that has not moved for
// more than kAutoScrollIdleMs ends the scrolling. A drop reports its indices
// even when the item lands where it was picked up, so the owner renumbers.
class ReorderableGrid : public QWidget
{
    Q_OBJECT
public:
    explicit ReorderableGrid(QWidget* parent = nullptr);

    // Takes ownership; items not in the list that the grid held are deleted.
    void setItems(const QList<QWidget*>& items);
    // One item a cell, null where a lazy grid has not built it.
    const QList<QWidget*>& items() const { return m_items; }
    int count() const { return int(m_items.size()); }

    // Makes the item of cell `index` (the grid takes ownership).
    using Factory = std::function<QWidget*(int index)>;
    // The cells are `keys`, built only near what `view` shows (the grid lies
    // inside its widget). An item already built keeps its widget under the
    // same key wherever its cell now is; items of keys no longer there are
    // deleted.
    void setLazyItems(QAbstractScrollArea* view, const QStringList& keys, Factory make);
    const QStringList& keys() const { return m_keys; }
    // The item of a key, built now if it was not (and then kept while its key
    // stays, wherever the view scrolls); null for a key the grid has not.
    QWidget* ensureBuilt(const QString& key);
    // The built items in their cells' order.
    QList<QWidget*> builtItems() const;
    static constexpr int kBuildMargin = 1; // rows beyond either edge of the view
    static constexpr int kKeepMargin = 3;
    void setColumnCount(int columns);
    int columnCount() const { return m_columns; }
    void setSpacing(int spacing);
    void setAspectRatio(double widthOverHeight);
    // Each built item casts the phone's light shadow (widgets/light_shadow.h)
    // on the grid, with its corners; a radius below 0: none.
    void setItemShadow(double radius, int blur);
    // The rect the item at index occupies.
    QRect cellRect(int index) const;
    // The index a drop at pos (grid coordinates) gives.
    int indexAt(const QPoint& pos) const;
    bool isDragging() const { return m_dragIndex >= 0 && m_dragging; }

    // One column, long press to pick up, drags scroll `scroll` and edge
    // auto-scroll while an item is dragged.
    void setLongPressMode(QAbstractScrollArea* scroll);
    bool isLongPressMode() const { return m_longPress; }
    // Milliseconds of the auto-scroll's clock (a steady clock unless a test
    // hands in its own).
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);
    // One step of the auto-scroll, as its timer runs it.
    void autoScrollTick();
    bool isAutoScrolling() const;

    static constexpr int kLongPressMs = 500;
    static constexpr int kAutoScrollEdge = 120; // px from the window's top or bottom
    static constexpr int kAutoScrollStep = 20; // px
    static constexpr int kAutoScrollTickMs = 50;
    static constexpr int kAutoScrollIdleMs = 200;

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

signals:
    void reordered(int oldIndex, int newIndex);
    // Long-press mode: an item was picked up.
    void dragStarted(int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    void resetDrag();
    // A lazy grid: builds the rows near the view, drops the far ones.
    void updateBuilt();
    void updateBuiltOnce();
    QWidget* build(int index);
    void drop(int index);
    void discard(QWidget* item);
    int itemHeight(int width) const;
    bool longPressFilter(QWidget* item, int index, QEvent* event);
    void pickUp();
    void followPointer();

    QList<QWidget*> m_items;
    double m_shadowRadius = -1;
    int m_shadowBlur = 4;
    // A lazy grid.
    bool m_lazy = false;
    QPointer<QAbstractScrollArea> m_view;
    QStringList m_keys;
    QHash<QString, int> m_indexOfKey;
    Factory m_make;
    QHash<QString, QWidget*> m_built;
    QSet<QString> m_pinned; // built on request
    bool m_updatingBuilt = false;
    bool m_builtAgain = false;
    bool m_chainStale = false; // items built since the tab chain was set
    int m_columns = 1;
    int m_spacing = 16;
    double m_ratio = 2.0;
    int m_dragIndex = -1;
    bool m_dragging = false;
    QPoint m_pressPos; // grid coordinates
    QPoint m_grabOffset; // press point inside the item
    // Long-press mode.
    bool m_longPress = false;
    bool m_scrollingByDrag = false;
    QPointer<QAbstractScrollArea> m_scroll;
    QTimer* m_hold = nullptr;
    QTimer* m_autoScroll = nullptr;
    Clock m_clock;
    QPoint m_pressGlobal;
    int m_scrollAtPress = 0;
    std::optional<QPoint> m_dragGlobal; // the pointer's last drag position
    qint64 m_lastDragUpdate = 0;
};
