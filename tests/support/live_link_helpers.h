#pragma once

#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"

#include <QByteArray>
#include <QVariantMap>

#include <cctype>
#include <string>
#include <vector>

namespace livelink
{

inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

inline void put16(QByteArray& b, quint32 v)
{
    DeviceFrame::put16(b, v);
}
inline void put32(QByteArray& b, quint32 v)
{
    DeviceFrame::put32(b, v);
}
// Sign byte and u32 magnitude.
inline QByteArray sm(int sign, quint32 magnitude)
{
    QByteArray b(1, char(sign));
    put32(b, magnitude);
    return b;
}
// A 6-byte channel record: type code, sign byte, u32 magnitude.
inline QByteArray rec(int type, int sign, quint32 magnitude)
{
    return QByteArray(1, char(type)) + sm(sign, magnitude);
}

inline QByteArray frame(const QString& id, int command, const QByteArray& payload)
{
    return DeviceFrame::build(id, command, payload);
}

// Everything a device stream delivers, collected.
template <class T> struct Collector {
    std::vector<T> values;
    bool done = false;
    Subscription sub;
    explicit Collector(Broadcast<T>& stream)
        : sub(stream.listen([this](const T& v) { values.push_back(v); }, [this] { done = true; }))
    {
    }
    bool waitFor(size_t n, std::chrono::milliseconds bound = std::chrono::seconds(5))
    {
        return testsupport::waitUntil([&] { return values.size() >= n; }, bound);
    }
};

// A parameterised case's name for the test's own: its `name`, letters and digits kept.
struct CaseName {
    template <class Info> std::string operator()(const Info& info) const
    {
        std::string s = info.param.name;
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return s;
    }
};

// Lets queued deliveries run; used only to show that nothing arrived.
inline void drainEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}
