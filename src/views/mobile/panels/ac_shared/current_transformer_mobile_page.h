#pragma once

#include "controllers/panel/families/ac_shared/current_transformer_model.h"
#include "widgets/panel/device_setting_page.h"

#include <QList>

class QComboBox;

// The phone's current-transformer page of the AC collectors, a view of
// CurrentTransformerModel: under the description one full-width box per
// transformer of the setup (one on the A7 and A8, the phase and the neutral
// one on the A9, the neutral's own text above its box), each with its label
// and the 19 ratings in a list that shows its ratio's rating (the first one
// for a ratio none lists).
class CurrentTransformerMobilePage : public DeviceSettingPage
{
    Q_OBJECT
public:
    CurrentTransformerMobilePage(
        QString deviceId, CurrentTransformerSetup setup, QWidget* parent, PageServices services);

    CurrentTransformerModel* transformers() const { return m_model; }
    QComboBox* selector(int index) const { return m_lists.value(index); }

private:
    void updateControls(bool saving) override;

    CurrentTransformerModel* m_model;
    QList<QComboBox*> m_lists;
};
