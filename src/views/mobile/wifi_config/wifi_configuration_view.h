#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class WifiConfigurationController;
namespace BleToolParts
{
class ActionRow;
class DeviceList;
}

// The phone's page that gives a device its Wi-Fi settings over Bluetooth LE:
// the instructions, the device search and list, the connection, and the
// Wi-Fi name and password to send. A view over its controller, which it owns
// for as long as it stands.
class WifiConfigurationView : public QWidget
{
    Q_OBJECT
public:
    explicit WifiConfigurationView(QWidget* parent = nullptr);
    explicit WifiConfigurationView(
        std::unique_ptr<WifiConfigurationController> controller, QWidget* parent = nullptr);
    ~WifiConfigurationView() override;

    WifiConfigurationController* controller() const { return m_controller.get(); }
    BleToolParts::DeviceList* deviceList() const { return m_list; }
    BleToolParts::ActionRow* actionRow() const { return m_actions; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* connectWifiButton() const { return m_connectWifi; }
    QPushButton* queryWifiButton() const { return m_queryWifi; }
    QPushButton* backButton() const { return m_back; }

    void closeKeyboard();

private:
    void refresh();

    std::unique_ptr<WifiConfigurationController> m_controller;
    BleToolParts::DeviceList* m_list = nullptr;
    BleToolParts::ActionRow* m_actions = nullptr;
    QLabel* m_status = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_connectWifi = nullptr;
    QPushButton* m_queryWifi = nullptr;
    QPushButton* m_back = nullptr;
};
