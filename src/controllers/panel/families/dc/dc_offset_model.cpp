/*
 * Converts the three offsets between the typed text and the device's integers. confirm() packs the
 * texts with buildOffsetData(), and an answer replaces them in onMessage(). Both directions take
 * their scale from kChannels, so they must share its order. Channel indices are used unchecked and
 * have to be 0 to 2.
 */
#include "controllers/panel/families/dc/dc_offset_model.h"

#include "controllers/panel/template/panel_offsets.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"

namespace
{
const DcOffsetModel::ChannelSetup kChannels[3] = {
    { "voltage_offset", "V", 1e6, 6, 1 },
    { "current_ma_offset", "mA", 1e3, 3, 3 },
    { "current_a_offset", "A", 1e6, 6, 3 },
};
}

const DcOffsetModel::ChannelSetup& DcOffsetModel::channelSetup(int index)
{
    return kChannels[index];
}

Result<QList<int>> DcOffsetModel::buildOffsetData(const QList<Channel>& channels)
{
    // A leading 3 is followed by six values per channel: record id, sign and four magnitude bytes,
    // so 1 + 3 × 6 = 19.
    QList<int> p { 3 };
    for (int i = 0; i < 3; ++i) {
        // A channel absent from the list counts as hidden. It still gets its record id and five
        // zeros, which keeps the length at 19.
        const Channel c = i < channels.size() ? channels[i] : Channel { false, false, {} };
        p << kChannels[i].recordId;
        if (!c.shown) {
            p << 0 << 0 << 0 << 0 << 0;
            continue;
        }
        const std::optional<quint32> magnitude = PanelOffsets::magnitude(c.text, kChannels[i].scale);
        if (!magnitude)
            return Result<QList<int>>::failure(tr_(kChannels[i].labelKey));
        const quint32 m = *magnitude;
        // The highest byte goes first: 1.5 V times 10^6 is 1 500 000, or 0x0016E360, sent as 0,
        // 22, 227, 96.
        p << (c.negative ? 1 : 0) << int((m >> 24) & 0xFF) << int((m >> 16) & 0xFF) << int((m >> 8) & 0xFF)
          << int(m & 0xFF);
    }
    return Result<QList<int>>::success(p);
}

DcOffsetModel::DcOffsetModel(QString deviceId, const DeviceSettings& settings, QObject* parent)
    : DeviceSettingModel(
        std::move(deviceId), { .replyTypes = { QStringLiteral("setMeasureOffsetResult") } }, parent)
{
    m_channels[0].shown = settings.showVoltage;
    m_channels[1].shown = settings.showCurrentMa;
    m_channels[2].shown = settings.showCurrentA;
}

QList<DcOffsetModel::Channel> DcOffsetModel::channels() const
{
    return { m_channels[0], m_channels[1], m_channels[2] };
}

void DcOffsetModel::setChannel(int index, bool negative, const QString& text)
{
    m_channels[index].negative = negative;
    m_channels[index].text = text;
    emit changed();
}

void DcOffsetModel::setText(int index, const QString& text)
{
    // Unlike setChannel(), this emits no changed().
    m_channels[index].text = text;
}

void DcOffsetModel::toggleSign(int index)
{
    if (isSaving())
        return;
    m_channels[index].negative = !m_channels[index].negative;
    emit changed();
}

void DcOffsetModel::query()
{
    sendQuery(kQuery);
}

void DcOffsetModel::confirm()
{
    if (!isSaving())
        sendBuilt(kWrite, buildOffsetData(channels()));
}

void DcOffsetModel::onMessage(const QVariantMap& message)
{
    if (message.value(QStringLiteral("type")).toString() != QLatin1String("measureOffset"))
        return;
    ToastUtil::showInfo(tr_("received_offset_query"));
    const QVariantList channels = message.value(QStringLiteral("channels")).toList();
    // A shorter list is dropped whole, so old and new channels never mix; the toast has been shown
    // by then.
    if (channels.size() < 3)
        return;
    // All three, shown or not; what was typed gives way to the device's values.
    for (int i = 0; i < 3; ++i) {
        const QVariantMap c = channels[i].toMap();
        m_channels[i].negative = c.value(QStringLiteral("sign")).toInt() == 1;
        const double raw = c.value(QStringLiteral("rawValue")).toDouble();
        // Undoes the scale used for sending: a raw 2500 on the mA channel becomes 2.5, formatted
        // with 3 decimals.
        m_channels[i].text = PanelOffsets::formatValue(kChannels[i].decimals, raw / kChannels[i].scale);
    }
    emit changed();
}
