#pragma once

#include "controllers/d9_conversion_rule.h"
#include "controllers/page_services.h"
#include "widgets/d9_conversion_rules_page_body.h"

#include <QWidget>

class D9ConversionRulesModel;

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

    bool showsError() const { return !m_body; }
    bool isCurrentChannel() const { return form().isCurrent; }
    int selectedOption() const { return form().option; }
    bool isQuerying() const;
    bool isSaving() const;
    // The form as it would be written now.
    D9ConversionRule::Form form() const;

    ConversionOptionRow* channelRow(bool current) const
    {
        return m_body ? m_body->channelRow(current) : nullptr;
    }
    ConversionOptionRow* optionRow(int option) const { return m_body ? m_body->optionRow(option) : nullptr; }
    ConversionOptionCard* conversionCard() const { return m_body ? m_body->conversionCard() : nullptr; }
    QWidget* paramCard() const { return m_body ? m_body->paramCard() : nullptr; }
    QLineEdit* measured1Field() const { return m_body ? m_body->measured1Field() : nullptr; }
    QLineEdit* measured2Field() const { return m_body ? m_body->measured2Field() : nullptr; }
    QLineEdit* converted1Field() const { return m_body ? m_body->converted1Field() : nullptr; }
    QLineEdit* converted2Field() const { return m_body ? m_body->converted2Field() : nullptr; }
    QLineEdit* decimalsField() const { return m_body ? m_body->decimalsField() : nullptr; }
    QLineEdit* unitField() const { return m_body ? m_body->unitField() : nullptr; }
    AccountForm::BusyButton* queryButton() const { return m_body ? m_body->queryButton() : nullptr; }
    AccountForm::BusyButton* confirmButton() const { return m_body ? m_body->confirmButton() : nullptr; }

private:
    D9ConversionRulesModel* m_model = nullptr;
    D9ConversionRulesPageBody* m_body = nullptr;
};
