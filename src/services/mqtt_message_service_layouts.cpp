// MqttMessageService: measurement frames. Each family's payload becomes one
// record on the device's measurement stream (created when missing). Offsets
// count from the first payload byte; all values big-endian; a sign byte of 1
// means negative (any non-zero byte in the two-channel DC frame).
#include "services/mqtt_message_service.h"

#include "models/measurements.h"
#include "platform/log_categories.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service_run.h"

#include <memory>
#include <new>

namespace
{
using DeviceFrame::Reader;
using DeviceFrame::u16;
using DeviceFrame::u32;

QString orNull(const std::optional<qint64>& v)
{
    return v ? QString::number(*v) : QStringLiteral("null");
}

// Records of the live path are made and dropped at the frame rate. Each thread
// keeps a free list of blocks of one record size (record and reference counts
// in one block, as make_shared has them), so a frame costs no malloc/free.
// Blocks are plain operator new memory: any thread may release a block into
// its own list, and a thread whose list is gone hands blocks back to the heap.
//
// The list itself is plain data, set up before the thread runs: taking and
// giving a block reads it without a check that it was constructed. The first
// block given registers the clean-up that empties the list at thread exit.
template <std::size_t Size> struct FreeList {
    struct Node {
        Node* next;
    };
    static constexpr int kKeep = 4096; // enough for a burst in flight, not a hoard
    Node* head = nullptr;
    int room = 0; // blocks the list may still take: 0 before its clean-up is registered and after it ran
    bool begun = false; // the clean-up is registered
};
template <std::size_t Size> constinit thread_local FreeList<Size> t_freeList;

template <std::size_t Size> struct FreeListCleanUp {
    ~FreeListCleanUp()
    {
        FreeList<Size>& list = t_freeList<Size>;
        list.room = 0;
        while (list.head) {
            auto* n = list.head;
            list.head = n->next;
            ::operator delete(n);
        }
    }
};

template <std::size_t Size> void* takeBlock()
{
    FreeList<Size>& list = t_freeList<Size>;
    if (auto* n = list.head) {
        list.head = n->next;
        ++list.room;
        return n;
    }
    return ::operator new(Size);
}

template <std::size_t Size> Q_NEVER_INLINE void giveBlockSlowly(void* p)
{
    FreeList<Size>& list = t_freeList<Size>;
    if (list.begun) {
        // Full, or the thread is ending.
        ::operator delete(p);
        return;
    }
    list.begun = true;
    static thread_local FreeListCleanUp<Size> cleanUp;
    (void)&cleanUp;
    list.room = FreeList<Size>::kKeep - 1;
    auto* n = static_cast<typename FreeList<Size>::Node*>(p);
    n->next = list.head;
    list.head = n;
}

template <std::size_t Size> void giveBlock(void* p)
{
    FreeList<Size>& list = t_freeList<Size>;
    if (list.room <= 0) {
        giveBlockSlowly<Size>(p);
        return;
    }
    auto* n = static_cast<typename FreeList<Size>::Node*>(p);
    n->next = list.head;
    list.head = n;
    --list.room;
}

template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept { }
    T* allocate(std::size_t n)
    {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        static_assert(sizeof(T) >= sizeof(void*));
        if (n != 1)
            return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(takeBlock<sizeof(T)>());
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        giveBlock<sizeof(T)>(p);
    }
    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

template <class T, class... Args> std::shared_ptr<const T> makeRecord(Args&&... args)
{
    return std::allocate_shared<const T>(PoolAllocator<T>(), std::forward<Args>(args)...);
}

// Sign byte and u32 magnitude at `at`; negative when the sign byte is 1.
Q_ALWAYS_INLINE qint64 signedAt(const quint8* p, int at)
{
    const qint64 v = u32(p, at + 1);
    return p[at] == 1 ? -v : v;
}

// ---- the layouts: each turns one payload into its family's record, or into
// null when the payload is too short (logged where the family logs it) ----

Q_ALWAYS_INLINE MeasurementPtr multimeterNoLcd(
    const QString& id, QStringView, const QDateTime& ts, const quint8* p, int n)
{
    if (n < 9)
        return nullptr;
    MultimeterNoLcdFields f;
    f.frequency = u16(p, 0);
    f.gear = p[2];
    f.sign = p[3];
    f.rawValue = u32(p, 4);
    f.unit = p[8];
    return makeRecord<MultimeterNoLcdMeasurement>(id, ts, f);
}

Q_ALWAYS_INLINE MeasurementPtr dcSignalSource(
    const QString& id, QStringView, const QDateTime& ts, const quint8* p, int n)
{
    if (n < 6) {
        qCDebug(lcReadings).noquote()
            << (QStringLiteral("数据长度不足，无法解析0x0908消息，需要至少6字节，实际%1字节").arg(n));
        return nullptr;
    }
    DCSignalSourceFields f;
    f.voltageRaw = u16(p, 0);
    f.currentMaRaw = u16(p, 4);
    return makeRecord<DCSignalSourceMeasurement>(id, ts, f);
}

Q_ALWAYS_INLINE MeasurementPtr dcVoltageCurrent(
    const QString& id, QStringView, const QDateTime& ts, const quint8* p, int n)
{
    if (n < 23) {
        qCDebug(lcReadings).noquote() << (QStringLiteral("数据长度不足，无法解析0x0A05消息"));
        return nullptr;
    }
    DCVoltageCurrentFields f;
    f.dcvValue = signedAt(p, 6);
    f.dcmaValue = signedAt(p, 12) * 1000;
    f.dcaValue = signedAt(p, 18) * 1000;
    return makeRecord<DCVoltageCurrentMeasurement>(id, ts, f);
}

Q_ALWAYS_INLINE MeasurementPtr twoChannelTemperature(
    const QString& id, QStringView, const QDateTime& ts, const quint8* p, int n)
{
    if (n < 17)
        return nullptr;
    const int count = p[4];
    if (count != 2)
        qCDebug(lcReadings).noquote() << (QStringLiteral("E5设备通道数量不为2: %1").arg(count));
    std::optional<qint64> temp1, temp2;
    if (count >= 1 && p[5] == 7)
        temp1 = signedAt(p, 6);
    if (count >= 2 && count != 1 && p[11] == 7)
        temp2 = signedAt(p, 12);
    if (!temp1 || !temp2) {
        qCDebug(lcReadings).noquote() << (QStringLiteral("E5温度数据不完整: temp1=") + orNull(temp1)
            + QStringLiteral(", temp2=") + orNull(temp2));
        return nullptr;
    }
    return makeRecord<TwoChannelTemperatureMeasurement>(
        id, ts, TwoChannelTemperatureFields { *temp1, *temp2 });
}

// The single-phase channels by quantity code; a code met twice keeps its last value.
struct SinglePhaseChannels {
    std::optional<qint64> acv, acc, acp, acs, accos, ace, freq;

    void take(int code, qint64 v)
    {
        switch (code) {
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
    bool complete() const { return acv && acc && acp && acs && accos && ace; }
    QString describe() const
    {
        return QStringLiteral("单相交流采集数据不完整: acv=") + orNull(acv) + QStringLiteral(", acc=")
            + orNull(acc) + QStringLiteral(", acp=") + orNull(acp) + QStringLiteral(", acs=") + orNull(acs)
            + QStringLiteral(", accos=") + orNull(accos) + QStringLiteral(", ace=") + orNull(ace);
    }
};

Q_ALWAYS_INLINE MeasurementPtr singlePhaseAc(
    const QString& id, QStringView, const QDateTime& ts, const quint8* p, int n)
{
    if (n < 9) {
        qCDebug(lcReadings).noquote() << (QStringLiteral("数据长度不足，无法解析0x0A05消息（A6/A7）"));
        return nullptr;
    }
    const int count = p[4];
    if (count < 1 || count > 7) {
        qCDebug(lcReadings).noquote() << (QStringLiteral("通道数量无效: %1").arg(count));
        return nullptr;
    }
    if (n < 6 * count + 5) {
        qCDebug(lcReadings).noquote() << (QStringLiteral("数据长度不足，无法解析所有通道数据"));
        return nullptr;
    }
    SinglePhaseChannels c;
    for (int k = 0; k < count; ++k) {
        const int at = 5 + 6 * k;
        c.take(p[at], signedAt(p, at + 1));
    }
    if (!c.complete()) {
        qCDebug(lcReadings).noquote() << (c.describe());
        return nullptr;
    }
    SinglePhaseACFields f { *c.acv, *c.acc, *c.acp, *c.acs, *c.accos, *c.ace, c.freq };
    return makeRecord<SinglePhaseACMeasurement>(id, ts, f);
}

Q_ALWAYS_INLINE MeasurementPtr temperatureHumidity(
    const QString& id, QStringView, const QDateTime& ts, const quint8* p, int n)
{
    if (n < 17) {
        qCDebug(lcReadings).noquote()
            << (QStringLiteral("数据长度不足，无法解析0x0A05消息（E6），需要至少17字节，实际%1字节").arg(n));
        return nullptr;
    }
    const int count = p[4];
    if (count < 1 || count > 4) {
        qCDebug(lcReadings).noquote() << (QStringLiteral("E6设备通道数量异常: %1").arg(count));
        return nullptr;
    }
    std::optional<qint64> temp, humidity;
    for (int k = 0; k < count; ++k) {
        const int at = 5 + 6 * k;
        if (at + 6 > n) {
            qCDebug(lcReadings).noquote() << (QStringLiteral("E6设备数据长度不足，无法解析通道 %1").arg(k));
            break;
        }
        if (p[at] == 7)
            temp = signedAt(p, at + 1);
        else if (p[at] == 13)
            humidity = signedAt(p, at + 1);
    }
    if (!temp || !humidity) {
        qCDebug(lcReadings).noquote() << (QStringLiteral("E6温湿度数据不完整: temp=") + orNull(temp)
            + QStringLiteral(", humidity=") + orNull(humidity));
        return nullptr;
    }
    return makeRecord<TemperatureHumidityMeasurement>(id, ts, TemperatureHumidityFields { *temp, *humidity });
}

// One phase's six values, in frame order after the phase's two energy sums.
void readPhase(Reader& r, qint64& v, qint64& c, qint64& active, qint64& reactive, qint64& e)
{
    v = r.read2();
    c = r.read4();
    active = r.read4();
    reactive = r.read4();
    e = r.read2();
}

Q_ALWAYS_INLINE MeasurementPtr threePhaseAc(
    const QString& id, QStringView model, const QDateTime& ts, const quint8* p, int n)
{
    const bool a9 = model == QLatin1String("A9");
    const int least = a9 ? 103 : 90;
    if (n < least) {
        qCDebug(lcReadings).noquote() << (QStringLiteral("设备ID：") + id
            + QStringLiteral("，数据长度不足，无法解析0x0F05消息，需要至少%1字节，实际%2字节")
                  .arg(least)
                  .arg(n));
        return nullptr;
    }
    Reader r(p, n);
    ThreePhaseACFields f;
    f.acygzdl = r.read4();
    f.acwgzdl = r.read4();
    f.aczyggl = r.read4();
    f.aczwggl = r.read4();
    f.acaygdl = r.read4();
    f.acawgdl = r.read4();
    readPhase(r, f.acav, f.acac, f.acayggl, f.acawggl, f.acae);
    f.acbygdl = r.read4();
    f.acbwgdl = r.read4();
    readPhase(r, f.acbv, f.acbc, f.acbyggl, f.acbwggl, f.acbe);
    f.accygdl = r.read4();
    f.accwgdl = r.read4();
    readPhase(r, f.accv, f.accc, f.accyggl, f.accwggl, f.acce);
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
    return makeRecord<ThreePhaseACMeasurement>(id, ts, f);
}

Q_ALWAYS_INLINE MeasurementPtr batteryVoltage(
    const QString& id, QStringView, const QDateTime& ts, const quint8* p, int n)
{
    if (n < 79)
        return nullptr;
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
    return makeRecord<BatteryVoltageMeasurement>(id, ts, std::move(f));
}

Q_ALWAYS_INLINE MeasurementPtr multiChannelDc(
    const QString& id, QStringView, const QDateTime& ts, const quint8* p, int n)
{
    if (n < 51) {
        qCDebug(lcReadings).noquote()
            << (QStringLiteral("数据长度不足，无法解析0x1105消息，需要至少51字节，实际%1字节").arg(n));
        return nullptr;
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
    return makeRecord<MultiChannelDCMeasurement>(id, ts, f);
}

Q_ALWAYS_INLINE MeasurementPtr singleVoltage(
    const QString& id, QStringView, const QDateTime& ts, const quint8* p, int n)
{
    if (n < 5) {
        qCDebug(lcReadings).noquote()
            << (QStringLiteral("数据长度不足，无法解析0x1205消息（D3/A3），需要至少5字节，实际%1字节")
                       .arg(n));
        return nullptr;
    }
    return makeRecord<SingleVoltageMeasurement>(id, ts, SingleVoltageFields { signedAt(p, 0) });
}

Q_ALWAYS_INLINE MeasurementPtr transmitter(
    const QString& id, QStringView, const QDateTime& ts, const quint8* p, int n)
{
    if (n < 10) {
        qCDebug(lcReadings).noquote() << (QStringLiteral("数据长度不足，无法解析0x1305消息（D9）"));
        return nullptr;
    }
    TransmitterFields f;
    f.channel = p[4];
    f.measuredValue = signedAt(p, 5);
    if (f.channel == 0 || f.channel == 1) {
        if (n < 16) {
            qCDebug(lcReadings).noquote()
                << (QStringLiteral("数据长度不足，无法解析0x1305消息（D9 转换模式）"));
            return nullptr;
        }
        f.convertedSign = p[10];
        f.convertedRawValue = u32(p, 11);
        f.decimals = p[15];
        f.unit = n > 16 ? QString::fromUtf8(reinterpret_cast<const char*>(p + 16), n - 16) : QString();
    }
    return makeRecord<TransmitterMeasurement>(id, ts, std::move(f));
}

using LayoutDecoder = MqttMessageService::MeasurementDecoder;

// A measurement layout: the command code, the model codes that send it (up to
// three, compared exactly), its decoder, and whether a stream it has to create
// is logged. A (command, model) pair that no row names is not a measurement.
struct Layout {
    int command;
    const char* models[3];
    LayoutDecoder decode;
    MqttMessageService::RunLoop run;
    bool logsCreation;

    bool sentBy(QStringView model) const
    {
        if (model.size() != 2)
            return false;
        for (const char* code : models)
            if (code && model[0] == QLatin1Char(code[0]) && model[1] == QLatin1Char(code[1]))
                return true;
        return false;
    }
};

constexpr Layout kLayouts[] = {
    { 0x0805, { "H4", "H5" }, multimeterNoLcd, &MqttMessageService::_runWith<multimeterNoLcd, false>, false },
    { 0x0908, { "G4", "H5" }, dcSignalSource, &MqttMessageService::_runWith<dcSignalSource, false>, false },
    { 0x0A05, { "D4", "D5", "D6" }, dcVoltageCurrent, &MqttMessageService::_runWith<dcVoltageCurrent, true>,
        true },
    { 0x0A05, { "E5" }, twoChannelTemperature, &MqttMessageService::_runWith<twoChannelTemperature, true>,
        true },
    { 0x0A05, { "A6", "A7" }, singlePhaseAc, &MqttMessageService::_runWith<singlePhaseAc, true>, true },
    { 0x0A05, { "E6" }, temperatureHumidity, &MqttMessageService::_runWith<temperatureHumidity, true>, true },
    { 0x0F05, { "A8", "A9" }, threePhaseAc, &MqttMessageService::_runWith<threePhaseAc, false>, false },
    { 0x1005, { "D8" }, batteryVoltage, &MqttMessageService::_runWith<batteryVoltage, false>, false },
    { 0x1105, { "D7" }, multiChannelDc, &MqttMessageService::_runWith<multiChannelDc, true>, true },
    { 0x1205, { "D3", "A3" }, singleVoltage, &MqttMessageService::_runWith<singleVoltage, false>, false },
    { 0x1305, { "D9" }, transmitter, &MqttMessageService::_runWith<transmitter, true>, true },
};

const Layout* findLayout(QStringView model, int command)
{
    for (const Layout& l : kLayouts)
        if (l.command == command && l.sentBy(model))
            return &l;
    return nullptr;
}
} // namespace

bool MqttMessageService::_dispatchMeasurement(
    const QString& id, QStringView model, int command, const quint8* p, int n)
{
    // A device sends one kind of frame after another: the last pair's layout
    // is at hand (a pair without one is looked up each time; it is rare).
    const Layout* layout;
    if (command == m_lastLayoutCommand && model.size() == 2 && model[0].unicode() == m_lastLayoutModel[0]
        && model[1].unicode() == m_lastLayoutModel[1]) {
        layout = static_cast<const Layout*>(m_lastLayout);
    } else {
        layout = findLayout(model, command);
        if (!layout)
            return false;
        m_lastLayoutCommand = command;
        m_lastLayoutModel[0] = model[0].unicode();
        m_lastLayoutModel[1] = model[1].unicode();
        m_lastLayout = layout;
    }
    MeasurementPtr record = layout->decode(id, model, m_frameTime, p, n);
    if (!record)
        return true;
    _addMeasurement(id, std::move(record), layout->logsCreation);
    m_addedBy = layout->run;
    return true;
}
