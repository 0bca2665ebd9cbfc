/*
 * Gives the panel tests their input without a device: readings and devices as objects, measurement
 * frames as bytes, and a navigation backend that records. A frame is a head ending in the record
 * count, followed by records of a type byte, a zero byte and a 32-bit value. The router must exist
 * before a page is built, since the page takes its device from the route argument; afterwards the
 * test reads from it where the page wanted to go.
 */
#pragma once

#include "models/dc_measurements.h"
#include "models/device_model.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "services/device_frame.h"
#include "support/coro.h"
#include "support/offline_test.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QVariant>

#include <memory>
#include <optional>

namespace paneltest
{

inline MeasurementPtr dcReading(
    const QString& id, qint64 uv, qint64 maNa, qint64 aNa, QDateTime at = QDateTime::currentDateTime())
{
    return std::make_shared<DCVoltageCurrentMeasurement>(id, at, DCVoltageCurrentFields { uv, maNa, aNa });
}

// A DC collector's measurement frame (0x0A05) with this voltage, 2 mA and 3 A.
inline QByteArray dcFramePayload(quint32 uv)
{
    QByteArray p = QByteArray::fromHex("0000000003");
    // The currents travel in different scales: 2 mA is 2000000 and 3 A is 3000000. The u suffix
    // gives the three pairs one type, without which the braced list would not compile.
    for (auto [type, value] : { std::pair { 1, uv }, std::pair { 3, 2000000u }, std::pair { 4, 3000000u } }) {
        p.append(char(type));
        p.append(char(0));
        DeviceFrame::put32(p, value);
    }
    return p;
}

// A single-phase AC collector's measurement frame (0x0A05): 230.1 V, 1.5 A,
// 320.246 W, 330.150 VA, PF 0.970, 12.345 kWh and, when given, the
// frequency in 0.01 Hz.
inline QByteArray singlePhaseFramePayload(std::optional<quint32> freq)
{
    QList<std::pair<int, quint32>> records { { 2, 230100000 }, { 4, 1500000 }, { 9, 320246 }, { 10, 330150 },
        { 11, 970 }, { 12, 12345 } };
    if (freq)
        records.append({ 14, *freq });
    QByteArray p(4, 0);
    // Written after the optional record has been added, so the count is 6 without a frequency and
    // 7 with one.
    p.append(char(records.size()));
    for (auto [type, value] : records) {
        p.append(char(type));
        p.append(char(0));
        DeviceFrame::put32(p, value);
    }
    return p;
}

inline DeviceModel dcDevice(
    const QString& id = QStringLiteral("D4A0000001"), const QString& name = QStringLiteral("Bench DC"))
{
    // The type is cut from the id, so an id such as "H4A0000001" makes a device of another family.
    return DeviceModel(id, name, DeviceModel::_extractDeviceTypeFromId(id));
}

// A Router backend that records navigation and answers the route argument.
class RecordingRouter : public Router::Backend
{
public:
    // The backend is shared by the process, and the destructor sets it to null, not back to an
    // earlier one, so two of these must not overlap.
    RecordingRouter() { Router::setBackend(this); }
    ~RecordingRouter() override { Router::setBackend(nullptr); }

    void push(const QString& name, const QVariant& argument, Router::ResultFn onResult) override
    {
        pushed << name;
        pushedArguments << argument;
        lastResult = std::move(onResult);
    }
    // Logged among the pushes without its argument, so pushedArguments matches pushed by index
    // only while nothing is replaced.
    void replace(const QString& name, const QVariant&) override { pushed << name; }
    void replaceAll(const QString& name, const QVariant&) override { pushed << name; }
    void pop(const QVariant&) override { ++pops; }
    QString currentRoute() const override { return route; }
    QVariant currentArguments() const override { return argument; }
    int depth() const override { return 1; }

    QString route = QStringLiteral("/measurement_panel");
    QVariant argument;
    QStringList pushed;
    QList<QVariant> pushedArguments;
    Router::ResultFn lastResult;
    int pops = 0;
};

using OfflinePanelTest = testsupport::OfflineTest;

}
