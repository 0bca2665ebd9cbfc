#pragma once

#include "models/device_model.h"

#include <QWidget>

#include <memory>
#include <optional>

class LimitChannelCards;
class LimitController;
class PageAppBar;
class QPushButton;
struct LimitFamily;

// The phone's alarm-limit page of a temperature collector, as far as its
// live panel needs it: the device of the route, each channel's upper and
// lower limit with its switch, and the save. The page is a view of the
// limit controller the desktop pages use: it loads the stored setup, posts
// it back with the edited limits (the repeat time, notices and notification
// targets as loaded), toasts "settings_saved" and closes with true once the
// service took it.
class TemperatureSetExceedLimitsMobilePage : public QWidget
{
    Q_OBJECT
public:
    ~TemperatureSetExceedLimitsMobilePage() override;

    LimitController& controller() const { return *m_controller; }
    const std::optional<DeviceModel>& device() const { return m_device; }
    LimitChannelCards* channels() const { return m_channels; }
    QPushButton* saveButton() const { return m_save; }

protected:
    TemperatureSetExceedLimitsMobilePage(
        const LimitFamily& family, const QString& pageClass, QWidget* parent);
    void changeEvent(QEvent* e) override;

private:
    void refresh();
    void applyTheme();

    std::shared_ptr<LimitController> m_controller;
    std::optional<DeviceModel> m_device;
    PageAppBar* m_bar = nullptr;
    LimitChannelCards* m_channels = nullptr;
    QPushButton* m_save = nullptr;
    int m_appliedTheme = -1; // which theme the styles were made for
};

// E6: temperature and humidity.
class TempHumiditySetExceedLimitsMobilePage : public TemperatureSetExceedLimitsMobilePage
{
    Q_OBJECT
public:
    explicit TempHumiditySetExceedLimitsMobilePage(QWidget* parent = nullptr);
};

// E5: the two temperature channels.
class TwoChannelTempSetExceedLimitsMobilePage : public TemperatureSetExceedLimitsMobilePage
{
    Q_OBJECT
public:
    explicit TwoChannelTempSetExceedLimitsMobilePage(QWidget* parent = nullptr);
};
