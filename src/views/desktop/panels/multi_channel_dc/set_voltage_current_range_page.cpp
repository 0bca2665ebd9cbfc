#include "views/desktop/panels/multi_channel_dc/set_voltage_current_range_page.h"

#include "controllers/panel/template/panel_commands.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/dc/set_dccj_samp_r_desktop_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

const int kRangeCodes[] = { 0, 1 };
const char* const kRangeTexts[] = { "1000V", "100V" };

int intOr(const QVariantMap& m, const char* key, int fallback)
{
    bool ok = false;
    const int v = m.value(QString::fromLatin1(key)).toInt(&ok);
    return m.contains(QString::fromLatin1(key)) && ok ? v : fallback;
}

}

SetVoltageCurrentRangePage::SetVoltageCurrentRangePage(
    QString deviceId, QWidget* parent, PageServices services)
    : DeviceSettingPage(std::move(deviceId),
        DeviceSettingPageSetup { QStringLiteral("setVoltageCurrentRangePage"),
            QStringLiteral("set_voltage_current_range"), QStringLiteral("voltage_range_note1"),
            { QStringLiteral("setAcquisitionFrequencyResult") }, QStringLiteral("setting_success"),
            QStringLiteral("setting_timeout_retry") },
        parent, std::move(services))
{
    auto* note2 = new QLabel(tr_("voltage_range_note2"), body());
    note2->setWordWrap(true);
    content()->addWidget(note2);
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 12, 0, 12);
    grid->setHorizontalSpacing(16);
    for (int ch = 0; ch < 2; ++ch) {
        const QString channelText = tr_(ch == 0 ? "channel1" : "channel2");
        m_range[ch] = new QComboBox(body());
        m_range[ch]->setObjectName(QStringLiteral("range%1").arg(ch + 1));
        for (int i = 0; i < 2; ++i)
            m_range[ch]->addItem(QString::fromLatin1(kRangeTexts[i]), kRangeCodes[i]);
        m_shunt[ch] = new QComboBox(body());
        m_shunt[ch]->setObjectName(QStringLiteral("shunt%1").arg(ch + 1));
        for (int a : SetDccjSampRDesktopPage::ratings())
            m_shunt[ch]->addItem(SetDccjSampRDesktopPage::ratingText(a), a);
        connect(m_range[ch], &QComboBox::activated, this,
            [this, ch](int index) { selectRange(ch, m_range[ch]->itemData(index).toInt()); });
        connect(m_shunt[ch], &QComboBox::activated, this,
            [this, ch](int index) { selectShunt(ch, m_shunt[ch]->itemData(index).toInt()); });
        grid->addWidget(new QLabel(channelText + tr_("voltage_range"), body()), ch * 2, 0);
        grid->addWidget(m_range[ch], ch * 2, 1);
        grid->addWidget(new QLabel(channelText + tr_("shunt_current"), body()), ch * 2 + 1, 0);
        grid->addWidget(m_shunt[ch], ch * 2 + 1, 1);
    }
    grid->setColumnStretch(2, 1);
    content()->addLayout(grid);
    refresh();
    PanelCommands::send(this->deviceId(), 0x1103, {});
    PanelCommands::send(this->deviceId(), 0x1106, {});
}

QList<int> SetVoltageCurrentRangePage::payload(const Channel& ch1, const Channel& ch2)
{
    // Each value travels in its low bits: one byte for a code, two for a rating.
    return { 0xFF, 0xFF, ch1.rangeCode & 0xFF, (ch1.shuntAmps >> 8) & 0xFF, ch1.shuntAmps & 0xFF, 0x00,
        ch2.rangeCode & 0xFF, (ch2.shuntAmps >> 8) & 0xFF, ch2.shuntAmps & 0xFF, 0x00 };
}

void SetVoltageCurrentRangePage::selectRange(int channel, int code)
{
    m_channels[channel].rangeCode = code;
    refresh();
}

void SetVoltageCurrentRangePage::selectShunt(int channel, int amperes)
{
    m_channels[channel].shuntAmps = amperes;
    refresh();
}

void SetVoltageCurrentRangePage::onQuery()
{
    if (isSaving())
        return;
    PanelCommands::send(deviceId(), 0x1103, {});
}

void SetVoltageCurrentRangePage::onConfirm()
{
    sendSetting(0x1101, payload(m_channels[0], m_channels[1]));
}

void SetVoltageCurrentRangePage::onMessage(const QVariantMap& message)
{
    if (message.value(QStringLiteral("type")).toString() != QLatin1String("voltageCurrentRangeParams"))
        return;
    ToastUtil::showInfo(tr_("received_device_response"));
    const auto& ratings = SetDccjSampRDesktopPage::ratings();
    const char* const rangeKeys[] = { "rangeV1", "rangeV2" };
    const char* const shuntKeys[] = { "sampR1", "sampR2" };
    for (int ch = 0; ch < 2; ++ch) {
        m_channels[ch].rangeCode = intOr(message, rangeKeys[ch], 0);
        const int amps = intOr(message, shuntKeys[ch], 20);
        m_channels[ch].shuntAmps = ratings.contains(amps) ? amps : 20;
    }
    refresh();
}

void SetVoltageCurrentRangePage::updateControls(bool saving)
{
    const auto& ratings = SetDccjSampRDesktopPage::ratings();
    for (int ch = 0; ch < 2; ++ch) {
        // An unknown code selects no entry; it is still what goes back.
        m_range[ch]->setCurrentIndex(m_range[ch]->findData(m_channels[ch].rangeCode));
        const qsizetype at = ratings.indexOf(m_channels[ch].shuntAmps);
        m_shunt[ch]->setCurrentIndex(at >= 0 ? int(at) : 0);
        m_range[ch]->setEnabled(!saving);
        m_shunt[ch]->setEnabled(!saving);
    }
}
