#include "views/desktop/set_exceed_limits_desktop/set_exceed_limits_desktop.h"

#include "models/device_model.h"
#include "platform/router.h"
#include "views/desktop/set_exceed_limits_desktop/d9_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/dc_collect_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/later_limit_pages.h"
#include "views/desktop/set_exceed_limits_desktop/other_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/single_voltage_collect_set_exceed_limits_desktop.h"
#include "views/placeholder_page.h"
#include "views/route_pages.h"

#include <QVBoxLayout>

namespace
{
template <class Page> SetExceedLimitsDesktopPage::Entry limitEntry(const char* code, const char* pageClass)
{
    return { QString::fromLatin1(code), QString::fromLatin1(pageClass),
        [](QWidget* parent) -> QWidget* { return new Page(parent); } };
}

const QString kOtherLimitPage = QStringLiteral("OtherSetExceedLimitsDesktopPage");
}

const QList<SetExceedLimitsDesktopPage::Entry>& SetExceedLimitsDesktopPage::table()
{
    static const QList<Entry> entries = {
        limitEntry<MultiChannelDCCollectSetExceedLimitsDesktopPage>(
            "D7", "MultiChannelDCCollectSetExceedLimitsDesktopPage"),
        limitEntry<SingleVoltageCollectSetExceedLimitsDesktopPage>(
            "D3", "SingleVoltageCollectSetExceedLimitsDesktopPage"),
        limitEntry<SingleVoltageCollectSetExceedLimitsDesktopPage>(
            "A3", "SingleVoltageCollectSetExceedLimitsDesktopPage"),
        limitEntry<DcCollectSetExceedLimitsDesktopPage>("D4", "DcCollectSetExceedLimitsDesktopPage"),
        limitEntry<DcCollectSetExceedLimitsDesktopPage>("D5", "DcCollectSetExceedLimitsDesktopPage"),
        limitEntry<DcCollectSetExceedLimitsDesktopPage>("D6", "DcCollectSetExceedLimitsDesktopPage"),
        limitEntry<D9SetExceedLimitsDesktopPage>("D9", "D9SetExceedLimitsDesktopPage"),
        limitEntry<BattCollectSetExceedLimitsDesktopPage>("D8", "BattCollectSetExceedLimitsDesktopPage"),
        limitEntry<SinglePhaseACCollectSetExceedLimitsDesktopPage>(
            "A6", "SinglePhaseACCollectSetExceedLimitsDesktopPage"),
        limitEntry<SinglePhaseACCollectSetExceedLimitsDesktopPage>(
            "A7", "SinglePhaseACCollectSetExceedLimitsDesktopPage"),
        limitEntry<ThreePhaseACCollectSetExceedLimitsDesktopPage>(
            "A8", "ThreePhaseACCollectSetExceedLimitsDesktopPage"),
        limitEntry<ThreePhaseACA9SetExceedLimitsDesktopPage>(
            "A9", "ThreePhaseACA9SetExceedLimitsDesktopPage"),
        limitEntry<MultimeterNolcdSetExceedLimitsDesktopPage>(
            "H4", "MultimeterNolcdSetExceedLimitsDesktopPage"),
        limitEntry<MultimeterColorscreenSetExceedLimitsDesktopPage>(
            "H5", "MultimeterColorscreenSetExceedLimitsDesktopPage"),
        limitEntry<TempHumiditySetExceedLimitsDesktopPage>("E6", "TempHumiditySetExceedLimitsDesktopPage"),
        limitEntry<TwoChannelTemperatureSetExceedLimitsDesktopPage>(
            "E5", "TwoChannelTemperatureSetExceedLimitsDesktopPage"),
    };
    return entries;
}

QString SetExceedLimitsDesktopPage::pageClassFor(const QString& modelCode)
{
    for (const Entry& e : table())
        if (e.modelCode == modelCode)
            return e.pageClass;
    return kOtherLimitPage;
}

SetExceedLimitsDesktopPage::SetExceedLimitsDesktopPage(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QVariant argument = Router::arguments();
    if (!hasDeviceArgument(argument)) {
        m_error = true;
        m_page = new DeviceArgumentErrorPage(QStringLiteral("device_notification_settings"), this);
        column->addWidget(m_page);
        return;
    }
    const QString code = argument.value<DeviceModel>().deviceType;
    for (const Entry& e : table()) {
        if (e.modelCode == code) {
            m_pageClass = e.pageClass;
            m_page = e.make(this);
            break;
        }
    }
    if (!m_page) {
        m_pageClass = kOtherLimitPage;
        m_page = new OtherSetExceedLimitsDesktopPage(code, this);
    }
    column->addWidget(m_page);
}
