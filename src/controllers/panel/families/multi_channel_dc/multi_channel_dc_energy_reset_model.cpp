#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_energy_reset_model.h"

namespace
{

CommandConfirmSetup energyResetSetup(const MultiChannelDCEnergyResetModel* model)
{
    CommandConfirmSetup setup;
    setup.titleKey = QStringLiteral("reset_total_energy");
    setup.messageKey = QStringLiteral("reset_total_energy_warning");
    setup.command = MultiChannelDCEnergyResetModel::kCommand;
    // The boxes as they stand when the user confirms; no reply is awaited.
    setup.payload = [model] { return MultiChannelDCEnergyResetModel::payload(model->ticked()); };
    // Confirming closes the dialog whether or not the frame could leave.
    setup.closesWhenNotSent = true;
    return setup;
}

}

MultiChannelDCEnergyResetModel::MultiChannelDCEnergyResetModel(QString deviceId, QObject* parent)
    : CommandConfirmModel(std::move(deviceId), energyResetSetup(this), parent)
    , m_ticked(kBoxCount, false)
{
}

QList<int> MultiChannelDCEnergyResetModel::payload(const QList<bool>& ticked)
{
    auto on = [&](Box b) { return ticked.value(b, false); };
    const int forward = (on(Channel1Forward) ? 1 : 0) | (on(Channel2Forward) ? 2 : 0);
    const int reverse = (on(Channel1Reverse) ? 1 : 0) | (on(Channel2Reverse) ? 2 : 0);
    return { 0x00, forward, 0x00, reverse };
}

QString MultiChannelDCEnergyResetModel::boxKey(Box box)
{
    switch (box) {
    case Channel1Forward:
        return QStringLiteral("channel_1_forward");
    case Channel1Reverse:
        return QStringLiteral("channel_1_reverse");
    case Channel2Forward:
        return QStringLiteral("channel_2_forward");
    case Channel2Reverse:
        return QStringLiteral("channel_2_reverse");
    }
    return {};
}

void MultiChannelDCEnergyResetModel::setTicked(Box box, bool on)
{
    // A value cast from outside the four boxes is not one.
    const int index = box;
    if (index >= 0 && index < kBoxCount)
        m_ticked[index] = on;
}
