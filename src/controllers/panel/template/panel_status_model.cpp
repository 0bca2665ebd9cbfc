/*
 * Derives the texts and states of a panel's frame from the device record, the page state and the
 * family's hooks, and keeps no result between calls. status and deviceStatus both start from
 * linkStatus and add what their kind of panel has; fields they leave alone keep the defaults of
 * Status. Where a family hook exists it takes precedence over the generic text. The static helpers
 * work from their arguments alone, so they can be used without a model.
 */
#include "controllers/panel/template/panel_status_model.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/device_model.h"
#include "translations/app_translations.h"

// The family is kept by reference and has to outlive the model; the platform's frame texts are
// looked up once, here.
PanelStatusModel::PanelStatusModel(const PanelCoreFamily& family, PanelPlatform platform)
    : m_family(family)
    , m_texts(family.rules(platform).frame)
{
}

PanelStatusModel::Status PanelStatusModel::linkStatus(const DeviceModel& registryCopy)
{
    Status s;
    s.cellular = registryCopy.connectionType == ConnectionType::lte4g;
    s.online = registryCopy.deviceOnline;
    s.linkText = linkText(s.online);
    s.badge = badgeFor(registryCopy.connectionType);
    s.badgeText = badgeText(s.badge);
    return s;
}

PanelStatusModel::Status PanelStatusModel::status(
    const MeasuringPanelBase& core, const DeviceModel& registryCopy) const
{
    Status s = linkStatus(registryCopy);
    s.categoryText = categoryText(core);
    s.alertPoints = registryCopy.alertPoints;
    s.intervalText = intervalText(core);
    // Without a current reading readingTime stays unset, which the view can tell apart from a real
    // time.
    if (const MeasurementPtr reading = currentReading(core, registryCopy))
        s.readingTime = reading->timestamp;
    if (m_texts.battery)
        s.battery = battery(registryCopy);
    return s;
}

QString PanelStatusModel::batteryIconName(std::optional<int> percent, bool charging)
{
    // Charging wins over any percentage. The tests below run from the top down, so each needs only
    // its lower bound: 60 fails 100 and 75 and stops at "bars3".
    if (charging)
        return QStringLiteral("charging");
    const int p = percent.value_or(0);
    if (p >= 100)
        return QStringLiteral("full");
    if (p >= 75)
        return QStringLiteral("bars5");
    if (p >= 50)
        return QStringLiteral("bars3");
    if (p >= 25)
        return QStringLiteral("bars2");
    return QStringLiteral("bars1");
}

std::optional<PanelStatusModel::Battery> PanelStatusModel::battery(const DeviceModel& registryCopy)
{
    if (!registryCopy.batteryPercent && !registryCopy.isCharging)
        return std::nullopt;
    Battery b;
    b.icon = batteryIconName(registryCopy.batteryPercent, registryCopy.isCharging);
    // A device that is not charging has a percentage once past the check above, so the fallback 0
    // is never displayed as a made-up value.
    b.text = registryCopy.isCharging
        ? tr_("charging")
        : QString::number(registryCopy.batteryPercent.value_or(0)) + QLatin1Char('%');
    return b;
}

PanelStatusModel::Status PanelStatusModel::deviceStatus(const DeviceModel& registryCopy,
    const QString& categoryText, const std::function<bool(const MeasurementModel&)>& ownReport)
{
    Status s = linkStatus(registryCopy);
    s.categoryText = categoryText;
    // ownReport may be empty, and calling an empty std::function throws, so it is tested first;
    // without it no time is given.
    if (registryCopy.lastMeasurement && ownReport && ownReport(*registryCopy.lastMeasurement))
        s.readingTime = registryCopy.lastMeasurement->timestamp;
    return s;
}

QString PanelStatusModel::intervalText(const MeasuringPanelBase& core) const
{
    // The hook gets the whole page state and decides alone, even while no interval has been
    // received.
    if (m_family.intervalText)
        return m_family.intervalText(core);
    return intervalText(core.samplingInterval(), core.samplingIntervalReceived(), m_texts);
}

QString PanelStatusModel::intervalText(double seconds, bool received, const PanelFrameTexts& texts)
{
    if (!received)
        return tr_("unknown");
    if (!texts.intervalTemplateKey.isEmpty())
        return tr_(texts.intervalTemplateKey)
            .replace(QStringLiteral("@value"), QString::number(seconds, 'f', 1));
    // A fixed unit text is preferred to the translated unit key. For 5 seconds, a spaced unit text
    // "s" gives "5.0 s", an unspaced one "5.0s".
    return QString::number(seconds, 'f', 1) + (texts.intervalUnitSpaced ? QStringLiteral(" ") : QString())
        + (texts.intervalUnitText.isEmpty() ? tr_(texts.intervalUnitKey) : texts.intervalUnitText);
}

QString PanelStatusModel::linkText(bool online)
{
    return tr_(online ? "online" : "offline");
}

MeasurementPtr PanelStatusModel::currentReading(
    const MeasuringPanelBase& core, const DeviceModel& registryCopy) const
{
    // New readings stand at the back of the buffer, and any buffered reading beats the registry's
    // copy.
    if (!core.measurements().empty())
        return core.measurements().back().measurement;
    // A family without an accepts hook never falls back to the registry's measurement, since
    // nothing confirms that the record is of its class.
    if (registryCopy.lastMeasurement && m_family.accepts && m_family.accepts(*registryCopy.lastMeasurement))
        return registryCopy.lastMeasurement;
    return nullptr;
}

QString PanelStatusModel::categoryText(const MeasuringPanelBase& core) const
{
    return m_family.categoryText ? m_family.categoryText(core) : tr_(m_family.categoryKey);
}

QString PanelStatusModel::shareExpiryText(const DeviceModel& device) const
{
    return shareExpiryText(device, m_texts.shareExpiryKey);
}

PanelStatusModel::GroupAddress PanelStatusModel::groupAddress(const DeviceModel& device)
{
    return GroupAddress { device.groupName.value_or(QString()), device.address.value_or(QString()) };
}

PanelStatusModel::Badge PanelStatusModel::badgeFor(ConnectionType connection)
{
    // The switch has no default label, so a compiler that checks enum switches can report a
    // connection type added later; until handled it gets no badge.
    switch (connection) {
    case ConnectionType::lte4g:
        return Badge::Cellular;
    case ConnectionType::wifi:
        return Badge::WiFi;
    case ConnectionType::unknown:
        break;
    }
    return Badge::None;
}

QString PanelStatusModel::badgeText(Badge badge)
{
    switch (badge) {
    case Badge::Cellular:
        return QStringLiteral("IMEI ICCID");
    case Badge::WiFi:
        return QStringLiteral("MAC IP");
    case Badge::None:
        break;
    }
    return {};
}

QString PanelStatusModel::shareExpiryText(const DeviceModel& device, const QString& key)
{
    // An empty key means there is no wording for this line, so it is left out even for a shared
    // device with an end date.
    if (key.isEmpty() || !device.isShared || !device.expireDate)
        return {};
    return trParams(
        key, { { QStringLiteral("date"), device.expireDate->toString(QStringLiteral("yyyy-MM-dd")) } });
}

QString PanelStatusModel::batteryGlyph(const QString& name)
{
    if (name == QLatin1String("charging"))
        return QStringLiteral("⚡▮▮▮");
    if (name == QLatin1String("full"))
        return QStringLiteral("█████");
    if (name == QLatin1String("bars5"))
        return QStringLiteral("▮▮▮▮▮");
    if (name == QLatin1String("bars3"))
        return QStringLiteral("▮▮▮▯▯");
    if (name == QLatin1String("bars2"))
        return QStringLiteral("▮▮▯▯▯");
    // "bars1" ends here, and so does any name not tested above, so an unknown icon is drawn as the
    // lowest level.
    return QStringLiteral("▮▯▯▯▯");
}
