#pragma once

#include "models/measurement_model.h"
#include "platform/broadcast.h"
#include "platform/result.h"
#include "services/mqtt_client_link.h"
#include "services/mqtt_drop_tally.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QTimer;

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DeviceFrame
{
struct View;
}

// The application's one connection to the MQTT broker (MQTT 3.1.1 over plain
// TCP, clean start, keep-alive 30 s, automatic reconnection, QoS 1), the device
// frame decoder and the per-device streams.
//
// Threading: the broker client calls back on its own threads and reaches this
// object only through queued calls, so all state below is touched on the thread
// that owns the service (the GUI thread). Received publications arrive in
// batches: one drain takes everything that came in meanwhile.
// Drains keep a pace: one that comes within kDrainPace of the last waits out
// the rest of it (a timer), so a steady stream wakes the thread about once per
// pace instead of once per publication; the first publication after a quiet
// spell and a backlog (a full batch) are drained at once. A drain that took
// publications sets the timer for the next one itself (the link then posts
// nothing while the stream goes on); the first drain that finds none ends the
// round, and the next publication calls the service again.
//
// Frame time stamps: reading the wall clock costs more than decoding a frame,
// so a batch reads it once for up to kFramesPerStamp plain measurement frames
// (a few microseconds of decoding); any other frame (a reply, a registry
// update, a logged problem) makes the next frame read the clock afresh.
//
// Streams: three maps of broadcast streams keyed by device id, created on first
// request. Measurement frames create their device's measurement stream when it
// is missing; parameter messages and firmware progress reach only streams that
// exist already. disconnect() (and onClose()) ends every stream and empties the
// maps; a later request makes a new stream.
//
// Parts owned by other components are reached through the signals below (the
// device registry connects to them) and the notifier hook (desktop notices).
class MqttMessageService : public QObject, private MqttLinkSink
{
    Q_OBJECT
public:
    using MeasurementPtr = ::MeasurementPtr;
    using MeasurementStream = Broadcast<MeasurementPtr>;
    using ParameterStream = Broadcast<QVariantMap>;
    using ProgressStream = Broadcast<int>;
    using Notifier = std::function<void(const QString& title, const QString& body, const QString& tag)>;
    // Turns one measurement payload into its family's record (null when the
    // payload does not hold one).
    using MeasurementDecoder = MeasurementPtr (*)(
        const QString& id, QStringView model, const QDateTime& time, const quint8* payload, int size);

    struct Endpoint {
        QString host;
        int port = 0;
    };
    // 1883 on the broker host; in test mode 21883 on the test host.
    static Endpoint endpoint(bool testMode);

    explicit MqttMessageService(QObject* parent = nullptr);
    ~MqttMessageService() override;

    // Registry hooks. onClose() closes the client and ends every stream.
    void onInit() { }
    void onClose();

    // Connects for the stored account and subscribes "app_notice/<phone>" and
    // "device_txd/<id>" for every id, in order. Never fails: errors are logged
    // and end the attempt. A later call supersedes an earlier one still running:
    // the earlier attempt stops at its next step and never touches the newer client.
    //
    // A connect that fails (broker unreachable, time-out) is tried again after
    // a growing delay (kFirstRetryDelay doubling up to kMaxRetryDelay, as the
    // client's own reconnect does once connected) until it succeeds, the next
    // init() or disconnect(). A refused login is not retried: the same
    // credentials would be refused again.
    QCoro::Task<void> init(QStringList deviceIds);
    static constexpr std::chrono::milliseconds kFirstRetryDelay { 1000 };
    static constexpr std::chrono::milliseconds kMaxRetryDelay { 30000 };
    // Whether a failed connect waits to be tried again (tests).
    bool isRetryPending() const;
    // init() with the ids of the most recent init().
    QCoro::Task<void> reconnect();
    // Closes the client (when there is one), ends every stream, empties the maps.
    void disconnect();

    // Builds one device frame and publishes it on "device_rxd/<id>" (QoS 1, no
    // retain). Exactly `length` payload bytes are sent (low 8 bits of each list
    // element, 0x00 where the list has none). While the broker is not connected
    // the frame is logged and dropped; nothing is queued. The result tells a
    // caller that cares whether the frame was handed to the client.
    Result<void> dataCombine(
        const QString& deviceId, int command, const std::optional<QList<int>>& payload, int length);

    std::shared_ptr<MeasurementStream> getDeviceStream(const QString& deviceId);
    // Room for this many measurement streams in all: a long device list's
    // streams are then made without the map rehashing on the way.
    void reserveDeviceStreams(qsizetype count) { m_deviceStreams.reserve(count); }
    std::shared_ptr<ParameterStream> getParameterStream(const QString& deviceId);
    std::shared_ptr<ProgressStream> getOtaProgressStream(const QString& deviceId);
    bool hasDeviceStream(const QString& deviceId) const { return m_deviceStreams.contains(deviceId); }
    bool hasParameterStream(const QString& deviceId) const { return m_parameterStreams.contains(deviceId); }

    // Checks and decodes one message received on "device_txd/<id>". With a topic
    // id, a frame whose id (zero padding removed) is another device's is dropped:
    // a device speaks only for itself. Without one (tests, fuzzing) the frame's
    // own id is used. Bytes after the frame are ignored.
    void _dataSeparate(const QByteArray& bytes) { _dataSeparate(bytes.constData(), bytes.size(), nullptr); }
    void _dataSeparate(const char* data, qsizetype size, const QString* topicDeviceId);

    // Handles publications received in one turn, in order, as the message
    // listener does (the broker path; benchmarks feed it directly).
    static constexpr int kFramesPerStamp = 256;
    static constexpr std::chrono::microseconds kDrainPace { 4000 };
    void _receive(const MqttIncoming* messages, size_t count);
    // The loop that continues a run of one measurement layout's frames, with
    // its decoder inlined (the layout table names one per layout).
    using RunLoop = size_t (*)(MqttMessageService& self, const MqttIncoming* messages, size_t count);
    template <MeasurementDecoder Decode, bool LogsCreation>
    static size_t _runWith(MqttMessageService& self, const MqttIncoming* messages, size_t count);

    // Desktop notices of the devices go here (title, body, tag).
    void setNotifier(Notifier notifier) { m_notifier = std::move(notifier); }
    // Where the current test-mode flag comes from (the user menu's reactive
    // value once it exists); without one the stored flag is used.
    void setTestModeProvider(std::function<bool()> provider) { m_testModeProvider = std::move(provider); }
    // Tests and the local demo only: the broker port to use in both modes.
    void setPortOverride(std::optional<int> port) { m_portOverride = port; }
    // How long a connect attempt may take before it counts as timed out
    // (5 s); tests shorten it.
    void setConnectTimeout(std::chrono::milliseconds timeout) { m_connectTimeout = timeout; }

    // Whether a drain of received publications is scheduled (tests).
    bool isDrainPending() const;
    bool isConnected() const { return m_connected; }
    QString clientId() const { return m_clientId; }
    // The topics subscribed on the current connection, in order (those whose
    // subscription still waits for its slice among them).
    QStringList subscribedTopics() const { return m_topics; }
    // Subscriptions and unsubscriptions still waiting for their slice (tests).
    qsizetype pendingTopicChanges() const { return m_topicChanges.size() - m_topicChangeAt; }
    QStringList lastDeviceIds() const { return m_lastDevices; }

signals:
    // Outputs into the device registry.
    void deviceOnlineStatusChanged(const QString& deviceId, bool online, const QDateTime& time);
    // One hardware report (0x0702): battery (none while charging), firmware
    // version and, from a colour-screen multimeter only, its current function.
    void deviceHardwareReported(const QString& deviceId, std::optional<int> batteryPercent, bool isCharging,
        const QString& firmwareVersion, std::optional<int> h5Function);
    void deviceH5UartReported(const QString& deviceId, std::optional<int> baudRate, std::optional<int> rxAdd);
    void deviceH5CanReported(const QString& deviceId, std::optional<int> baudCode, std::optional<int> rxAdd);
    void deviceH5PwmReported(const QString& deviceId, int frequency, int duty1, int duty2);

    void connectedChanged(bool connected);
    // Every publication that reaches the service, on the service's thread.
    void messageReceived(const QString& topic, const QByteArray& payload);

    // Internal: the outcome of the current connect attempt (0 = connected).
    void _connectOutcome(quint64 generation, int returnCode, const QString& error);

private:
    friend struct MqttMessageServiceTestAccess;

    // Queued calls from the client's threads (MqttLinkSink).
    void _onConnected(quint64 generation) override;
    void _onConnectionLost(quint64 generation) override;
    void _onConnectFailed(quint64 generation, int returnCode, const QString& error) override;
    void _onMessages(quint64 generation) override;
    void _drainMessages(quint64 generation);
    // The next drain of this generation's link, after `delay`.
    void _scheduleDrain(quint64 generation, std::chrono::milliseconds delay);
    // One connect attempt for m_lastDevices.
    QCoro::Task<void> _connectAttempt();
    // A new client for the account (the next generation) and the topics to subscribe.
    quint64 _makeClient(
        const QString& phone, const QString& password, bool testMode, const QStringList& topics);
    // Subscribes after a connect, else destroys the client and retries when a retry can help.
    void _finishConnect(quint64 generation, const QString& error, int returnCode);
    void _scheduleRetry();
    // One publication the full way: routing, checks, dispatch. It ends the
    // current run and may start the next.
    void _handleMessage(const MqttIncoming& message);
    // Takes the publications that continue the current run (the same topic,
    // a well-formed frame with the run's id bytes and command), in order, and
    // says how many it took; the first one that does not is left untouched.
    size_t _continueRun(const MqttIncoming* messages, size_t count);
    // Out of the streaming topic's way: the signal of every publication, and a
    // topic other than the last device topic.
    void _emitReceived(const MqttIncoming& message);
    void _routeMessage(const MqttIncoming& message);
    // The frame checks and dispatch, with the time stamp already taken.
    void _separate(const char* data, qsizetype size, const QString* topicDeviceId);
    // Reads the clock when the current stamp has served its share of frames.
    void _stampIfDue()
    {
        if (--m_stampBudget < 0) {
            _stampNow();
            m_stampBudget = kFramesPerStamp - 1;
        }
    }
    void _stampNow();
    // The device id part of a "device_txd/<id>" topic as text, kept for reuse.
    const QString& _topicDeviceId(std::string_view idBytes);

    void _onDisconnected();
    void _subscribeAll();
    // Where and as whom a link connects: an init that names the same keeps it.
    struct LinkKey {
        QString host;
        int port = 0;
        QString user;
        QByteArray password;
        bool operator==(const LinkKey&) const = default;
    };
    LinkKey _linkKey(const QString& phone, const QString& password, bool testMode) const;
    static QStringList _topicsFor(const QString& phone, const QStringList& deviceIds);
    // The same, for a long list made on the pool.
    static QCoro::Task<QStringList> _topicsOf(QString phone, QStringList deviceIds);
    // A live link's subscriptions made these: the new ones subscribed, the
    // gone ones dropped (for a long list, found on the pool; the latest call
    // of all goes on, an earlier one ends there).
    QCoro::Task<void> _resubscribe(QStringList topics);
    // Hands the waiting topic changes to the link, a slice a turn of the
    // loop (a list of thousands of devices would hold the window).
    void _applyTopicChanges();
    // Empties the list of changes (a long one is freed on the pool).
    void _dropTopicChanges();
    void _destroyClient();
    void _setConnected(bool connected);

    // Dispatch of a checked frame by command and model code.
    void _dispatch(const QString& deviceId, const DeviceFrame::View& frame);
    void _dispatchSystem(const QString& id, QStringView model, int command, const quint8* p, int n);
    bool _dispatchMeasurement(const QString& id, QStringView model, int command, const quint8* p, int n);
    void _dispatchFamily(const QString& id, QStringView model, int command, const quint8* p, int n);
    void _dispatchCollectors(const QString& id, QStringView model, int command, const quint8* p, int n);
    void _dispatchCollectorSettings(const QString& id, bool dc, bool ac, int command, const quint8* p, int n);
    void _dispatchBus(const QString& id, QStringView model, int command, const quint8* p, int n);
    void _dispatchRelay(const QString& id, QStringView model, int command, const quint8* p, int n);
    void _dispatchSerial(const QString& id, QStringView model, int command, const quint8* p, int n);
    void _dispatchCanPwm(const QString& id, QStringView model, int command, const quint8* p, int n);
    void _dispatchPower(const QString& id, QStringView model, int command, const quint8* p, int n);
    void _dispatchThreePhase(const QString& id, QStringView model, int command, const quint8* p, int n);
    void _dispatchBatteryCollector(const QString& id, QStringView model, int command, const quint8* p, int n);
    void _dispatchMultiChannelDc(const QString& id, QStringView model, int command, const quint8* p, int n);
    void _dispatchSingleVoltage(const QString& id, QStringView model, int command, const quint8* p, int n);
    void _dispatchTransmitter(const QString& id, int command, const quint8* p, int n);

    // Adds a record to the device's measurement stream, creating it when missing.
    // Records of one device tend to come in runs: the last stream is kept at hand.
    Q_ALWAYS_INLINE void _addMeasurement(const QString& deviceId, MeasurementPtr&& record, bool logCreation)
    {
        if (m_lastStream && deviceId.size() == m_lastStreamId.size()
            && (deviceId.constData() == m_lastStreamId.constData() || deviceId == m_lastStreamId)) {
            m_lastStream->add(std::move(record));
            m_plainFrame = true;
            return;
        }
        _addMeasurementToStream(deviceId, std::move(record), logCreation);
    }
    // The same after a change of device: the stream is looked up (or made).
    void _addMeasurementToStream(const QString& deviceId, MeasurementPtr&& record, bool logCreation);
    // Adds a message to an existing parameter stream; false when there is none.
    bool _emitParameter(const QString& deviceId, QVariantMap message);
    void _handleDeviceOnline(const QString& deviceId, const QDateTime& time);
    void _handleDeviceOffline(const QString& deviceId, const QDateTime& time);
    void _handleDeviceNotice(const QString& deviceId, const quint8* p, int n);
    void _showDesktopNotification(const QString& body, const QString& title, const QString& type);
    void _handleAppNotice(const QByteArray& payload);

    bool currentTestMode() const;

    // Model codes are two characters, compared exactly; this is on every frame's path.
    static bool isModel(QStringView model, const char (&code)[3])
    {
        return model.size() == 2 && model[0] == QLatin1Char(code[0]) && model[1] == QLatin1Char(code[1]);
    }
    // Connections to messageReceived, counted so the per-message path need not ask Qt.
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;
    int m_messageReceivers = 0;

    // Destroyed after m_link: see MqttClientLink::holdLibraryThreads.
    std::shared_ptr<void> m_libraryHold;
    std::unique_ptr<MqttClientLink> m_link;
    QTimer* m_retryTimer = nullptr;
    std::chrono::milliseconds m_retryDelay = kFirstRetryDelay;
    quint64 m_generation = 0;
    quint64 m_attempt = 0; // the latest connect attempt
    quint64 m_moves = 0; // the latest move of a live link's subscriptions
    bool m_connected = false;
    bool m_listening = false;
    bool m_awaitingConnect = false;
    QString m_clientId;
    LinkKey m_linkKey;
    QStringList m_topics;
    QStringList m_lastDevices;
    // A subscription after a connect (its failure ends the connection while
    // it is being made), after a list change, or an unsubscription.
    struct TopicChange {
        QString topic;
        enum Kind : quint8 { Subscribe, Resubscribe, Unsubscribe } kind = Subscribe;
    };
    QList<TopicChange> m_topicChanges;
    qsizetype m_topicChangeAt = 0; // the first one not yet handed over
    // After a move of the subscriptions while changes waited: the topics now
    // wanted (a waiting subscription of another is passed over). Null: all.
    std::shared_ptr<const QSet<QString>> m_wantedTopics;
    bool m_topicChangesScheduled = false;

    QHash<QString, std::shared_ptr<MeasurementStream>> m_deviceStreams;
    QHash<QString, std::shared_ptr<ParameterStream>> m_parameterStreams;
    QHash<QString, std::shared_ptr<ProgressStream>> m_otaStreams;

    Notifier m_notifier;
    std::function<bool()> m_testModeProvider;
    std::optional<int> m_portOverride;
    std::chrono::milliseconds m_connectTimeout { std::chrono::seconds(5) };

    // The frame time stamp and how many more frames of the current batch may share it.
    QDateTime m_frameTime;
    qint64 m_frameTimeMs = -1;
    int m_stampBudget = 0; // frames that may still share m_frameTime
    bool m_plainFrame = false; // the frame just dispatched only added a record
    // Id text of the last frame decoded without a topic (saves a conversion per frame).
    char m_lastIdBytes[10] {};
    QString m_lastId;
    // Topic ids seen recently, as bytes and as text.
    struct TopicId {
        std::string bytes;
        QString text;
    };
    TopicId m_topicIds[8];
    // A device id is 10 characters: a topic whose id part is longer than
    // this names no device (no stream is made for it, nothing is logged whole).
    static constexpr size_t kMaxTopicIdBytes = 64;
    MqttDropTally m_longTopicIds { "MQTT主题中的设备ID过长，丢弃" };
    // The topic of the last "device_txd/<id>" publication and its id text.
    std::string m_lastTxTopic;
    QString m_lastTxTopicId;
    // The topic id text a frame's id bytes were last found to match, and those bytes.
    QString m_matchedTopicId;
    char m_matchedIdBytes[10] {};
    std::vector<MqttIncoming> m_batch;
    QElapsedTimer m_sinceDrain; // invalid: the next drain runs at once
    QTimer* m_drainTimer = nullptr;
    quint64 m_drainGeneration = 0;
    // The stream that received the last record (entries stay until disconnect()).
    QString m_lastStreamId;
    MeasurementStream* m_lastStream = nullptr;
    // The measurement layout the last (command, model) pair was found to have.
    int m_lastLayoutCommand = -1;
    char16_t m_lastLayoutModel[2] {};
    const void* m_lastLayout = nullptr;
    // The run loop of the layout of the last record added, for a run that this frame may start.
    RunLoop m_addedBy = nullptr;

    // A run: a device streaming one kind of measurement frame on its topic.
    // A frame on the last device topic that only added a record to an existing
    // stream starts one; the next frame there with the same length, id bytes
    // and command would take the same route, id match, layout and stream, so it
    // is checked and decoded without looking them up again. Any publication that takes the
    // full path ends the run first (and may start the next); so do a frame fed
    // in directly, the end of the streams or of the link, and a new listener
    // of every publication.
    struct Run {
        RunLoop loop = nullptr; // null: no run
        MeasurementStream* stream = nullptr;
        // The first frame's length and its first 16 bytes (start byte, length,
        // id bytes, command, and the reserved byte, which the comparison
        // leaves out): a frame that begins so is of the run once its checksum
        // and end byte hold.
        int length = 0;
        unsigned char header[16] {};
    };
    Run m_run;
};
