// The collectors' command group (0x0A..: DC, single-phase AC, E5 and E6) and
// the transmitter's (0x13..).
#include "services/mqtt_message_service.h"

#include "services/mqtt_message_service_dispatch/dispatch_parts.h"

#include <QVariantList>

// Handles the two sampling interval commands, which all the accepted collector models share, and
// passes every other code on. The model is classified once here, and the dc and ac flags travel
// with the call so that the settings handler need not look at the model again.
void MqttMessageService::_dispatchCollectors(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    const bool dc = mqtt_dispatch::isDc(model);
    const bool ac = mqtt_dispatch::isSinglePhase(model);
    const bool any = dc || ac || isModel(model, "E5") || isModel(model, "E6");
    const QString dev = QStringLiteral("收到设备 ") + id;
    // Called when _emitParameter returns false, so that a reply nobody could receive leaves a
    // trace. It captures by reference and must not outlive this call.
    const auto noStream
        = [&] { mqtt_dispatch::log(QStringLiteral("设备 ") + id + QStringLiteral(" 的参数流不存在")); };
    switch (command) {
    case 0x0A02:
        if (!any)
            return;
        mqtt_dispatch::log(dev + QStringLiteral(" 设置采样间隔回复 (0x0A02)"));
        if (!_emitParameter(id, mqtt_dispatch::result("setAcquisitionFrequencyResult")))
            noStream();
        return;
    case 0x0A04:
        if (!any)
            return;
        // The interval is a 16-bit value at offset 0, so two bytes are the minimum. The model
        // check comes first, which keeps a short frame from an unrelated model out of the log.
        if (n < 2) {
            mqtt_dispatch::log(QStringLiteral("数据长度不足，无法解析0x0A04消息"));
            return;
        }
        if (!_emitParameter(id,
                mqtt_dispatch::message("acquisitionFrequency",
                    { { QStringLiteral("frequency"), int(DeviceFrame::u16(p, 0)) } })))
            noStream();
        return;
    default:
        // For E5 and E6 both flags are false, and so are they for an unrelated model; the settings
        // handler then publishes nothing.
        _dispatchCollectorSettings(id, dc, ac, command, p, n);
        return;
    }
}

// The zero, shunt, turns-ratio and offset replies of the DC and single-phase collectors.
void MqttMessageService::_dispatchCollectorSettings(
    const QString& id, bool dc, bool ac, int command, const quint8* p, int n)
{
    const QString dev = QStringLiteral("收到设备 ") + id;
    switch (command) {
    case 0x0A08:
        // Both families publish the same result type here and differ only in the log text, so a
        // consumer cannot tell from the type which kind of zeroing was confirmed.
        if (dc) {
            mqtt_dispatch::log(dev + QStringLiteral(" 确认归零回复 (0x0A08)"));
            _emitParameter(id, mqtt_dispatch::result("zeroConfirmResult"));
        } else if (ac) {
            mqtt_dispatch::log(dev + QStringLiteral(" 累计电量归零回复 (0x0A08)"));
            _emitParameter(id, mqtt_dispatch::result("zeroConfirmResult"));
        }
        return;
    case 0x0A0A:
        // The same code acknowledges a different setting in each family, so the flag decides the
        // result type: setSampRResult for DC, setTurnsRatioResult for single-phase AC.
        if (dc) {
            mqtt_dispatch::log(dev + QStringLiteral(" 设置分流器回复 (0x0A0A)"));
            _emitParameter(id, mqtt_dispatch::result("setSampRResult"));
        } else if (ac) {
            mqtt_dispatch::log(dev + QStringLiteral(" 设置电流互感器回复 (0x0A0A)"));
            _emitParameter(id, mqtt_dispatch::result("setTurnsRatioResult"));
        }
        return;
    case 0x0A0C: {
        // Rejecting frames with neither flag here is what lets the else branch below stand for AC.
        // The length check must precede the 16-bit read at offset 0.
        if ((!dc && !ac) || n < 2)
            return;
        const int value = DeviceFrame::u16(p, 0);
        if (dc) {
            mqtt_dispatch::log(QStringLiteral("已发送分流器到设备 ") + id + QStringLiteral(": ")
                + QString::number(value) + QStringLiteral(" (0x0A0C)"));
            _emitParameter(id, mqtt_dispatch::message("sampR", { { QStringLiteral("value"), value } }));
        } else {
            mqtt_dispatch::log(dev + QStringLiteral(" 查询电流互感器回复: ") + QString::number(value)
                + QStringLiteral(" (0x0A0C)"));
            _emitParameter(id, mqtt_dispatch::message("turnsRatio", { { QStringLiteral("value"), value } }));
        }
        return;
    }
    case 0x0A0E:
        if (dc) {
            mqtt_dispatch::log(dev + QStringLiteral(" 复位归零回复 (0x0A0E)"));
            _emitParameter(id, mqtt_dispatch::result("zeroResetResult"));
        }
        return;
    case 0x0A10:
        if (dc) {
            mqtt_dispatch::log(dev + QStringLiteral(" 设置测量值偏移回复 (0x0A10)"));
            _emitParameter(id, mqtt_dispatch::result("setMeasureOffsetResult"));
        }
        return;
    case 0x0A12: {
        // Byte 0 is not read, and three records of six bytes follow it, so 1 + 3 * 6 = 19 bytes
        // are needed.
        if (!dc || n < 19)
            return;
        QVariantList channels;
        for (int k = 0; k < 3; ++k) {
            // Each record holds the channel type, the sign and a 32-bit raw value. For k = 2 it
            // starts at 13, with the sign at 14 and the value at 15 to 18, the last byte the
            // length check guarantees. The sign is published separately and is not applied to
            // rawValue.
            const int at = 1 + 6 * k;
            channels.push_back(QVariantMap { { QStringLiteral("channelType"), int(p[at]) },
                { QStringLiteral("sign"), int(p[at + 1]) },
                { QStringLiteral("rawValue"), qint64(DeviceFrame::u32(p, at + 2)) } });
        }
        mqtt_dispatch::log(QStringLiteral("已发送测量值偏移到设备 ") + id + QStringLiteral(" (0x0A12)"));
        _emitParameter(
            id, mqtt_dispatch::message("measureOffset", { { QStringLiteral("channels"), channels } }));
        return;
    }
    default:
        return;
    }
}

// Takes no model argument: _dispatchFamily calls it only for D9, and a new caller has to make that
// check itself. Its replies reuse the collectors' result types where the meaning matches, such as
// zeroConfirmResult and measureOffset.
void MqttMessageService::_dispatchTransmitter(const QString& id, int command, const quint8* p, int n)
{
    const QString dev = QStringLiteral("收到设备 ") + id;
    switch (command) {
    case 0x1302:
        mqtt_dispatch::log(dev + QStringLiteral(" 设置参数回复 (0x1302, D9)"));
        // One acknowledgement covers both settings, so two results are published, the interval's
        // first. Dropping either would leave a consumer of that result type without its reply.
        _emitParameter(id, mqtt_dispatch::result("setAcquisitionFrequencyResult"));
        _emitParameter(id, mqtt_dispatch::result("setConversionRuleResult"));
        return;
    case 0x1304: {
        // Three bytes are enough for the interval at 0 to 1 and the channel at 2. The later fields
        // are optional and are handled one by one, so a shorter reply still yields a message.
        if (n < 3) {
            mqtt_dispatch::log(QStringLiteral("数据长度不足，无法解析0x1304消息（D9）"));
            return;
        }
        const int channel = p[2];
        // The four rule numbers start at 3, 13, 23 and 33, ten bytes apart, which puts the
        // decimals at 43 and the unit text from 44 to the end. With n = 44 the decimals are read
        // and the unit is empty; with n = 47 the unit is the three bytes 44 to 46. Below 44 the
        // decimals fall back to 0.
        const int decimals = n >= 44 ? p[43] : 0;
        const QString unit = n >= 45 ? mqtt_dispatch::utf8Lossy(p + 44, n - 44) : QString();
        mqtt_dispatch::log(dev + QStringLiteral(" 查询参数回复 (0x1304, D9): 通道=%1").arg(channel));
        _emitParameter(id,
            mqtt_dispatch::message("d9Params",
                { { QStringLiteral("frequency"), int(DeviceFrame::u16(p, 0)) },
                    { QStringLiteral("channel"), channel },
                    { QStringLiteral("meas1"), mqtt_dispatch::ruleNumber(p, n, 3) },
                    { QStringLiteral("meas2"), mqtt_dispatch::ruleNumber(p, n, 13) },
                    { QStringLiteral("conv1"), mqtt_dispatch::ruleNumber(p, n, 23) },
                    { QStringLiteral("conv2"), mqtt_dispatch::ruleNumber(p, n, 33) },
                    { QStringLiteral("decimals"), decimals }, { QStringLiteral("unit"), unit } }));
        return;
    }
    case 0x1308:
        mqtt_dispatch::log(dev + QStringLiteral(" 归零回复 (0x1308, D9)"));
        _emitParameter(id, mqtt_dispatch::result("zeroConfirmResult"));
        return;
    case 0x130A:
        mqtt_dispatch::log(dev + QStringLiteral(" 归零复位回复 (0x130A, D9)"));
        _emitParameter(id, mqtt_dispatch::result("zeroResetResult"));
        return;
    case 0x130C:
        mqtt_dispatch::log(dev + QStringLiteral(" 测量值偏移设置回复 (0x130C, D9)"));
        _emitParameter(id, mqtt_dispatch::result("setMeasureOffsetResult"));
        return;
    case 0x130E: {
        // Two records of five bytes, a sign and a 32-bit value each, make ten bytes; the second
        // record occupies 5 to 9.
        if (n < 10)
            return;
        QVariantList channels;
        for (int k = 0; k < 2; ++k) {
            const int at = 5 * k;
            // These records carry no channel type, so the loop index takes its place, 0 or 1. That
            // gives the entries the same keys as the 0x0A12 reply, though there are two here and
            // three there.
            channels.push_back(
                QVariantMap { { QStringLiteral("channelType"), k }, { QStringLiteral("sign"), int(p[at]) },
                    { QStringLiteral("rawValue"), qint64(DeviceFrame::u32(p, at + 1)) } });
        }
        mqtt_dispatch::log(QStringLiteral("已发送测量值偏移到设备 ") + id + QStringLiteral(" (0x130E, D9)"));
        _emitParameter(
            id, mqtt_dispatch::message("measureOffset", { { QStringLiteral("channels"), channels } }));
        return;
    }
    default:
        return;
    }
}
