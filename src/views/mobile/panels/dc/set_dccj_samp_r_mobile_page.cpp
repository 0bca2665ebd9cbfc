#include "views/mobile/panels/dc/set_dccj_samp_r_mobile_page.h"

#include "translations/app_translations.h"
#include "widgets/panel/mobile_setting_parts.h"

#include <QComboBox>
#include <QVBoxLayout>

SetDccjSampRMobilePage::SetDccjSampRMobilePage(QString deviceId, QWidget* parent, PageServices services)
    : DeviceSettingPage(new ShuntModel(std::move(deviceId)),
        MobileSettingParts::scaled({ .objectName = QStringLiteral("setShuntPage"),
            .titleKey = QStringLiteral("set_shunt"),
            .descriptionKey = QStringLiteral("shunt_description") }),
        parent, std::move(services))
    , m_shunt(static_cast<ShuntModel*>(model()))
{
    // One card: the label at its left, the list at its right.
    m_list = MobileSettingParts::makeChoice(body(), QStringLiteral("shuntList"));
    for (int a : ShuntModel::ratings())
        m_list->addItem(ShuntModel::ratingText(a), a);
    connect(m_list, &QComboBox::activated, this,
        [this](int index) { m_shunt->selectRating(m_list->itemData(index).toInt()); });
    content()->addWidget(
        MobileSettingParts::labelledCard(body(), QStringLiteral("shuntCard"), tr_("shunt_model"), m_list));
    refresh();
    m_shunt->open();
}

void SetDccjSampRMobilePage::updateControls(bool saving)
{
    const int index = m_list->findData(m_shunt->selectedRating());
    m_list->setCurrentIndex(index >= 0 ? index : m_list->findData(ShuntModel::kDefaultRating));
    m_list->setEnabled(!saving);
}
