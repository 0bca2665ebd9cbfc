// MqttMessageService: the receiving side of the command table. A checked frame
// is dispatched by command code and model code; a code that its model does not
// use is ignored without a log line. Replies become parameter messages (maps
// with a "type" key) on the device's parameter stream when that stream exists;
// registry updates leave through the service's signals.
#include "services/mqtt_message_service.h"

#include "platform/json_depth.h"
#include "platform/log_categories.h"
#include "services/mqtt_message_service_dispatch/dispatch_parts.h"

#include <QStringDecoder>

#include <nlohmann/json.hpp>

#include <cstring>

// One call site, inlined: the measurement frames' path takes no call of its own here.
inline void MqttMessageService::_dispatch(const QString& id, const DeviceFrame::View& frame)
{
    // The model is the first two characters of the id. It is a view into id, not a copy, so id
    // must stay alive and unchanged throughout the dispatch; an id shorter than two characters
    // gives a shorter view.
    const QStringView model = QStringView(id).left(2);
    const int command = frame.command;
    // Received serial and CAN data carry no time: their frames (a busy
    // terminal's thousand a second) do not read the clock, and the frame
    // after them reads it afresh.
    if (!((command == 0x0C05 || command == 0x0D05) && (isModel(model, "H5") || isModel(model, "U4"))))
        _stampIfDue();
    const quint8* p = frame.payload;
    const int n = frame.payloadLength;
    // System commands are picked out first and apply to every model. The remaining frames are
    // offered to _dispatchMeasurement, and only those it declines by returning false go on to the
    // reply handlers.
    if ((command >> 8) == 0x07) {
        _dispatchSystem(id, model, command, p, n);
        return;
    }
    if (_dispatchMeasurement(id, model, command, p, n))
        return;
    _dispatchFamily(id, model, command, p, n);
}

// Entry for a single frame. It clears the stamp budget and ends any current run before parsing, so
// nothing kept from a stream of earlier frames affects this one. A null topicDeviceId means the id
// is taken from the frame itself.
void MqttMessageService::_dataSeparate(const char* data, qsizetype size, const QString* topicDeviceId)
{
    m_stampBudget = 0; // one frame, its own reading of the clock
    m_run.loop = nullptr;
    _separate(data, size, topicDeviceId);
}

// Parses and checks one frame, settles which device id it belongs to, dispatches it and may then
// record a run. A bad checksum is logged, while any other parse failure is dropped silently.
void MqttMessageService::_separate(const char* data, qsizetype size, const QString* topicDeviceId)
{
    DeviceFrame::View frame;
    const DeviceFrame::Check check = DeviceFrame::parse(data, size, frame);
    if (check == DeviceFrame::Check::BadChecksum) {
        qCDebug(lcReadings).noquote() << QStringLiteral("校验和错误");
        return;
    }
    if (check != DeviceFrame::Check::Ok)
        return;

    // With a topic id, the id inside the frame must agree with it or the frame is discarded. The
    // shortcut compares the text's address and size instead of its characters, so an equal text
    // held in another buffer simply takes the full comparison again.
    if (topicDeviceId) {
        // The same id bytes under the same topic text (held here, so its
        // characters cannot be another text's) matched before.
        const bool matchedBefore = topicDeviceId->constData() == m_matchedTopicId.constData()
            && topicDeviceId->size() == m_matchedTopicId.size()
            && std::memcmp(frame.id, m_matchedIdBytes, sizeof m_matchedIdBytes) == 0;
        if (!matchedBefore) {
            if (!DeviceFrame::idMatches(frame, *topicDeviceId)) {
                qCDebug(lcReadings).noquote() << QStringLiteral("设备ID与主题不符，丢弃: ")
                        + DeviceFrame::trimmedIdText(frame) + QStringLiteral(" / ") + *topicDeviceId;
                return;
            }
            // The text and the id bytes are stored together and only after a successful match.
            // Storing either alone, or before the check, would let the shortcut accept a pair that
            // was never compared.
            m_matchedTopicId = *topicDeviceId;
            std::memcpy(m_matchedIdBytes, frame.id, sizeof m_matchedIdBytes);
        }
    } else if (m_lastId.isNull() || std::memcmp(m_lastIdBytes, frame.id, sizeof m_lastIdBytes) != 0) {
        std::memcpy(m_lastIdBytes, frame.id, sizeof m_lastIdBytes);
        m_lastId = DeviceFrame::internedId(DeviceFrame::trimmedIdText(frame));
    }
    _dispatch(topicDeviceId ? *topicDeviceId : m_lastId, frame);
    // Only a record added on the streaming topic starts a run: its next frame
    // there takes this same route.
    if (m_plainFrame && topicDeviceId == &m_lastTxTopicId) {
        m_run.loop = m_addedBy;
        m_run.stream = m_lastStream;
        m_run.length = frame.length;
        std::memcpy(m_run.header, data, sizeof m_run.header);
    }
}

void MqttMessageService::_dispatchSystem(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    switch (command) {
    case 0x0702: {
        // The highest offset read is 11, the function byte, hence 12 bytes.
        if (n < 12)
            return;
        const int battery = p[8];
        const bool charging = battery == 254;
        // The value 254 marks charging and leaves the percentage unknown. Other values are limited
        // to 0 to 100, so 87 stays 87 and 255 becomes 100. The "soc" key still carries the raw
        // byte, 254 included.
        const std::optional<int> percent
            = charging ? std::nullopt : std::optional<int>(qBound(0, battery, 100));
        // The version is two characters, one per byte: 0x31 and 0x32 give "12".
        const QString firmware = QString(QLatin1Char(char(p[4]))) + QLatin1Char(char(p[5]));
        const int function = p[11];
        _emitParameter(id,
            mqtt_dispatch::message("hardwareInfo",
                { { QStringLiteral("soc"), battery },
                    { QStringLiteral("batteryPercent"), percent ? QVariant(*percent) : QVariant() },
                    { QStringLiteral("isCharging"), charging },
                    { QStringLiteral("currentFunction"), function },
                    { QStringLiteral("firmwareVersion"), firmware } }));
        // The function byte is in the parameter message for every model, but the signal passes it
        // only for H5 and sends std::nullopt for the others.
        emit deviceHardwareReported(id, percent, charging, firmware,
            isModel(model, "H5") ? std::optional<int>(function) : std::nullopt);
        return;
    }
    case 0x070A: {
        if (n < 1)
            return;
        // Progress goes to the device's OTA stream, limited to 100 at most. Without an entry for
        // this id the value is discarded; looking it up with constFind avoids creating one.
        if (auto it = m_otaStreams.constFind(id); it != m_otaStreams.constEnd())
            it.value()->add(qBound(0, int(p[0]), 100));
        return;
    }
    case 0x0711: {
        const QString text = QString::fromLatin1(reinterpret_cast<const char*>(p), n);
        mqtt_dispatch::log(
            QStringLiteral("收到设备 ") + id + QStringLiteral(" 网络信息回复 (0x0711): ") + text);
        // The text is logged before this check, so the log shows the reply even when no one
        // listens. The size test protects the read of the third id character below.
        if (id.size() < 3 || !m_parameterStreams.contains(id))
            return;
        QStringList parts = text.trimmed().split(QLatin1Char(','));
        for (QString& part : parts)
            part = part.trimmed();
        const QChar kind = id.at(2);
        // The third character of the id selects the layout: 'A' expects at least mac and ip, 'B'
        // at least imei, iccid and phone. Extra fields are ignored, and too few fields publish
        // nothing. For example "x, y" on an 'A' device gives mac "x" and ip "y" after trimming.
        if (kind == QLatin1Char('A') && parts.size() >= 2) {
            _emitParameter(id,
                mqtt_dispatch::message("netInfo",
                    { { QStringLiteral("netType"), QStringLiteral("wifi") },
                        { QStringLiteral("mac"), parts[0] }, { QStringLiteral("ip"), parts[1] },
                        { QStringLiteral("time"), m_frameTime } }));
        } else if (kind == QLatin1Char('B') && parts.size() >= 3) {
            _emitParameter(id,
                mqtt_dispatch::message("netInfo",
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

void MqttMessageService::_handleDeviceOnline(const QString& id, const QDateTime& time)
{
    mqtt_dispatch::log(QStringLiteral("设备上线: ") + id);
    // Directly connected receivers run inside this emit, so the second log line appears after they
    // have finished.
    emit deviceOnlineStatusChanged(id, true, time);
    mqtt_dispatch::log(QStringLiteral("设备 ") + id + QStringLiteral(" 已更新为在线状态"));
}

void MqttMessageService::_handleDeviceOffline(const QString& id, const QDateTime& time)
{
    mqtt_dispatch::log(QStringLiteral("设备下线: ") + id);
    emit deviceOnlineStatusChanged(id, false, time);
    mqtt_dispatch::log(QStringLiteral("设备 ") + id + QStringLiteral(" 已更新为离线状态"));
}

// Turns a JSON payload into a desktop notification. The id of the frame is not used; the id shown
// in the title comes from the JSON.
void MqttMessageService::_handleDeviceNotice(const QString& id, const quint8* p, int n)
{
    Q_UNUSED(id);
    nlohmann::json j;
    try {
        j = jsondepth::parse<nlohmann::json>(std::string_view(reinterpret_cast<const char*>(p), size_t(n)));
    } catch (const std::exception& e) {
        // Malformed input ends here with a log line instead of an exception reaching the
        // dispatcher. The error text is cut to 300 characters to bound the size of the log line.
        mqtt_dispatch::log(QStringLiteral("设备通知无法解析: ") + QString::fromUtf8(e.what()).left(300));
        return;
    }
    if (!j.is_object())
        return;
    // A missing key and a JSON null both give std::nullopt, so callers can supply a default.
    // Strings are taken as they are and other values as their JSON text, so an id of 7 becomes
    // "7". The contains test comes first because operator[] on a non-const object would insert the
    // missing key.
    auto text = [&](const char* key) -> std::optional<QString> {
        if (!j.contains(key) || j[key].is_null())
            return std::nullopt;
        return QString::fromStdString(j[key].is_string() ? j[key].get<std::string>() : j[key].dump());
    };
    // Both keys may be absent, but if present they must be strings. An explicit null is not a
    // string, so it drops the whole notice, whereas a null "name" or "id" merely falls back to
    // "null".
    if ((j.contains("type") && !j["type"].is_string())
        || (j.contains("message") && !j["message"].is_string()))
        return;
    const QString body = text("message").value_or(QString());
    mqtt_dispatch::log(QStringLiteral("收到设备通知: ") + text("message").value_or(QStringLiteral("null")));
    const QString type = text("type").value_or(QStringLiteral("device"));
    // A name of "Lab" with id 7 gives "Lab [7]"; with both missing the title reads "null [null]".
    const QString title = text("name").value_or(QStringLiteral("null")) + QStringLiteral(" [")
        + text("id").value_or(QStringLiteral("null")) + QStringLiteral("]");
    _showDesktopNotification(body, title, type);
}

// The type selects only the tag: "system" has its own, and every other type is shown as a device
// notice. Note that this method takes the body before the title, while m_notifier takes the title
// first.
void MqttMessageService::_showDesktopNotification(
    const QString& body, const QString& title, const QString& type)
{
    const QString tag
        = type == QLatin1String("system") ? QStringLiteral("系统通知") : QStringLiteral("设备通知");
    if (!m_notifier) {
        mqtt_dispatch::log(QStringLiteral("发送桌面端通知失败: ") + QStringLiteral("没有通知服务"));
        return;
    }
    // A notifier that throws a std::exception costs only this notification: the error is logged
    // and frame handling goes on.
    try {
        m_notifier(title, body, tag);
    } catch (const std::exception& e) {
        mqtt_dispatch::log(QStringLiteral("发送桌面端通知失败: ") + QString::fromUtf8(e.what()));
        return;
    }
    mqtt_dispatch::log(QStringLiteral("桌面端通知已发送: [") + tag + QStringLiteral("] ") + title
        + QStringLiteral(" - ") + body);
}

void MqttMessageService::_dispatchFamily(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    // The exact codes are tried first and each of them returns even when the model does not fit,
    // so 0x0902 from another model is ignored. Only unlisted codes reach the group switch below.
    const bool multimeter = mqtt_dispatch::isOneOf(model, { "H4", "H5" });
    switch (command) {
    case 0x0802:
        if (multimeter)
            _emitParameter(id, mqtt_dispatch::result("setParamResult"));
        return;
    case 0x0804:
        if (multimeter && n >= 3)
            _emitParameter(id,
                mqtt_dispatch::message("multimeterParams",
                    { { QStringLiteral("frequency"), int(DeviceFrame::u16(p, 0)) },
                        { QStringLiteral("gear"), int(p[2]) } }));
        return;
    case 0x0808:
        if (multimeter)
            _emitParameter(id, mqtt_dispatch::result("zeroConfirmResult"));
        return;
    case 0x0902:
        if (mqtt_dispatch::isOneOf(model, { "G4", "H5" })) {
            mqtt_dispatch::log(QStringLiteral("收到设备 ") + id + QStringLiteral(" 设置步进回复 (0x0902)"));
            _emitParameter(id, mqtt_dispatch::result("setStepResult"));
        }
        return;
    default:
        break;
    }
    // Groups are chosen by the high byte. An unlisted 0x08 or 0x09 code, such as 0x0806, matches
    // no group and ends in the default without a log line.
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
        if (isModel(model, "D9"))
            _dispatchTransmitter(id, command, p, n);
        return;
    default:
        return;
    }
}
