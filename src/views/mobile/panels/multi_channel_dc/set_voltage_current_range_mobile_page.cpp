#include "views/mobile/panels/multi_channel_dc/set_voltage_current_range_mobile_page.h"

#include "controllers/panel/families/dc/shunt_model.h"
#include "translations/app_translations.h"
#include "widgets/panel/mobile_setting_parts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

SetVoltageCurrentRangeMobilePage::SetVoltageCurrentRangeMobilePage(
    QString deviceId, QWidget* parent, PageServices services)
    : DeviceSettingPage(new VoltageCurrentRangeModel(std::move(deviceId)),
        MobileSettingParts::scaled({ .objectName = QStringLiteral("setVoltageCurrentRangePage"),
            .titleKey = QStringLiteral("set_voltage_current_range"),
            .descriptionKey = QStringLiteral("voltage_range_note1") }),
        parent, std::move(services))
    , m_ranges(static_cast<VoltageCurrentRangeModel*>(model()))
{
    auto* note2 = new QLabel(tr_("voltage_range_note2"), body());
    note2->setWordWrap(true);
    content()->addWidget(note2);
    // One block a channel, channel 1 first: each label beside its list,
    // broken into lines where the language needs them, the list taking the
    // rest of the line.
    auto* grid = new QGridLayout();
    grid->setColumnStretch(1, 1);
    for (int ch = 0; ch < 2; ++ch) {
        const QString channelText = tr_(ch == 0 ? "channel1" : "channel2");
        m_range[ch] = MobileSettingParts::makeChoice(body(), QStringLiteral("range%1").arg(ch + 1));
        for (const VoltageCurrentRangeModel::Range& r : VoltageCurrentRangeModel::ranges())
            m_range[ch]->addItem(QString::fromLatin1(r.text), r.code);
        m_shunt[ch] = MobileSettingParts::makeChoice(body(), QStringLiteral("shunt%1").arg(ch + 1));
        for (int a : ShuntModel::ratings())
            m_shunt[ch]->addItem(ShuntModel::ratingText(a), a);
        connect(m_range[ch], &QComboBox::activated, this,
            [this, ch](int index) { m_ranges->selectRange(ch, m_range[ch]->itemData(index).toInt()); });
        connect(m_shunt[ch], &QComboBox::activated, this,
            [this, ch](int index) { m_ranges->selectShunt(ch, m_shunt[ch]->itemData(index).toInt()); });
        auto* range
            = new QLabel(VoltageCurrentRangeModel::channelLabel(channelText, tr_("voltage_range")), body());
        auto* shunt
            = new QLabel(VoltageCurrentRangeModel::channelLabel(channelText, tr_("shunt_current")), body());
        range->setWordWrap(true);
        shunt->setWordWrap(true);
        grid->addWidget(range, ch * 2, 0);
        grid->addWidget(m_range[ch], ch * 2, 1);
        grid->addWidget(shunt, ch * 2 + 1, 0);
        grid->addWidget(m_shunt[ch], ch * 2 + 1, 1);
    }
    content()->addLayout(grid);
    refresh();
    m_ranges->open();
}

void SetVoltageCurrentRangeMobilePage::updateControls(bool saving)
{
    for (int ch = 0; ch < 2; ++ch) {
        // An unknown code selects no entry; it is still what goes back.
        m_range[ch]->setCurrentIndex(m_range[ch]->findData(m_ranges->channel(ch).rangeCode));
        const int at = m_shunt[ch]->findData(m_ranges->channel(ch).shuntAmps);
        m_shunt[ch]->setCurrentIndex(at >= 0 ? at : m_shunt[ch]->findData(ShuntModel::kDefaultRating));
        m_range[ch]->setEnabled(!saving);
        m_shunt[ch]->setEnabled(!saving);
    }
}
