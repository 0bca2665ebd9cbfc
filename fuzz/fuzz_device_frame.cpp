// Fuzzes the device frame decoder: the frame checks, the command table and the
// measurement layouts. The first input byte picks a model code, so every family's
// layout sees arbitrary payloads inside a well-formed frame; the raw input is
// also decoded as it is.
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"

#include <QCoreApplication>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace
{
const char* const kIds[] = { "H4A0000001", "H5A0000001", "G4A0000001", "D3A0000001", "D4A0000001",
    "D5B0000001", "D6A0000001", "D7A0000001", "D8A0000001", "D9A0000001", "A3A0000001", "A6A0000001",
    "A7B0000001", "A8A0000001", "A9A0000001", "E5A0000001", "E6A0000001", "R5A0000001", "U4A0000001", "X" };

void silence(QtMsgType, const QMessageLogContext&, const QString&) { }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_device_frame";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = [] {
        qInstallMessageHandler(silence);
        return new QCoreApplication(argc, argv);
    }();
    static MqttMessageService* service = [] {
        auto* s = new MqttMessageService();
        s->setNotifier([](const QString&, const QString&, const QString&) {});
        return s;
    }();
    Q_UNUSED(app);
    // Raw inputs name arbitrary devices, each getting a measurement stream: start
    // over now and then so memory stays flat, with every parameter stream present.
    static unsigned runs = 0;
    if (runs++ % 4096 == 0) {
        service->disconnect();
        for (const char* id : kIds) {
            const QString d = QString::fromLatin1(id);
            service->getParameterStream(d);
            service->getOtaProgressStream(d);
        }
    }

    service->_dataSeparate(reinterpret_cast<const char*>(data), qsizetype(size), nullptr);
    if (size >= 3) {
        const QString id = QString::fromLatin1(kIds[data[0] % (sizeof kIds / sizeof kIds[0])]);
        const int command = (data[1] << 8) | data[2];
        const QByteArray payload(
            reinterpret_cast<const char*>(data + 3), qMin<qsizetype>(qsizetype(size) - 3, 1082));
        const QByteArray frame = DeviceFrame::build(id, command, payload);
        service->_dataSeparate(frame.constData(), frame.size(), &id);
        // As the broker path hands them over on the device's topic: the frame
        // twice (the second continues a run when the first added a record),
        // then the raw input, which a run must check as the full path does.
        const std::string topic = "device_txd/" + id.toStdString();
        const std::string_view built(frame.constData(), size_t(frame.size()));
        const MqttIncoming batch[] = { { nullptr, topic, built }, { nullptr, topic, built },
            { nullptr, topic, std::string_view(reinterpret_cast<const char*>(data), size) } };
        service->_receive(batch, std::size(batch));
    }
    QCoreApplication::processEvents();
    return 0;
}
