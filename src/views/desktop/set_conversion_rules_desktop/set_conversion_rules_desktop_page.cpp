/*
 * Resolves the route's device and, if there is one, shows the shared rules body in its desktop
 * look over a model made for that device.
 */
#include "views/desktop/set_conversion_rules_desktop/set_conversion_rules_desktop_page.h"

#include "controllers/conversion_rules_model.h"
#include "views/route_device.h"

#include <QLayout>

SetConversionRulesDesktopPage::SetConversionRulesDesktopPage(PageServices services, QWidget* parent)
    : QWidget(parent)
{
    const auto device = routeDeviceOrErrorPage(this, QStringLiteral("set_conversion_rules"));
    if (!device)
        return;
    m_model = new ConversionRulesModel(services.storage, device->deviceId, this);
    m_body = new ConversionRulesPageBody(m_model, *device, ConversionPageParts::desktopLook(), this);
    // No layout is created here, so routeDeviceOrErrorPage has to have installed one on this
    // widget.
    layout()->addWidget(m_body);
}

const ConversionRules& SetConversionRulesDesktopPage::workingCopy() const
{
    // Static because a reference is returned: the error page has no model to take one from.
    static const ConversionRules none;
    return m_model ? m_model->workingCopy() : none;
}
