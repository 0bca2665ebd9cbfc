// The phone's firmware upgrade and conversion rule pages by their routes: the
// upgrade offered and under way at 35 %, the stored rule with a range's
// parameters, the D9 rule as the simulated transmitter reports it, and a rule
// page opened without a device.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/d9_conversion_rules_model.h"
#include "controllers/ota_controller.h"
#include "demo_stack.h"
#include "models/device_model.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "views/mobile/d9_set_conversion_rules_mobile/d9_set_conversion_rules_mobile_page.h"
#include "views/mobile/ota/ota_view.h"
#include "views/mobile/set_conversion_rules_mobile/set_conversion_rules_mobile_page.h"
#include "widgets/conversion_rules_page_body.h"
#include "widgets/d9_conversion_rules_page_body.h"
#include "widgets/ota_page_body.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{
// The seed's cellular collector: its firmware "12" is behind the service's.
constexpr const char* kUpgradeDevice = "D5B1000001";
}

void ShotPlan::captureMobileMaintenance(const QString& theme)
{
    const auto shot = [&](const char* name) { m_shots.take(QString::fromLatin1(name) + '-' + theme); };
    const auto current = [] { return App::globalNavigatorKey()->currentPage(); };

    const QVariant upgraded = deviceArgument(QString::fromLatin1(kUpgradeDevice));
    const auto device = upgraded.value<DeviceModel>();
    // Until the device reports its firmware, the version the simulator runs.
    const QString version = device.deviceVersion.value_or(QString());
    const QVariantMap otaArgument { { QStringLiteral("deviceId"), device.deviceId },
        { QStringLiteral("deviceName"), device.deviceName },
        { QStringLiteral("deviceVersion"), version.isEmpty() ? QStringLiteral("12") : version } };
    if (open(QStringLiteral("/ota_upgrade"), otaArgument)) {
        auto* page = qobject_cast<OtaView*>(current());
        if (!page
            || !waitUntil(
                [&] { return !page->body()->showsSpinner() && page->controller()->canUpgrade(); }, 10s))
            problem(QStringLiteral("mobile_ota-%1: the upgrade was not offered").arg(theme));
        shot("mobile_ota");
        if (page && page->controller()->canUpgrade()) {
            // The device reports nothing past its first zeros, so the page
            // stays at the percentage the road gives it.
            m_stack.simulatorControl(QStringLiteral("upgrade %1 stall").arg(QLatin1String(kUpgradeDevice)));
            auto* mqtt = Registry::instance().find<MqttMessageService>();
            int reports = 0;
            Subscription counting
                = mqtt->getOtaProgressStream(device.deviceId)->listen([&](const int&) { ++reports; });
            page->body()->upgradeButton()->click();
            // After the device's two zeros, the percentage of the picture.
            waitUntil([&] { return reports == 2; }, 5s);
            mqtt->getOtaProgressStream(device.deviceId)->add(35);
            if (!waitUntil([&] { return page->controller()->progress() == 35; }, 5s))
                problem(QStringLiteral("mobile_ota_progress-%1: 35 % did not show").arg(theme));
            shot("mobile_ota_progress");
        }
    }

    const QVariant multimeter = deviceArgument(QString::fromLatin1(kNoLcdMultimeterDevice));
    if (open(QStringLiteral("/set_conversion_rules"), multimeter)) {
        shot("mobile_set_conversion_rules");
        if (auto* page = qobject_cast<SetConversionRulesMobilePage*>(current()); page && page->body()) {
            page->body()->optionRow(11)->click();
            if (!waitUntil([&] { return page->body()->paramCard()->maximumHeight() == QWIDGETSIZE_MAX; }, 3s))
                problem(QStringLiteral("mobile_set_conversion_rules_range-%1: no parameter card").arg(theme));
            shot("mobile_set_conversion_rules_range");
        }
    }

    const QVariant transmitter = deviceArgument(QString::fromLatin1(kTransmitterDevice));
    if (open(QStringLiteral("/d9_set_conversion_rules"), transmitter)) {
        auto* page = qobject_cast<D9SetConversionRulesMobilePage*>(current());
        if (page && page->model()) {
            // The device's answer to a query fills the form; then the custom rule shows its card.
            page->model()->query();
            if (!waitUntil([&] { return !page->model()->isQuerying(); }, 6s))
                problem(QStringLiteral("mobile_d9_set_conversion_rules-%1: no answer").arg(theme));
            shot("mobile_d9_set_conversion_rules");
            page->model()->selectOption(D9ConversionRule::Custom);
            waitUntil([&] { return page->body()->paramCard()->maximumHeight() == QWIDGETSIZE_MAX; }, 3s);
            shot("mobile_d9_set_conversion_rules_custom");
        }
    }

    if (open(QStringLiteral("/set_conversion_rules"), QVariant()))
        shot("mobile_set_conversion_rules_no_device");
}
