#pragma once

#include "controllers/page_services.h"
#include "models/conversion_rules.h"
#include "widgets/conversion_rules_page_body.h"

#include <QWidget>

class ConversionRulesModel;

// Page of route "/set_conversion_rules": the sensor or linear range a
// multimeter's readings are converted by, kept per device on this computer.
// The working copy becomes the stored record only by "save_settings"; the
// arrow and "cancel" drop it. Without a device only the error page shows;
// without a store nothing is read and a save fails.
class SetConversionRulesDesktopPage : public QWidget
{
    Q_OBJECT
public:
    explicit SetConversionRulesDesktopPage(PageServices services, QWidget* parent = nullptr);

    bool showsError() const { return !m_body; }
    const ConversionRules& workingCopy() const;
    // The option rows 0-11, the parameter card and its fields, the buttons.
    QAbstractButton* optionRow(int index) const { return m_body ? m_body->optionRow(index) : nullptr; }
    QWidget* paramCard() const { return m_body ? m_body->paramCard() : nullptr; }
    QLineEdit* data1Field() const { return m_body ? m_body->data1Field() : nullptr; }
    QLineEdit* data2Field() const { return m_body ? m_body->data2Field() : nullptr; }
    QLineEdit* unitField() const { return m_body ? m_body->unitField() : nullptr; }
    QPushButton* saveButton() const { return m_body ? m_body->saveButton() : nullptr; }
    QPushButton* cancelButton() const { return m_body ? m_body->cancelButton() : nullptr; }

private:
    ConversionRulesModel* m_model = nullptr;
    ConversionRulesPageBody* m_body = nullptr;
};
