#pragma once

#include "controllers/page_services.h"

#include <QWidget>

class ConversionRulesModel;
class ConversionRulesPageBody;

// Page of route "/set_conversion_rules" on the phone: the same rule and
// working copy as on the desktop, at the full width, sized in design units,
// its save bar above the screen's bottom inset.
class SetConversionRulesMobilePage : public QWidget
{
    Q_OBJECT
public:
    explicit SetConversionRulesMobilePage(PageServices services, QWidget* parent = nullptr);

    bool showsError() const { return m_body == nullptr; }
    ConversionRulesModel* model() const { return m_model; }
    ConversionRulesPageBody* body() const { return m_body; }

private:
    ConversionRulesModel* m_model = nullptr;
    ConversionRulesPageBody* m_body = nullptr;
};
