#pragma once

#include "widgets/panel/device_setting_page.h"

#include <QList>

class QComboBox;

// The D6 shunt rating page: the rating the device reports (query 0x0A0B on
// opening) and one of 14 shunts of 75 mV to set (0x0A09, rated amperes as a
// big-endian u16) with a 5 s wait for the acknowledgement.
class SetDccjSampRDesktopPage : public DeviceSettingPage
{
    Q_OBJECT
public:
    static const QList<int>& ratings();
    // The entry of a rating, "<n>A/75mV"; the D7 range page lists the same.
    static QString ratingText(int amperes);

    explicit SetDccjSampRDesktopPage(QString deviceId, QWidget* parent, PageServices services);

    int selectedRating() const { return m_selected; }
    void selectRating(int amperes);
    void onQuery() override;
    void onConfirm() override;

private:
    void onMessage(const QVariantMap& message) override;
    void updateControls(bool saving) override;

    int m_selected = 20;
    QComboBox* m_list;
};
