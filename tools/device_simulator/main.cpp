// device_simulator: plays measurement devices on an MQTT broker.
//
//   device_simulator --host H --port P [--user U --password W] [--seed FILE] [--rate HZ]
//
// Devices: every accounts[].devices[].device_id of the seed file; without a
// seed, one device of every family; a seeded D9 measures the channel of its
// "last_data". User and password default to the seed's "simulator" entry.
// Each device answers the commands it receives on
// "device_rxd/<id>" and publishes on "device_txd/<id>": measurement frames at
// HZ per second (default 1; a device told a sampling interval keeps it), an
// online frame and a hardware report at start.
//
// Control lines, on stdin or published to the topic "simulator/control"
// (<which> is a device id or "all"):
//   silent <which> on|off    stop or resume answering and measuring (time-out tests)
//   delay <which> <ms>       answer commands that much later (0: at once; late-reply tests)
//   hold <which>             keep the commands received from now on unanswered ...
//   release <which>          ... until this line answers them, in the order received
//                            (a reply after the client has stopped waiting)
//   sensor <which> fault|ok  E5 channel 2 and E6 humidity report out-of-range values
//   frequency <which> on|off A6/A7 frames with or without the frequency (older meters)
//   nosensor <which> <phases>|none  A9 phases (any of "abc") without a temperature
//                            sensor: their temperature goes out as 0xFFFF
//   ratio <which> <phase> [<neutral>]  the transformer ratios an A7, A8 or A9
//                            reports (the neutral one: A9), also ones no table lists
//   channel <which> 0|1|2|3  a D9's input mode: 0 V and 1 mA with a converted value,
//                            2 V and 3 mA without one
//   cell <which> <n> <mV>|auto  a D8's cell n (1-32) held at that voltage, also
//                            past the series count (alarms, statistics); auto: simulated again
//   gear <which> <code>      an H4 or H5 switched to that gear on the device itself
//   function <which> <f>     an H5 switched to a function (1, 15-19, as 0x0801 names
//                            them) on the device; its hardware report follows at once
//   overload <which> on|off  an H4 or H5 reading out of range (0xFFFFFFFF)
//   offline <which>          send the offline frame and stop measuring
//   online <which>           send the online frame and measure again
//   malformed <which>        send frames that fail the checks, and one naming another device
//   hardware <which>         send a hardware report (0x0702)
//   measure <which>          send one measurement frame now
//   notice <which> <json>    send a device notice (0x0719)
//   upgrade <which> ok|fail|stall   how the next firmware upgrade goes: completes
//                            (0 … 100, then version "13"), fails (0, 35, 0) or
//                            stalls (0, 0, then nothing); later ones complete
//   serial-stream <which> <bytes/s>  background data on a U4's or H5's serial
//                            port (0x0C05, printable ASCII; 0 stops it)
//   can-stream <which> <frames/s>    background frames on an H5's CAN port
//                            (0x0D05, extended data frames; 0 stops it)
//   counters <which>         prints "COUNTERS <id> serial <bytes> can <frames>":
//                            what the client sent (0x0C07 bytes, 0x0D07 frames)
//                            since the start or the last 0x0C09 / 0x0D09
//   rate <hz>                measurement rate of every device
//   quit
// "READY <n> devices" is printed once the broker has the subscriptions, and
// "DONE <line>" after each control line from stdin has taken effect.
#include "simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <nlohmann/json.hpp>

#include <cstdio>

namespace
{
const char* kEveryFamily[] = { "H4A1000001", "H5A1000001", "G4A1000001", "D3A1000001", "D4A1000001",
    "D5B1000001", "D6A1000001", "D7A1000001", "D8B1000001", "D9A1000001", "A3A1000001", "A6A1000001",
    "A7B1000001", "A8A1000001", "A9A1000001", "E5A1000001", "E6A1000001", "R5A1000001", "U4A1000001" };
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays measurement devices on an MQTT broker."));
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("host"), QStringLiteral("Broker host."), QStringLiteral("H"),
        QStringLiteral("127.0.0.1") });
    parser.addOption({ QStringLiteral("port"), QStringLiteral("Broker port."), QStringLiteral("P"),
        QStringLiteral("1883") });
    parser.addOption({ QStringLiteral("user"), QStringLiteral("Broker user."), QStringLiteral("U") });
    parser.addOption({ QStringLiteral("password"), QStringLiteral("Broker password."), QStringLiteral("W") });
    parser.addOption(
        { QStringLiteral("seed"), QStringLiteral("Seed file with the devices."), QStringLiteral("FILE") });
    parser.addOption({ QStringLiteral("rate"), QStringLiteral("Measurement frames per second per device."),
        QStringLiteral("HZ"), QStringLiteral("1") });
    parser.process(app);

    Simulator::Options o;
    o.host = parser.value(QStringLiteral("host"));
    o.port = parser.value(QStringLiteral("port")).toInt();
    o.rate = parser.value(QStringLiteral("rate")).toDouble();
    if (o.rate <= 0)
        o.rate = 1;

    if (parser.isSet(QStringLiteral("seed"))) {
        QFile f(parser.value(QStringLiteral("seed")));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read the seed file\n");
            return 2;
        }
        try {
            const QByteArray text = f.readAll();
            const auto seed = nlohmann::json::parse(text.constData(), text.constData() + text.size());
            for (const auto& account : seed.value("accounts", nlohmann::json::array()))
                for (const auto& device : account.value("devices", nlohmann::json::array()))
                    if (device.contains("device_id") && device["device_id"].is_string()) {
                        const QString id = QString::fromStdString(device["device_id"].get<std::string>());
                        o.deviceIds << id;
                        // A transmitter keeps measuring the input of its last reading.
                        const auto last = device.find("last_data");
                        if (last != device.end() && last->is_object() && last->contains("channel")
                            && (*last)["channel"].is_number_integer())
                            o.transmitterChannels.insert(id, (*last)["channel"].get<int>());
                    }
            if (seed.contains("simulator") && seed["simulator"].is_object()) {
                o.user = QString::fromStdString(seed["simulator"].value("user", std::string()));
                o.password = QString::fromStdString(seed["simulator"].value("password", std::string()));
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "seed file: %s\n", e.what());
            return 2;
        }
    } else {
        for (const char* id : kEveryFamily)
            o.deviceIds << QString::fromLatin1(id);
    }
    if (parser.isSet(QStringLiteral("user")))
        o.user = parser.value(QStringLiteral("user"));
    if (parser.isSet(QStringLiteral("password")))
        o.password = parser.value(QStringLiteral("password"));

    Simulator simulator(o);
    if (!simulator.start())
        return 1;
    return app.exec();
}
