/*
 * Shows a single message in place of a limit page. The constructor reads the route's argument once
 * and builds either the device error page or a titled page with an empty line, which showMessage()
 * then fills from the kept model code. A language change fills that line again, so the code has to
 * outlive the constructor while the rest of the device does not.
 */
#include "views/mobile/set_exceed_limits/other_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_page_dispatch.h"
#include "models/device_model.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "views/placeholder_page.h"
#include "views/route_pages.h"
#include "widgets/app_theme.h"
#include "widgets/page_app_bar.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

OtherSetExceedLimitsMobilePage::OtherSetExceedLimitsMobilePage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OtherSetExceedLimitsMobilePage"));
    const QVariant argument = Router::arguments();
    // Decided before anything is built, and it is the only place where the error state is set.
    m_error = !hasDeviceArgument(argument);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QString title = QStringLiteral("device_notification_settings");
    // As every phone page's: the title centred on the header colours, flat.
    const auto headerLook = [](QWidget* page) {
        // The bar is searched for inside the finished page, so this can run only after the page is
        // made. A page without such a bar is left alone.
        if (auto* bar = page->findChild<PageAppBar*>())
            bar->setHeaderLook(int(ScreenUtil::sp(18)));
    };
    // The early return leaves m_message null. message() then answers an empty string and
    // showMessage() does nothing, also after a language change.
    if (m_error) {
        auto* page = new DeviceArgumentErrorPage(title, this);
        headerLook(page);
        column->addWidget(page);
        return;
    }
    m_modelCode = argument.value<DeviceModel>().deviceType;
    // The text starts empty on purpose: showMessage() is the one place that writes it, both now
    // and after a language change.
    auto* page = new TitledMessagePage(title, QString(), false, QStringLiteral("underDevelopmentText"), this);
    column->addWidget(page);
    headerLook(page);
    // The label is found by the object name passed to the page above. The two strings must stay
    // equal, as the result is used at once.
    m_message = page->findChild<QLabel*>(QStringLiteral("underDevelopmentText"));
    m_message->setWordWrap(true);
    // The message in grey.
    const QColor grey(0xFF9E9E9E);
    m_message->setStyleSheet(
        QStringLiteral("color: %1; font-size: 15px; padding: 20px;").arg(cssColor(grey)));
    showMessage();
}

QString OtherSetExceedLimitsMobilePage::message() const
{
    return m_message ? m_message->text() : QString();
}

// Asks the dispatcher anew each time, so the text comes in the current language. With "E5" in the
// route, a device holding only that code picks the route, and the same "E5" is handed to message()
// to be named in the text.
void OtherSetExceedLimitsMobilePage::showMessage()
{
    if (m_message)
        m_message->setText(
            limitPageRoute(DeviceModel(QString(), QString(), m_modelCode), LimitPageSet::Mobile)
                .message(m_modelCode));
}

void OtherSetExceedLimitsMobilePage::changeEvent(QEvent* e)
{
    // After the message page's own retranslation, which empties the line.
    if (e->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &OtherSetExceedLimitsMobilePage::showMessage, Qt::QueuedConnection);
    QWidget::changeEvent(e);
}
