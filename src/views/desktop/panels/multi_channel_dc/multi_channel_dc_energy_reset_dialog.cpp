#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_energy_reset_dialog.h"

#include "translations/app_translations.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{

CommandConfirmSetup energyResetSetup(const MultiChannelDCEnergyResetDialog* dialog)
{
    CommandConfirmSetup setup;
    setup.titleKey = QStringLiteral("reset_total_energy");
    setup.messageKey = QStringLiteral("reset_total_energy_warning");
    setup.command = 0x1107;
    // The boxes as they stand when the user confirms; no reply is awaited.
    setup.payload = [dialog] { return MultiChannelDCEnergyResetDialog::payload(dialog->ticked()); };
    return setup;
}

}

MultiChannelDCEnergyResetDialog::MultiChannelDCEnergyResetDialog(QString deviceId, QWidget* parent)
    : CommandConfirmDialog(std::move(deviceId), energyResetSetup(this), parent)
{
    setObjectName(QStringLiteral("energyResetDialog"));
    auto* channels = new QHBoxLayout();
    const char* const keys[]
        = { "channel_1_forward", "channel_1_reverse", "channel_2_forward", "channel_2_reverse" };
    for (int ch = 0; ch < 2; ++ch) {
        auto* boxes = new QVBoxLayout();
        for (int i = 0; i < 2; ++i) {
            auto* b = new QCheckBox(tr_(keys[ch * 2 + i]), this);
            b->setObjectName(QString::fromLatin1(keys[ch * 2 + i]));
            boxes->addWidget(b);
            m_boxes << b;
        }
        channels->addStretch(1);
        channels->addLayout(boxes);
    }
    channels->addStretch(1);
    content()->addLayout(channels);
}

QList<int> MultiChannelDCEnergyResetDialog::payload(const QList<bool>& ticked)
{
    auto on = [&](Box b) { return ticked.value(b, false); };
    const int forward = (on(Channel1Forward) ? 1 : 0) | (on(Channel2Forward) ? 2 : 0);
    const int reverse = (on(Channel1Reverse) ? 1 : 0) | (on(Channel2Reverse) ? 2 : 0);
    return { 0x00, forward, 0x00, reverse };
}

void MultiChannelDCEnergyResetDialog::setTicked(Box box, bool on)
{
    if (QCheckBox* b = m_boxes.value(box))
        b->setChecked(on);
}

QList<bool> MultiChannelDCEnergyResetDialog::ticked() const
{
    QList<bool> out;
    for (const QCheckBox* b : m_boxes)
        out << b->isChecked();
    return out;
}
