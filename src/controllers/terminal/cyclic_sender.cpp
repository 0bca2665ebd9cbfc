#include "controllers/terminal/cyclic_sender.h"

CyclicSender::CyclicSender(std::function<void()> tick, QObject* parent)
    : QObject(parent)
    , m_tick(std::move(tick))
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_tick)
            m_tick();
    });
}

bool CyclicSender::start(int periodMs)
{
    if (periodMs < kMinPeriodMs) {
        stop();
        return false;
    }
    const bool was = isRunning();
    m_timer.start(periodMs);
    if (!was)
        emit runningChanged(true);
    return true;
}

void CyclicSender::stop()
{
    if (!isRunning())
        return;
    m_timer.stop();
    emit runningChanged(false);
}

std::optional<int> CyclicSender::parsePeriod(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < kMinPeriodMs)
        return std::nullopt;
    return v;
}
