#pragma once

#include "controllers/d9_conversion_rule.h"
#include "controllers/page_services.h"
#include "models/device_model.h"
#include "platform/broadcast.h"

#include <QMap>
#include <QWidget>

#include <optional>

namespace AccountForm
{
class BusyButton;
}
class ConversionOptionCard;
class ConversionOptionRow;
class DeviceCommandRequest;
class QLineEdit;
class QLabel;

// Page of route "/d9_set_conversion_rules": reads the D9 transmitter's input
// kind and linear rule from the device and writes a new one over the live
// link. Nothing is kept on this computer. The query and the write each wait
// for their own reply; the page closes once a write is acknowledged.
class D9SetConversionRulesDesktopPage : public QWidget
{
    Q_OBJECT
public:
    // Listens for the device's replies through the broker service handed in.
    explicit D9SetConversionRulesDesktopPage(PageServices services, QWidget* parent = nullptr);
    ~D9SetConversionRulesDesktopPage() override;

    bool showsError() const { return !m_device.has_value(); }
    bool isCurrentChannel() const { return m_isCurrent; }
    int selectedOption() const { return m_option; }
    bool isQuerying() const;
    bool isSaving() const;
    // The form as it would be written now.
    D9ConversionRule::Form form() const;

    ConversionOptionRow* channelRow(bool current) const { return current ? m_currentRow : m_voltageRow; }
    ConversionOptionRow* optionRow(int option) const { return m_optionRows.value(option); }
    ConversionOptionCard* conversionCard() const { return m_conversionCard; }
    QWidget* paramCard() const { return m_paramCard; }
    QLineEdit* measured1Field() const { return m_measured1; }
    QLineEdit* measured2Field() const { return m_measured2; }
    QLineEdit* converted1Field() const { return m_converted1; }
    QLineEdit* converted2Field() const { return m_converted2; }
    QLineEdit* decimalsField() const { return m_decimals; }
    QLineEdit* unitField() const { return m_unit; }
    AccountForm::BusyButton* queryButton() const { return m_queryButton; }
    AccountForm::BusyButton* confirmButton() const { return m_confirmButton; }

protected:
    void changeEvent(QEvent* e) override;

private:
    QWidget* _buildChannelCard(QWidget* parent);
    QWidget* _buildConversionCard(QWidget* parent);
    QWidget* _buildParamConfigCard(QWidget* parent);
    QWidget* _buildBottomButtons(QWidget* parent);
    void _subscribeParameters();
    void _sendQuery();
    void _onParamsReceived(const QVariantMap& message);
    void _onQuery();
    void _onConfirm();
    void _onSelectOption(int option);
    void selectChannel(bool current);
    void showForm();
    void showBusy();

    std::optional<DeviceModel> m_device;
    bool m_isCurrent = false;
    int m_option = D9ConversionRule::NoConversion;
    PageServices m_services;
    Subscription m_paramSubscription;
    DeviceCommandRequest* m_query = nullptr;
    DeviceCommandRequest* m_save = nullptr;
    ConversionOptionRow* m_currentRow = nullptr;
    ConversionOptionRow* m_voltageRow = nullptr;
    ConversionOptionCard* m_conversionCard = nullptr;
    QMap<int, ConversionOptionRow*> m_optionRows;
    QWidget* m_paramCard = nullptr;
    QLabel* m_measured1Caption = nullptr;
    QLabel* m_measured2Caption = nullptr;
    QLineEdit* m_measured1 = nullptr;
    QLineEdit* m_measured2 = nullptr;
    QLineEdit* m_converted1 = nullptr;
    QLineEdit* m_converted2 = nullptr;
    QLineEdit* m_decimals = nullptr;
    QLineEdit* m_unit = nullptr;
    AccountForm::BusyButton* m_queryButton = nullptr;
    AccountForm::BusyButton* m_confirmButton = nullptr;
    int m_appliedTheme = -1; // which theme the styles were built for (-1: none yet)
};
