#pragma once

#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_energy_reset_model.h"
#include "widgets/panel/command_confirm_dialog.h"

#include <QList>

class QCheckBox;

// The energy-reset dialog of the two-channel DC collector, a view on its
// MultiChannelDCEnergyResetModel: the question, the four boxes (two columns,
// one a channel) and cancel and confirm.
class MultiChannelDCEnergyResetDialog : public CommandConfirmDialog
{
    Q_OBJECT
public:
    using Box = MultiChannelDCEnergyResetModel::Box;
    static constexpr Box Channel1Forward = MultiChannelDCEnergyResetModel::Channel1Forward;
    static constexpr Box Channel1Reverse = MultiChannelDCEnergyResetModel::Channel1Reverse;
    static constexpr Box Channel2Forward = MultiChannelDCEnergyResetModel::Channel2Forward;
    static constexpr Box Channel2Reverse = MultiChannelDCEnergyResetModel::Channel2Reverse;

    explicit MultiChannelDCEnergyResetDialog(QString deviceId, QWidget* parent = nullptr);

    static QList<int> payload(const QList<bool>& ticked)
    {
        return MultiChannelDCEnergyResetModel::payload(ticked);
    }

    void setTicked(Box box, bool on);
    QList<bool> ticked() const;
    QCheckBox* box(Box box) const { return m_boxes.value(box); }

private:
    MultiChannelDCEnergyResetModel* resetModel() const;

    QList<QCheckBox*> m_boxes;
};
