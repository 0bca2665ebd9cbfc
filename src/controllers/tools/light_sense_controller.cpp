#include "controllers/tools/light_sense_controller.h"

#include "platform/phone_services.h"
#include "platform/toast_util.h"

#include <QDebug>
#include <QUrl>

#include <algorithm>

namespace
{
const QString kIdleText = QStringLiteral("感应区域");
}

LightSenseController::LightSenseController(QObject* parent)
    : QObject(parent)
    , m_statusText(kIdleText)
{
    m_wall.start();
    m_clock = [this] { return m_wall.nsecsElapsed() / 1000; };
    // About one display frame, shortened to land on the next change: a bit's
    // first frame comes at the bit's start, not up to a frame later.
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setSingleShot(true);
    connect(&m_ticker, &QTimer::timeout, this, &LightSenseController::tick);
}

LightSenseController::~LightSenseController()
{
    resetHighlight();
}

LightSenseController::Frame LightSenseController::frameOf(const QString& ssid, const QString& password)
{
    Frame f;
    const int n = int(ssid.size() + password.size() + 4);
    f.elements << n << int(ssid.size()) << (password.isEmpty() ? kNoPassword : int(password.size()));
    for (QChar c : ssid)
        f.elements << c.unicode();
    for (QChar c : password)
        f.elements << c.unicode();
    for (int e : f.elements)
        f.checksum += e;
    f.elements << f.checksum;
    f.bits.reserve(1 + 8 * n);
    f.bits << 0;
    for (int e : f.elements)
        for (int mask = 0x80; mask; mask >>= 1)
            f.bits << ((e & mask) ? 1 : 0);
    return f;
}

LightSenseController::Shown LightSenseController::shownAt(const Frame& frame, qint64 elapsedMs)
{
    if (elapsedMs < kCountdownMs) {
        const qint64 left = (kCountdownMs - elapsedMs + 999) / 1000; // ⌈4 − T/1000⌉
        return { kWhite, QStringLiteral("倒计时: %1").arg(left), false };
    }
    const qint64 i = (elapsedMs - kCountdownMs) / kBitMs;
    if (i < frame.bits.size())
        return { frame.bits.at(i) ? kWhite : kBlack, QString(), false };
    return { kBlack, kIdleText, true };
}

bool LightSenseController::canTransmit(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

void LightSenseController::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

QString LightSenseController::videoAddress(const QString& tab)
{
    const QByteArray name = "CORVANE_LIGHT_SENSE_VIDEO_" + tab.toUpper().toLatin1();
    const QString value = qEnvironmentVariable(name.constData()).trimmed();
    const QUrl url(value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return {};
    return value;
}

qint64 LightSenseController::elapsedMs() const
{
    return m_startUs ? (m_clock() - *m_startUs) / 1000 : 0;
}

void LightSenseController::onInit()
{
    qDebug().noquote() << "----onInit----";
}

void LightSenseController::onReady()
{
    qDebug().noquote() << "----onReady----";
}

void LightSenseController::onClose()
{
    qDebug().noquote() << "----onClose----";
    stopconfiguree();
}

void LightSenseController::startconfigure()
{
    m_ssid = m_ssidField;
    m_password = m_passwordField;
    qDebug().noquote() << QStringLiteral("ssid: ") + m_ssid;
    if (m_ssid.isEmpty()) {
        ToastUtil::showWarning(QStringLiteral("WIFI名称不能为空"));
        return;
    }
    // Only the low byte of each character reaches the module: another
    // network's name or password would arrive.
    if (!canTransmit(m_ssid) || !canTransmit(m_password)) {
        ToastUtil::showWarning(QStringLiteral("WIFI名称或密码含有无法传输的字符"));
        return;
    }
    m_frame = frameOf(m_ssid, m_password);
    if (!setHighlight())
        return;
    m_startUs = m_clock();
    m_ticker.stop();
    tick();
}

void LightSenseController::stopconfiguree()
{
    resetHighlight();
    m_ticker.stop();
    m_startUs.reset();
    show(kBlack, kIdleText);
}

void LightSenseController::tick()
{
    if (!m_startUs)
        return;
    const Shown s = shownAt(m_frame, elapsedMs());
    if (s.finished) {
        stopconfiguree();
        return;
    }
    // Every frame is drawn, so a bit's first frame comes at its own time even
    // when it repeats the bit before.
    m_areaColor = s.colour;
    m_statusText = s.status;
    if (m_tickerEnabled)
        m_ticker.start(int(nextTickMs(elapsedMs())));
    emit changed();
}

qint64 LightSenseController::nextTickMs(qint64 elapsedMs)
{
    const qint64 next = elapsedMs < kCountdownMs
        ? (elapsedMs / 1000 + 1) * 1000
        : kCountdownMs + ((elapsedMs - kCountdownMs) / kBitMs + 1) * kBitMs;
    return std::clamp<qint64>(next - elapsedMs, 1, kFrameMs);
}

void LightSenseController::show(quint32 colour, const QString& status)
{
    if (colour == m_areaColor && status == m_statusText)
        return;
    m_areaColor = colour;
    m_statusText = status;
    emit changed();
}

bool LightSenseController::setHighlight()
{
    // Without a backlight there is nothing to raise: the transmission runs.
    if (!PhoneServices::ScreenBrightness::isAvailable())
        return true;
    if (!m_raised)
        m_savedBrightness = PhoneServices::ScreenBrightness::current();
    if (!PhoneServices::ScreenBrightness::set(1.0)) {
        qDebug().noquote() << "Failed to set brightness";
        return false;
    }
    m_raised = true;
    return true;
}

void LightSenseController::resetHighlight()
{
    // Gives the level back as it was before the transmission raised it.
    if (!m_raised)
        return;
    m_raised = false;
    if (m_savedBrightness && !PhoneServices::ScreenBrightness::set(*m_savedBrightness))
        qDebug().noquote() << "Failed to set brightness";
    m_savedBrightness.reset();
}
