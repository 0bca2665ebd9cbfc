#pragma once

#include "controllers/page_services.h"
#include "platform/broadcast.h"

#include <QWidget>

class DeviceCommandRequest;
class QLabel;
class QPushButton;
class QSlider;

// The series-count page of a battery pack, opened from the other settings:
// the number of cells in series the pack measures, 1 … 32 on a slider.
// Opening asks the device (0x1003); until a "seriesCount" of 1 … 32 arrives
// the page shows 4, and other reported counts are ignored. Confirm sends
// 0x1001 [FF, FF, n] and waits 5 s for "setAcquisitionFrequencyResult":
// "设置成功" and the page closes, or "set_timeout" and it stays. The page
// keeps no count of its own: the panel learns it from the readings.
class BattSeriesSettingsPage : public QWidget
{
    Q_OBJECT
public:
    explicit BattSeriesSettingsPage(QString deviceId, QWidget* parent, PageServices services);
    ~BattSeriesSettingsPage() override;

    int seriesCount() const { return m_count; }
    bool isWaiting() const { return m_waiting; }
    QString titleText() const;
    QSlider* slider() const { return m_slider; }
    QPushButton* confirmButton() const { return m_confirm; }

    // The slider's value, to the nearest whole number, limited to 1 … 32.
    void onSeriesChanged(double value);
    void onConfirm();

private:
    void onMessage(const QVariantMap& message);
    void refresh();

    QString m_deviceId;
    int m_count = 4;
    bool m_waiting = false;
    Subscription m_messages;
    DeviceCommandRequest* m_request;
    QLabel* m_title;
    QSlider* m_slider;
    QLabel* m_sliderLabel;
    QPushButton* m_confirm;
};
