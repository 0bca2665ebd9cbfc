#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <deque>

// One received serial chunk and the local time it reached the page.
struct UartRxDataCache {
    QDateTime time;
    QByteArray data;
};

// How the receive text shows a chunk.
struct UartRxOptions {
    bool hex = false; // lower-case hex pairs instead of one character per byte
    bool hexSpace = false; // with hex: a space between pairs
    bool showTime = false; // "[HH:mm:ss] " before each chunk
};

// The received chunks of a serial terminal, oldest first, bounded to the
// newest kMaxBytes of data in whole chunks: when a chunk takes the total over
// the bound, the oldest chunks go until it fits again (the newest chunk always
// stays). The counters of the page count everything; the cache only what is
// shown.
class UartRxCache
{
public:
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    // Appends a chunk; returns how many old chunks it pushed out.
    int append(const QDateTime& time, const QByteArray& data);
    void clear();

    const std::deque<UartRxDataCache>& chunks() const { return m_chunks; }
    qint64 bytes() const { return m_bytes; }

    // One chunk's line: the time, the data (bytes 0-255 as U+0000-U+00FF, no
    // UTF-8 decoding, or hex) and a line feed.
    static QString renderChunk(const UartRxDataCache& chunk, const UartRxOptions& options);
    // Every chunk's line, oldest first.
    QString render(const UartRxOptions& options) const;

private:
    std::deque<UartRxDataCache> m_chunks;
    qint64 m_bytes = 0;
};
