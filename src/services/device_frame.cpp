#include "services/device_frame.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace DeviceFrame
{

namespace
{
QByteArray header(const QString& deviceId, int command, int payloadLength)
{
    QByteArray f;
    f.reserve(payloadLength + kOverhead);
    const int n = payloadLength + kOverhead;
    f.append(char(kStart));
    f.append(char((n >> 8) & 0xFF));
    f.append(char(n & 0xFF));
    for (int i = 0; i < kIdLength; ++i)
        f.append(i < deviceId.size() ? char(deviceId.at(i).unicode() & 0xFF) : char(0));
    f.append(char(0));
    f.append(char((command >> 8) & 0xFF));
    f.append(char(command & 0xFF));
    return f;
}

void seal(QByteArray& f)
{
    f.append(char(0));
    f.append(char(kEnd));
    quint32 sum = 0;
    for (char c : f)
        sum += quint8(c);
    f[f.size() - 2] = char(sum & 0xFF);
}
}

QByteArray build(const QString& deviceId, int command, const std::optional<QList<int>>& payload, int length)
{
    length = qMax(0, length);
    QByteArray f = header(deviceId, command, length);
    for (int i = 0; i < length; ++i) {
        const bool has = payload && i < payload->size();
        f.append(has ? char(payload->at(i) & 0xFF) : char(0));
    }
    seal(f);
    return f;
}

QByteArray build(const QString& deviceId, int command, const QByteArray& payload)
{
    QByteArray f = header(deviceId, command, int(payload.size()));
    f.append(payload);
    seal(f);
    return f;
}

QString idText(const View& frame)
{
    return QString::fromLatin1(frame.id, kIdLength);
}

QString trimmedIdText(const View& frame)
{
    int n = kIdLength;
    while (n > 0 && frame.id[n - 1] == 0)
        --n;
    return QString::fromLatin1(frame.id, n);
}

bool idMatches(const View& frame, QStringView id)
{
    int n = kIdLength;
    while (n > 0 && frame.id[n - 1] == 0)
        --n;
    const QStringView head = id.left(kIdLength);
    if (head.size() != n)
        return false;
    for (int i = 0; i < n; ++i)
        if (head[i].unicode() != quint8(frame.id[i]))
            return false;
    return true;
}

QString internedId(QStringView id)
{
    if (id.isEmpty())
        return id.toString();
    // Buffers are never freed: the texts handed out point into them.
    struct Table {
        QMutex lock;
        QHash<QString, QString> texts;
        std::vector<std::unique_ptr<QChar[]>> buffers;
    };
    static Table* const table = new Table;
    QMutexLocker locker(&table->lock);
    if (auto it = table->texts.constFind(id.toString()); it != table->texts.constEnd())
        return it.value();
    if (table->texts.size() >= kInternedIds)
        return id.toString();
    auto buffer = std::make_unique<QChar[]>(size_t(id.size()));
    std::copy(id.begin(), id.end(), buffer.get());
    const QString text = QString::fromRawData(buffer.get(), id.size());
    table->buffers.push_back(std::move(buffer));
    table->texts.insert(text, text);
    return text;
}

}
