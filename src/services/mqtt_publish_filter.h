#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class MqttDropTally;

// Bytes waiting to be written to one socket: appended at the end, written
// from the front. The storage is kept and reused, so a steady stream makes
// no allocation.
class MqttRelayBytes
{
public:
    size_t size() const { return m_bytes.size() - m_front; }
    bool empty() const { return size() == 0; }
    const char* data() const { return m_bytes.data() + m_front; }
    void append(const char* data, size_t n);
    void consume(size_t n);

private:
    std::vector<char> m_bytes;
    size_t m_front = 0;
};

// The two byte streams between the broker and the library, cut at packet
// boundaries (fixed header: type and flags, then the remaining length in up to
// four bytes). The library reads a packet whole into memory and copies a
// publication's payload before its message callback can refuse it, so a
// publication longer than the bounds is skipped here, by its header, as it
// streams past: never held, counted in the tally, its topic kept only as far
// as the tally's line shows it.
// A skipped publication of QoS 1 or 2 is acknowledged here (PUBACK, PUBREC)
// as the broker expects; a PUBREL that follows reaches the library, which
// answers it with PUBCOMP for an id it does not know. Acknowledgements leave
// in the order their publications came, among the library's own: one waits
// until the library has acknowledged every publication it got before it, and
// goes between two of the library's packets.
// A remaining length of more than four bytes, a publication of QoS 3 skipped
// here, or a packet of any other type longer than a broker ever sends a
// client, ends the connection, as the library would end it (the other packets
// the library refuses itself).
class MqttPublishFilter
{
public:
    MqttPublishFilter(size_t maxTopicBytes, size_t maxPayloadBytes, MqttDropTally& tally);

    // The longest packet of a type other than PUBLISH passed on: a broker
    // sends a client nothing longer than a SUBACK of a few hundred topics.
    static constexpr uint32_t kMaxControlPacket = 64 * 1024;
    // How many acknowledgements may wait for their turn before the broker's
    // side is read no further.
    static constexpr size_t kMaxWaiting = 4096;

    // Broker to library: what the library gets is appended to `toLibrary`,
    // acknowledgements of skipped publications to `toBroker`. False once the
    // stream is malformed: the connection ends (what came before still goes).
    bool fromBroker(const char* data, size_t n, MqttRelayBytes& toLibrary, MqttRelayBytes& toBroker);
    // Library to broker: passed on as it is, with the acknowledgements whose
    // turn has come between its packets.
    void fromLibrary(const char* data, size_t n, MqttRelayBytes& toBroker);
    // Too many acknowledgements wait: read the broker no further for now.
    bool backedUp() const { return m_turns.size() >= kMaxWaiting; }

    // Every publication skipped so far.
    uint64_t skipped() const { return m_skipped; }

private:
    enum class Stage { Header, TopicLength, Forward, SkipTopic, SkipId, Skip };
    // A publication of QoS 1 or 2 in the order it came: the library's own to
    // acknowledge, or one skipped here with its acknowledgement.
    struct Turn {
        bool ours;
        uint8_t ack[4];
    };

    bool _headerByte(uint8_t b, MqttRelayBytes& toLibrary);
    bool _decide(MqttRelayBytes& toLibrary);
    void _skipped(MqttRelayBytes& toBroker);
    void _flushTurns(MqttRelayBytes& toBroker);

    size_t m_maxTopic;
    size_t m_maxPayload;
    MqttDropTally& m_tally;

    // Broker to library.
    Stage m_stage = Stage::Header;
    uint8_t m_header[7] = {};
    size_t m_headerSize = 0;
    size_t m_lengthEnd = 0; // where the remaining length ended in m_header
    uint32_t m_length = 0;
    int m_shift = 0;
    uint32_t m_left = 0; // bytes of the packet (or of its topic) still to come
    uint32_t m_topicLength = 0;
    std::string m_topic; // cut short
    uint8_t m_id[2] = {};
    size_t m_idSize = 0;
    uint64_t m_skipped = 0;
    std::deque<Turn> m_turns;

    // Library to broker: where its packet boundaries are.
    bool m_outHeader = true;
    uint8_t m_outType = 0;
    size_t m_outHeaderSize = 0;
    uint32_t m_outLength = 0;
    int m_outShift = 0;
    uint32_t m_outLeft = 0;
};
