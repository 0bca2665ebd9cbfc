#include "views/desktop/ota/ota_view_desktop.h"

#include "controllers/ota_controller.h"
#include "translations/app_translations.h"
#include "widgets/page_app_bar.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

OtaViewDesktop::OtaViewDesktop(std::unique_ptr<OtaController> controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("page"));
    // One controller per opening: it reads the route's device now.
    m_controller->onInit();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new PageAppBar(tr_("firmware_upgrade"), true, this));
    m_body = new OtaPageBody(m_controller.get(), OtaPageBody::desktopLook(), this);
    outer->addWidget(m_body, 1);
    // The version query starts once the page has been drawn.
    QPointer<OtaController> c(m_controller.get());
    QTimer::singleShot(0, this, [c] {
        if (c)
            c->onReady();
    });
}

OtaViewDesktop::~OtaViewDesktop()
{
    m_controller->onClose();
}
