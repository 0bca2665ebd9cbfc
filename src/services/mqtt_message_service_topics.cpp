// MqttMessageService: the topics of a connection and their subscriptions.
// A long list of changes goes to the link in slices (offthread::Slices), the
// window's loop turning between them; a short one in the turn that asks.
#include "services/mqtt_message_service.h"

#include "platform/off_thread.h"
#include "services/mqtt_client_link.h"

#include <QDebug>
#include <QSet>

#include <utility>

namespace mqtt_message_service_topics
{
const QString kNoticePrefix = QStringLiteral("app_notice/");
const QString kDeviceTxPrefix = QStringLiteral("device_txd/");
}

QStringList MqttMessageService::_topicsFor(const QString& phone, const QStringList& deviceIds)
{
    using namespace mqtt_message_service_topics;
    QStringList topics;
    topics.reserve(deviceIds.size() + 1);
    topics.push_back(kNoticePrefix + phone);
    for (const QString& id : deviceIds)
        topics.push_back(kDeviceTxPrefix + id);
    return topics;
}

QCoro::Task<QStringList> MqttMessageService::_topicsOf(QString phone, QStringList deviceIds)
{
    if (deviceIds.size() <= offthread::Slices::kMaxSteps)
        co_return _topicsFor(phone, deviceIds);
    auto make = [phone, deviceIds] { return _topicsFor(phone, deviceIds); };
    QCoro::Task<QStringList> making = offthread::run(std::move(make));
    co_return co_await making;
}

namespace mqtt_message_service_topics
{

// How a live link's subscriptions move from one list of topics to the next.
struct Moves {
    QSet<QString> wanted;
    QStringList gone; // in the old list's order
    QStringList added; // in the new list's order
};

Moves movesBetween(const QStringList& old, const QStringList& topics)
{
    Moves m;
    m.wanted = QSet<QString>(topics.begin(), topics.end());
    const QSet<QString> had(old.begin(), old.end());
    for (const QString& topic : old)
        if (!m.wanted.contains(topic))
            m.gone.push_back(topic);
    for (const QString& topic : topics)
        if (!had.contains(topic))
            m.added.push_back(topic);
    return m;
}

}

QCoro::Task<void> MqttMessageService::_resubscribe(QStringList topics)
{
    using namespace mqtt_message_service_topics;
    QPointer<MqttMessageService> self(this);
    const quint64 move = ++m_moves;
    const quint64 generation = m_link ? m_link->generation() : 0;
    QStringList old = m_topics;
    Moves moves;
    if (old.size() + topics.size() <= offthread::Slices::kMaxSteps) {
        moves = movesBetween(old, topics);
    } else {
        auto find = [old, topics] { return movesBetween(old, topics); };
        QCoro::Task<Moves> finding = offthread::run(std::move(find));
        moves = co_await finding;
        // A newer move, or a new link, has its own.
        if (!self || move != m_moves || !m_link || m_link->generation() != generation)
            co_return;
    }
    m_topics = topics;
    // A long list's texts are freed on the pool (one by one, they would hold the window).
    offthread::release(std::move(old));
    if (m_topicChangeAt < m_topicChanges.size()) {
        // What still waits stays in its place; a subscription no longer
        // wanted is passed over when its turn comes.
        m_wantedTopics = std::make_shared<const QSet<QString>>(std::move(moves.wanted));
    } else {
        _dropTopicChanges();
    }
    m_topicChanges.reserve(m_topicChanges.size() + moves.gone.size() + moves.added.size());
    for (const QString& topic : std::as_const(moves.gone))
        m_topicChanges.push_back({ topic, TopicChange::Unsubscribe });
    for (const QString& topic : std::as_const(moves.added))
        m_topicChanges.push_back({ topic, TopicChange::Resubscribe });
    offthread::release(std::move(moves));
    _applyTopicChanges();
}

void MqttMessageService::_subscribeAll()
{
    if (!m_link)
        return;
    _dropTopicChanges();
    m_topicChanges.reserve(m_topics.size());
    for (const QString& topic : std::as_const(m_topics))
        m_topicChanges.push_back({ topic, TopicChange::Subscribe });
    _applyTopicChanges();
}

void MqttMessageService::_applyTopicChanges()
{
    // A call to the link costs more than reading the clock: it is read every time.
    offthread::Slices slices(offthread::Slices::kMaxSteps, offthread::Slices::kBudget, 1);
    while (m_link && m_topicChangeAt < m_topicChanges.size()) {
        const TopicChange change = m_topicChanges[m_topicChangeAt++];
        const bool unsubscribe = change.kind == TopicChange::Unsubscribe;
        if (!unsubscribe && m_wantedTopics && !m_wantedTopics->contains(change.topic))
            continue;
        if (auto r = unsubscribe ? m_link->unsubscribe(change.topic) : m_link->subscribe(change.topic); !r) {
            // The connection dropped meanwhile; the reconnect subscribes again.
            if (unsubscribe) {
                qDebug().noquote() << "MQTT取消订阅失败: " + r.error();
            } else if (change.kind == TopicChange::Resubscribe) {
                qDebug().noquote() << "MQTT订阅失败: " + r.error();
            } else {
                qDebug().noquote() << "MQTT初始化异常: " + r.error();
                if (m_awaitingConnect || !m_listening) {
                    _destroyClient();
                    // Dropped right after the connect: a later attempt connects again.
                    if (r.code() == MqttClientLink::kNoConnection)
                        _scheduleRetry();
                }
                break;
            }
        }
        if (m_topicChangeAt < m_topicChanges.size() && slices.spent()) {
            if (!m_topicChangesScheduled) {
                m_topicChangesScheduled = true;
                // The changes belong to the link of now: a new one replaces them.
                offthread::atEndOfNextStep(this, [this] {
                    m_topicChangesScheduled = false;
                    _applyTopicChanges();
                });
            }
            return;
        }
    }
    _dropTopicChanges();
}

void MqttMessageService::_dropTopicChanges()
{
    m_topicChangeAt = 0;
    if (m_wantedTopics)
        offthread::release(std::exchange(m_wantedTopics, {}));
    if (m_topicChanges.size() > offthread::Slices::kMaxSteps)
        offthread::release(std::exchange(m_topicChanges, {}));
    else
        m_topicChanges.clear();
}
