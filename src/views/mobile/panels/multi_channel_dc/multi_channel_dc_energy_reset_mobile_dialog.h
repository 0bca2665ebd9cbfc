#pragma once

#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_energy_reset_model.h"
#include "widgets/panel/command_confirm_dialog.h"

#include <QList>

class QCheckBox;

// The phone's energy-reset dialog of the two-channel DC collector, a view on
// MultiChannelDCEnergyResetModel: the question, the four boxes one under
// another (the phone's width holds one text a line), cancel and confirm.
class MultiChannelDCEnergyResetMobileDialog : public CommandConfirmDialog
{
    Q_OBJECT
public:
    explicit MultiChannelDCEnergyResetMobileDialog(QString deviceId, QWidget* parent = nullptr);

    MultiChannelDCEnergyResetModel* resetModel() const;
    QCheckBox* box(MultiChannelDCEnergyResetModel::Box which) const { return m_boxes.value(which); }

private:
    QList<QCheckBox*> m_boxes;
};
