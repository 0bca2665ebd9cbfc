#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"
#include "platform/broadcast.h"

#include <QWidget>

#include <optional>

class OtherPanelDesktop;
class QLabel;
class QStackedWidget;
class RealtimeChart;

// The desktop live panel of a model without a panel of its own: the device's
// information as it was at opening (left third), its last measurement record
// as JSON (the stored one until the first record arrives, then each new one)
// above a realtime chart fed by the device's measurement stream. Texts are
// fixed Chinese in every language. It sends nothing to the device.
class OtherPanelDesktopPage : public QWidget
{
    Q_OBJECT
public:
    explicit OtherPanelDesktopPage(std::optional<DeviceModel> device, QWidget* parent, PageServices services);
    ~OtherPanelDesktopPage() override;

    OtherPanelDesktop* measurementCard() const { return m_card; }
    RealtimeChart* chart() const { return m_chart; }
    // "暂无数据" while neither a record nor a stored one exists.
    bool showsNoMeasurement() const;
    // The information column's lines, top to bottom.
    QStringList infoLines() const;

    // yyyy-MM-dd of the date's own fields.
    static QString formatDate(const QDateTime& date);

private:
    QWidget* buildDeviceInfo(const DeviceModel& device);
    void showMeasurement(const MeasurementPtr& measurement);

    std::optional<DeviceModel> m_device;
    Subscription m_subscription;
    QWidget* m_info = nullptr;
    QStackedWidget* m_measurement = nullptr;
    QLabel* m_noMeasurement = nullptr;
    OtherPanelDesktop* m_card = nullptr;
    RealtimeChart* m_chart = nullptr;
};
