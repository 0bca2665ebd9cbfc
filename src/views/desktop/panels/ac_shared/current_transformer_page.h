#pragma once

#include "controllers/panel/families/ac_shared/current_transformer_model.h"
#include "widgets/panel/device_setting_page.h"

#include <QList>

class QComboBox;

// The desktop current-transformer page of the AC collectors, a view of
// CurrentTransformerModel: one selector per transformer of the setup over
// the 19 standard ratings, each showing its ratio's rating (the first one
// for a ratio none lists).
class CurrentTransformerPage : public DeviceSettingPage
{
    Q_OBJECT
public:
    CurrentTransformerPage(
        QString deviceId, CurrentTransformerSetup setup, QWidget* parent, PageServices services);

    CurrentTransformerModel* transformers() const { return m_model; }
    int selectorCount() const { return m_model->selectorCount(); }
    int ratio(int selector) const { return m_model->ratio(selector); }
    // As a pick in the selector: any value, listed or not.
    void setRatio(int selector, int ratio) { m_model->setRatio(selector, ratio); }
    QComboBox* selector(int index) const { return m_lists.value(index); }

private:
    void updateControls(bool saving) override;
    void threePhaseLook();

    CurrentTransformerModel* m_model;
    QList<QComboBox*> m_lists;
};
