// What the screenshot road's steps share: the routes that take a device, the
// languages of the language series, a route's picture name, the page shown,
// the dialogs shown, the click captcha's targets and a device's live state.
#pragma once

#include "app/app.h"
#include "app/navigator.h"
#include "captcha_images.h"
#include "models/device_model.h"
#include "support/coro.h"
#include "widgets/auth/click_captcha_dialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QTest>

#include <chrono>

namespace shot_plan_helpers
{

using namespace std::chrono_literals;
using testsupport::waitUntil;

// Pages that take a device record as their argument get the live panel's device.
inline const QStringList kDeviceRoutes = { "/measurement_panel", "/set_exceed_limits",
    "/set_conversion_rules", "/d9_set_conversion_rules", "/ota_upgrade" };
inline const QStringList kLanguages
    = { QStringLiteral("zh_CN"), QStringLiteral("zh_TW"), QStringLiteral("en_US") };

// "/home" -> "home", "/" -> "splash".
inline QString pageName(const QString& route)
{
    if (route == QLatin1String("/"))
        return QStringLiteral("splash");
    return route.mid(1);
}

template <class T> T* currentPageAs()
{
    Navigator* nav = App::globalNavigatorKey();
    return nav ? qobject_cast<T*>(nav->currentPage()) : nullptr;
}

inline QDialog* visibleDialog(const QString& objectName)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == objectName)
            return d;
    return nullptr;
}

inline QDialog* waitDialog(const QString& objectName, std::chrono::milliseconds bound = 10s)
{
    QDialog* d = nullptr;
    waitUntil([&] { return (d = visibleDialog(objectName)) != nullptr; }, bound);
    return d;
}

// Clicks the thumb's characters in order, where a user would click them.
inline void clickCaptchaTargets(ClickCaptchaDialog* dialog)
{
    QWidget* area = dialog->masterArea();
    const double sx = area->width() / double(dialog->imageSize().width());
    const double sy = area->height() / double(dialog->imageSize().height());
    for (const fake::CaptchaPoint& p : fake::kCaptchaTargets)
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(int(p.x * sx), int(p.y * sy)));
}

inline bool isLive(const DeviceModel& d, const QDateTime& since)
{
    return d.lastMeasurement && d.lastUpdateTime && *d.lastUpdateTime >= since;
}

} // namespace shot_plan_helpers
