#include "services/mqtt_drop_tally.h"

#include <QDebug>
#include <QString>

void MqttDropTally::drop(std::string_view topic, qint64 count)
{
    std::lock_guard lock(m_mutex);
    m_untold += count;
    m_total += count;
    m_topic.assign(topic.substr(0, kTopicShown));
    if (topic.size() > kTopicShown)
        m_topic.append("...");
    if (!m_sinceLine.isValid() || m_sinceLine.elapsed() >= 1000)
        _write();
}

void MqttDropTally::flush()
{
    std::lock_guard lock(m_mutex);
    if (m_untold > 0)
        _write();
}

qint64 MqttDropTally::total() const
{
    std::lock_guard lock(m_mutex);
    return m_total;
}

void MqttDropTally::_write()
{
    qDebug().noquote() << QStringLiteral("%1: %2 条 (主题 %3)")
                              .arg(QString::fromUtf8(m_what))
                              .arg(m_untold)
                              .arg(QString::fromUtf8(m_topic.data(), qsizetype(m_topic.size())));
    m_untold = 0;
    m_sinceLine.start();
}
