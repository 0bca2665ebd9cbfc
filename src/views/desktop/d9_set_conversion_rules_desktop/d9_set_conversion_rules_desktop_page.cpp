#include "views/desktop/d9_set_conversion_rules_desktop/d9_set_conversion_rules_desktop_page.h"

#include "controllers/d9_conversion_rules_model.h"
#include "services/mqtt_message_service.h"
#include "views/route_device.h"

#include <QLayout>

D9SetConversionRulesDesktopPage::D9SetConversionRulesDesktopPage(PageServices services, QWidget* parent)
    : QWidget(parent)
{
    const auto device = routeDeviceOrErrorPage(this, QStringLiteral("set_conversion_rules"));
    if (!device)
        return;
    m_model = new D9ConversionRulesModel(services.mqtt, device->deviceId, this);
    m_body = new D9ConversionRulesPageBody(m_model, *device, ConversionPageParts::desktopLook(), this);
    layout()->addWidget(m_body);
}

bool D9SetConversionRulesDesktopPage::isQuerying() const
{
    return m_model && m_model->isQuerying();
}

bool D9SetConversionRulesDesktopPage::isSaving() const
{
    return m_model && m_model->isSaving();
}

D9ConversionRule::Form D9SetConversionRulesDesktopPage::form() const
{
    return m_model ? m_model->form() : D9ConversionRule::Form();
}
