// MqttMessageService: the receiving side of the command table. A checked frame
// is dispatched by command code and model code; a code that its model does not
// use is ignored without a log line. Replies become parameter messages (maps
// with a "type" key) on the device's parameter stream when that stream exists;
// registry updates leave through the service's signals.
#include "services/mqtt_message_service.h"

#include "services/device_frame.h"

#include <QDebug>
#include <QStringDecoder>
#include <QVariantList>

#include <nlohmann/json.hpp>

#include <cstring>

namespace
{
using DeviceFrame::u16;
using DeviceFrame::u32;

// noquote() prints the text as it is; otherwise QDebug would wrap the string in quotes and escape
// special characters.
void log(const QString& line)
{
    qDebug().noquote() << line;
}

// Builds the acknowledgement form of a parameter message. Success is true because the reply
// arrived; callers do not look at the payload for a status first.
QVariantMap result(const char* type)
{
    return QVariantMap { { QStringLiteral("type"), QString::fromLatin1(type) },
        { QStringLiteral("success"), true } };
}

// Puts the type in first and then adds the fields in list order, so a key given twice keeps its
// last value and a field named "type" would replace the message type.
QVariantMap message(const char* type, std::initializer_list<std::pair<QString, QVariant>> fields)
{
    QVariantMap m { { QStringLiteral("type"), QString::fromLatin1(type) } };
    for (const auto& [k, v] : fields)
        m.insert(k, v);
    return m;
}

// Compares exactly two Latin-1 characters, case-sensitively, so each code in the list must have at
// least two characters.
bool isOneOf(QStringView model, std::initializer_list<const char*> codes)
{
    // An id shorter than two characters yields a shorter view, and indexing model[1] below would
    // then run past its end.
    if (model.size() != 2)
        return false;
    for (const char* c : codes)
        if (model[0] == QLatin1Char(c[0]) && model[1] == QLatin1Char(c[1]))
            return true;
    return false;
}

// For these models 0x0A0A and 0x0A0C concern the shunt, and only they answer the offset and zero
// reset commands of the 0x0A family.
bool isDc(QStringView m)
{
    return isOneOf(m, { "D4", "D5", "D6" });
}
bool isSinglePhase(QStringView m)
{
    return isOneOf(m, { "A6", "A7" });
}

// One 10-byte field of the transmitter's conversion rule: its non-zero bytes,
// trimmed, "0" when empty or outside the payload, read as a real (0 when not a number).
double ruleNumber(const quint8* p, int n, int at)
{
    QByteArray text;
    // Both bounds matter: with n = 40 the field at 33 takes only bytes 33 to 39, and with n = 33
    // or less it takes none and ends up as "0".
    for (int i = at; i < at + 10 && i < n; ++i)
        if (p[i] != 0)
            text.append(char(p[i]));
    QString s = QString::fromLatin1(text).trimmed();
    if (s.isEmpty())
        s = QStringLiteral("0");
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : 0.0;
}

// Takes an explicit byte count because the payload text has no terminator. The count must not be
// negative, since fromUtf8 would then look for a terminating zero.
QString utf8Lossy(const quint8* p, int n)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(p), n); // malformed sequences become U+FFFD
}

// Turns tenths of a second into log text that keeps a decimal part: 25 becomes "2.5", and 10,
// which number() prints as "1", becomes "1.0".
QString decimalSeconds(int tenths)
{
    QString s = QString::number(tenths / 10.0);
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')))
        s += QStringLiteral(".0");
    return s;
}
}

// Entry point for one received frame. A null topicDeviceId means that the device is identified by
// the id inside the frame alone.
void MqttMessageService::_dataSeparate(const char* data, qsizetype size, const QString* topicDeviceId)
{
    m_stampBudget = 0; // one frame, its own reading of the clock
    _separate(data, size, topicDeviceId);
}

// Parses the frame, settles which device id it belongs to and passes it on. Handlers therefore
// only see frames whose check returned Ok and, when a topic id is given, whose own id matches it.
void MqttMessageService::_separate(const char* data, qsizetype size, const QString* topicDeviceId)
{
    DeviceFrame::View frame;
    const DeviceFrame::Check check = DeviceFrame::parse(data, size, frame);
    // Only a wrong checksum is logged; any other failed check drops the frame silently in the next
    // test.
    if (check == DeviceFrame::Check::BadChecksum) {
        log(QStringLiteral("校验和错误"));
        return;
    }
    if (check != DeviceFrame::Check::Ok)
        return;

    // With a topic id the frame must name the same device. The topic's id is then used for
    // dispatch, and the cached id below is neither read nor changed.
    if (topicDeviceId) {
        if (!DeviceFrame::idMatches(frame, *topicDeviceId)) {
            log(QStringLiteral("设备ID与主题不符，丢弃: ") + DeviceFrame::trimmedIdText(frame)
                + QStringLiteral(" / ") + *topicDeviceId);
            return;
        }
        _dispatch(*topicDeviceId, frame);
        return;
    }
    // Decoded id text is cached for runs of frames from one device and rebuilt only when the raw
    // id bytes differ. The null test covers the first frame, before the stored bytes mean
    // anything. Bytes and text must change together, or a frame would be dispatched under another
    // device's id.
    if (m_lastId.isNull() || std::memcmp(m_lastIdBytes, frame.id, sizeof m_lastIdBytes) != 0) {
        std::memcpy(m_lastIdBytes, frame.id, sizeof m_lastIdBytes);
        m_lastId = DeviceFrame::trimmedIdText(frame);
    }
    _dispatch(m_lastId, frame);
}

// Chooses the handler group in a fixed order: system commands by high byte, then measurements,
// then the remaining families.
void MqttMessageService::_dispatch(const QString& id, const DeviceFrame::View& frame)
{
    // Comes before any handler, because the online, offline and network handlers pass m_frameTime
    // on with their reports.
    _stampIfDue();
    // This is a view into id, not a copy, so id must stay alive and unchanged while the handlers
    // run. For an id shorter than two characters the view is shorter too and matches no model in
    // isOneOf.
    const QStringView model = QStringView(id).left(2);
    const int command = frame.command;
    const quint8* p = frame.payload;
    const int n = frame.payloadLength;
    // The high byte selects the group: 0x0717 >> 8 is 0x07. These commands return here and do not
    // reach the measurement or family handlers.
    if ((command >> 8) == 0x07) {
        _dispatchSystem(id, model, command, p, n);
        return;
    }
    // A true result means that the measurement handler took the command, so the family tables see
    // only what it declined.
    if (_dispatchMeasurement(id, model, command, p, n))
        return;
    _dispatchFamily(id, model, command, p, n);
}

// Handles the 0x07 commands for all models; the model matters only for the extra H5 signal in
// 0x0702.
void MqttMessageService::_dispatchSystem(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    switch (command) {
    case 0x0702: {
        // Byte 11 is the highest one read below, hence the minimum of twelve.
        if (n < 12)
            return;
        const int battery = p[8];
        // The value 254 signals charging instead of a level, so percent stays empty. Other values
        // are capped: 87 stays 87 and 120 becomes 100, while the "soc" field keeps the raw byte in
        // both cases.
        const bool charging = battery == 254;
        const std::optional<int> percent
            = charging ? std::nullopt : std::optional<int>(qBound(0, battery, 100));
        // Bytes 4 and 5 are read as two characters, not as numbers: 0x31 and 0x32 give "12".
        const QString firmware = QString(QLatin1Char(char(p[4]))) + QLatin1Char(char(p[5]));
        const int function = p[11];
        // While charging, "batteryPercent" is present but holds an invalid QVariant, so readers
        // must test it before converting. The result of the call is not checked, and the signals
        // below go out in either case.
        _emitParameter(id,
            message("hardwareInfo",
                { { QStringLiteral("soc"), battery },
                    { QStringLiteral("batteryPercent"), percent ? QVariant(*percent) : QVariant() },
                    { QStringLiteral("isCharging"), charging },
                    { QStringLiteral("currentFunction"), function },
                    { QStringLiteral("firmwareVersion"), firmware } }));
        emit deviceBatteryReported(id, percent, charging);
        // Byte 11 goes into the message for any model, but only an H5 also reports it through the
        // signal.
        if (isModel(model, "H5"))
            emit deviceH5CurrentFunctionReported(id, function);
        emit deviceFirmwareVersionReported(id, firmware);
        return;
    }
    case 0x070A: {
        if (n < 1)
            return;
        // constFind looks the device up without creating an entry, so progress for a device with
        // no open OTA stream is dropped. The value is held to 0 to 100 before it is added.
        if (auto it = m_otaStreams.constFind(id); it != m_otaStreams.constEnd())
            it.value()->add(qBound(0, int(p[0]), 100));
        return;
    }
    case 0x0711: {
        const QString text = QString::fromLatin1(reinterpret_cast<const char*>(p), n);
        log(QStringLiteral("收到设备 ") + id + QStringLiteral(" 网络信息回复 (0x0711): ") + text);
        // The reply is already logged at this point. The size test protects id.at(2) below, and
        // without a parameter stream there is no reader to split the text for.
        if (id.size() < 3 || !m_parameterStreams.contains(id))
            return;
        QStringList parts = text.trimmed().split(QLatin1Char(','));
        for (QString& part : parts)
            part = part.trimmed();
        // The third character of the id decides how the list is read: 'A' means mac and ip, 'B'
        // means imei, iccid and phone. Another character, or too few parts, produces no message;
        // surplus parts are ignored.
        const QChar kind = id.at(2);
        if (kind == QLatin1Char('A') && parts.size() >= 2) {
            _emitParameter(id,
                message("netInfo",
                    { { QStringLiteral("netType"), QStringLiteral("wifi") },
                        { QStringLiteral("mac"), parts[0] }, { QStringLiteral("ip"), parts[1] },
                        { QStringLiteral("time"), m_frameTime } }));
        } else if (kind == QLatin1Char('B') && parts.size() >= 3) {
            _emitParameter(id,
                message("netInfo",
                    { { QStringLiteral("netType"), QStringLiteral("lte4g") },
                        { QStringLiteral("imei"), parts[0] }, { QStringLiteral("iccid"), parts[1] },
                        { QStringLiteral("phone"), parts[2] }, { QStringLiteral("time"), m_frameTime } }));
        }
        return;
    }
    case 0x0717:
        _handleDeviceOnline(id, m_frameTime);
        return;
    case 0x0718:
        _handleDeviceOffline(id, m_frameTime);
        return;
    case 0x0719:
        _handleDeviceNotice(id, p, n);
        return;
    default:
        return;
    }
}

// The signal is emitted between the two log lines, so directly connected slots have already run
// when the second line is written.
void MqttMessageService::_handleDeviceOnline(const QString& id, const QDateTime& time)
{
    log(QStringLiteral("设备上线: ") + id);
    emit deviceOnlineStatusChanged(id, true, time);
    log(QStringLiteral("设备 ") + id + QStringLiteral(" 已更新为在线状态"));
}

void MqttMessageService::_handleDeviceOffline(const QString& id, const QDateTime& time)
{
    log(QStringLiteral("设备下线: ") + id);
    emit deviceOnlineStatusChanged(id, false, time);
    log(QStringLiteral("设备 ") + id + QStringLiteral(" 已更新为离线状态"));
}

// Reads the payload as a JSON object and turns it into a desktop notification. The device shown in
// the title comes from the JSON "name" and "id", not from the id of the frame.
void MqttMessageService::_handleDeviceNotice(const QString& id, const quint8* p, int n)
{
    Q_UNUSED(id);
    nlohmann::json j;
    // parse throws on malformed text and on an empty payload; the catch makes such a notice
    // disappear without a log line instead of letting the exception leave the dispatcher.
    try {
        j = nlohmann::json::parse(p, p + n);
    } catch (const std::exception&) {
        return;
    }
    // A valid array or plain number also parses, but it has no keys and would otherwise show up as
    // a notice titled "null [null]".
    if (!j.is_object())
        return;
    // Gives a missing key and a JSON null the same empty result. Strings are returned without
    // their quotes and other values as JSON text, so an id of 7 becomes "7".
    auto text = [&](const char* key) -> std::optional<QString> {
        if (!j.contains(key) || j[key].is_null())
            return std::nullopt;
        return QString::fromStdString(j[key].is_string() ? j[key].get<std::string>() : j[key].dump());
    };
    // These two keys may be absent, but if present they must be strings. An explicit null counts
    // as a wrong type, so "message": null drops the notice, while a missing "message" lets it
    // through with an empty body.
    if ((j.contains("type") && !j["type"].is_string())
        || (j.contains("message") && !j["message"].is_string()))
        return;
    const QString body = text("message").value_or(QString());
    log(QStringLiteral("收到设备通知: ") + text("message").value_or(QStringLiteral("null")));
    const QString type = text("type").value_or(QStringLiteral("device"));
    // A name of "Pump" with the id 7 gives "Pump [7]"; a missing part reads "null".
    const QString title = text("name").value_or(QStringLiteral("null")) + QStringLiteral(" [")
        + text("id").value_or(QStringLiteral("null")) + QStringLiteral("]");
    _showDesktopNotification(body, title, type);
}

// Hands the notice to the installed notifier and logs the outcome. Failure ends here, so the
// caller is not told and nothing is retried.
void MqttMessageService::_showDesktopNotification(
    const QString& body, const QString& title, const QString& type)
{
    // Only the exact text "system" selects the system tag; any other type is shown as a device
    // notice.
    const QString tag
        = type == QLatin1String("system") ? QStringLiteral("系统通知") : QStringLiteral("设备通知");
    if (!m_notifier) {
        log(QStringLiteral("发送桌面端通知失败: ") + QStringLiteral("没有通知服务"));
        return;
    }
    // A std::exception from the notifier becomes a log line, and the return in the handler keeps
    // the success line below from being written after a failure.
    try {
        m_notifier(title, body, tag);
    } catch (const std::exception& e) {
        log(QStringLiteral("发送桌面端通知失败: ") + QString::fromUtf8(e.what()));
        return;
    }
    log(QStringLiteral("桌面端通知已发送: [") + tag + QStringLiteral("] ") + title + QStringLiteral(" - ")
        + body);
}

// Works in two steps: the few commands listed in full come first, then the high byte picks a
// family handler. Unlisted 0x08 and 0x09 codes pass through both switches without effect.
void MqttMessageService::_dispatchFamily(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    const bool multimeter = isOneOf(model, { "H4", "H5" });
    switch (command) {
    case 0x0802:
        if (multimeter)
            _emitParameter(id, result("setParamResult"));
        return;
    case 0x0804:
        // Needs three bytes: the 16-bit frequency at 0 and the gear at 2. A shorter reply is
        // dropped without a log line.
        if (multimeter && n >= 3)
            _emitParameter(id,
                message("multimeterParams",
                    { { QStringLiteral("frequency"), int(u16(p, 0)) },
                        { QStringLiteral("gear"), int(p[2]) } }));
        return;
    case 0x0808:
        if (multimeter)
            _emitParameter(id, result("zeroConfirmResult"));
        return;
    case 0x0902:
        if (isOneOf(model, { "G4", "H5" })) {
            log(QStringLiteral("收到设备 ") + id + QStringLiteral(" 设置步进回复 (0x0902)"));
            _emitParameter(id, result("setStepResult"));
        }
        return;
    default:
        break;
    }
    // For example, 0x0D05 >> 8 is 0x0D, which belongs to the bus handler together with 0x0B, 0x0C
    // and 0x0E.
    switch (command >> 8) {
    case 0x0A:
        _dispatchCollectors(id, model, command, p, n);
        return;
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x0E:
        _dispatchBus(id, model, command, p, n);
        return;
    case 0x0F:
    case 0x10:
    case 0x11:
    case 0x12:
        _dispatchPower(id, model, command, p, n);
        return;
    case 0x13:
        // The model is settled here, which is why _dispatchTransmitter takes no model argument and
        // must not be called for other models.
        if (isModel(model, "D9"))
            _dispatchTransmitter(id, command, p, n);
        return;
    default:
        return;
    }
}

// Several codes here carry a different meaning for each model group, so dc and ac decide both the
// log text and the message type.
void MqttMessageService::_dispatchCollectors(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    const bool dc = isDc(model);
    const bool ac = isSinglePhase(model);
    // E5 and E6 take part only in the two sampling interval commands; the other cases ask for dc
    // or ac.
    const bool any = dc || ac || isModel(model, "E5") || isModel(model, "E6");
    const QString dev = QStringLiteral("收到设备 ") + id;
    const auto noStream = [&] { log(QStringLiteral("设备 ") + id + QStringLiteral(" 的参数流不存在")); };
    switch (command) {
    case 0x0A02:
        if (!any)
            return;
        log(dev + QStringLiteral(" 设置采样间隔回复 (0x0A02)"));
        // _emitParameter returns false when the message could not be delivered. Only the interval
        // commands in this handler report that; the others ignore the result.
        if (!_emitParameter(id, result("setAcquisitionFrequencyResult")))
            noStream();
        return;
    case 0x0A04:
        if (!any)
            return;
        if (n < 2) {
            log(QStringLiteral("数据长度不足，无法解析0x0A04消息"));
            return;
        }
        if (!_emitParameter(
                id, message("acquisitionFrequency", { { QStringLiteral("frequency"), int(u16(p, 0)) } })))
            noStream();
        return;
    case 0x0A08:
        if (dc) {
            log(dev + QStringLiteral(" 确认归零回复 (0x0A08)"));
            _emitParameter(id, result("zeroConfirmResult"));
        } else if (ac) {
            log(dev + QStringLiteral(" 累计电量归零回复 (0x0A08)"));
            _emitParameter(id, result("zeroConfirmResult"));
        }
        return;
    // The same code confirms a shunt setting on the dc models and a current transformer setting on
    // the ac models, so the two results need different types.
    case 0x0A0A:
        if (dc) {
            log(dev + QStringLiteral(" 设置分流器回复 (0x0A0A)"));
            _emitParameter(id, result("setSampRResult"));
        } else if (ac) {
            log(dev + QStringLiteral(" 设置电流互感器回复 (0x0A0A)"));
            _emitParameter(id, result("setTurnsRatioResult"));
        }
        return;
    case 0x0A0C: {
        if ((!dc && !ac) || n < 2)
            return;
        const int value = u16(p, 0);
        if (dc) {
            log(QStringLiteral("已发送分流器到设备 ") + id + QStringLiteral(": ") + QString::number(value)
                + QStringLiteral(" (0x0A0C)"));
            _emitParameter(id, message("sampR", { { QStringLiteral("value"), value } }));
        } else {
            log(dev + QStringLiteral(" 查询电流互感器回复: ") + QString::number(value)
                + QStringLiteral(" (0x0A0C)"));
            _emitParameter(id, message("turnsRatio", { { QStringLiteral("value"), value } }));
        }
        return;
    }
    case 0x0A0E:
        if (dc) {
            log(dev + QStringLiteral(" 复位归零回复 (0x0A0E)"));
            _emitParameter(id, result("zeroResetResult"));
        }
        return;
    case 0x0A10:
        if (dc) {
            log(dev + QStringLiteral(" 设置测量值偏移回复 (0x0A10)"));
            _emitParameter(id, result("setMeasureOffsetResult"));
        }
        return;
    case 0x0A12: {
        // One leading byte plus three records of six bytes makes 19.
        if (!dc || n < 19)
            return;
        QVariantList channels;
        for (int k = 0; k < 3; ++k) {
            // The records start at 1, 7 and 13, each with channel type, sign and a 32-bit value;
            // the last value fills bytes 15 to 18. Byte 0 is not reported.
            const int at = 1 + 6 * k;
            // The magnitude is unsigned and the sign travels separately. qint64 keeps large values
            // positive: 4294967295 would not fit an int.
            channels.push_back(QVariantMap { { QStringLiteral("channelType"), int(p[at]) },
                { QStringLiteral("sign"), int(p[at + 1]) },
                { QStringLiteral("rawValue"), qint64(u32(p, at + 2)) } });
        }
        log(QStringLiteral("已发送测量值偏移到设备 ") + id + QStringLiteral(" (0x0A12)"));
        _emitParameter(id, message("measureOffset", { { QStringLiteral("channels"), channels } }));
        return;
    }
    default:
        return;
    }
}

// Covers relay (0x0B), serial (0x0C), CAN (0x0D) and PWM (0x0E) replies. The first two blocks
// return on all their paths, so the code after them sees only 0x0D and 0x0E commands.
void MqttMessageService::_dispatchBus(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    const QString dev = QStringLiteral("收到设备 ") + id;
    if ((command >> 8) == 0x0B) {
        if (!isModel(model, "R5"))
            return;
        switch (command) {
        case 0x0B02:
            log(QStringLiteral("收到继电器设置参数回复 (0x0B02): ") + id);
            _emitParameter(id, result("setRelayParametersResult"));
            return;
        case 0x0B04: {
            log(QStringLiteral("收到继电器查询参数回复 (0x0B04): ") + id);
            QVariantList timers;
            // The result has 20 records of 10 numbers whatever the payload length. With n = 25 the
            // first two records are full, the third has five real bytes followed by zeros, and the
            // rest are zeros; bytes from 200 on are ignored.
            for (int t = 0; t < 20; ++t) {
                QVariantList record;
                for (int b = 0; b < 10; ++b) {
                    const int at = t * 10 + b;
                    record.push_back(at < n ? int(p[at]) : 0);
                }
                timers.push_back(record);
            }
            _emitParameter(id, message("relayParameters", { { QStringLiteral("relayTimers"), timers } }));
            return;
        }
        case 0x0B06:
            log(QStringLiteral("收到继电器控制指令回复 (0x0B06): ") + id);
            _emitParameter(id, result("controlRelayResult"));
            return;
        case 0x0B08:
            if (n >= 1)
                _emitParameter(id, message("relayStatus", { { QStringLiteral("relayStatus"), int(p[0]) } }));
            return;
        case 0x0B0A:
            log(QStringLiteral("收到设置继电器初始状态回复 (0x0B0A): ") + id);
            _emitParameter(id, result("setRelayInitStateResult"));
            return;
        case 0x0B0C:
            if (n < 1)
                return;
            log(QStringLiteral("收到继电器初始状态查询回复 (0x0B0C): ") + id + QStringLiteral(", 初始状态: ")
                + QString::number(p[0]));
            _emitParameter(id, message("relayInitState", { { QStringLiteral("initState"), int(p[0]) } }));
            return;
        default:
            return;
        }
    }
    if ((command >> 8) == 0x0C) {
        // U4 shares the serial commands, so the UART signals below are emitted for it as well,
        // despite their H5 name.
        if (!isOneOf(model, { "H5", "U4" }))
            return;
        switch (command) {
        case 0x0C02:
            log(dev + QStringLiteral(" 串口设置参数回复 (0x0C02)"));
            _emitParameter(id, result("serialSetParamResult"));
            return;
        case 0x0C04:
            if (n < 4)
                return;
            log(dev
                + QStringLiteral(" 串口参数查询回复: 波特率=%1, 校验=%2, 停止位=%3, 数据位=%4 (0x0C04)")
                      .arg(p[0])
                      .arg(p[1])
                      .arg(p[2])
                      .arg(p[3]));
            _emitParameter(id,
                message("serialParams",
                    { { QStringLiteral("baudRate"), int(p[0]) }, { QStringLiteral("parity"), int(p[1]) },
                        { QStringLiteral("stopBits"), int(p[2]) },
                        { QStringLiteral("dataBits"), int(p[3]) } }));
            // The signal has two optional parts. A parameter reply fills in the baud rate code and
            // leaves the length empty; received data in 0x0C05 does the reverse.
            emit deviceH5UartReported(id, int(p[0]), std::nullopt);
            return;
        case 0x0C05: {
            if (n < 1)
                return;
            QVariantList data;
            data.reserve(n);
            for (int i = 0; i < n; ++i)
                data.push_back(int(p[i]));
            _emitParameter(id,
                message(
                    "serialRxData", { { QStringLiteral("data"), data }, { QStringLiteral("length"), n } }));
            emit deviceH5UartReported(id, std::nullopt, n);
            return;
        }
        default:
            return;
        }
    }
    // Both the CAN and the PWM replies belong to H5 alone, so one test serves the whole switch.
    if (!isModel(model, "H5"))
        return;
    switch (command) {
    case 0x0D02:
        log(dev + QStringLiteral(" CAN设置参数回复 (0x0D02)"));
        _emitParameter(id, result("canSetParamResult"));
        return;
    case 0x0D04: {
        // Three single bytes, two 32-bit values at 3 and 7, and the filter switch at 11 make
        // twelve bytes.
        if (n < 12)
            return;
        // Only the value 1 counts as enabled; 0 and any other value give false.
        const bool filterEnabled = p[11] == 1;
        log(dev
            + QStringLiteral(
                " CAN参数查询回复: 波特率=%1, 帧格式=%2, 帧类型=%3, 过滤ID=%4, MASK=%5, 过滤开关=%6 (0x0D04)")
                  .arg(p[0])
                  .arg(p[1])
                  .arg(p[2])
                  .arg(u32(p, 3))
                  .arg(u32(p, 7))
                  .arg(filterEnabled ? QStringLiteral("true") : QStringLiteral("false")));
        _emitParameter(id,
            message("canParams",
                { { QStringLiteral("baudRate"), int(p[0]) }, { QStringLiteral("frameFormat"), int(p[1]) },
                    { QStringLiteral("frameType"), int(p[2]) },
                    { QStringLiteral("filterId"), qint64(u32(p, 3)) },
                    { QStringLiteral("maskId"), qint64(u32(p, 7)) },
                    { QStringLiteral("filterEnabled"), filterEnabled } }));
        emit deviceH5CanReported(id, int(p[0]), std::nullopt);
        return;
    }
    case 0x0D05: {
        // A 32-bit frame id, two single bytes and eight data bytes make 14. The data list has
        // eight entries in each message, and bytes after them are not copied.
        if (n < 14)
            return;
        QVariantList data;
        for (int i = 6; i < 14; ++i)
            data.push_back(int(p[i]));
        _emitParameter(id,
            message("canRxData",
                { { QStringLiteral("frameId"), qint64(u32(p, 0)) },
                    { QStringLiteral("frameFormat"), int(p[4]) }, { QStringLiteral("frameType"), int(p[5]) },
                    { QStringLiteral("data"), data } }));
        emit deviceH5CanReported(id, std::nullopt, n);
        return;
    }
    case 0x0E06:
        _emitParameter(id, result("setPwmResult"));
        return;
    case 0x0E08: {
        if (n < 5) {
            log(QStringLiteral("数据长度不足，无法解析0x0E08消息，需要至少5字节，实际%1字节").arg(n));
            return;
        }
        const int frequency = u16(p, 0);
        _emitParameter(id,
            message("pwmParams",
                { { QStringLiteral("frequency"), frequency }, { QStringLiteral("pwm1"), int(p[2]) },
                    { QStringLiteral("pwm2"), int(p[3]) }, { QStringLiteral("save"), int(p[4]) } }));
        emit deviceH5PwmReported(id, frequency, p[2], p[3]);
        return;
    }
    default:
        return;
    }
}

// Handles the models that answer several settings in one reply, so one frame can produce more than
// one parameter message.
void MqttMessageService::_dispatchPower(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    const QString dev = QStringLiteral("收到设备 ") + id;
    // Reads two bytes without checking the length, so n must be at least 2 before it is called, as
    // the cases below ensure.
    const auto frequency = [&] {
        return message("acquisitionFrequency", { { QStringLiteral("frequency"), int(u16(p, 0)) } });
    };
    const auto noStream = [&](const char* where) {
        log(QStringLiteral("设备 ") + id + QStringLiteral(" 的参数流不存在 (") + QLatin1String(where)
            + QStringLiteral(")"));
    };
    switch (command) {
    case 0x0F02:
        if (!isOneOf(model, { "A8", "A9" }))
            return;
        log(dev + QStringLiteral(" 设置参数回复 (0x0F02)"));
        // One reply confirms both settings, and two messages are sent so that a listener waiting
        // for either type gets its answer.
        _emitParameter(id, result("setAcquisitionFrequencyResult"));
        _emitParameter(id, result("setTurnsRatioResult"));
        return;
    case 0x0F04: {
        if (!isOneOf(model, { "A8", "A9" }) || n < 2)
            return;
        _emitParameter(id, frequency());
        // Longer replies add values step by step: two bytes give the frequency, five add the ratio
        // at 2, and on an A9 seven add the second ratio at 5. An A9 reply of six bytes thus yields
        // the first two messages only.
        if (n >= 5) {
            const int ratio = u16(p, 2);
            log(dev + QStringLiteral(" 查询电流互感器回复: %1 (0x0F04)").arg(ratio));
            _emitParameter(id, message("turnsRatio", { { QStringLiteral("value"), ratio } }));
        }
        if (isModel(model, "A9") && n >= 7) {
            const int ratio = u16(p, 5);
            log(dev + QStringLiteral(" 查询零线电流互感器回复: %1 (0x0F04)").arg(ratio));
            _emitParameter(id, message("nbbRatio", { { QStringLiteral("value"), ratio } }));
        }
        return;
    }
    case 0x0F08:
        if (!isOneOf(model, { "A8", "A9" }))
            return;
        log(dev + QStringLiteral(" 累计电量归零回复 (0x0F08)"));
        _emitParameter(id, result("zeroConfirmResult"));
        return;
    case 0x1002:
        if (!isModel(model, "D8"))
            return;
        log(dev + QStringLiteral(" 设置参数回复 (0x1002, D8)"));
        if (!_emitParameter(id, result("setAcquisitionFrequencyResult")))
            noStream("D8 0x1002");
        return;
    case 0x1004:
        if (!isModel(model, "D8") || n < 2)
            return;
        _emitParameter(id, frequency());
        // A series count of zero is treated like a missing one and is not reported.
        if (n >= 3 && p[2] != 0) {
            _emitParameter(id, message("seriesCount", { { QStringLiteral("series"), int(p[2]) } }));
            log(QStringLiteral("已发送串数到设备 ") + id + QStringLiteral(": %1 串 (0x1004, D8)").arg(p[2]));
        }
        return;
    case 0x1102:
        if (!isModel(model, "D7"))
            return;
        log(dev + QStringLiteral(" 设置采样间隔回复 (0x1102, D7)"));
        if (!_emitParameter(id, result("setAcquisitionFrequencyResult")))
            noStream("D7 0x1102");
        return;
    case 0x1104: {
        if (!isModel(model, "D7"))
            return;
        if (n < 2) {
            log(QStringLiteral("数据长度不足，无法解析0x1104消息 (D7)"));
            return;
        }
        // Without a stream the range message would have no destination either, so the case ends
        // after one log line.
        if (!_emitParameter(id, frequency())) {
            noStream("D7 0x1104");
            return;
        }
        // A reply of two to nine bytes gives only the frequency message. From ten bytes on, the
        // frequency is repeated inside the range message; bytes 5 and 9 are not used.
        if (n >= 10)
            _emitParameter(id,
                message("voltageCurrentRangeParams",
                    { { QStringLiteral("frequency"), int(u16(p, 0)) },
                        { QStringLiteral("rangeV1"), int(p[2]) },
                        { QStringLiteral("sampR1"), int(u16(p, 3)) },
                        { QStringLiteral("rangeV2"), int(p[6]) },
                        { QStringLiteral("sampR2"), int(u16(p, 7)) } }));
        return;
    }
    case 0x1108:
        if (!isModel(model, "D7"))
            return;
        log(dev + QStringLiteral(" 累计电量归零回复 (0x1108, D7)"));
        if (!_emitParameter(id, result("zeroConfirmResult")))
            noStream("D7 0x1108");
        return;
    case 0x1202:
        if (!isOneOf(model, { "D3", "A3" }))
            return;
        log(dev + QStringLiteral(" 设置参数回复 (0x1202)"));
        _emitParameter(id, result("setParamResult"));
        return;
    case 0x1204: {
        if (!isOneOf(model, { "D3", "A3" }) || n < 4)
            return;
        // The interval is in tenths of a second: 25 is logged as 2.5 seconds, while the message
        // carries the raw 25.
        const int interval = u16(p, 0);
        _emitParameter(id, frequency());
        _emitParameter(id,
            message("outageParams",
                { { QStringLiteral("outageSwitch"), int(p[2]) },
                    { QStringLiteral("outageVoltage"), int(p[3]) } }));
        // arg() binds to the literal before the parts are joined, so a percent sign in the device
        // id cannot be taken for a placeholder.
        log(dev + QStringLiteral(" 查询参数回复 (0x1204): 采样=") + decimalSeconds(interval)
            + QStringLiteral("秒, 断电开关=%1, 断电电压=%2V").arg(p[2]).arg(p[3]));
        return;
    }
    default:
        return;
    }
}

// Handles the D9 replies. Acknowledgements are passed on as plain results, while 0x1304 and 0x130E
// are unpacked by fixed byte offsets.
void MqttMessageService::_dispatchTransmitter(const QString& id, int command, const quint8* p, int n)
{
    const QString dev = QStringLiteral("收到设备 ") + id;
    switch (command) {
    case 0x1302:
        log(dev + QStringLiteral(" 设置参数回复 (0x1302, D9)"));
        _emitParameter(id, result("setAcquisitionFrequencyResult"));
        _emitParameter(id, result("setConversionRuleResult"));
        return;
    case 0x1304: {
        // Three bytes are enough for frequency and channel. Later fields have fallbacks, so a
        // three-byte reply still yields a full message with four zero rule numbers, no decimals
        // and an empty unit.
        if (n < 3) {
            log(QStringLiteral("数据长度不足，无法解析0x1304消息（D9）"));
            return;
        }
        const int channel = p[2];
        // The four ten-byte rule fields start at 3, 13, 23 and 33 and end at byte 42, which puts
        // the decimals at 43 and the unit text from 44 to the end.
        const int decimals = n >= 44 ? p[43] : 0;
        // With n = 47 the unit is the three bytes 44 to 46. The test for 45 keeps the length
        // passed on at one or more.
        const QString unit = n >= 45 ? utf8Lossy(p + 44, n - 44) : QString();
        log(dev + QStringLiteral(" 查询参数回复 (0x1304, D9): 通道=%1").arg(channel));
        _emitParameter(id,
            message("d9Params",
                { { QStringLiteral("frequency"), int(u16(p, 0)) }, { QStringLiteral("channel"), channel },
                    { QStringLiteral("meas1"), ruleNumber(p, n, 3) },
                    { QStringLiteral("meas2"), ruleNumber(p, n, 13) },
                    { QStringLiteral("conv1"), ruleNumber(p, n, 23) },
                    { QStringLiteral("conv2"), ruleNumber(p, n, 33) },
                    { QStringLiteral("decimals"), decimals }, { QStringLiteral("unit"), unit } }));
        return;
    }
    case 0x1308:
        log(dev + QStringLiteral(" 归零回复 (0x1308, D9)"));
        _emitParameter(id, result("zeroConfirmResult"));
        return;
    case 0x130A:
        log(dev + QStringLiteral(" 归零复位回复 (0x130A, D9)"));
        _emitParameter(id, result("zeroResetResult"));
        return;
    case 0x130C:
        log(dev + QStringLiteral(" 测量值偏移设置回复 (0x130C, D9)"));
        _emitParameter(id, result("setMeasureOffsetResult"));
        return;
    case 0x130E: {
        // Two records of five bytes, with no leading byte.
        if (n < 10)
            return;
        QVariantList channels;
        for (int k = 0; k < 2; ++k) {
            // The records start at 0 and 5, each with a sign and a 32-bit value. Unlike 0x0A12,
            // they hold no channel type, so the record's position supplies it.
            const int at = 5 * k;
            channels.push_back(
                QVariantMap { { QStringLiteral("channelType"), k }, { QStringLiteral("sign"), int(p[at]) },
                    { QStringLiteral("rawValue"), qint64(u32(p, at + 1)) } });
        }
        log(QStringLiteral("已发送测量值偏移到设备 ") + id + QStringLiteral(" (0x130E, D9)"));
        _emitParameter(id, message("measureOffset", { { QStringLiteral("channels"), channels } }));
        return;
    }
    default:
        return;
    }
}
