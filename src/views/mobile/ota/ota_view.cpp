#include "views/mobile/ota/ota_view.h"

#include "controllers/ota_controller.h"
#include "translations/app_translations.h"
#include "widgets/ota_page_body.h"
#include "widgets/page_app_bar.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

OtaView::OtaView(QWidget* parent)
    : QWidget(parent)
    , m_controller(OtaController::openRegistered())
{
    setObjectName(QStringLiteral("page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageAppBar(tr_("firmware_upgrade"), true, this);
    bar->useHeaderColours();
    bar->handleBackKeysOf(this);
    column->addWidget(bar);
    m_body = new OtaPageBody(m_controller, OtaPageBody::mobileLook(), this);
    column->addWidget(m_body, 1);
    // After the first frame: the version query, once per opening.
    QPointer<OtaController> controller(m_controller);
    QTimer::singleShot(0, this, [controller] {
        if (controller)
            controller->onReady();
    });
}

OtaView::~OtaView()
{
    OtaController::closeRegistered(m_controller);
}
