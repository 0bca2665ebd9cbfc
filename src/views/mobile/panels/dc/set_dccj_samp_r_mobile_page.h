#pragma once

#include "controllers/panel/families/dc/shunt_model.h"
#include "widgets/panel/device_setting_page.h"

class QComboBox;

// The phone's D6 shunt rating page, a view of ShuntModel: the 14 ratings in
// a list that shows the selected one (the 20 A entry for any other).
class SetDccjSampRMobilePage : public DeviceSettingPage
{
    Q_OBJECT
public:
    SetDccjSampRMobilePage(QString deviceId, QWidget* parent, PageServices services);

    ShuntModel* shunt() const { return m_shunt; }

private:
    void updateControls(bool saving) override;

    ShuntModel* m_shunt;
    QComboBox* m_list;
};
