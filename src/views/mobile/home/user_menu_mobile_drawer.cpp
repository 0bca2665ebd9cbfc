#include "views/mobile/home/user_menu_mobile_drawer.h"

#include "controllers/home_controller.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/slide_drawer.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace
{

constexpr UserMenuModel::PageSet kSet = UserMenuModel::PageSet::Mobile;

} // namespace

UserMenuMobileDrawer::UserMenuMobileDrawer(QWidget* host, PageServices services)
    : QWidget(nullptr)
    , Actions(kSet)
    , m_host(host)
    , m_services(std::move(services))
    , m_model(std::make_unique<UserMenuModel>(m_services))
{
    setObjectName("UserMenuMobileDrawer");
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_head = new UserMenuParts::Head(m_model.get(), m_services, UserMenuParts::Head::look(kSet), this);
    layout->addWidget(m_head);
    m_entries = UserMenuParts::addEntries(layout, this, UserMenuParts::entryLook(kSet), this);
    m_strip = UserMenuParts::addStrip(layout, this, UserMenuParts::entryLook(kSet), &m_stripLabel);
    m_strip->installEventFilter(this);
    layout->addStretch();
    m_slide = new SlideDrawer(host, this, SlideDrawer::Side::Right, int(std::lround(ScreenUtil::w(kWidth))));

    connect(m_model.get(), &UserMenuModel::userInfoChanged, this, &UserMenuMobileDrawer::userInfoLoaded);
    UserMenuParts::followRetranslation(this, m_services, m_model.get(), [this] { retranslate(); });
    retranslate();
    // Loaded once after the first frame of each opening (and on a new phone).
    QTimer::singleShot(0, this, [this] { m_model->loadUserInfo(); });
}

UserMenuMobileDrawer::~UserMenuMobileDrawer() = default;

UserMenuMobileDrawer* UserMenuMobileDrawer::open(QWidget* host, PageServices services)
{
    auto* drawer = new UserMenuMobileDrawer(host, std::move(services));
    drawer->slide()->setDeleteOnClose(true);
    drawer->openDrawer();
    return drawer;
}

void UserMenuMobileDrawer::openDrawer()
{
    m_slide->open();
}

void UserMenuMobileDrawer::closeDrawer()
{
    m_slide->close();
}

QPushButton* UserMenuMobileDrawer::entry(const QString& key) const
{
    for (QPushButton* b : m_entries)
        if (b->objectName() == "menu_" + key)
            return b;
    return nullptr;
}

void UserMenuMobileDrawer::retranslate()
{
    // Setting the sheet tells this widget its palette changed: only a new one is set.
    const QString sheet = QString("#UserMenuMobileDrawer { background: %1; }")
                              .arg(cssColor(AppTheme::current().scaffoldBackground));
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
    UserMenuParts::styleEntries(m_entries, *m_model, UserMenuParts::entryLook(kSet));
    m_stripLabel->setText(m_model->testMode() ? tr_("test_mode") : QString());
    m_head->retranslate();
}

void UserMenuMobileDrawer::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange)
        retranslate();
    QWidget::changeEvent(e);
}

bool UserMenuMobileDrawer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_strip && event->type() == QEvent::MouseButtonRelease) {
        m_model->tapStrip();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void UserMenuMobileDrawer::openPage(const QString& route)
{
    if (HomeController* home = m_services.home)
        home->closeRightDrawer();
    closeDrawer();
    Router::toNamed(route);
}

void UserMenuMobileDrawer::tapVersion()
{
    m_model->tapVersion();
    retranslate();
}
