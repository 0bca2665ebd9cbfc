#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_energy_reset_dialog.h"

#include "translations/app_translations.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

MultiChannelDCEnergyResetDialog::MultiChannelDCEnergyResetDialog(QString deviceId, QWidget* parent)
    : CommandConfirmDialog(new MultiChannelDCEnergyResetModel(std::move(deviceId)), parent)
{
    setObjectName(QStringLiteral("energyResetDialog"));
    auto* channels = new QHBoxLayout();
    for (int ch = 0; ch < 2; ++ch) {
        auto* boxes = new QVBoxLayout();
        for (int i = 0; i < 2; ++i) {
            const auto which = Box(ch * 2 + i);
            const QString key = MultiChannelDCEnergyResetModel::boxKey(which);
            auto* b = new QCheckBox(tr_(key), this);
            b->setObjectName(key);
            connect(
                b, &QCheckBox::toggled, this, [this, which](bool on) { resetModel()->setTicked(which, on); });
            boxes->addWidget(b);
            m_boxes << b;
        }
        channels->addStretch(1);
        channels->addLayout(boxes);
    }
    channels->addStretch(1);
    content()->addLayout(channels);
}

MultiChannelDCEnergyResetModel* MultiChannelDCEnergyResetDialog::resetModel() const
{
    return static_cast<MultiChannelDCEnergyResetModel*>(model());
}

void MultiChannelDCEnergyResetDialog::setTicked(Box box, bool on)
{
    if (QCheckBox* b = m_boxes.value(box))
        b->setChecked(on);
}

QList<bool> MultiChannelDCEnergyResetDialog::ticked() const
{
    return resetModel()->ticked();
}
