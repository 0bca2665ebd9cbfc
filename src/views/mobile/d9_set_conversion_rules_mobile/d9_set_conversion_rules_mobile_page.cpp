/*
 * Looks up the route's device and, when there is one, builds a rule model for it and the body that
 * shows that model.
 */
#include "views/mobile/d9_set_conversion_rules_mobile/d9_set_conversion_rules_mobile_page.h"

#include "controllers/d9_conversion_rules_model.h"
#include "services/mqtt_message_service.h"
#include "views/route_device.h"
#include "widgets/d9_conversion_rules_page_body.h"

#include <QLayout>

D9SetConversionRulesMobilePage::D9SetConversionRulesMobilePage(PageServices services, QWidget* parent)
    : QWidget(parent)
{
    // Without a device both members stay null, which showsError() reads from m_body.
    if (const auto device = routeDeviceOrErrorPage(this, QStringLiteral("set_conversion_rules"), false)) {
        m_model = new D9ConversionRulesModel(services.mqtt, device->deviceId, this);
        // No arrow in the bar: the system's back step closes the page.
        ConversionPageParts::Look look = ConversionPageParts::mobileLook();
        look.backArrow = false;
        m_body = new D9ConversionRulesPageBody(m_model, *device, look, this);
        // This constructor sets no layout itself, so one must be in place by now.
        layout()->addWidget(m_body);
    }
}
