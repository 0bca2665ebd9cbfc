#include "views/mobile/home/user_menu_mobile_drawer.h"

#include "controllers/auth_controller.h"
#include "controllers/home_controller.h"
#include "controllers/language_controller.h"
#include "controllers/theme_controller.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/home/home_icons.h"
#include "widgets/network_image_cache.h"
#include "widgets/slide_drawer.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace
{

UserMenuMobileDrawer::UrlOpener s_opener;

QPixmap appIcon(int side, qreal dpr, bool* placeholder)
{
    QPixmap icon(QStringLiteral(":/assets/images/icon_app.png"));
    *placeholder = icon.isNull();
    if (!icon.isNull()) {
        QPixmap out = icon.scaled(QSize(side, side) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        out.setDevicePixelRatio(dpr);
        return out;
    }
    // A circle of radius 20 with a person in it.
    QPixmap out(QSize(40, 40) * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppThemeExtension::current().accentColor);
    p.drawEllipse(QRectF(0, 0, 40, 40));
    HomeIcons::paint(p, HomeIcons::Kind::Person, QRectF(8, 8, 24, 24), Qt::white);
    return out;
}

void choiceDialog(QWidget* parent, const char* name, const QString& title,
    const QList<QPair<QString, QString>>& rows, const QString& current,
    std::function<void(const QString&)> choose)
{
    const auto& ext = AppThemeExtension::current();
    auto* d = new QDialog(parent);
    d->setObjectName(name);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setStyleSheet(QString("QDialog { background: %1; }").arg(cssColor(ext.cardBackgroundColor)));
    auto* layout = new QVBoxLayout(d);
    auto* t = new QLabel(title, d);
    t->setStyleSheet(QString("color: %1; font-size: 18px;").arg(cssColor(ext.accentColor)));
    layout->addWidget(t);
    for (const auto& [textKey, value] : rows) {
        auto* r = new QRadioButton(tr_(textKey), d);
        r->setObjectName("choice_" + value);
        r->setAutoExclusive(false);
        r->setChecked(value == current);
        layout->addWidget(r);
        const QString v = value;
        QObject::connect(r, &QRadioButton::clicked, d, [d, v, choose] {
            choose(v);
            d->accept();
        });
    }
    d->open();
}

} // namespace

void UserMenuMobileDrawer::setUrlOpener(UrlOpener opener)
{
    s_opener = std::move(opener);
}

UserMenuMobileDrawer::UserMenuMobileDrawer(QWidget* host, PageServices services)
    : QWidget(nullptr)
    , m_host(host)
    , m_services(std::move(services))
    , m_model(std::make_unique<UserMenuModel>(m_services))
{
    setObjectName("UserMenuMobileDrawer");
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildHead(layout);
    buildEntries(layout);
    layout->addStretch();
    m_slide = new SlideDrawer(host, this, SlideDrawer::Side::Right, int(std::lround(ScreenUtil::w(kWidth))));

    connect(m_model.get(), &UserMenuModel::userInfoChanged, this, [this] {
        refreshHead();
        emit userInfoLoaded();
    });
    connect(m_model.get(), &UserMenuModel::testModeChanged, this, &UserMenuMobileDrawer::retranslate);
    if (AuthController* auth = m_services.auth)
        connect(auth, &AuthController::userPhoneChanged, this, [this] {
            refreshHead();
            m_model->loadUserInfo();
        });
    if (ThemeController* theme = m_services.theme)
        connect(theme, &ThemeController::themeModeChanged, this, &UserMenuMobileDrawer::retranslate);
    if (LanguageController* language = m_services.language)
        connect(language, &LanguageController::languageChanged, this, &UserMenuMobileDrawer::retranslate);
    if (HomeController* home = m_services.home)
        connect(home, &HomeController::versiOnNameChanged, this, &UserMenuMobileDrawer::retranslate);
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

void UserMenuMobileDrawer::buildHead(QVBoxLayout* layout)
{
    m_head = new QWidget(this);
    m_head->setObjectName("userHead");
    m_head->setAttribute(Qt::WA_StyledBackground);
    auto* head = new QVBoxLayout(m_head);
    head->setContentsMargins(16, 24, 12, 12);
    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    m_avatar = new QLabel(m_head);
    m_avatar->setObjectName("avatar");
    m_avatar->setFixedSize(60, 60);
    m_avatar->setAlignment(Qt::AlignCenter);
    first->addWidget(m_avatar);
    auto* names = new QVBoxLayout;
    names->addStretch();
    m_nickname = new QLabel(m_head);
    m_nickname->setObjectName("nickname");
    m_nickname->setStyleSheet("color: white; font-size: 14px;");
    names->addWidget(m_nickname);
    m_phone = new QLabel(m_head);
    m_phone->setObjectName("phone");
    m_phone->setStyleSheet("color: white; font-size: 16px; font-weight: bold;");
    names->addWidget(m_phone);
    names->addStretch();
    first->addLayout(names, 1);
    head->addLayout(first);
    m_bindRow = new QWidget(m_head);
    m_bindRow->setObjectName("confirmBindRow");
    m_bindRow->setFixedHeight(40);
    auto* bind = new QHBoxLayout(m_bindRow);
    bind->setContentsMargins(0, 0, 0, 0);
    bind->setSpacing(6);
    bind->addStretch();
    m_bindAvatar = new QLabel(m_bindRow);
    m_bindAvatar->setObjectName("bindAvatar");
    m_bindAvatar->setFixedSize(30, 30);
    bind->addWidget(m_bindAvatar);
    m_bindName = new QLabel(m_bindRow);
    m_bindName->setStyleSheet("color: white; font-size: 14px;");
    bind->addWidget(m_bindName);
    m_bindButton = new QPushButton(m_bindRow);
    m_bindButton->setObjectName("confirmBind");
    m_bindButton->setMinimumSize(60, 24);
    bind->addWidget(m_bindButton);
    connect(m_bindButton, &QPushButton::clicked, this, [this] { m_model->confirmBind(); });
    head->addWidget(m_bindRow);
    layout->addWidget(m_head);
}

void UserMenuMobileDrawer::buildEntries(QVBoxLayout* layout)
{
    bool firstSeparator = true;
    auto separator = [&] {
        auto* line = new QFrame(this);
        line->setFixedHeight(firstSeparator ? 1 : 11);
        line->setStyleSheet(firstSeparator
                ? "border: none; border-top: 1px solid rgba(0,0,0,31); margin: 0px 15px;"
                : "border: none; border-top: 1px solid rgba(0,0,0,31); margin: 5px 15px;");
        firstSeparator = false;
        layout->addWidget(line);
    };
    auto row = [&](const char* key, HomeIcons::Kind icon, std::function<void()> action) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("menu_") + key);
        b->setProperty("titleKey", key);
        b->setProperty("iconKind", int(icon));
        b->setFixedHeight(40);
        b->setFlat(true);
        b->setIconSize(QSize(20, 20));
        auto* trailing = new QLabel(b);
        trailing->setObjectName("trailing");
        trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* l = new QHBoxLayout(b);
        l->setContentsMargins(12, 0, 12, 0);
        l->addStretch();
        l->addWidget(trailing);
        connect(b, &QPushButton::clicked, this, std::move(action));
        layout->addWidget(b);
        m_entries << b;
    };
    // A page entry closes the drawer first; the page goes over the home page.
    auto go = [this](const char* route) {
        return [this, route] {
            if (HomeController* home = m_services.home)
                home->closeRightDrawer();
            closeDrawer();
            Router::toNamed(QString::fromLatin1(route));
        };
    };
    separator();
    row("language", HomeIcons::Kind::Language, [this] { _showLanguageDialog(); });
    row("theme", HomeIcons::Kind::Brightness, [this] { _showThemeDialog(); });
    separator();
    row("notification_contacts", HomeIcons::Kind::Person, go("/notification_contacts"));
    row("system_notices", HomeIcons::Kind::Feed, go("/system_notices"));
    row("device_notices", HomeIcons::Kind::Bell, go("/device_notices"));
    separator();
    row("my_shared_devices", HomeIcons::Kind::Share, go("/my_shared_devices"));
    row("received_shared_devices", HomeIcons::Kind::Inbox, go("/received_shared_devices"));
    separator();
    row("product_introduction", HomeIcons::Kind::Ballot, [this] { _launchURL(UserMenuModel::kProductUrl); });
    row("purchase_product", HomeIcons::Kind::Cart, [this] { _launchURL(UserMenuModel::kShopUrl); });
    separator();
    row("software_version", HomeIcons::Kind::Update, [this] {
        m_model->tapVersion();
        retranslate();
    });
    separator();
    row("change_password", HomeIcons::Kind::Lock, go("/change_password"));
    row("cancel_account", HomeIcons::Kind::Delete, go("/cancellation"));
    row("logout", HomeIcons::Kind::Logout, [this] { confirmLogout(); });
    // The last row: empty while test mode is off, so nobody sees it.
    m_strip = new QWidget(this);
    m_strip->setObjectName("testModeStrip");
    m_strip->setFixedHeight(40);
    m_strip->installEventFilter(this);
    auto* sl = new QHBoxLayout(m_strip);
    sl->setContentsMargins(16, 0, 16, 0);
    m_stripLabel = new QLabel(m_strip);
    m_stripLabel->setStyleSheet("color: grey; font-size: 11px;");
    sl->addWidget(m_stripLabel);
    layout->addWidget(m_strip);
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
    const auto& ext = AppThemeExtension::current();
    // Setting the sheet tells this widget its palette changed: only a new one is set.
    const QString sheet = QString("#UserMenuMobileDrawer { background: %1; }")
                              .arg(cssColor(AppTheme::current().scaffoldBackground));
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
    QColor faded = ext.textColor;
    faded.setAlphaF(0.6);
    for (QPushButton* b : m_entries) {
        const QString key = b->property("titleKey").toString();
        b->setText(tr_(key));
        b->setIcon(HomeIcons::icon(HomeIcons::Kind(b->property("iconKind").toInt()), ext.textColor, 20));
        b->setStyleSheet(QString(
            "QPushButton { text-align: left; padding-left: 12px; color: %1; font-size: 15px; border: none; }")
                             .arg(cssColor(ext.textColor)));
        const QString value = m_model->trailingText(key);
        auto* label = b->findChild<QLabel*>("trailing");
        label->setText(value.isEmpty() ? QStringLiteral("›") : value + QStringLiteral("  ›"));
        label->setStyleSheet(QString("color: %1; font-size: 13px;").arg(cssColor(faded)));
        b->setProperty("trailing", value);
    }
    m_stripLabel->setText(m_model->testMode() ? tr_("test_mode") : QString());
    m_head->setStyleSheet(QString("#userHead { background: %1; }").arg(cssColor(ext.headerBackgroundColor)));
    m_bindButton->setText(tr_("confirm_bind"));
    m_bindButton->setStyleSheet(QString(
        "QPushButton { color: %1; background: %2; border-radius: 12px; font-size: 12px; padding: 2px 8px; }")
                                    .arg(cssColor(ext.textColor),
                                        cssColor(AppTheme::current().scaffoldBackground)));
    refreshHead();
}

void UserMenuMobileDrawer::refreshHead()
{
    m_phone->setText(m_model->phoneText());
    const QString avatar = m_model->headImageUrl();
    const QString nick = UserMenuModel::shortNickname(m_model->nickname());
    m_nickname->setVisible(m_model->showsNickname());
    m_nickname->setText(nick);
    const bool networkHead = m_model->showsNetworkHead();
    const bool confirmRow = m_model->showsConfirmRow();
    const QString wanted = networkHead || confirmRow ? avatar : QString();
    if (wanted != m_avatarUrl) {
        m_avatarUrl = wanted;
        m_avatarImage = QImage();
        if (!wanted.isEmpty())
            fetchAvatar(wanted);
    }
    const qreal dpr = devicePixelRatioF();
    if (networkHead && !m_avatarImage.isNull()) {
        m_avatar->setPixmap(QPixmap::fromImage(NetworkImageCache::circular(m_avatarImage, 20, dpr)));
        m_avatar->setProperty("avatarSource", "network");
    } else {
        bool placeholder = false;
        m_avatar->setPixmap(appIcon(60, dpr, &placeholder));
        m_avatar->setProperty("avatarSource", placeholder ? "person" : "app_icon");
    }
    if (confirmRow && !m_avatarImage.isNull())
        m_bindAvatar->setPixmap(QPixmap::fromImage(NetworkImageCache::circular(m_avatarImage, 15, dpr)));
    else
        m_bindAvatar->clear();
    m_bindRow->setVisible(confirmRow);
    m_bindName->setText(nick);
}

QCoro::Task<void> UserMenuMobileDrawer::fetchAvatar(QString url)
{
    QPointer<UserMenuMobileDrawer> self(this);
    const QImage image = co_await NetworkImageCache::instance().load(url);
    if (!self || url != m_avatarUrl)
        co_return;
    m_avatarImage = image;
    refreshHead();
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

void UserMenuMobileDrawer::_showLanguageDialog()
{
    const QPointer<LanguageController> lc = m_services.language;
    choiceDialog(m_host ? m_host->window() : this, "languageDialog", tr_("language"),
        { { "language_system", "system" }, { "language_zh_cn", "zh_CN" }, { "language_zh_tw", "zh_TW" },
            { "language_en", "en_US" } },
        lc ? lc->language() : QString(), [lc](const QString& v) {
            if (lc)
                lc->setLanguage(v);
        });
}

void UserMenuMobileDrawer::_showThemeDialog()
{
    const QPointer<ThemeController> tc = m_services.theme;
    choiceDialog(m_host ? m_host->window() : this, "themeDialog", tr_("theme"),
        { { "theme_system", "system" }, { "theme_light", "light" }, { "theme_dark", "dark" } },
        tc ? tc->themeMode() : QString(), [tc](const QString& v) {
            if (tc)
                tc->setThemeMode(v);
        });
}

void UserMenuMobileDrawer::_launchURL(const QString& address)
{
    const QUrl url(address);
    const bool opened = url.isValid() && (s_opener ? s_opener(address) : QDesktopServices::openUrl(url));
    if (!opened)
        ToastUtil::showError(tr_("cannot_open_link"));
}

void UserMenuMobileDrawer::confirmLogout()
{
    ConfirmDialog::Options o;
    o.message = tr_("confirm_logout_message");
    o.confirmText = tr_("confirm");
    o.cancelText = tr_("cancel");
    auto* d = new ConfirmDialog(o, m_host ? m_host->window() : this);
    d->setObjectName("logoutDialog");
    connect(d, &QDialog::accepted, d, [auth = m_services.auth, home = m_services.home] {
        [](QPointer<AuthController> auth, QPointer<HomeController> home) -> QCoro::Task<void> {
            if (auth)
                co_await auth->logout();
            if (home)
                home->closeRightDrawer();
            if (Router::currentRoute() != "/login")
                Router::offAllNamed("/login");
        }(auth, home);
    });
    d->open();
}
