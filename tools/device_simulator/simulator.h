#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class SimulatedDevice;
class QSocketNotifier;
struct mosquitto;
struct mosquitto_message;

// Plays a set of devices on the broker: subscribes "device_rxd/<id>" for each,
// answers commands, publishes measurement frames on "device_txd/<id>", and takes
// control lines from stdin and from the topic "simulator/control".
class Simulator : public QObject
{
    Q_OBJECT
public:
    struct Options {
        QString host = QStringLiteral("127.0.0.1");
        int port = 1883;
        QString user;
        QString password;
        QStringList deviceIds;
        // A D9's input mode at start, by device id (none: 0, the voltage input).
        QHash<QString, int> transmitterChannels;
        double rate = 1.0; // measurement frames per second per device
    };

    explicit Simulator(Options options, QObject* parent = nullptr);
    ~Simulator() override;

    // Connects and subscribes (bounded wait); false with a message on stderr.
    bool start();
    // One control line (see main.cpp for the list); false when not understood.
    bool control(const QString& line);

private:
    // The broker client's callbacks, on its network thread.
    static void onConnect(mosquitto*, void* self, int rc);
    static void onDisconnect(mosquitto*, void* self, int rc);
    static void onSubscribed(mosquitto*, void* self, int mid, int, const int*);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* msg);
    // The subscription request's message id; 0 when it was not sent.
    int subscribeAll();
    void publish(const QString& id, const QByteArray& frame);
    void received(const QString& topic, const QByteArray& payload);
    void answer(const QString& id, const QByteArray& payload);
    void restartTimer(const QString& id);
    QList<SimulatedDevice*> select(const QString& which);
    // The control verbs by what they steer, each answering whether it took
    // the line; none where the verb is another group's.
    std::optional<bool> controlLink(
        const QString& verb, const QStringList& w, const QList<SimulatedDevice*>& devices);
    std::optional<bool> controlReadings(
        const QString& verb, const QStringList& w, const QList<SimulatedDevice*>& devices);
    std::optional<bool> controlEvents(const QString& verb, const QStringList& w, const QString& line,
        const QList<SimulatedDevice*>& devices);
    void readStdin();
    // Background serial (bytes/s) or CAN (frames/s) traffic of a device; 0 stops it.
    void setStream(const QString& id, bool can, int perSecond);
    void streamTick();

    Options m_options;
    mosquitto* m_client = nullptr;
    bool m_loopStarted = false;
    std::atomic<bool> m_connected { false };
    std::mutex m_stateMutex;
    std::condition_variable m_stateChanged;
    int m_connectResult = -1; // the broker's connect return code once it answered
    bool m_everConnected = false;
    int m_subscribedMid = 0; // the last acknowledged subscription request
    std::map<QString, std::unique_ptr<SimulatedDevice>> m_devices;
    std::map<QString, std::unique_ptr<QTimer>> m_timers;
    QHash<QString, int> m_intervals;
    QHash<QString, int> m_replyDelays; // ms by device id
    // Commands of held devices, unanswered until released, by device id.
    QHash<QString, QList<QByteArray>> m_held;
    QSocketNotifier* m_stdin = nullptr;
    QByteArray m_stdinBuffer;
    quint64 m_published = 0;
    struct Stream {
        QString id;
        bool can = false;
        int perSecond = 0;
        qint64 sent = 0; // bytes or frames since the stream started
        QElapsedTimer clock;
    };
    QList<Stream> m_streams;
    QTimer m_streamTimer;
};
