// The relay's command group (0x0B..) and the bus groups (0x0C.. to 0x0E..).
#include "services/mqtt_message_service.h"

#include "services/mqtt_message_service_dispatch/dispatch_parts.h"

#include <QVariantList>

// The high byte of the command picks the handler: 0x0C05 >> 8 is 0x0C, so that frame goes to the
// serial handler. The default covers 0x0D and 0x0E, the other two groups that _dispatchFamily
// routes here. A further group routed to this method needs its own case, or it lands in the CAN
// and PWM handler.
void MqttMessageService::_dispatchBus(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    switch (command >> 8) {
    case 0x0B:
        _dispatchRelay(id, model, command, p, n);
        return;
    case 0x0C:
        _dispatchSerial(id, model, command, p, n);
        return;
    default:
        _dispatchCanPwm(id, model, command, p, n);
        return;
    }
}

// Acknowledgements publish a named result without reading the payload, while replies that carry
// values compare n with each offset before touching p. Another model or an unlisted code is
// dropped silently.
void MqttMessageService::_dispatchRelay(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    if (!isModel(model, "R5"))
        return;
    switch (command) {
    case 0x0B02:
        mqtt_dispatch::log(QStringLiteral("收到继电器设置参数回复 (0x0B02): ") + id);
        _emitParameter(id, mqtt_dispatch::result("setRelayParametersResult"));
        return;
    case 0x0B04: {
        mqtt_dispatch::log(QStringLiteral("收到继电器查询参数回复 (0x0B04): ") + id);
        QVariantList timers;
        // The published list has 20 records of 10 numbers whatever the payload length, so a
        // consumer can index it without checking sizes. Missing bytes read as 0: with n = 25,
        // records 0 and 1 are complete, record 2 holds bytes 20 to 24 followed by five zeros, and
        // records 3 to 19 are all zeros.
        for (int t = 0; t < 20; ++t) {
            QVariantList record;
            for (int b = 0; b < 10; ++b) {
                const int at = t * 10 + b;
                record.push_back(at < n ? int(p[at]) : 0);
            }
            timers.push_back(record);
        }
        _emitParameter(
            id, mqtt_dispatch::message("relayParameters", { { QStringLiteral("relayTimers"), timers } }));
        return;
    }
    case 0x0B06:
        mqtt_dispatch::log(QStringLiteral("收到继电器控制指令回复 (0x0B06): ") + id);
        _emitParameter(id, mqtt_dispatch::result("controlRelayResult"));
        return;
    case 0x0B08:
        // An empty payload has no status byte to read, so nothing is published for it.
        if (n >= 1)
            _emitParameter(
                id, mqtt_dispatch::message("relayStatus", { { QStringLiteral("relayStatus"), int(p[0]) } }));
        return;
    case 0x0B0A:
        mqtt_dispatch::log(QStringLiteral("收到设置继电器初始状态回复 (0x0B0A): ") + id);
        _emitParameter(id, mqtt_dispatch::result("setRelayInitStateResult"));
        return;
    case 0x0B0C:
        // The length check comes before the log line because the log line itself reads p[0].
        if (n < 1)
            return;
        mqtt_dispatch::log(QStringLiteral("收到继电器初始状态查询回复 (0x0B0C): ") + id
            + QStringLiteral(", 初始状态: ") + QString::number(p[0]));
        _emitParameter(
            id, mqtt_dispatch::message("relayInitState", { { QStringLiteral("initState"), int(p[0]) } }));
        return;
    default:
        return;
    }
}

namespace
{

// A received-data message, a busy terminal's thousand a second: its keys in
// their order (`after` sorted, each between "data" and "type"), each put at
// the map's end, its bytes moved in, its type a literal.
QVariantMap rxData(
    const QString& type, QVariantList data, std::initializer_list<std::pair<QString, QVariant>> after)
{
    QVariantMap m;
    // The end hint is right only while keys arrive in ascending order, as in "data",
    // "frameFormat", "frameId", "frameType", "type". A key out of order would still be stored
    // correctly, but the map would have to search for its place.
    m.insert(m.cend(), QStringLiteral("data"), QVariant(std::move(data)));
    for (const auto& [key, value] : after)
        m.insert(m.cend(), key, value);
    m.insert(m.cend(), QStringLiteral("type"), type);
    return m;
}

}

void MqttMessageService::_dispatchSerial(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    // (Written only for a log line: not at every data frame.)
    const auto dev = [&id] { return QStringLiteral("收到设备 ") + id; };
    // This check covers the whole group, so the cases below can assume one of these two models.
    if (!mqtt_dispatch::isOneOf(model, { "H5", "U4" }))
        return;
    switch (command) {
    case 0x0C02:
        mqtt_dispatch::log(dev() + QStringLiteral(" 串口设置参数回复 (0x0C02)"));
        _emitParameter(id, mqtt_dispatch::result("serialSetParamResult"));
        return;
    case 0x0C04:
        // Four one-byte fields are read at offsets 0 to 3. They are published as the raw byte
        // values, with no conversion to a rate or a name.
        if (n < 4)
            return;
        mqtt_dispatch::log(dev()
            + QStringLiteral(" 串口参数查询回复: 波特率=%1, 校验=%2, 停止位=%3, 数据位=%4 (0x0C04)")
                  .arg(p[0])
                  .arg(p[1])
                  .arg(p[2])
                  .arg(p[3]));
        _emitParameter(id,
            mqtt_dispatch::message("serialParams",
                { { QStringLiteral("baudRate"), int(p[0]) }, { QStringLiteral("parity"), int(p[1]) },
                    { QStringLiteral("stopBits"), int(p[2]) }, { QStringLiteral("dataBits"), int(p[3]) } }));
        // The signal has one slot for the setting and one for a received length. A parameter reply
        // fills the first and a data frame the second, with std::nullopt marking the value that
        // the frame does not carry.
        emit deviceH5UartReported(id, int(p[0]), std::nullopt);
        return;
    case 0x0C05: {
        if (n < 1)
            return;
        // Up to a kilobyte a frame: the list is sized once and filled in place.
        QVariantList data(n);
        // Taking the writable pointer once means the list checks for sharing a single time instead
        // of at every element. It must be taken after the list has its final size, and the list
        // must not be resized while the pointer is in use.
        QVariant* out = data.data();
        for (int i = 0; i < n; ++i)
            out[i] = QVariant(int(p[i]));
        _emitParameter(
            id, rxData(QStringLiteral("serialRxData"), std::move(data), { { QStringLiteral("length"), n } }));
        emit deviceH5UartReported(id, std::nullopt, n);
        return;
    }
    default:
        return;
    }
}

// The CAN (0x0D..) and PWM (0x0E..) groups of the colour-screen multimeter.
void MqttMessageService::_dispatchCanPwm(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    // (Written only for a log line: not at every data frame.)
    const auto dev = [&id] { return QStringLiteral("收到设备 ") + id; };
    if (!isModel(model, "H5"))
        return;
    switch (command) {
    case 0x0D02:
        mqtt_dispatch::log(dev() + QStringLiteral(" CAN设置参数回复 (0x0D02)"));
        _emitParameter(id, mqtt_dispatch::result("canSetParamResult"));
        return;
    case 0x0D04: {
        // The fields fill 12 bytes: three single bytes at 0 to 2, the filter id at 3 to 6, the
        // mask at 7 to 10 and the filter switch at 11.
        if (n < 12)
            return;
        // Only the value 1 counts as enabled; 0, 2 or 255 all give false.
        const bool filterEnabled = p[11] == 1;
        mqtt_dispatch::log(dev()
            + QStringLiteral(
                " CAN参数查询回复: 波特率=%1, 帧格式=%2, 帧类型=%3, 过滤ID=%4, MASK=%5, 过滤开关=%6 (0x0D04)")
                  .arg(p[0])
                  .arg(p[1])
                  .arg(p[2])
                  .arg(DeviceFrame::u32(p, 3))
                  .arg(DeviceFrame::u32(p, 7))
                  .arg(filterEnabled ? QStringLiteral("true") : QStringLiteral("false")));
        // The id and mask are widened to qint64 because an int cannot hold every unsigned 32-bit
        // value: 0xFFFFFFFF stays 4294967295 instead of turning negative.
        _emitParameter(id,
            mqtt_dispatch::message("canParams",
                { { QStringLiteral("baudRate"), int(p[0]) }, { QStringLiteral("frameFormat"), int(p[1]) },
                    { QStringLiteral("frameType"), int(p[2]) },
                    { QStringLiteral("filterId"), qint64(DeviceFrame::u32(p, 3)) },
                    { QStringLiteral("maskId"), qint64(DeviceFrame::u32(p, 7)) },
                    { QStringLiteral("filterEnabled"), filterEnabled } }));
        emit deviceH5CanReported(id, int(p[0]), std::nullopt);
        return;
    }
    case 0x0D05: {
        // A received CAN frame needs 14 bytes: the frame id at 0 to 3, format at 4, type at 5 and
        // eight data bytes at 6 to 13. The list has eight entries in every case, and bytes past
        // offset 13 are not published.
        if (n < 14)
            return;
        QVariantList data;
        data.reserve(8);
        for (int i = 6; i < 14; ++i)
            data.push_back(int(p[i]));
        _emitParameter(id,
            rxData(QStringLiteral("canRxData"), std::move(data),
                { { QStringLiteral("frameFormat"), int(p[4]) },
                    { QStringLiteral("frameId"), qint64(DeviceFrame::u32(p, 0)) },
                    { QStringLiteral("frameType"), int(p[5]) } }));
        emit deviceH5CanReported(id, std::nullopt, n);
        return;
    }
    case 0x0E06:
        _emitParameter(id, mqtt_dispatch::result("setPwmResult"));
        return;
    case 0x0E08: {
        // The highest offset read below is 4, hence five bytes. Unlike the other short replies in
        // this method, this one leaves a log line before it is dropped.
        if (n < 5) {
            mqtt_dispatch::log(
                QStringLiteral("数据长度不足，无法解析0x0E08消息，需要至少5字节，实际%1字节").arg(n));
            return;
        }
        const int frequency = DeviceFrame::u16(p, 0);
        _emitParameter(id,
            mqtt_dispatch::message("pwmParams",
                { { QStringLiteral("frequency"), frequency }, { QStringLiteral("pwm1"), int(p[2]) },
                    { QStringLiteral("pwm2"), int(p[3]) }, { QStringLiteral("save"), int(p[4]) } }));
        // The signal is emitted whether or not a parameter message was delivered, as the result of
        // _emitParameter is not consulted. It carries the frequency and both PWM values but not
        // the save byte.
        emit deviceH5PwmReported(id, frequency, p[2], p[3]);
        return;
    }
    default:
        return;
    }
}
