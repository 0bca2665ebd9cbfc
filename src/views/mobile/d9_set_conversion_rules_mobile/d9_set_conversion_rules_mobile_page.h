#pragma once

#include "controllers/page_services.h"

#include <QWidget>

class D9ConversionRulesModel;
class D9ConversionRulesPageBody;

// Page of route "/d9_set_conversion_rules" on the phone: the D9 transmitter's
// device-side rule, read and written over the live link as on the desktop, at
// the full width, sized in design units, its buttons above the bottom inset.
class D9SetConversionRulesMobilePage : public QWidget
{
    Q_OBJECT
public:
    explicit D9SetConversionRulesMobilePage(PageServices services, QWidget* parent = nullptr);

    bool showsError() const { return m_body == nullptr; }
    D9ConversionRulesModel* model() const { return m_model; }
    D9ConversionRulesPageBody* body() const { return m_body; }

private:
    D9ConversionRulesModel* m_model = nullptr;
    D9ConversionRulesPageBody* m_body = nullptr;
};
