#pragma once

#include "controllers/panel/families/dc/shunt_model.h"
#include "widgets/panel/device_setting_page.h"

#include <QList>

class QComboBox;

// The D6 shunt rating page, a view of ShuntModel: the 14 ratings in a list
// that shows the selected one (the 20 A entry for any other).
class SetDccjSampRDesktopPage : public DeviceSettingPage
{
    Q_OBJECT
public:
    static const QList<int>& ratings() { return ShuntModel::ratings(); }
    static QString ratingText(int amperes) { return ShuntModel::ratingText(amperes); }

    explicit SetDccjSampRDesktopPage(QString deviceId, QWidget* parent, PageServices services);

    ShuntModel* shunt() const { return m_shunt; }
    int selectedRating() const { return m_shunt->selectedRating(); }
    void selectRating(int amperes) { m_shunt->selectRating(amperes); }

private:
    void updateControls(bool saving) override;

    ShuntModel* m_shunt;
    QComboBox* m_list;
};
