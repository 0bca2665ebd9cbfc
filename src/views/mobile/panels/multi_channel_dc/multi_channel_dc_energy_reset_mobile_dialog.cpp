#include "views/mobile/panels/multi_channel_dc/multi_channel_dc_energy_reset_mobile_dialog.h"

#include "translations/app_translations.h"
#include "widgets/panel/mobile_setting_parts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

MultiChannelDCEnergyResetMobileDialog::MultiChannelDCEnergyResetMobileDialog(
    QString deviceId, QWidget* parent)
    : CommandConfirmDialog(new MultiChannelDCEnergyResetModel(std::move(deviceId)), parent)
{
    setObjectName(QStringLiteral("energyResetDialog"));
    // Two columns spread evenly: channel 1's forward above its reverse, then
    // channel 2's.
    auto* columns = new QHBoxLayout;
    QVBoxLayout* column = nullptr;
    for (int i = 0; i < MultiChannelDCEnergyResetModel::kBoxCount; ++i) {
        if (i % 2 == 0) {
            columns->addStretch(1);
            column = new QVBoxLayout;
            columns->addLayout(column);
        }
        const auto which = MultiChannelDCEnergyResetModel::Box(i);
        const QString key = MultiChannelDCEnergyResetModel::boxKey(which);
        auto* b = new QCheckBox(tr_(key), this);
        b->setObjectName(key);
        connect(b, &QCheckBox::toggled, this, [this, which](bool on) { resetModel()->setTicked(which, on); });
        column->addWidget(b);
        m_boxes << b;
    }
    columns->addStretch(1);
    content()->addLayout(columns);
    MobileSettingParts::fitDialog(this);
}

MultiChannelDCEnergyResetModel* MultiChannelDCEnergyResetMobileDialog::resetModel() const
{
    return static_cast<MultiChannelDCEnergyResetModel*>(model());
}
