// MqttMessageService: measurement frames. Each family's payload becomes one
// record on the device's measurement stream (created when missing). Offsets
// count from the first payload byte; all values big-endian; a sign byte of 1
// means negative (any non-zero byte in the two-channel DC frame).
#include "services/mqtt_message_service.h"

#include "models/measurements.h"
#include "services/device_frame.h"

#include <QDebug>

#include <memory>
#include <new>

namespace
{
using DeviceFrame::Reader;
using DeviceFrame::u16;
using DeviceFrame::u32;

void logLayout(const QString& line)
{
    qDebug().noquote() << line;
}

QString orNull(const std::optional<qint64>& v)
{
    return v ? QString::number(*v) : QStringLiteral("null");
}

// Records of the live path are made and dropped at the frame rate. Each thread
// keeps a free list of blocks of one record size (record and reference counts
// in one block, as make_shared has them), so a frame costs no malloc/free.
// Blocks are plain operator new memory: any thread may release a block into
// its own list, and a thread whose list is gone hands blocks back to the heap.
thread_local bool t_poolsGone = false;

template <std::size_t Size> class BlockPool
{
public:
    ~BlockPool()
    {
        t_poolsGone = true;
        while (m_head) {
            Node* n = m_head;
            m_head = n->next;
            ::operator delete(n);
        }
    }
    void* take()
    {
        if (!m_head)
            return ::operator new(Size);
        Node* n = m_head;
        m_head = n->next;
        --m_count;
        return n;
    }
    void give(void* p)
    {
        if (m_count >= kKeep) {
            ::operator delete(p);
            return;
        }
        Node* n = static_cast<Node*>(p);
        n->next = m_head;
        m_head = n;
        ++m_count;
    }

private:
    struct Node {
        Node* next;
    };
    static constexpr int kKeep = 4096; // enough for a burst in flight, not a hoard
    Node* m_head = nullptr;
    int m_count = 0;
};

template <std::size_t Size> BlockPool<Size>& pool()
{
    static thread_local BlockPool<Size> p;
    return p;
}

template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept { }
    T* allocate(std::size_t n)
    {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        if (n != 1 || t_poolsGone)
            return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(pool<sizeof(T)>().take());
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n != 1 || t_poolsGone) {
            ::operator delete(p);
            return;
        }
        pool<sizeof(T)>().give(p);
    }
    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

template <class T, class... Args> std::shared_ptr<const T> makeRecord(Args&&... args)
{
    return std::allocate_shared<const T>(PoolAllocator<T>(), std::forward<Args>(args)...);
}

// Sign byte and u32 magnitude at `at`; negative when the sign byte is 1.
qint64 signedAt(const quint8* p, int at)
{
    const qint64 v = u32(p, at + 1);
    return p[at] == 1 ? -v : v;
}
}

bool MqttMessageService::_dispatchMeasurement(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    const QDateTime& ts = m_frameTime;
    switch (command) {
    case 0x0805: {
        if (!isModel(model, "H4") && !isModel(model, "H5"))
            return false;
        if (n < 9)
            return true;
        MultimeterNoLcdFields f;
        f.frequency = u16(p, 0);
        f.gear = p[2];
        f.sign = p[3];
        f.rawValue = u32(p, 4);
        f.unit = p[8];
        _addMeasurement(id, makeRecord<MultimeterNoLcdMeasurement>(id, ts, f), false);
        return true;
    }
    case 0x0908: {
        if (!isModel(model, "G4") && !isModel(model, "H5"))
            return false;
        if (n < 6) {
            logLayout(QStringLiteral("数据长度不足，无法解析0x0908消息，需要至少6字节，实际%1字节").arg(n));
            return true;
        }
        DCSignalSourceFields f;
        f.voltageRaw = u16(p, 0);
        f.currentMaRaw = u16(p, 4);
        MeasurementPtr record = makeRecord<DCSignalSourceMeasurement>(id, ts, f);
        _addMeasurement(id, record, false);
        emit deviceMeasurementReported(id, record);
        m_plainFrame = false; // the registry took it in this turn
        return true;
    }
    case 0x0A05:
        if (isModel(model, "D4") || isModel(model, "D5") || isModel(model, "D6")) {
            if (n < 23) {
                logLayout(QStringLiteral("数据长度不足，无法解析0x0A05消息"));
                return true;
            }
            DCVoltageCurrentFields f;
            f.dcvValue = signedAt(p, 6);
            f.dcmaValue = signedAt(p, 12) * 1000;
            f.dcaValue = signedAt(p, 18) * 1000;
            _addMeasurement(id, makeRecord<DCVoltageCurrentMeasurement>(id, ts, f), true);
            return true;
        }
        if (isModel(model, "E5")) {
            if (n < 17)
                return true;
            const int count = p[4];
            if (count != 2)
                logLayout(QStringLiteral("E5设备通道数量不为2: %1").arg(count));
            std::optional<qint64> temp1, temp2;
            if (count >= 1 && p[5] == 7)
                temp1 = signedAt(p, 6);
            if (count >= 2 && count != 1 && p[11] == 7)
                temp2 = signedAt(p, 12);
            if (!temp1 || !temp2) {
                logLayout(QStringLiteral("E5温度数据不完整: temp1=") + orNull(temp1)
                    + QStringLiteral(", temp2=") + orNull(temp2));
                return true;
            }
            _addMeasurement(id,
                makeRecord<TwoChannelTemperatureMeasurement>(
                    id, ts, TwoChannelTemperatureFields { *temp1, *temp2 }),
                true);
            return true;
        }
        if (isModel(model, "A6") || isModel(model, "A7")) {
            if (n < 9) {
                logLayout(QStringLiteral("数据长度不足，无法解析0x0A05消息（A6/A7）"));
                return true;
            }
            const int count = p[4];
            if (count < 1 || count > 7) {
                logLayout(QStringLiteral("通道数量无效: %1").arg(count));
                return true;
            }
            if (n < 6 * count + 5) {
                logLayout(QStringLiteral("数据长度不足，无法解析所有通道数据"));
                return true;
            }
            std::optional<qint64> acv, acc, acp, acs, accos, ace, freq;
            for (int k = 0; k < count; ++k) {
                const int at = 5 + 6 * k;
                const qint64 v = signedAt(p, at + 1);
                switch (p[at]) {
                case 2:
                    acv = v;
                    break;
                case 4:
                    acc = v * 1000;
                    break;
                case 9:
                    acp = v;
                    break;
                case 10:
                    acs = v;
                    break;
                case 11:
                    accos = v;
                    break;
                case 12:
                    ace = v;
                    break;
                case 14:
                    freq = v;
                    break;
                default:
                    break;
                }
            }
            if (!acv || !acc || !acp || !acs || !accos || !ace) {
                logLayout(QStringLiteral("单相交流采集数据不完整: acv=") + orNull(acv)
                    + QStringLiteral(", acc=") + orNull(acc) + QStringLiteral(", acp=") + orNull(acp)
                    + QStringLiteral(", acs=") + orNull(acs) + QStringLiteral(", accos=") + orNull(accos)
                    + QStringLiteral(", ace=") + orNull(ace));
                return true;
            }
            SinglePhaseACFields f { *acv, *acc, *acp, *acs, *accos, *ace, freq };
            _addMeasurement(id, makeRecord<SinglePhaseACMeasurement>(id, ts, f), true);
            return true;
        }
        if (isModel(model, "E6")) {
            if (n < 17) {
                logLayout(QStringLiteral("数据长度不足，无法解析0x0A05消息（E6），需要至少17字节，实际%1字节")
                              .arg(n));
                return true;
            }
            const int count = p[4];
            if (count < 1 || count > 4) {
                logLayout(QStringLiteral("E6设备通道数量异常: %1").arg(count));
                return true;
            }
            std::optional<qint64> temp, humidity;
            for (int k = 0; k < count; ++k) {
                const int at = 5 + 6 * k;
                if (at + 6 > n) {
                    logLayout(QStringLiteral("E6设备数据长度不足，无法解析通道 %1").arg(k));
                    break;
                }
                if (p[at] == 7)
                    temp = signedAt(p, at + 1);
                else if (p[at] == 13)
                    humidity = signedAt(p, at + 1);
            }
            if (!temp || !humidity) {
                logLayout(QStringLiteral("E6温湿度数据不完整: temp=") + orNull(temp)
                    + QStringLiteral(", humidity=") + orNull(humidity));
                return true;
            }
            _addMeasurement(id,
                makeRecord<TemperatureHumidityMeasurement>(
                    id, ts, TemperatureHumidityFields { *temp, *humidity }),
                true);
            return true;
        }
        return false;
    case 0x0F05: {
        const bool a9 = isModel(model, "A9");
        if (!a9 && !isModel(model, "A8"))
            return false;
        const int least = a9 ? 103 : 90;
        if (n < least) {
            logLayout(QStringLiteral("设备ID：") + id
                + QStringLiteral("，数据长度不足，无法解析0x0F05消息，需要至少%1字节，实际%2字节")
                      .arg(least)
                      .arg(n));
            return true;
        }
        Reader r(p, n);
        ThreePhaseACFields f;
        f.acygzdl = r.read4();
        f.acwgzdl = r.read4();
        f.aczyggl = r.read4();
        f.aczwggl = r.read4();
        f.acaygdl = r.read4();
        f.acawgdl = r.read4();
        f.acav = r.read2();
        f.acac = r.read4();
        f.acayggl = r.read4();
        f.acawggl = r.read4();
        f.acae = r.read2();
        f.acbygdl = r.read4();
        f.acbwgdl = r.read4();
        f.acbv = r.read2();
        f.acbc = r.read4();
        f.acbyggl = r.read4();
        f.acbwggl = r.read4();
        f.acbe = r.read2();
        f.accygdl = r.read4();
        f.accwgdl = r.read4();
        f.accv = r.read2();
        f.accc = r.read4();
        f.accyggl = r.read4();
        f.accwggl = r.read4();
        f.acce = r.read2();
        f.acpl = r.read2();
        if (a9) {
            f.acnc = r.read4();
            const auto temp = [&r]() -> std::optional<qint64> {
                const qint64 v = r.readTemp();
                return v == 65535 ? std::nullopt : std::optional<qint64>(v);
            };
            f.acwda = temp();
            f.acwdb = temp();
            f.acwdc = temp();
        }
        _addMeasurement(id, makeRecord<ThreePhaseACMeasurement>(id, ts, f), false);
        return true;
    }
    case 0x1005: {
        if (!isModel(model, "D8"))
            return false;
        if (n < 79)
            return true;
        BatteryVoltageFields f;
        f.cellCount = qBound(0, int(p[3]), 32);
        Reader r(p, n, 4);
        f.currentRaw = r.readSigned16();
        f.temp1Raw = r.readTemp16();
        f.temp2Raw = r.readTemp16();
        const qint64 total = qint16(u16(p, 13));
        f.totalVoltageRaw = p[1] >= 3 ? total * 10 : total;
        for (int c = 0; c < BatteryVoltageFields::kCells; ++c)
            f.cellVoltageRaw[c] = qint16(u16(p, 15 + 2 * c));
        _addMeasurement(id, makeRecord<BatteryVoltageMeasurement>(id, ts, std::move(f)), false);
        return true;
    }
    case 0x1105: {
        if (!isModel(model, "D7"))
            return false;
        if (n < 51) {
            logLayout(QStringLiteral("数据长度不足，无法解析0x1105消息，需要至少51字节，实际%1字节").arg(n));
            return true;
        }
        // Here every non-zero sign byte means negative.
        const auto sv = [p](int at) {
            const qint64 v = u32(p, at + 1);
            return p[at] != 0 ? -v : v;
        };
        MultiChannelDCFields f;
        f.dcv1Value = sv(5);
        f.dci1Value = sv(10);
        f.dcp1Value = sv(15);
        f.dce1ForwardValue = u32(p, 20);
        f.dce1ReverseValue = u32(p, 24);
        f.dcv2Value = sv(28);
        f.dci2Value = sv(33);
        f.dcp2Value = sv(38);
        f.dce2ForwardValue = u32(p, 43);
        f.dce2ReverseValue = u32(p, 47);
        _addMeasurement(id, makeRecord<MultiChannelDCMeasurement>(id, ts, f), true);
        return true;
    }
    case 0x1205: {
        if (!isModel(model, "D3") && !isModel(model, "A3"))
            return false;
        if (n < 5) {
            logLayout(QStringLiteral("数据长度不足，无法解析0x1205消息（D3/A3），需要至少5字节，实际%1字节")
                          .arg(n));
            return true;
        }
        _addMeasurement(
            id, makeRecord<SingleVoltageMeasurement>(id, ts, SingleVoltageFields { signedAt(p, 0) }), false);
        return true;
    }
    case 0x1305: {
        if (!isModel(model, "D9"))
            return false;
        if (n < 10) {
            logLayout(QStringLiteral("数据长度不足，无法解析0x1305消息（D9）"));
            return true;
        }
        TransmitterFields f;
        f.channel = p[4];
        f.measuredValue = signedAt(p, 5);
        if (f.channel == 0 || f.channel == 1) {
            if (n < 16) {
                logLayout(QStringLiteral("数据长度不足，无法解析0x1305消息（D9 转换模式）"));
                return true;
            }
            f.convertedSign = p[10];
            f.convertedRawValue = u32(p, 11);
            f.decimals = p[15];
            f.unit = n > 16 ? QString::fromUtf8(reinterpret_cast<const char*>(p + 16), n - 16) : QString();
        }
        _addMeasurement(id, makeRecord<TransmitterMeasurement>(id, ts, std::move(f)), true);
        return true;
    }
    default:
        return false;
    }
}
