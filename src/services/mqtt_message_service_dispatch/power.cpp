// The command groups 0x0F.. to 0x12..: the three-phase AC collectors (A8, A9)
// and the D8, D7, D3 and A3 collectors.
#include "services/mqtt_message_service.h"

#include "services/mqtt_message_service_dispatch/dispatch_parts.h"

namespace
{
// Reads bytes 0 and 1 as one big-endian number, so 01 2C gives 300. It takes no length and can't
// check one: each caller must have made sure that n is at least 2.
QVariantMap frequencyMessage(const quint8* p)
{
    return mqtt_dispatch::message(
        "acquisitionFrequency", { { QStringLiteral("frequency"), int(DeviceFrame::u16(p, 0)) } });
}

// Called when _emitParameter returns false; `where` names the model and command in the log line.
// Only the D8 and D7 handlers use it, the other handlers ignore that return value.
void logNoStream(const QString& id, const char* where)
{
    mqtt_dispatch::log(QStringLiteral("设备 ") + id + QStringLiteral(" 的参数流不存在 (")
        + QLatin1String(where) + QStringLiteral(")"));
}
} // namespace

void MqttMessageService::_dispatchPower(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    // The high byte picks the handler: 0x1104 >> 8 is 0x11. Each handler then compares the whole
    // command again, so a code from a foreign group that lands in the default branch matches no
    // case there and is dropped.
    switch (command >> 8) {
    case 0x0F:
        _dispatchThreePhase(id, model, command, p, n);
        return;
    case 0x10:
        _dispatchBatteryCollector(id, model, command, p, n);
        return;
    case 0x11:
        _dispatchMultiChannelDc(id, model, command, p, n);
        return;
    default:
        _dispatchSingleVoltage(id, model, command, p, n);
        return;
    }
}

// The three-phase AC collectors (A8, A9).
void MqttMessageService::_dispatchThreePhase(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    const QString dev = QStringLiteral("收到设备 ") + id;
    switch (command) {
    case 0x0F02:
        // The model is tested before anything is logged or emitted, so the same command from
        // another model leaves no trace.
        if (!mqtt_dispatch::isOneOf(model, { "A8", "A9" }))
            return;
        mqtt_dispatch::log(dev + QStringLiteral(" 设置参数回复 (0x0F02)"));
        // One reply answers for both settings, so two results go out. The payload isn't read:
        // result() sets success to true on arrival of the frame alone.
        _emitParameter(id, mqtt_dispatch::result("setAcquisitionFrequencyResult"));
        _emitParameter(id, mqtt_dispatch::result("setTurnsRatioResult"));
        return;
    case 0x0F04: {
        if (!mqtt_dispatch::isOneOf(model, { "A8", "A9" }) || n < 2)
            return;
        _emitParameter(id, frequencyMessage(p));
        // The ratio is in bytes 2 and 3, but is taken only from a payload of five bytes or more;
        // with 2 to 4 bytes the frequency goes out alone.
        if (n >= 5) {
            const int ratio = DeviceFrame::u16(p, 2);
            mqtt_dispatch::log(dev + QStringLiteral(" 查询电流互感器回复: %1 (0x0F04)").arg(ratio));
            _emitParameter(id, mqtt_dispatch::message("turnsRatio", { { QStringLiteral("value"), ratio } }));
        }
        // Only A9 has this second ratio, in bytes 5 and 6, hence the seven bytes. A longer A8
        // payload is not read this far.
        if (isModel(model, "A9") && n >= 7) {
            const int ratio = DeviceFrame::u16(p, 5);
            mqtt_dispatch::log(dev + QStringLiteral(" 查询零线电流互感器回复: %1 (0x0F04)").arg(ratio));
            _emitParameter(id, mqtt_dispatch::message("nbbRatio", { { QStringLiteral("value"), ratio } }));
        }
        return;
    }
    case 0x0F08:
        if (!mqtt_dispatch::isOneOf(model, { "A8", "A9" }))
            return;
        mqtt_dispatch::log(dev + QStringLiteral(" 累计电量归零回复 (0x0F08)"));
        _emitParameter(id, mqtt_dispatch::result("zeroConfirmResult"));
        return;
    default:
        return;
    }
}

// The battery collector (D8).
void MqttMessageService::_dispatchBatteryCollector(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    const QString dev = QStringLiteral("收到设备 ") + id;
    switch (command) {
    case 0x1002:
        if (!isModel(model, "D8"))
            return;
        mqtt_dispatch::log(dev + QStringLiteral(" 设置参数回复 (0x1002, D8)"));
        if (!_emitParameter(id, mqtt_dispatch::result("setAcquisitionFrequencyResult")))
            logNoStream(id, "D8 0x1002");
        return;
    case 0x1004:
        if (!isModel(model, "D8") || n < 2)
            return;
        _emitParameter(id, frequencyMessage(p));
        // A zero count is not passed on. The payload 00 0A 04 emits frequency 10 and then series
        // 4, while 00 0A 00 emits the frequency only.
        if (n >= 3 && p[2] != 0) {
            _emitParameter(
                id, mqtt_dispatch::message("seriesCount", { { QStringLiteral("series"), int(p[2]) } }));
            // arg() binds to the last literal alone, before the pieces are joined, so a percent
            // sign in the id is never taken for a placeholder.
            mqtt_dispatch::log(
                QStringLiteral("已发送串数到设备 ") + id + QStringLiteral(": %1 串 (0x1004, D8)").arg(p[2]));
        }
        return;
    default:
        return;
    }
}

// The two-channel DC collector (D7).
void MqttMessageService::_dispatchMultiChannelDc(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    const QString dev = QStringLiteral("收到设备 ") + id;
    switch (command) {
    case 0x1102:
        if (!isModel(model, "D7"))
            return;
        mqtt_dispatch::log(dev + QStringLiteral(" 设置采样间隔回复 (0x1102, D7)"));
        if (!_emitParameter(id, mqtt_dispatch::result("setAcquisitionFrequencyResult")))
            logNoStream(id, "D7 0x1102");
        return;
    case 0x1104: {
        if (!isModel(model, "D7"))
            return;
        if (n < 2) {
            mqtt_dispatch::log(QStringLiteral("数据长度不足，无法解析0x1104消息 (D7)"));
            return;
        }
        // The frequency goes first and also shows whether the emit succeeds: if it fails, one line
        // is logged and the range message isn't tried.
        if (!_emitParameter(id, frequencyMessage(p))) {
            logNoStream(id, "D7 0x1104");
            return;
        }
        // Two groups of range byte and u16 follow the frequency, at 2 and at 6; bytes 5 and 9 are
        // not read. With 00 0A 1E 00 64 in front, frequency is 10, rangeV1 30 and sampR1 100.
        if (n >= 10)
            _emitParameter(id,
                mqtt_dispatch::message("voltageCurrentRangeParams",
                    { { QStringLiteral("frequency"), int(DeviceFrame::u16(p, 0)) },
                        { QStringLiteral("rangeV1"), int(p[2]) },
                        { QStringLiteral("sampR1"), int(DeviceFrame::u16(p, 3)) },
                        { QStringLiteral("rangeV2"), int(p[6]) },
                        { QStringLiteral("sampR2"), int(DeviceFrame::u16(p, 7)) } }));
        return;
    }
    case 0x1108:
        if (!isModel(model, "D7"))
            return;
        mqtt_dispatch::log(dev + QStringLiteral(" 累计电量归零回复 (0x1108, D7)"));
        if (!_emitParameter(id, mqtt_dispatch::result("zeroConfirmResult")))
            logNoStream(id, "D7 0x1108");
        return;
    default:
        return;
    }
}

// The single-voltage collectors (D3, A3).
void MqttMessageService::_dispatchSingleVoltage(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    const QString dev = QStringLiteral("收到设备 ") + id;
    switch (command) {
    case 0x1202:
        if (!mqtt_dispatch::isOneOf(model, { "D3", "A3" }))
            return;
        mqtt_dispatch::log(dev + QStringLiteral(" 设置参数回复 (0x1202)"));
        _emitParameter(id, mqtt_dispatch::result("setParamResult"));
        return;
    case 0x1204: {
        // Four bytes cover both messages below, so a shorter payload emits nothing, not even the
        // frequency.
        if (!mqtt_dispatch::isOneOf(model, { "D3", "A3" }) || n < 4)
            return;
        // Counted in tenths of a second for the log line: 5 is shown as 0.5 and 20 as 2.0. The
        // emitted frequency stays the raw number.
        const int interval = DeviceFrame::u16(p, 0);
        _emitParameter(id, frequencyMessage(p));
        _emitParameter(id,
            mqtt_dispatch::message("outageParams",
                { { QStringLiteral("outageSwitch"), int(p[2]) },
                    { QStringLiteral("outageVoltage"), int(p[3]) } }));
        mqtt_dispatch::log(dev + QStringLiteral(" 查询参数回复 (0x1204): 采样=")
            + mqtt_dispatch::decimalSeconds(interval)
            + QStringLiteral("秒, 断电开关=%1, 断电电压=%2V").arg(p[2]).arg(p[3]));
        return;
    }
    default:
        return;
    }
}
