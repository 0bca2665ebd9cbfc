/*
 * Holds a range code and a shunt rating for each of two channels, sends them to the device and
 * takes them back from its reports. Selections change only the local copy until confirm() sends
 * both channels in one frame. A report overwrites both channels, and each of these changes ends in
 * changed().
 */
#include "controllers/panel/families/multi_channel_dc/voltage_current_range_model.h"

#include "controllers/panel/families/dc/shunt_model.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"

namespace
{
int intOr(const QVariantMap& m, const char* key, int fallback)
{
    // A missing key and a value that does not convert both give the fallback; toInt() alone would
    // return 0 for them.
    bool ok = false;
    const int v = m.value(QString::fromLatin1(key)).toInt(&ok);
    return m.contains(QString::fromLatin1(key)) && ok ? v : fallback;
}
}

const QList<VoltageCurrentRangeModel::Range>& VoltageCurrentRangeModel::ranges()
{
    static const QList<Range> r { { 0, "1000V" }, { 1, "100V" } };
    return r;
}

// The shunt goes high byte first: 300 A is 0x012C and travels as 0x01, 0x2C.
QList<int> VoltageCurrentRangeModel::payload(const Channel& ch1, const Channel& ch2)
{
    // Each value travels in its low bits: one byte for a code, two for a rating.
    return { 0xFF, 0xFF, ch1.rangeCode & 0xFF, (ch1.shuntAmps >> 8) & 0xFF, ch1.shuntAmps & 0xFF, 0x00,
        ch2.rangeCode & 0xFF, (ch2.shuntAmps >> 8) & 0xFF, ch2.shuntAmps & 0xFF, 0x00 };
}

VoltageCurrentRangeModel::VoltageCurrentRangeModel(QString deviceId, QObject* parent)
    : DeviceSettingModel(std::move(deviceId),
        { .replyTypes = { QStringLiteral("setAcquisitionFrequencyResult") },
            .successToastKey = QStringLiteral("setting_success"),
            .timeoutToastKey = QStringLiteral("setting_timeout_retry") },
        parent)
{
}

void VoltageCurrentRangeModel::selectRange(int channel, int code)
{
    // The index is 0 for the first channel and 1 for the second, and the code is stored as given.
    m_channels[channel].rangeCode = code;
    emit changed();
}

void VoltageCurrentRangeModel::selectShunt(int channel, int amperes)
{
    m_channels[channel].shuntAmps = amperes;
    emit changed();
}

void VoltageCurrentRangeModel::open()
{
    sendQuery(kQuery);
    sendQuery(kOpen);
}

void VoltageCurrentRangeModel::query()
{
    // The answer to a query replaces the selections, so none is requested while a submit is
    // waiting.
    if (isSaving())
        return;
    sendQuery(kQuery);
}

void VoltageCurrentRangeModel::confirm()
{
    send(kWrite, payload(m_channels[0], m_channels[1]));
}

void VoltageCurrentRangeModel::onMessage(const QVariantMap& message)
{
    if (message.value(QStringLiteral("type")).toString() != QLatin1String("voltageCurrentRangeParams"))
        return;
    ToastUtil::showInfo(tr_("received_device_response"));
    const auto& ratings = ShuntModel::ratings();
    const char* const rangeKeys[] = { "rangeV1", "rangeV2" };
    const char* const shuntKeys[] = { "sampR1", "sampR2" };
    for (int ch = 0; ch < 2; ++ch) {
        m_channels[ch].rangeCode = intOr(message, rangeKeys[ch], 0);
        const int amps = intOr(message, shuntKeys[ch], ShuntModel::kDefaultRating);
        m_channels[ch].shuntAmps = ratings.contains(amps) ? amps : ShuntModel::kDefaultRating;
    }
    emit changed();
}

QString VoltageCurrentRangeModel::channelLabel(const QString& channel, const QString& quantity)
{
    // The two characters that meet decide: a space is put in only if both lie below 0x2E80, where
    // the CJK blocks begin. The empty checks come first because back() and front() need a
    // character to read.
    const bool words = !channel.isEmpty() && !quantity.isEmpty() && channel.back().unicode() < 0x2E80
        && quantity.front().unicode() < 0x2E80;
    return words ? channel + QLatin1Char(' ') + quantity : channel + quantity;
}
