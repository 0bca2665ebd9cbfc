/*
 * Holds the series count and moves it between the slider, the device's report and the write
 * command. Slider values and accepted reports both go through setCount(), so changed() is emitted
 * only when the number differs.
 */
#include "controllers/panel/families/battery_pack/series_count_model.h"

#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <algorithm>
#include <cmath>

SeriesCountModel::SeriesCountModel(QString deviceId, QObject* parent)
    : DeviceSettingModel(std::move(deviceId),
        // The pack's confirmation is this fixed text, not a key: it reads
        // the same in every language.
        { .replyTypes = { QStringLiteral("setAcquisitionFrequencyResult") },
            .successToastKey = QStringLiteral("设置成功"),
            .timeoutToastKey = QStringLiteral("set_timeout") },
        parent)
{
}

void SeriesCountModel::setSliderValue(double value)
{
    // The clamp to ±1e6 comes before lround, so a huge value cannot overflow the int. NaN and
    // infinity become 1, 4.6 becomes 5, and 99 ends as 32 after the second clamp.
    const int n = std::isfinite(value) ? int(std::lround(std::clamp(value, -1e6, 1e6))) : kMin;
    setCount(std::clamp(n, kMin, kMax));
}

void SeriesCountModel::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    emit changed();
}

void SeriesCountModel::query()
{
    sendQuery(kQuery);
}

void SeriesCountModel::confirm()
{
    if (isSaving())
        return;
    // setCount() takes a count unchecked, so the range is tested here, before anything is sent.
    if (m_count < kMin || m_count > kMax) {
        ToastUtil::showError(tr_("series_count_range"));
        return;
    }
    send(kWrite, { 0xFF, 0xFF, m_count });
}

void SeriesCountModel::onMessage(const QVariantMap& message)
{
    if (message.value(QStringLiteral("type")).toString() != QLatin1String("seriesCount"))
        return;
    bool ok = false;
    const int series = message.value(QStringLiteral("series"), 0).toInt(&ok);
    if (ok && series >= kMin && series <= kMax)
        setCount(series);
}
