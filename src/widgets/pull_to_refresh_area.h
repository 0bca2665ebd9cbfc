#pragma once

#include <QScrollArea>

#include <QCoro/QCoroTask>

#include <functional>

class QMouseEvent;

// A vertically scrolling area with pull-to-refresh: pulling down past the top
// (a mouse drag from the top, or wheel-up while already at the top) runs the
// refresh action once and shows a progress ring until the action completes.
// A pull while a refresh runs starts no second one, and one wheel gesture
// pulls once however long it goes on: a gesture is a run of wheel events
// less than kWheelGestureGapMs apart (by their time stamps), a touchpad's
// begin phase starting the next one.
class PullToRefreshArea : public QScrollArea
{
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<void>()>;

    explicit PullToRefreshArea(QWidget* parent = nullptr);

    void setRefreshAction(Action action) { m_action = std::move(action); }
    // Whether a drag that starts on what the area holds (its cards, a
    // carousel) pulls too, not only one on the bare viewport.
    void setPullFromContent(bool on) { m_pullFromContent = on; }
    // The drag going on is something else's (a card picked up to be moved):
    // its release pulls nothing.
    void cancelPull() { m_pressY = -1; }
    bool isRefreshing() const { return m_refreshing; }
    // What a completed pull gesture does.
    void triggerRefresh();

    static constexpr int kPullThreshold = 60; // px of drag
    static constexpr int kWheelPull = 240; // angle delta: two notches of a wheel
    static constexpr ulong kWheelGestureGapMs = 400;
    static constexpr qreal kStrokeWidth = 2.5;

signals:
    void refreshStarted();
    void refreshFinished();

protected:
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QCoro::Task<void> run();
    void placeIndicator();
    void followDrag(const QMouseEvent& event);

    Action m_action;
    bool m_refreshing = false;
    int m_pressY = -1; // global y of a press while at the top; -1: none
    bool m_pullFromContent = false;
    class DragWatcher;
    DragWatcher* m_dragWatcher = nullptr;
    int m_wheelPull = 0;
    bool m_wheelSeen = false;
    ulong m_lastWheelAt = 0; // time stamp of the last wheel event
    bool m_wheelSpent = false; // the current wheel gesture has pulled already
    class Indicator;
    Indicator* m_indicator = nullptr;
};
