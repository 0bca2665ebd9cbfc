#include "views/desktop/panels/dc/dc_collect_measure_offset_page.h"

#include "controllers/panel/template/panel_commands.h"
#include "controllers/panel/template/panel_offsets.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
struct ChannelSetup {
    const char* labelKey;
    const char* unit;
    double scale;
    int decimals;
    int recordId;
};
const ChannelSetup kChannels[3] = {
    { "voltage_offset", "V", 1e6, 6, 1 },
    { "current_ma_offset", "mA", 1e3, 3, 3 },
    { "current_a_offset", "A", 1e6, 6, 3 },
};
}

Result<QList<int>> DCCollectMeasureOffsetPage::buildOffsetData(const QList<Channel>& channels)
{
    QList<int> p { 3 };
    for (int i = 0; i < 3; ++i) {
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
        p << (c.negative ? 1 : 0) << int((m >> 24) & 0xFF) << int((m >> 16) & 0xFF) << int((m >> 8) & 0xFF)
          << int(m & 0xFF);
    }
    return Result<QList<int>>::success(p);
}

QString DCCollectMeasureOffsetPage::formatValue(int decimals, double value)
{
    return PanelOffsets::formatValue(decimals, value);
}

DCCollectMeasureOffsetPage::DCCollectMeasureOffsetPage(
    QString deviceId, DeviceSettings settings, QWidget* parent, PageServices services)
    : DeviceSettingPage(std::move(deviceId),
        { .objectName = QStringLiteral("measureOffsetPage"),
            .titleKey = QStringLiteral("set_measure_offset"),
            .descriptionKey = QStringLiteral("measure_offset_description"),
            .replyTypes = { QStringLiteral("setMeasureOffsetResult") } },
        parent, std::move(services))
    , m_settings(std::move(settings))
{
    const bool shown[3] = { m_settings.showVoltage, m_settings.showCurrentMa, m_settings.showCurrentA };
    for (int i = 0; i < 3; ++i) {
        auto* block = new QFrame(body());
        auto* row = new QHBoxLayout(block);
        row->addWidget(new QLabel(tr_(kChannels[i].labelKey), block));
        m_signs[i] = new QPushButton(block);
        m_signs[i]->setObjectName(QStringLiteral("sign%1").arg(i));
        connect(m_signs[i], &QPushButton::clicked, this, [this, i] {
            if (isSaving())
                return;
            m_negative[i] = !m_negative[i];
            refresh();
        });
        row->addWidget(m_signs[i]);
        m_fields[i] = new QLineEdit(block);
        m_fields[i]->setObjectName(QStringLiteral("field%1").arg(i));
        row->addWidget(m_fields[i], 1);
        row->addWidget(new QLabel(QLatin1String(kChannels[i].unit), block));
        block->setVisible(shown[i]);
        m_blocks[i] = block;
        content()->addWidget(block);
    }
    refresh();
    onQuery();
}

QList<DCCollectMeasureOffsetPage::Channel> DCCollectMeasureOffsetPage::channels() const
{
    const bool shown[3] = { m_settings.showVoltage, m_settings.showCurrentMa, m_settings.showCurrentA };
    QList<Channel> out;
    for (int i = 0; i < 3; ++i)
        out << Channel { shown[i], m_negative[i], m_fields[i]->text() };
    return out;
}

void DCCollectMeasureOffsetPage::setChannel(int index, bool negative, const QString& text)
{
    m_negative[index] = negative;
    m_fields[index]->setText(text);
    refresh();
}

void DCCollectMeasureOffsetPage::onQuery()
{
    PanelCommands::send(deviceId(), 0x0A11, {});
}

void DCCollectMeasureOffsetPage::onConfirm()
{
    if (isSaving())
        return;
    const Result<QList<int>> payload = buildOffsetData(channels());
    if (!payload.ok()) {
        ToastUtil::showError(tr_("out_of_range_value") + QStringLiteral(": ") + payload.error());
        return;
    }
    sendSetting(0x0A0F, payload.value());
}

void DCCollectMeasureOffsetPage::onMessage(const QVariantMap& message)
{
    const QString type = message.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("measureOffset")) {
        ToastUtil::showInfo(tr_("received_offset_query"));
        const QVariantList channels = message.value(QStringLiteral("channels")).toList();
        if (channels.size() < 3)
            return;
        for (int i = 0; i < 3; ++i) {
            const QVariantMap c = channels[i].toMap();
            m_negative[i] = c.value(QStringLiteral("sign")).toInt() == 1;
            const double raw = c.value(QStringLiteral("rawValue")).toDouble();
            m_fields[i]->setText(formatValue(kChannels[i].decimals, raw / kChannels[i].scale));
        }
        refresh();
    }
}

void DCCollectMeasureOffsetPage::updateControls(bool saving)
{
    for (int i = 0; i < 3; ++i) {
        m_signs[i]->setText(tr_(m_negative[i] ? "negative_sign" : "positive_sign"));
        m_fields[i]->setEnabled(!saving);
    }
}
