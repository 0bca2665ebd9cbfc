/*
 * Builds the user menu panel from the shared UserMenuParts pieces in their desktop look: a fixed
 * head over a scrolling list of entries that ends in a strip. UserMenuModel holds the state, and
 * the panel passes taps on to it and forwards its signals. One method, retranslate, brings texts
 * and entry styles up to date for language changes, palette changes and taps on the version.
 */
#include "views/desktop/home/user_menu_desktop_drawer.h"

#include "controllers/home_controller.h"
#include "platform/router.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace
{

constexpr UserMenuModel::PageSet kSet = UserMenuModel::PageSet::Desktop;

} // namespace

UserMenuDesktopDrawer::UserMenuDesktopDrawer(PageServices services, QWidget* parent)
    : QWidget(parent)
    , Actions(kSet)
    , m_services(std::move(services))
{
    setObjectName("UserMenuDesktopDrawer");
    // Made before the head and the rows, which are given the model or reach it through the Actions
    // interface.
    m_model = std::make_unique<UserMenuModel>(m_services);
    auto* layout = new QVBoxLayout(this);
    // The 1 px on the left stays free of children, so the border that paintEvent draws at x = 0 is
    // not covered.
    layout->setContentsMargins(1, 0, 0, 0);
    layout->setSpacing(0);
    m_head = new UserMenuParts::Head(m_model.get(), m_services, UserMenuParts::Head::look(kSet), this);
    layout->addWidget(m_head);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    m_rows = UserMenuParts::addEntries(listLayout, this, UserMenuParts::entryLook(kSet), this);
    m_strip = UserMenuParts::addStrip(listLayout, this, UserMenuParts::entryLook(kSet), &m_stripLabel);
    // The strip has its taps picked up in eventFilter, which watches for the mouse release.
    m_strip->installEventFilter(this);
    listLayout->addStretch();
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);

    UserMenuParts::followRetranslation(this, m_services, m_model.get(), [this] { retranslate(); });
    connect(m_model.get(), &UserMenuModel::userInfoChanged, this, &UserMenuDesktopDrawer::userInfoLoaded);
    connect(m_model.get(), &UserMenuModel::avatarLoaded, this, &UserMenuDesktopDrawer::avatarLoaded);
    retranslate();
    // The first load runs after the panel's first frame.
    QTimer::singleShot(0, this, [this] { _loadUserInfo(); });
}

UserMenuDesktopDrawer::~UserMenuDesktopDrawer() = default;

// Rows are found by object name, and an unknown key gives null.
QPushButton* UserMenuDesktopDrawer::menuRow(const QString& key) const
{
    for (QPushButton* b : m_rows)
        if (b->objectName() == "menu_" + key)
            return b;
    return nullptr;
}

void UserMenuDesktopDrawer::retranslate()
{
    // Restyles the entries as well as renaming them, which is why a palette change can use this
    // method too.
    UserMenuParts::styleEntries(m_rows, *m_model, UserMenuParts::entryLook(kSet));
    // Outside test mode the strip stays in the list but shows no text.
    m_stripLabel->setText(m_model->testMode() ? tr_("test_mode") : QString());
    m_head->retranslate();
}

void UserMenuDesktopDrawer::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange)
        retranslate();
    QWidget::changeEvent(e);
}

void UserMenuDesktopDrawer::paintEvent(QPaintEvent*)
{
    // Below 100 px wide the panel paints neither background nor border.
    if (width() < 100)
        return;
    QPainter p(this);
    p.fillRect(rect(), AppTheme::current().scaffoldBackground);
    p.setPen(AppThemeExtension::current().inputBackgroundColor);
    p.drawLine(0, 0, 0, height());
}

bool UserMenuDesktopDrawer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_strip && event->type() == QEvent::MouseButtonRelease) {
        tapStrip();
        // The release is consumed here, so the strip itself does not get it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QPixmap UserMenuDesktopDrawer::appIconAvatar(const QString& path, qreal dpr, bool* placeholder)
{
    // Uses the same look as the head, so the sizes agree with the avatar shown there.
    const UserMenuParts::Head::Look& look = UserMenuParts::Head::look(kSet);
    return UserMenuParts::Head::appIcon(
        path, look.avatarSide, look.placeholderSide, look.placeholderInset, dpr, placeholder);
}

QCoro::Task<void> UserMenuDesktopDrawer::_loadUserInfo()
{
    return m_model->loadUserInfo();
}

void UserMenuDesktopDrawer::openPage(const QString& route)
{
    // The home controller is optional; without it the route is opened and no drawer is closed.
    if (HomeController* home = m_services.home)
        home->closeRightDrawer();
    Router::toNamed(route);
}

void UserMenuDesktopDrawer::tapStrip()
{
    m_model->tapStrip();
}

void UserMenuDesktopDrawer::tapVersion()
{
    m_model->tapVersion();
    // The tap can change the test mode, which the strip's text depends on.
    retranslate();
}
