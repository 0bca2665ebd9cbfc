#pragma once

#include "models/device_model.h"
#include "widgets/conversion_page_parts.h"

#include <QMap>
#include <QWidget>

namespace AccountForm
{
class BusyButton;
}
class ConversionOptionCard;
class ConversionOptionRow;
class D9ConversionRulesModel;
class QLabel;
class QLineEdit;

// What both D9 conversion rule pages show: the app bar, the device card, the
// input kinds, the conversion options of the kind, the parameter card and the
// bar with "query_params" and "complete_settings", bound to the page's
// D9ConversionRulesModel. Each button shows its own operation's wait and stays
// usable while the other one waits; an acknowledged write closes the page.
class D9ConversionRulesPageBody : public QWidget
{
    Q_OBJECT
public:
    D9ConversionRulesPageBody(D9ConversionRulesModel* model, const DeviceModel& device,
        const ConversionPageParts::Look& look, QWidget* parent);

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
    QWidget* _buildBottomButtons(const ConversionPageParts::Look& look);
    void takeTyping();
    void showForm();
    void showBusy();

    D9ConversionRulesModel* m_model;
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
