/*
 * Two state machines, one for each direction, follow MQTT packets through a relay in whatever
 * pieces the bytes arrive. From the broker, header bytes are held back until the packet's fate is
 * known; then its body is streamed on or counted past. Publications of QoS 1 and 2 enter m_turns,
 * which ties the directions together: an acknowledgement made here leaves that queue only while
 * the library's stream stands between two packets. Partial packets live in the members, so each
 * stream must be fed in order and without gaps.
 */
#include "services/mqtt_publish_filter.h"

#include "services/mqtt_drop_tally.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace mqtt_publish_filter
{
constexpr uint8_t kPublish = 3;
constexpr uint8_t kPuback = 4;
constexpr uint8_t kPubrec = 5;
// The remaining length takes at most four bytes.
constexpr int kMaxLengthShift = 21;
// The topic bytes kept of a skipped publication: enough for the tally to
// show its part and tell that more followed.
constexpr size_t kTopicKept = MqttDropTally::kTopicShown + 1;
}

// The data must not lie in this buffer, whose bytes may move here. With a capacity of 100, 90
// bytes stored and 60 of them written, adding 20 would need 110: the 60 go first, and 30 + 20 fit
// without an allocation.
void MqttRelayBytes::append(const char* data, size_t n)
{
    if (n == 0)
        return;
    // What was written goes before the storage grows.
    if (m_front > 0 && m_bytes.size() + n > m_bytes.capacity()) {
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + std::ptrdiff_t(m_front));
        m_front = 0;
    }
    m_bytes.insert(m_bytes.end(), data, data + n);
}

void MqttRelayBytes::consume(size_t n)
{
    // Clamped, so that m_front cannot pass the end and make size() wrap.
    m_front += std::min(n, size());
    if (m_front == m_bytes.size()) {
        m_bytes.clear();
        m_front = 0;
    }
}

// The tally is held by reference and must outlive the filter.
MqttPublishFilter::MqttPublishFilter(size_t maxTopicBytes, size_t maxPayloadBytes, MqttDropTally& tally)
    : m_maxTopic(maxTopicBytes)
    , m_maxPayload(maxPayloadBytes)
    , m_tally(tally)
{
}

bool MqttPublishFilter::fromBroker(
    const char* data, size_t n, MqttRelayBytes& toLibrary, MqttRelayBytes& toBroker)
{
    using namespace mqtt_publish_filter;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    size_t i = 0;
    while (i < n) {
        switch (m_stage) {
        case Stage::Header:
        case Stage::TopicLength:
            if (!_headerByte(bytes[i++], toLibrary))
                return false;
            break;
        case Stage::Forward: {
            const size_t take = std::min<size_t>(m_left, n - i);
            toLibrary.append(data + i, take);
            i += take;
            m_left -= uint32_t(take);
            if (m_left == 0)
                m_stage = Stage::Header;
            break;
        }
        case Stage::SkipTopic: {
            const size_t take = std::min<size_t>(m_topicLength, n - i);
            // Once kTopicKept bytes are held this is 0, and the rest of the topic is only counted.
            const size_t keep = std::min(take, kTopicKept - std::min(kTopicKept, m_topic.size()));
            m_topic.append(data + i, keep);
            i += take;
            m_topicLength -= uint32_t(take);
            m_left -= uint32_t(take);
            // The first header byte is still in m_header, though m_headerSize is 0 again; its QoS
            // bits tell whether a packet id follows the topic.
            if (m_topicLength == 0)
                m_stage = (m_header[0] & 0x06) != 0 ? Stage::SkipId : Stage::Skip;
            break;
        }
        case Stage::SkipId:
            m_id[m_idSize++] = bytes[i++];
            --m_left;
            if (m_idSize == 2)
                m_stage = Stage::Skip;
            break;
        case Stage::Skip: {
            const size_t take = std::min<size_t>(m_left, n - i);
            i += take;
            m_left -= uint32_t(take);
            break;
        }
        }
        // Tested after every step, so a publication with an empty payload ends with its last topic
        // or id byte, not with the next packet's first.
        if (m_left == 0 && m_stage == Stage::Skip)
            _skipped(toBroker);
    }
    return true;
}

// One byte of a fixed header, or of a publication's topic length: once the
// header is whole, the packet is passed on or skipped.
bool MqttPublishFilter::_headerByte(uint8_t b, MqttRelayBytes& toLibrary)
{
    using namespace mqtt_publish_filter;
    m_header[m_headerSize++] = b;
    // With a one-byte remaining length m_lengthEnd is 2, and the decision falls at the fourth
    // header byte.
    if (m_stage == Stage::TopicLength)
        return m_headerSize < m_lengthEnd + 2 || _decide(toLibrary);
    if (m_headerSize == 1) {
        m_length = 0;
        m_shift = 0;
        return true;
    }
    // Seven bits a byte, the lowest first: 0xC1 0x02 gives 0x41 + (2 << 7) = 321. A fourth byte
    // that announces another makes the shift 28, over the limit of 21.
    m_length |= uint32_t(b & 0x7f) << m_shift;
    if (b & 0x80) {
        m_shift += 7;
        return m_shift <= kMaxLengthShift;
    }
    const uint8_t type = m_header[0] >> 4;
    if (type == kPublish && m_length >= 2) {
        // The topic's length decides, two bytes on.
        m_lengthEnd = m_headerSize;
        m_stage = Stage::TopicLength;
        return true;
    }
    if (type != kPublish && m_length > kMaxControlPacket)
        return false;
    toLibrary.append(reinterpret_cast<const char*>(m_header), m_headerSize);
    m_headerSize = 0;
    m_left = m_length;
    m_stage = m_left > 0 ? Stage::Forward : Stage::Header;
    return true;
}

bool MqttPublishFilter::_decide(MqttRelayBytes& toLibrary)
{
    // For QoS 1, a remaining length of 100 and a topic of 20 bytes, body is 98 and the payload 98
    // - 20 - 2 = 76. The caller has checked m_length >= 2, and `whole` is tested before the
    // payload is computed, so neither subtraction wraps.
    const size_t at = m_headerSize - 2;
    m_topicLength = uint32_t(m_header[at]) << 8 | m_header[at + 1];
    const uint8_t qos = (m_header[0] >> 1) & 0x03;
    const uint32_t idSize = qos > 0 ? 2 : 0;
    const uint32_t body = m_length - 2;
    const bool whole = body >= m_topicLength + idSize;
    // What the library takes (or refuses itself) goes on, the lengths after
    // the topic's length as they were.
    if (!whole || (m_topicLength <= m_maxTopic && body - m_topicLength - idSize <= m_maxPayload)) {
        toLibrary.append(reinterpret_cast<const char*>(m_header), m_headerSize);
        m_headerSize = 0;
        // Queued as the library's own, so that acknowledgements made here for later publications
        // wait behind it.
        if (qos == 1 || qos == 2)
            m_turns.push_back({ false, {} });
        m_left = body;
        m_stage = m_left > 0 ? Stage::Forward : Stage::Header;
        return true;
    }
    if (qos == 3)
        return false;
    m_headerSize = 0;
    m_left = body;
    m_topic.clear();
    m_idSize = 0;
    m_stage = m_topicLength > 0 ? Stage::SkipTopic : (idSize > 0 ? Stage::SkipId : Stage::Skip);
    return true;
}

void MqttPublishFilter::_skipped(MqttRelayBytes& toBroker)
{
    ++m_skipped;
    m_tally.drop(std::string_view(m_topic));
    m_stage = Stage::Header;
    const uint8_t qos = (m_header[0] >> 1) & 0x03;
    if (qos == 0)
        return;
    const uint8_t type = qos == 1 ? mqtt_publish_filter::kPuback : mqtt_publish_filter::kPubrec;
    // A whole four-byte packet: type, remaining length 2, and the id's bytes in the order they
    // came.
    m_turns.push_back({ true, { uint8_t(type << 4), 2, m_id[0], m_id[1] } });
    // In the middle of a library packet these bytes would break it apart; fromLibrary() then
    // flushes at that packet's end.
    if (m_outHeader && m_outHeaderSize == 0)
        _flushTurns(toBroker);
}

void MqttPublishFilter::_flushTurns(MqttRelayBytes& toBroker)
{
    while (!m_turns.empty() && m_turns.front().ours) {
        toBroker.append(reinterpret_cast<const char*>(m_turns.front().ack), 4);
        m_turns.pop_front();
    }
}

void MqttPublishFilter::fromLibrary(const char* data, size_t n, MqttRelayBytes& toBroker)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    size_t i = 0;
    // Start of the bytes not yet passed on; a packet is copied up to its end before any
    // acknowledgement is put behind it.
    size_t from = 0;
    while (i < n) {
        if (!m_outHeader) {
            const size_t take = std::min<size_t>(m_outLeft, n - i);
            i += take;
            m_outLeft -= uint32_t(take);
        } else {
            const uint8_t b = bytes[i++];
            if (m_outHeaderSize++ == 0) {
                m_outType = b >> 4;
                m_outLength = 0;
                m_outShift = 0;
                continue;
            }
            m_outLength |= uint32_t(b & 0x7f) << m_outShift;
            m_outShift += 7;
            if (b & 0x80)
                continue;
            m_outHeader = false;
            m_outLeft = m_outLength;
        }
        // A packet without a body, such as PINGREQ (0xC0 0x00), ends with its length byte.
        if (m_outHeader || m_outLeft > 0)
            continue;
        // One of the library's packets ends here: an acknowledgement of its
        // own takes its publication's turn, and ours that follow go next.
        m_outHeader = true;
        m_outHeaderSize = 0;
        toBroker.append(data + from, i - from);
        from = i;
        // Matched by order and not by id: this relies on the library acknowledging publications in
        // the order it got them.
        if (m_outType == mqtt_publish_filter::kPuback || m_outType == mqtt_publish_filter::kPubrec) {
            const auto own
                = std::find_if(m_turns.begin(), m_turns.end(), [](const Turn& t) { return !t.ours; });
            if (own != m_turns.end())
                m_turns.erase(own);
        }
        _flushTurns(toBroker);
    }
    // The beginning of an unfinished packet goes out now; m_outHeader and m_outHeaderSize keep
    // acknowledgements out until it is complete.
    toBroker.append(data + from, n - from);
}
