#include "views/mobile/panels/multi_channel_dc/multi_channel_dc_energy_reset_mobile_dialog.h"

#include "translations/app_translations.h"
#include "widgets/panel/mobile_setting_parts.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

MultiChannelDCEnergyResetMobileDialog::MultiChannelDCEnergyResetMobileDialog(
    QString deviceId, QWidget* parent)
    : CommandConfirmDialog(new MultiChannelDCEnergyResetModel(std::move(deviceId)), parent)
{
    setObjectName(QStringLiteral("energyResetDialog"));
    for (int i = 0; i < MultiChannelDCEnergyResetModel::kBoxCount; ++i) {
        const auto which = MultiChannelDCEnergyResetModel::Box(i);
        const QString key = MultiChannelDCEnergyResetModel::boxKey(which);
        auto* b = new QCheckBox(tr_(key), this);
        b->setObjectName(key);
        connect(b, &QCheckBox::toggled, this, [this, which](bool on) { resetModel()->setTicked(which, on); });
        content()->addWidget(b);
        m_boxes << b;
    }
    MobileSettingParts::fitDialog(this);
}

MultiChannelDCEnergyResetModel* MultiChannelDCEnergyResetMobileDialog::resetModel() const
{
    return static_cast<MultiChannelDCEnergyResetModel*>(model());
}
