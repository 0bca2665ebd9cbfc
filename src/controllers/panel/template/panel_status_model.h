#pragma once

#include "controllers/panel/template/panel_core_family.h"
#include "models/device_identity.h"
#include "models/measurement_model.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class DeviceModel;
class MeasuringPanelBase;

// What a template panel's frame shows of its device and its page state, as
// texts and states for either page set to draw: the status items (link,
// category, alert points, interval, time of the current reading), the
// connection badge, the group and address and the share-expiry line. The
// texts that differ between the platforms come from the family's rules for
// the platform (PanelFrameTexts); the family's own hooks (interval and
// category texts) hold on both.
//
// The status items read the registry's copy of the device (link, alerts,
// last measurement) and the page's state (buffer, interval); the group,
// address and share expiry read the page's own record.
class PanelStatusModel
{
public:
    // The connection entry: a SIM card over "IMEI ICCID" for a cellular
    // device, a router over "MAC IP" for a Wi-Fi one, none otherwise.
    enum class Badge { None, Cellular, WiFi };

    // The battery item, shown only when the device reported a percentage or
    // charges: while charging the charging icon over "charging", else the
    // icon by the percentage (absent counts as 0; 100 and more "full",
    // 75-99 "bars5", 50-74 "bars3", 25-49 "bars2", below 25 "bars1", the
    // only one drawn in the warning colour) over "<percent>%".
    struct Battery {
        QString icon;
        QString text;
        bool low() const { return icon == QLatin1String("bars1"); }
        bool operator==(const Battery&) const = default;
    };
    static QString batteryIconName(std::optional<int> percent, bool charging);
    static std::optional<Battery> battery(const DeviceModel& registryCopy);
    // The icon drawn as text.
    static QString batteryGlyph(const QString& icon);

    struct Status {
        // The link item's icon: cellular for a cellular device, Wi-Fi for
        // every other (an unknown link too).
        bool cellular = false;
        bool online = false;
        QString linkText; // "online" or "offline", translated
        QString categoryText;
        qint64 alertPoints = 0;
        QString intervalText;
        // The current reading's time; none without a current reading.
        std::optional<QDateTime> readingTime;
        // Drawn in the muted colour while the device is offline.
        Badge badge = Badge::None;
        QString badgeText;
        // Only where the platform's frame has the item and the device reports it.
        std::optional<Battery> battery;
    };

    // The group chip and the address, each empty when the device has none;
    // a gap between them only when both are there.
    struct GroupAddress {
        QString group;
        QString address;
        bool gap() const { return !group.isEmpty() && !address.isEmpty(); }
        bool operator==(const GroupAddress&) const = default;
    };

    PanelStatusModel(const PanelCoreFamily& family, PanelPlatform platform);

    // The status items of the page state `core` over the registry's copy of
    // its device.
    Status status(const MeasuringPanelBase& core, const DeviceModel& registryCopy) const;
    // The status items of a panel off the template, which keeps no buffer
    // and reports no interval or alerts (the signal source): the link and
    // badge of the registry's copy, the panel's category text, and the time
    // of the copy's last measurement when `ownReport` takes that record.
    static Status deviceStatus(const DeviceModel& registryCopy, const QString& categoryText,
        const std::function<bool(const MeasurementModel&)>& ownReport);
    // The family's hook, else the interval with one decimal and the
    // platform's unit once the device reported it, else "unknown".
    QString intervalText(const MeasuringPanelBase& core) const;
    // The newest buffered reading, else the registry copy's last measurement
    // when it is of the family's class, else null.
    MeasurementPtr currentReading(const MeasuringPanelBase& core, const DeviceModel& registryCopy) const;
    // The family's category text: its hook, else its translated key.
    QString categoryText(const MeasuringPanelBase& core) const;
    // The share-expiry line in the platform's wording; empty when the
    // device is not shared to the account or its share has no end.
    QString shareExpiryText(const DeviceModel& device) const;

    static QString intervalText(double seconds, bool received, const PanelFrameTexts& texts);
    static QString linkText(bool online);
    static GroupAddress groupAddress(const DeviceModel& device);
    static Badge badgeFor(ConnectionType connection);
    // "IMEI ICCID", "MAC IP", or empty for none (fixed in every language).
    static QString badgeText(Badge badge);
    // `key`'s text with "@date" as the expiry date ("yyyy-MM-dd"); empty as above.
    static QString shareExpiryText(const DeviceModel& device, const QString& key);

private:
    static Status linkStatus(const DeviceModel& registryCopy);

    const PanelCoreFamily& m_family;
    PanelFrameTexts m_texts;
};
