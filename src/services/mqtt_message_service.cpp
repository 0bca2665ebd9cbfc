// MqttMessageService: connection, subscriptions, streams and sending.
// The frame decoder lives in mqtt_message_service_dispatch.cpp (command table)
// and mqtt_message_service_layouts.cpp (measurement frames).
#include "services/mqtt_message_service.h"

#include "platform/host_settings.h"
#include "platform/json_depth.h"
#include "platform/off_thread.h"
#include "platform/signal_or_deadline.h"
#include "services/device_frame.h"
#include "services/mqtt_client_link.h"
#include "services/mqtt_message_service_run.h"
#include "services/storage_service.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaMethod>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstring>
#include <utility>

namespace
{
constexpr int kProductionPort = 1883;
constexpr int kTestPort = 21883;
constexpr int kBadCredentials = 4;
constexpr int kNotAuthorised = 5;

const QString kDeviceRxPrefix = QStringLiteral("device_rxd/");

// Keeps closed streams alive until their end has been delivered: delivery runs
// in a later turn and needs the stream's state.
template <class Map> void closeAll(Map& map)
{
    QList<typename Map::mapped_type> closing;
    closing.reserve(map.size());
    for (auto it = map.begin(); it != map.end(); ++it) {
        it.value()->close();
        closing.push_back(it.value());
    }
    map.clear();
    if (!closing.isEmpty())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [closing] {}, Qt::QueuedConnection);
}
}

MqttMessageService::Endpoint MqttMessageService::endpoint(bool testMode)
{
    return testMode ? Endpoint { HostSettings::testHost(), kTestPort }
                    : Endpoint { HostSettings::brokerHost(), kProductionPort };
}

MqttMessageService::MqttMessageService(QObject* parent)
    : QObject(parent)
{
}

MqttMessageService::~MqttMessageService()
{
    m_link.reset();
    m_lastStream = nullptr;
    m_run.loop = nullptr;
    closeAll(m_deviceStreams);
    closeAll(m_parameterStreams);
    closeAll(m_otaStreams);
}

void MqttMessageService::onClose()
{
    disconnect();
}

bool MqttMessageService::currentTestMode() const
{
    if (m_testModeProvider)
        return m_testModeProvider();
    return StorageService::instance().getTestMode();
}

QCoro::Task<void> MqttMessageService::init(QStringList deviceIds)
{
    // A long list's texts may be their last holders: they are freed on the pool.
    offthread::release(std::exchange(m_lastDevices, deviceIds));
    m_retryDelay = kFirstRetryDelay;
    if (m_retryTimer)
        m_retryTimer->stop();
    co_await _connectAttempt();
}

bool MqttMessageService::isRetryPending() const
{
    return m_retryTimer && m_retryTimer->isActive();
}

void MqttMessageService::_scheduleRetry()
{
    if (!m_retryTimer) {
        m_retryTimer = new QTimer(this);
        m_retryTimer->setSingleShot(true);
        connect(m_retryTimer, &QTimer::timeout, this, [this] { _connectAttempt(); });
    }
    qDebug().noquote() << QStringLiteral("MQTT将在 %1 秒后重试连接").arg(m_retryDelay.count() / 1000.0);
    m_retryTimer->start(m_retryDelay);
    m_retryDelay = std::min(m_retryDelay * 2, kMaxRetryDelay);
}

QCoro::Task<void> MqttMessageService::_connectAttempt()
{
    const QStringList deviceIds = m_lastDevices;
    const bool testMode = currentTestMode();
    const quint64 attempt = ++m_attempt;
    QPointer<MqttMessageService> self(this);

    // The start-up's reconnection may come before the credential entries are read.
    const bool credentialsRead = co_await StorageService::instance().credentialsLoaded();
    if (!credentialsRead || !self || attempt != m_attempt)
        co_return;
    StorageService& storage = StorageService::instance();
    const std::optional<QString> phone = storage.getUserPhone();
    if (!phone || phone->isEmpty()) {
        qDebug().noquote() << "MQTT初始化失败：未找到手机号或密码";
        co_return;
    }
    const std::optional<QString> stored = storage.getUserPassword();
    const QString password = stored && !stored->isEmpty() ? *stored : *phone;
    QCoro::Task<QStringList> making = _topicsOf(*phone, deviceIds);
    const QStringList topics = co_await making;
    // A long list's topics are made on the pool: a newer attempt may have
    // started meanwhile, and it alone goes on.
    if (!self || attempt != m_attempt)
        co_return;

    if (m_link && m_linkKey == _linkKey(*phone, password, testMode)) {
        // The same broker and account: a link that is up (or coming up) stays,
        // and only its subscriptions follow the device list. Start-up asks
        // twice (the restored test mode, then the loaded device list); one
        // connection serves both.
        if (m_connected && m_listening) {
            QCoro::Task<void> moving = _resubscribe(topics);
            co_await moving;
            co_return;
        }
        if (m_awaitingConnect) {
            // The attempt under way subscribes these once it is connected.
            offthread::release(std::exchange(m_topics, topics));
            co_await signalOrDeadline(this, &MqttMessageService::_connectOutcome, m_connectTimeout);
            co_return;
        }
    }
    if (m_link) {
        qDebug().noquote() << "断开旧的MQTT连接...";
        _destroyClient();
    }

    const quint64 generation = _makeClient(*phone, password, testMode, topics);

    m_awaitingConnect = true;
    QString error;
    int returnCode = 0;
    if (auto started = m_link->connect(); !started) {
        error = started.error();
        returnCode = started.code();
    } else {
        auto outcome
            = co_await signalOrDeadline(this, &MqttMessageService::_connectOutcome, m_connectTimeout);
        if (!self)
            co_return;
        if (generation != m_generation)
            co_return; // a newer init owns the client now
        if (!outcome) {
            error = QStringLiteral("连接超时 (%1 s)")
                        .arg(std::chrono::duration_cast<std::chrono::seconds>(m_connectTimeout).count());
            returnCode = -1;
        } else {
            const auto& [gen, rc, text] = *outcome;
            Q_UNUSED(gen);
            returnCode = rc;
            error = text;
        }
    }
    m_awaitingConnect = false;
    _finishConnect(generation, error, returnCode);
}

quint64 MqttMessageService::_makeClient(
    const QString& phone, const QString& password, bool testMode, const QStringList& topics)
{
    const quint64 generation = ++m_generation;
    if (!m_libraryHold)
        m_libraryHold = MqttClientLink::holdLibraryThreads();
    const Endpoint ep = endpoint(testMode);
    MqttClientLink::Options options;
    options.host = ep.host;
    options.port = m_portOverride.value_or(ep.port);
    options.clientId = phone + QLatin1Char('_') + QString::number(QDateTime::currentMSecsSinceEpoch())
        + QStringLiteral("_Other");
    options.userName = phone;
    options.password = password.toUtf8();
    m_clientId = options.clientId;
    m_link = std::make_unique<MqttClientLink>(this, static_cast<MqttLinkSink*>(this), generation, options);
    m_linkKey = _linkKey(phone, password, testMode);
    offthread::release(std::exchange(m_topics, topics));

    qDebug().noquote() << "MQTT ClientId: " + m_clientId;
    qDebug().noquote() << "MQTT连接中...";
    return generation;
}

MqttMessageService::LinkKey MqttMessageService::_linkKey(
    const QString& phone, const QString& password, bool testMode) const
{
    const Endpoint ep = endpoint(testMode);
    return LinkKey { ep.host, m_portOverride.value_or(ep.port), phone, password.toUtf8() };
}

void MqttMessageService::_finishConnect(quint64 generation, const QString& error, int returnCode)
{
    if (error.isEmpty() && m_connected) {
        qDebug().noquote() << "MQTT连接成功";
        m_retryDelay = kFirstRetryDelay;
        _subscribeAll();
        if (m_link && m_link->generation() == generation)
            m_listening = true;
        return;
    }
    if (error.isEmpty()) {
        qDebug().noquote() << "MQTT连接失败，状态: " + QStringLiteral("disconnected");
        _destroyClient();
        _scheduleRetry();
        return;
    }
    qDebug().noquote() << "MQTT初始化异常: " + error;
    if (returnCode == kNotAuthorised)
        qDebug().noquote() << "MQTT认证失败，密码可能已修改";
    // A client that failed to connect would keep retrying by itself (silently,
    // forever after a refused login): destroy it; a new one tries again later.
    _destroyClient();
    if (returnCode != kNotAuthorised && returnCode != kBadCredentials)
        _scheduleRetry();
}

QCoro::Task<void> MqttMessageService::reconnect()
{
    QStringList ids = m_lastDevices;
    co_await init(ids);
}

void MqttMessageService::disconnect()
{
    if (m_retryTimer)
        m_retryTimer->stop();
    _destroyClient();
    m_lastStream = nullptr;
    m_lastStreamId.clear();
    m_run.loop = nullptr;
    closeAll(m_deviceStreams);
    closeAll(m_parameterStreams);
    closeAll(m_otaStreams);
}

void MqttMessageService::_destroyClient()
{
    _dropTopicChanges();
    m_listening = false;
    m_awaitingConnect = false;
    m_link.reset();
    m_run.loop = nullptr;
    _setConnected(false);
}

void MqttMessageService::_setConnected(bool connected)
{
    if (m_connected == connected)
        return;
    m_connected = connected;
    emit connectedChanged(connected);
}

void MqttMessageService::_onConnected(quint64 generation)
{
    if (!m_link || m_link->generation() != generation)
        return;
    _setConnected(true);
    if (m_awaitingConnect) {
        emit _connectOutcome(generation, 0, QString());
        return;
    }
    // Automatic reconnect with a clean session: the broker has forgotten our
    // subscriptions, so they are made again.
    qDebug().noquote() << "MQTT重新连接成功，重新订阅";
    _subscribeAll();
}

void MqttMessageService::_onConnectionLost(quint64 generation)
{
    if (!m_link || m_link->generation() != generation)
        return;
    _setConnected(false);
    _onDisconnected();
}

void MqttMessageService::_onDisconnected()
{
    qDebug().noquote() << "MQTT连接断开";
}

void MqttMessageService::_onConnectFailed(quint64 generation, int returnCode, const QString& error)
{
    if (!m_link || m_link->generation() != generation || !m_awaitingConnect)
        return;
    emit _connectOutcome(generation, returnCode, error.isEmpty() ? QStringLiteral("connect failed") : error);
}

void MqttMessageService::_onMessages(quint64 generation)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (!m_link || m_link->generation() != generation)
        return;
    const qint64 sinceNs = m_sinceDrain.isValid() ? m_sinceDrain.nsecsElapsed() : -1;
    const qint64 paceNs = std::chrono::nanoseconds(kDrainPace).count();
    if (sinceNs < 0 || sinceNs >= paceNs) {
        _drainMessages(generation);
        return;
    }
    _scheduleDrain(generation, std::chrono::milliseconds((paceNs - sinceNs + 999999) / 1000000));
}

bool MqttMessageService::isDrainPending() const
{
    return m_drainTimer && m_drainTimer->isActive();
}

void MqttMessageService::_scheduleDrain(quint64 generation, std::chrono::milliseconds delay)
{
    if (!m_drainTimer) {
        m_drainTimer = new QTimer(this);
        m_drainTimer->setSingleShot(true);
        m_drainTimer->setTimerType(Qt::PreciseTimer);
        connect(m_drainTimer, &QTimer::timeout, this, [this] {
            if (m_link && m_link->generation() == m_drainGeneration)
                _drainMessages(m_drainGeneration);
        });
    }
    m_drainGeneration = generation;
    if (!m_drainTimer->isActive())
        m_drainTimer->start(delay);
}

size_t MqttMessageService::_continueRun(const MqttIncoming* messages, size_t count)
{
    if (!m_run.loop || m_messageReceivers > 0)
        return 0;
    return m_run.loop(*this, messages, count);
}

void MqttMessageService::_drainMessages(quint64 generation)
{
    // Taken out before handling: a handler may replace or destroy the client
    // (`hold` keeps the bytes of the batch).
    std::vector<MqttIncoming> batch;
    batch.swap(m_batch);
    std::shared_ptr<const void> hold;
    const bool more = m_link->takeMessages(batch, hold);
    const bool took = !batch.empty();
    // A full batch means more are waiting: the next drain runs at once. A
    // drain that found nothing leaves the clock: the stream ended at the last one.
    if (more)
        m_sinceDrain.invalidate();
    else if (took)
        m_sinceDrain.start();
    m_stampBudget = 0;
    for (size_t i = 0; i < batch.size();) {
        // Each publication is its own event: one that ends the connection
        // (or starts a new one) stops the rest of this batch.
        if (!m_link || m_link->generation() != generation || !m_listening)
            break;
        // A run's frames leave the link, the generation and the listening flag as they were.
        if (const size_t taken = _continueRun(batch.data() + i, batch.size() - i)) {
            i += taken;
            continue;
        }
        _handleMessage(batch[i]);
        ++i;
    }
    batch.clear();
    if (m_batch.empty())
        m_batch.swap(batch); // keeps the capacity for the next batch
    // The link calls again only after a drain that found nothing.
    if (took && m_link && m_link->generation() == generation) {
        const qint64 leftNs
            = more ? 0 : std::chrono::nanoseconds(kDrainPace).count() - m_sinceDrain.nsecsElapsed();
        _scheduleDrain(generation, std::chrono::milliseconds(qMax<qint64>(0, (leftNs + 999999) / 1000000)));
    }
}

void MqttMessageService::_receive(const MqttIncoming* messages, size_t count)
{
    m_stampBudget = 0;
    for (size_t i = 0; i < count;) {
        if (const size_t taken = _continueRun(messages + i, count - i)) {
            i += taken;
            continue;
        }
        _handleMessage(messages[i]);
        ++i;
    }
}

void MqttMessageService::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&MqttMessageService::messageReceived)) {
        ++m_messageReceivers;
        m_run.loop = nullptr; // a run's frames do not emit it
    }
}

void MqttMessageService::disconnectNotify(const QMetaMethod& signal)
{
    // An invalid method: every connection of this object went at once.
    if (!signal.isValid())
        m_messageReceivers = 0;
    else if (signal == QMetaMethod::fromSignal(&MqttMessageService::messageReceived)
        && m_messageReceivers > 0)
        --m_messageReceivers;
}

void MqttMessageService::_handleMessage(const MqttIncoming& message)
{
    const std::string_view topic = message.topic;
    m_run.loop = nullptr;
    m_plainFrame = false;
    if (m_messageReceivers > 0)
        _emitReceived(message);
    // A device streams on one topic: the topic of the last plain device
    // publication is known to be routed there, with its id text at hand.
    if (!m_lastTxTopic.empty() && mqtt_run::sameBytes(topic, m_lastTxTopic))
        _separate(message.payload.data(), qsizetype(message.payload.size()), &m_lastTxTopicId);
    else
        _routeMessage(message);
    // Anything but a plain record may have taken its time: the next frame reads the clock.
    if (!m_plainFrame)
        m_stampBudget = 0;
}

void MqttMessageService::_emitReceived(const MqttIncoming& message)
{
    emit messageReceived(QString::fromUtf8(message.topic.data(), qsizetype(message.topic.size())),
        QByteArray(message.payload.data(), qsizetype(message.payload.size())));
}

void MqttMessageService::_routeMessage(const MqttIncoming& message)
{
    const std::string_view topic = message.topic;
    const std::string_view payload = message.payload;
    constexpr std::string_view kDeviceTx = "device_txd/";
    constexpr std::string_view kNotice = "app_notice";
    const size_t idAt = topic.find(kDeviceTx);
    // An id part far longer than a device id names no device.
    const auto noDevice = [&] {
        if (idAt == std::string_view::npos || topic.size() - idAt - kDeviceTx.size() <= kMaxTopicIdBytes)
            return false;
        m_longTopicIds.drop(topic);
        return true;
    };
    if (idAt == 0 && topic.substr(kDeviceTx.size()).find(kNotice) == std::string_view::npos) {
        // The usual case first: "device_txd/<id>" with an id that is only an id.
        // The prefix holds no part of "app_notice" (nor ends with one): the id alone is searched.
        if (noDevice())
            return;
        m_lastTxTopicId = _topicDeviceId(topic.substr(kDeviceTx.size()));
        m_lastTxTopic.assign(topic);
        _separate(payload.data(), qsizetype(payload.size()), &m_lastTxTopicId);
    } else if (topic.find(kNotice) != std::string_view::npos) {
        _handleAppNotice(QByteArray::fromRawData(payload.data(), qsizetype(payload.size())));
    } else if (topic.find("device_txd") != std::string_view::npos && !noDevice()) {
        static const QString none;
        const QString& topicId
            = idAt != std::string_view::npos ? _topicDeviceId(topic.substr(idAt + kDeviceTx.size())) : none;
        _separate(payload.data(), qsizetype(payload.size()), &topicId);
    }
}

const QString& MqttMessageService::_topicDeviceId(std::string_view idBytes)
{
    // A handful of slots chosen by length and last byte: a few devices sending
    // in turn keep their texts.
    const size_t slot
        = (idBytes.size() + (idBytes.empty() ? 0 : quint8(idBytes.back()))) % std::size(m_topicIds);
    TopicId& entry = m_topicIds[slot];
    if (entry.text.isNull() || entry.bytes != idBytes) {
        entry.bytes.assign(idBytes);
        // Interned: the records of this device then carry the id without a
        // reference count of their own.
        entry.text = DeviceFrame::internedId(QString::fromUtf8(idBytes.data(), qsizetype(idBytes.size())));
    }
    return entry.text;
}

void MqttMessageService::_stampNow()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now != m_frameTimeMs) {
        m_frameTimeMs = now;
        m_frameTime = QDateTime::fromMSecsSinceEpoch(now);
    }
}

void MqttMessageService::_handleAppNotice(const QByteArray& payload)
{
    qDebug().noquote() << "收到系统通知";
    try {
        const auto j
            = jsondepth::parse<nlohmann::json>(std::string_view(payload.constData(), size_t(payload.size())));
        QString message = QStringLiteral("null");
        if (j.is_object() && j.contains("message")) {
            const auto& m = j["message"];
            message = m.is_string() ? QString::fromStdString(m.get<std::string>())
                                    : QString::fromStdString(m.dump());
        }
        qDebug().noquote() << message;
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("解析系统通知失败: ") + QString::fromUtf8(e.what());
    }
}

Result<void> MqttMessageService::dataCombine(
    const QString& deviceId, int command, const std::optional<QList<int>>& payload, int length)
{
    const QByteArray frame = DeviceFrame::build(deviceId, command, payload, length);
    if (!m_link || !m_connected) {
        qDebug().noquote() << "MQTT未连接，无法发送数据";
        return Result<void>::failure(QStringLiteral("MQTT未连接，无法发送数据"));
    }
    auto r = m_link->publish(kDeviceRxPrefix + deviceId, frame);
    if (!r)
        qDebug().noquote() << "MQTT发送失败: " + r.error();
    return r;
}

std::shared_ptr<MqttMessageService::MeasurementStream> MqttMessageService::getDeviceStream(
    const QString& deviceId)
{
    auto& s = m_deviceStreams[deviceId];
    if (!s)
        s = std::make_shared<MeasurementStream>();
    return s;
}

std::shared_ptr<MqttMessageService::ParameterStream> MqttMessageService::getParameterStream(
    const QString& deviceId)
{
    auto& s = m_parameterStreams[deviceId];
    if (!s)
        s = std::make_shared<ParameterStream>();
    return s;
}

std::shared_ptr<MqttMessageService::ProgressStream> MqttMessageService::getOtaProgressStream(
    const QString& deviceId)
{
    auto& s = m_otaStreams[deviceId];
    if (!s)
        s = std::make_shared<ProgressStream>();
    return s;
}

void MqttMessageService::_addMeasurementToStream(
    const QString& deviceId, MeasurementPtr&& record, bool logCreation)
{
    auto it = m_deviceStreams.find(deviceId);
    bool created = false;
    if (it == m_deviceStreams.end()) {
        if (logCreation)
            qDebug().noquote() << "设备 " + deviceId + " 的流不存在，创建新的流";
        it = m_deviceStreams.insert(deviceId, std::make_shared<MeasurementStream>());
        created = true;
    }
    // The caller's text, not the key: the topic's id text comes back for the
    // next frame, and a shared text compares by its address.
    m_lastStreamId = deviceId;
    m_lastStream = it.value().get();
    m_lastStream->add(std::move(record));
    m_plainFrame = !created;
}

bool MqttMessageService::_emitParameter(const QString& deviceId, QVariantMap message)
{
    auto it = m_parameterStreams.constFind(deviceId);
    if (it == m_parameterStreams.constEnd())
        return false;
    it.value()->add(message);
    return true;
}
