/*
 * Offers the shunt ratings in a combo box: a choice goes to ShuntModel by position, and
 * updateControls() selects the entry of the model's current rating.
 */
#include "views/desktop/panels/dc/set_dccj_samp_r_desktop_page.h"

#include "translations/app_translations.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SetDccjSampRDesktopPage::SetDccjSampRDesktopPage(QString deviceId, QWidget* parent, PageServices services)
    : DeviceSettingPage(new ShuntModel(std::move(deviceId)),
        { .objectName = QStringLiteral("setShuntPage"),
            .titleKey = QStringLiteral("set_shunt"),
            .descriptionKey = QStringLiteral("shunt_description") },
        parent, std::move(services))
    , m_shunt(static_cast<ShuntModel*>(model()))
{
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(tr_("shunt_model"), body()), 1);
    m_list = new QComboBox(body());
    for (int a : ratings())
        m_list->addItem(ratingText(a), a);
    // The row number is looked up in ratings(), which works because the items were added in that
    // order.
    connect(m_list, &QComboBox::activated, this,
        [this](int index) { m_shunt->selectRating(ratings().value(index, ShuntModel::kDefaultRating)); });
    row->addWidget(m_list);
    content()->addLayout(row);
    refresh();
    m_shunt->open();
}

void SetDccjSampRDesktopPage::updateControls(bool saving)
{
    // A rating missing from the list gives -1 and shows the first entry; setCurrentIndex() does
    // not send activated, so the model keeps its rating.
    const int index = ratings().indexOf(m_shunt->selectedRating());
    m_list->setCurrentIndex(index >= 0 ? index : 0);
    m_list->setEnabled(!saving);
}
