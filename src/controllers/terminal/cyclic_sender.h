#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

// Cyclic sending of a bus terminal: while running, every period calls the
// terminal's send exactly as its "send now" does (toasts included); a failed
// tick leaves the cycle running. The first send comes one period after the
// start. Periods below 100 ms are refused.
class CyclicSender : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMinPeriodMs = 100;

    explicit CyclicSender(std::function<void()> tick, QObject* parent = nullptr);

    // False (and not running) for a period below the minimum.
    bool start(int periodMs);
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    // A typed period: a whole number of at least the minimum, else none.
    static std::optional<int> parsePeriod(const QString& text);

signals:
    void runningChanged(bool running);

private:
    std::function<void()> m_tick;
    QTimer m_timer;
};
