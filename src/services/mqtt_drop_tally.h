#pragma once

#include <QElapsedTimer>

#include <mutex>
#include <string>
#include <string_view>

// Counts what a bound of the live link drops and says so in one log line: the
// first drop at once, later ones summed into the next line, at most one a
// second, and what is left untold when the tally ends. The line names the
// topic of the last drop cut short (a topic may be as long as the broker
// likes). Any thread; the bound's own lock or this one's.
class MqttDropTally
{
public:
    // what: the line's text before the count, a fixed text.
    explicit MqttDropTally(const char* what)
        : m_what(what)
    {
    }
    ~MqttDropTally() { flush(); }
    MqttDropTally(const MqttDropTally&) = delete;
    MqttDropTally& operator=(const MqttDropTally&) = delete;

    // The topic bytes a line shows at most.
    static constexpr size_t kTopicShown = 64;

    void drop(std::string_view topic, qint64 count = 1);
    // Writes the line for the drops not told yet, if any.
    void flush();
    // Every drop so far (tests).
    qint64 total() const;

private:
    void _write();

    const char* m_what;
    mutable std::mutex m_mutex;
    QElapsedTimer m_sinceLine;
    qint64 m_untold = 0;
    qint64 m_total = 0;
    std::string m_topic;
};
