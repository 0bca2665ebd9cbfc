#include "controllers/terminal/uart_rx_cache.h"

namespace
{

void appendRendered(QString& out, const UartRxDataCache& chunk, const UartRxOptions& o)
{
    static const char digits[] = "0123456789abcdef";
    if (o.showTime) {
        out += QLatin1Char('[');
        out += chunk.time.toString(QStringLiteral("HH:mm:ss"));
        out += QLatin1String("] ");
    }
    const QByteArray& d = chunk.data;
    if (o.hex) {
        for (qsizetype i = 0; i < d.size(); ++i) {
            if (o.hexSpace && i > 0)
                out += QLatin1Char(' ');
            const auto b = quint8(d[i]);
            out += QLatin1Char(digits[b >> 4]);
            out += QLatin1Char(digits[b & 0xF]);
        }
    } else {
        out += QLatin1String(d.constData(), d.size());
    }
    out += QLatin1Char('\n');
}

qsizetype renderedSize(const UartRxDataCache& chunk, const UartRxOptions& o)
{
    const qsizetype n = chunk.data.size();
    return (o.showTime ? 11 : 0) + (o.hex ? (o.hexSpace ? 3 * n : 2 * n) : n) + 1;
}

}

int UartRxCache::append(const QDateTime& time, const QByteArray& data)
{
    m_chunks.push_back({ time, data });
    m_bytes += data.size();
    int dropped = 0;
    while (m_bytes > kMaxBytes && m_chunks.size() > 1) {
        m_bytes -= m_chunks.front().data.size();
        m_chunks.pop_front();
        ++dropped;
    }
    return dropped;
}

void UartRxCache::clear()
{
    m_chunks.clear();
    m_bytes = 0;
}

QString UartRxCache::renderChunk(const UartRxDataCache& chunk, const UartRxOptions& options)
{
    QString out;
    out.reserve(renderedSize(chunk, options));
    appendRendered(out, chunk, options);
    return out;
}

QString UartRxCache::render(const UartRxOptions& options) const
{
    qsizetype size = 0;
    for (const UartRxDataCache& c : m_chunks)
        size += renderedSize(c, options);
    QString out;
    out.reserve(size);
    for (const UartRxDataCache& c : m_chunks)
        appendRendered(out, c, options);
    return out;
}
