#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

// Wi-Fi provisioning by the phone's screen: the module's light sensor reads
// the SSID and password from a patch that flashes white and black, one bit
// per 100 ms after a 4 s white countdown. What the patch shows is a pure
// function of the frame and the time since the start, read from a clock the
// caller can replace; a ticker of about one display frame asks for it.
class LightSenseController : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kCountdownMs = 4000;
    static constexpr qint64 kBitMs = 100;
    static constexpr qint64 kFrameMs = 16; // the ticker's longest step
    // Sent in place of the password's length when there is none.
    static constexpr int kNoPassword = 254;

    struct Frame {
        QList<int> elements; // N, the two lengths, the code units, the checksum
        int checksum = 0;
        QList<int> bits; // the start bit 0, then each element's low 8 bits, most significant first
    };
    // The area's two colours, opaque ARGB.
    static constexpr quint32 kWhite = 0xFFFFFFFF;
    static constexpr quint32 kBlack = 0xFF000000;

    struct Shown {
        quint32 colour = kBlack;
        QString status;
        bool finished = false; // past the last bit
    };
    // Microseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    explicit LightSenseController(QObject* parent = nullptr);
    ~LightSenseController() override;

    static Frame frameOf(const QString& ssid, const QString& password);
    // What the patch shows `elapsedMs` after the start.
    static Shown shownAt(const Frame& frame, qint64 elapsedMs);
    // Characters the sensor cannot receive: only the low byte of each is flashed.
    static bool canTransmit(const QString& text);
    // How long the ticker waits after a frame at `elapsedMs`: one frame, or
    // less when what the area shows changes sooner.
    static qint64 nextTickMs(qint64 elapsedMs);

    void setClock(Clock clock);
    // The video of each instruction tab ("H4A", "H5A", "U4A", "other"): an
    // http or https address of the build's settings, else empty.
    static QString videoAddress(const QString& tab);

    void setSsid(const QString& ssid) { m_ssidField = ssid; }
    void setPassword(const QString& password) { m_passwordField = password; }

    quint32 areaColor() const { return m_areaColor; }
    QString statusText() const { return m_statusText; }
    bool isRunning() const { return m_startUs.has_value(); }
    const Frame& frame() const { return m_frame; }
    QString ssid() const { return m_ssid; }
    QString password() const { return m_password; }
    // Milliseconds since the start, on the controller's clock.
    qint64 elapsedMs() const;

    void onInit();
    void onReady();
    void onClose();

    void startconfigure();
    void stopconfiguree();
    // The ticker's step: reads the clock and shows what belongs to that time.
    void tick();
    // Whether the ticker's timer runs on its own (the tests step it by hand).
    void setTickerEnabled(bool on) { m_tickerEnabled = on; }

signals:
    void changed();

private:
    void show(quint32 colour, const QString& status);
    bool setHighlight();
    void resetHighlight();

    Clock m_clock;
    QElapsedTimer m_wall;
    QString m_ssidField;
    QString m_passwordField;
    QString m_ssid;
    QString m_password;
    Frame m_frame;
    std::optional<qint64> m_startUs;
    std::optional<double> m_savedBrightness;
    bool m_raised = false;
    bool m_tickerEnabled = true;
    QTimer m_ticker;
    quint32 m_areaColor = kBlack;
    QString m_statusText;
};
