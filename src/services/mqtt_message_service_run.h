#pragma once

// The live decoder's run of streaming frames (see MqttMessageService::Run):
// one loop per measurement layout, with the layout's decoder inlined into it.
// Included by the files that build the loops and route publications.

#include "services/device_frame.h"
#include "services/mqtt_message_service.h"

#include <QtGlobal>

#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mqtt_run
{
// Equality of two short byte strings (topics) in word loads, without a call
// or a loop up to 32 bytes: on every publication's path. The words overlap
// where the length is not a multiple of eight.
inline bool sameBytes(std::string_view a, std::string_view b)
{
    const size_t n = a.size();
    if (n != b.size())
        return false;
    if (n < 8 || n > 32)
        return a == b;
    auto word = [](const char* p) {
        quint64 w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    const char* x = a.data();
    const char* y = b.data();
    quint64 diff = (word(x) ^ word(y)) | (word(x + n - 8) ^ word(y + n - 8));
    if (n > 16)
        diff |= (word(x + 8) ^ word(y + 8)) | (word(x + n - 16) ^ word(y + n - 16));
    return diff == 0;
}

// A run's topic, held as the words sameBytes would read from it: a
// publication's topic is then compared without reading the run's again. From
// 16 to 32 bytes (a device topic is 21) it is held as its first and its last
// 16 bytes, compared in two vector loads.
class TopicKey
{
public:
    explicit TopicKey(std::string_view topic)
        : m_topic(topic)
    {
        const size_t n = topic.size();
        m_words = n >= 8 && n <= 32;
        if (!m_words)
            return;
#if defined(__SSE2__)
        m_blocks = n >= 16;
        if (m_blocks) {
            m_b[0] = block(topic.data());
            m_b[1] = block(topic.data() + n - 16);
            return;
        }
#endif
        m_w[0] = word(topic.data());
        m_w[1] = word(topic.data() + n - 8);
        m_w[2] = n > 16 ? word(topic.data() + 8) : m_w[0];
        m_w[3] = n > 16 ? word(topic.data() + n - 16) : m_w[1];
    }
    bool matches(std::string_view other) const
    {
        const size_t n = m_topic.size();
        if (other.size() != n)
            return false;
        const char* y = other.data();
#if defined(__SSE2__)
        if (m_blocks) [[likely]] {
            const __m128i diff
                = _mm_or_si128(_mm_xor_si128(block(y), m_b[0]), _mm_xor_si128(block(y + n - 16), m_b[1]));
            return _mm_movemask_epi8(_mm_cmpeq_epi8(diff, _mm_setzero_si128())) == 0xFFFF;
        }
#endif
        if (!m_words) [[unlikely]]
            return other == m_topic;
        // Up to 16 bytes the first and last words are read twice: no branch on the length.
        return ((word(y) ^ m_w[0]) | (word(y + n - 8) ^ m_w[1]) | (word(y + (n > 16 ? 8 : 0)) ^ m_w[2])
                   | (word(y + (n > 16 ? n - 16 : n - 8)) ^ m_w[3]))
            == 0;
    }

private:
    static quint64 word(const char* p)
    {
        quint64 w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    std::string_view m_topic;
    quint64 m_w[4] {};
    bool m_words = false;
#if defined(__SSE2__)
    static __m128i block(const char* p)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    __m128i m_b[2] {};
    bool m_blocks = false;
#endif
};

// A run's first 16 frame bytes as two words, and the reserved byte (13) left
// out of the second: a message's beginning is compared in two loads.
class FrameHead
{
public:
    explicit FrameHead(const unsigned char (&header)[16])
    {
        std::memcpy(m_w, header, sizeof m_w);
        static constexpr unsigned char kKeep[8] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF };
        std::memcpy(&m_keep, kKeep, sizeof m_keep);
        m_w[1] &= m_keep;
    }
    // The message holds at least 16 bytes.
    bool matches(const char* bytes) const
    {
        quint64 w[2];
        std::memcpy(w, bytes, sizeof w);
        return ((w[0] ^ m_w[0]) | ((w[1] & m_keep) ^ m_w[1])) == 0;
    }

private:
    quint64 m_w[2];
    quint64 m_keep;
};

}

template <MqttMessageService::MeasurementDecoder Decode, bool LogsCreation>
size_t MqttMessageService::_runWith(MqttMessageService& self, const MqttIncoming* messages, size_t count)
{
    // Held here: nothing on this path changes them, and the compiler need not
    // read them again after each record.
    MeasurementStream& stream = *self.m_run.stream;
    const int length = self.m_run.length;
    const mqtt_run::FrameHead head(self.m_run.header);
    const mqtt_run::TopicKey topic(self.m_lastTxTopic);
    const QString deviceId = self.m_lastTxTopicId;
    const QStringView model = QStringView(deviceId).left(2);
    int budget = self.m_stampBudget;
    size_t i = 0;
    for (; i < count; ++i) {
        const MqttIncoming& message = messages[i];
        const char* data = message.payload.data();
        const auto* bytes = reinterpret_cast<const quint8*>(data);
        // The full path's checks, with the start byte, the length (in range:
        // the run's first frame passed them), the id bytes and the command
        // compared with the run's at once; anything else leaves the run to it.
        if (!topic.matches(message.topic) || message.payload.size() < size_t(length) || !head.matches(data)
            || !DeviceFrame::checksumHolds(bytes, length) || bytes[length - 1] != DeviceFrame::kEnd)
            break;
        if (--budget < 0) {
            self._stampNow();
            budget = kFramesPerStamp - 1;
        }
        MeasurementPtr record
            = Decode(deviceId, model, self.m_frameTime, bytes + 16, length - DeviceFrame::kOverhead);
        if (!record) {
            // The layout refused the payload and said why; as after any frame
            // that added nothing, the next one reads the clock and takes the full path.
            self.m_stampBudget = 0;
            self.m_run.loop = nullptr;
            return i + 1;
        }
        if (!self.m_run.loop) [[unlikely]] {
            // A log line's handler ended the run meanwhile (the streams, the
            // link or a new listener of every publication): this record and
            // the rest of the batch go the full path's way.
            self.m_plainFrame = false;
            self._addMeasurement(deviceId, std::move(record), LogsCreation);
            self.m_stampBudget = self.m_plainFrame ? budget : 0;
            return i + 1;
        }
        stream.add(std::move(record));
    }
    self.m_stampBudget = budget;
    return i;
}
