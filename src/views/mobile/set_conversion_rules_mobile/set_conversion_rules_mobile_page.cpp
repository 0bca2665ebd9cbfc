/*
 * Fills the phone's conversion rules page from the route's device: a model over the stored rules
 * and the body that edits it, or an error page when the route brings no usable device.
 */
#include "views/mobile/set_conversion_rules_mobile/set_conversion_rules_mobile_page.h"

#include "controllers/conversion_rules_model.h"
#include "views/route_device.h"
#include "widgets/conversion_rules_page_body.h"

#include <QLayout>

SetConversionRulesMobilePage::SetConversionRulesMobilePage(PageServices services, QWidget* parent)
    : QWidget(parent)
{
    // Without a device both pointers stay null, which is what showsError() reads. The body goes
    // into the layout that is already on the page at this point.
    if (const auto device = routeDeviceOrErrorPage(this, QStringLiteral("set_conversion_rules"))) {
        // The page is the parent of the model and of the body, so both go with it.
        m_model = new ConversionRulesModel(services.storage, device->deviceId, this);
        m_body = new ConversionRulesPageBody(m_model, *device, ConversionPageParts::mobileLook(), this);
        layout()->addWidget(m_body);
    }
}
