#include "views/desktop/home/user_menu_desktop_drawer.h"

#include "controllers/auth_controller.h"
#include "controllers/home_controller.h"
#include "controllers/language_controller.h"
#include "controllers/theme_controller.h"
#include "controllers/user_menu_controller.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/home/home_icons.h"
#include "widgets/network_image_cache.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace
{

UserMenuDesktopDrawer::UrlOpener s_opener;

QString css(const QColor& c)
{
    return cssColor(c);
}

void closePanel(HomeController* home)
{
    if (home)
        home->closeRightDrawer();
}

} // namespace

void UserMenuDesktopDrawer::setUrlOpener(UrlOpener opener)
{
    s_opener = std::move(opener);
}

UserMenuDesktopDrawer::UserMenuDesktopDrawer(PageServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName("UserMenuDesktopDrawer");
    m_model = std::make_unique<UserMenuModel>(m_services);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 0, 0);
    layout->setSpacing(0);
    buildHead(layout);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    buildMenu(listLayout);
    listLayout->addStretch();
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);

    if (AuthController* auth = m_services.auth)
        connect(auth, &AuthController::userPhoneChanged, this, [this] {
            refreshHead();
            _loadUserInfo();
        });
    if (ThemeController* theme = m_services.theme)
        connect(theme, &ThemeController::themeModeChanged, this, &UserMenuDesktopDrawer::retranslate);
    if (LanguageController* language = m_services.language)
        connect(language, &LanguageController::languageChanged, this, &UserMenuDesktopDrawer::retranslate);
    if (HomeController* home = m_services.home)
        connect(home, &HomeController::versiOnNameChanged, this, &UserMenuDesktopDrawer::retranslate);
    connect(m_model.get(), &UserMenuModel::testModeChanged, this, &UserMenuDesktopDrawer::retranslate);
    connect(m_model.get(), &UserMenuModel::userInfoChanged, this, [this] {
        refreshHead();
        emit userInfoLoaded();
    });
    retranslate();
    refreshHead();
    // The first load runs after the panel's first frame.
    QTimer::singleShot(0, this, [this] { _loadUserInfo(); });
}

UserMenuDesktopDrawer::~UserMenuDesktopDrawer() = default;

void UserMenuDesktopDrawer::buildHead(QVBoxLayout* layout)
{
    m_head = new QWidget(this);
    m_head->setObjectName("userHead");
    m_head->setAttribute(Qt::WA_StyledBackground);
    auto* head = new QVBoxLayout(m_head);
    head->setContentsMargins(16, 20, 16, 16);
    auto* first = new QHBoxLayout;
    first->addSpacing(4);
    m_avatar = new QLabel(m_head);
    m_avatar->setObjectName("avatar");
    m_avatar->setFixedSize(48, 48);
    first->addSpacing(8);
    first->addWidget(m_avatar);
    first->addSpacing(8);
    auto* names = new QVBoxLayout;
    m_nickname = new QLabel(m_head);
    m_nickname->setObjectName("nickname");
    m_nickname->setStyleSheet("color: white; font-size: 13px;");
    m_phone = new QLabel(m_head);
    m_phone->setObjectName("phone");
    m_phone->setStyleSheet("color: white; font-size: 14px; font-weight: bold;");
    names->addWidget(m_nickname);
    names->addWidget(m_phone);
    first->addLayout(names, 1);
    head->addLayout(first);
    m_bindRow = new QWidget(m_head);
    m_bindRow->setObjectName("confirmBindRow");
    auto* bind = new QHBoxLayout(m_bindRow);
    bind->setContentsMargins(0, 8, 4, 0);
    bind->setSpacing(6);
    bind->addStretch();
    m_bindAvatar = new QLabel(m_bindRow);
    m_bindAvatar->setObjectName("bindAvatar");
    m_bindAvatar->setFixedSize(28, 28);
    bind->addWidget(m_bindAvatar);
    m_bindName = new QLabel(m_bindRow);
    m_bindName->setStyleSheet("color: white; font-size: 12px;");
    bind->addWidget(m_bindName);
    m_bindButton = new QPushButton(m_bindRow);
    m_bindButton->setObjectName("confirmBind");
    m_bindButton->setMinimumSize(50, 22);
    bind->addWidget(m_bindButton);
    connect(m_bindButton, &QPushButton::clicked, this, [this] { m_model->confirmBind(); });
    head->addWidget(m_bindRow);
    layout->addWidget(m_head);
}

void UserMenuDesktopDrawer::buildMenu(QVBoxLayout* layout)
{
    auto separator = [&] {
        auto* line = new QFrame(this);
        line->setFixedHeight(9);
        line->setStyleSheet("border: none; border-top: 1px solid rgba(0,0,0,31); margin: 4px 15px;");
        layout->addWidget(line);
    };
    auto row = [&](const char* key, HomeIcons::Kind icon, std::function<void()> action) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("menu_") + key);
        b->setProperty("titleKey", key);
        b->setProperty("iconKind", int(icon));
        b->setFixedHeight(44);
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
        m_rows << b;
    };
    auto go = [home = m_services.home](const char* route) {
        return [route, home] {
            closePanel(home);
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
    row("software_version", HomeIcons::Kind::Update, [this] { tapVersion(); });
    separator();
    row("change_password", HomeIcons::Kind::Lock, go("/change_password"));
    row("cancel_account", HomeIcons::Kind::Delete, go("/cancellation"));
    row("logout", HomeIcons::Kind::Logout, [this] { confirmLogout(); });
    m_strip = new QWidget(this);
    m_strip->setObjectName("testModeStrip");
    m_strip->setCursor(Qt::PointingHandCursor);
    m_strip->installEventFilter(this);
    auto* sl = new QHBoxLayout(m_strip);
    sl->setContentsMargins(16, 8, 16, 8);
    m_stripLabel = new QLabel(m_strip);
    m_stripLabel->setStyleSheet("color: grey; font-size: 11px;");
    m_stripLabel->setMinimumHeight(8);
    sl->addWidget(m_stripLabel);
    layout->addWidget(m_strip);
}

QPushButton* UserMenuDesktopDrawer::menuRow(const QString& key) const
{
    for (QPushButton* b : m_rows)
        if (b->objectName() == "menu_" + key)
            return b;
    return nullptr;
}

void UserMenuDesktopDrawer::retranslate()
{
    const auto& ext = AppThemeExtension::current();
    QColor faded = ext.textColor;
    faded.setAlphaF(0.6);
    for (QPushButton* b : m_rows) {
        const QString key = b->property("titleKey").toString();
        b->setText(tr_(key));
        b->setIcon(HomeIcons::icon(HomeIcons::Kind(b->property("iconKind").toInt()), ext.textColor, 20));
        b->setStyleSheet(QString(
            "QPushButton { text-align: left; padding-left: 12px; color: %1; font-size: 14px; border: none; }")
                             .arg(css(ext.textColor)));
        const QString trailing = m_model->trailingText(key);
        auto* label = b->findChild<QLabel*>("trailing");
        label->setText(trailing.isEmpty() ? QStringLiteral("›") : trailing + QStringLiteral("  ›"));
        label->setStyleSheet(QString("color: %1; font-size: 12px;").arg(css(faded)));
        b->setProperty("trailing", trailing);
    }
    const bool testMode = m_model->testMode();
    m_stripLabel->setText(testMode ? tr_("test_mode") : QString());
    m_head->setStyleSheet(QString("#userHead { background: %1; }").arg(css(ext.headerBackgroundColor)));
    m_bindButton->setText(tr_("confirm_bind"));
    m_bindButton->setStyleSheet(QString(
        "QPushButton { color: %1; background: %2; border-radius: 11px; font-size: 11px; padding: 2px 8px; }")
                                    .arg(css(ext.textColor), css(AppTheme::current().scaffoldBackground)));
    refreshHead();
}

void UserMenuDesktopDrawer::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange)
        retranslate();
    QWidget::changeEvent(e);
}

void UserMenuDesktopDrawer::paintEvent(QPaintEvent*)
{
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
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void UserMenuDesktopDrawer::refreshHead()
{
    m_phone->setText(m_model->phoneText());
    const QString avatar = m_model->headImageUrl();
    const QString nick = m_model->nickname();
    m_nickname->setVisible(m_model->showsNickname());
    m_nickname->setText(UserMenuModel::shortNickname(nick));
    // The network picture serves the head once a WeChat account is bound and
    // the confirmation row while one waits; until it has loaded (and when it
    // cannot be loaded) the head shows the application icon.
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
        m_avatar->setPixmap(QPixmap::fromImage(NetworkImageCache::circular(m_avatarImage, 24, dpr)));
        m_avatar->setProperty("avatarSource", "network");
    } else {
        bool placeholder = false;
        m_avatar->setPixmap(appIconAvatar(QStringLiteral(":/assets/images/icon_app.png"), dpr, &placeholder));
        m_avatar->setProperty("avatarSource", placeholder ? "person" : "app_icon");
    }
    m_avatar->setProperty("avatarUrl", networkHead ? avatar : QString());
    if (confirmRow && !m_avatarImage.isNull())
        m_bindAvatar->setPixmap(QPixmap::fromImage(NetworkImageCache::circular(m_avatarImage, 14, dpr)));
    else
        m_bindAvatar->clear();
    m_bindRow->setVisible(confirmRow);
    m_bindName->setText(UserMenuModel::shortNickname(nick));
}

QPixmap UserMenuDesktopDrawer::appIconAvatar(const QString& path, qreal dpr, bool* placeholder)
{
    QPixmap icon(path);
    if (placeholder)
        *placeholder = icon.isNull();
    if (!icon.isNull()) {
        QPixmap out = icon.scaled(QSize(48, 48) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        out.setDevicePixelRatio(dpr);
        return out;
    }
    QPixmap out(QSize(48, 48) * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppThemeExtension::current().accentColor);
    p.drawEllipse(QRectF(0, 0, 48, 48));
    HomeIcons::paint(p, HomeIcons::Kind::Person, QRectF(10, 10, 28, 28), Qt::white);
    return out;
}

QCoro::Task<void> UserMenuDesktopDrawer::fetchAvatar(QString url)
{
    QPointer<UserMenuDesktopDrawer> self(this);
    const QImage image = co_await NetworkImageCache::instance().load(url);
    // A result for an address the head no longer shows, or for a closed panel, is dropped.
    if (!self || url != m_avatarUrl)
        co_return;
    m_avatarImage = image;
    refreshHead();
    emit avatarLoaded(!image.isNull());
}

QCoro::Task<void> UserMenuDesktopDrawer::_loadUserInfo()
{
    return m_model->loadUserInfo();
}

namespace
{

// The language and theme choices: radio rows, the current one selected.
void choiceDialog(QWidget* parent, const char* name, const QString& title,
    const QList<QPair<QString, QString>>& rows, const QString& current,
    std::function<void(const QString&)> choose)
{
    auto* d = new QDialog(parent);
    d->setObjectName(name);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setStyleSheet(
        QString("QDialog { background: %1; }").arg(css(AppThemeExtension::current().cardBackgroundColor)));
    auto* layout = new QVBoxLayout(d);
    auto* t = new QLabel(title, d);
    t->setStyleSheet(
        QString("color: %1; font-size: 16px;").arg(css(AppThemeExtension::current().accentColor)));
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

void UserMenuDesktopDrawer::_showLanguageDialog()
{
    const QPointer<LanguageController> lc = m_services.language;
    choiceDialog(window(), "languageDialog", tr_("language"),
        { { "language_system", "system" }, { "language_zh_cn", "zh_CN" }, { "language_zh_tw", "zh_TW" },
            { "language_en", "en_US" } },
        lc ? lc->language() : QString(), [lc](const QString& v) {
            if (lc)
                lc->setLanguage(v);
        });
}

void UserMenuDesktopDrawer::_showThemeDialog()
{
    const QPointer<ThemeController> tc = m_services.theme;
    choiceDialog(window(), "themeDialog", tr_("theme"),
        { { "theme_light", "light" }, { "theme_dark", "dark" } }, tc ? tc->themeMode() : QString(),
        [tc](const QString& v) {
            if (tc)
                tc->setThemeMode(v);
        });
}

void UserMenuDesktopDrawer::_launchURL(const QString& address)
{
    const QUrl url(address);
    const bool opened = url.isValid() && (s_opener ? s_opener(address) : QDesktopServices::openUrl(url));
    if (!opened)
        ToastUtil::showError(tr_("cannot_open_link"));
}

void UserMenuDesktopDrawer::tapStrip()
{
    m_model->tapStrip();
}

void UserMenuDesktopDrawer::tapVersion()
{
    m_model->tapVersion();
    retranslate();
}

void UserMenuDesktopDrawer::confirmLogout()
{
    ConfirmDialog::Options o;
    o.message = tr_("confirm_logout_message");
    o.confirmText = tr_("confirm");
    o.cancelText = tr_("cancel");
    auto* d = new ConfirmDialog(o, window());
    d->setObjectName("logoutDialog");
    connect(d, &QDialog::accepted, d, [auth = m_services.auth, home = m_services.home] {
        [](QPointer<AuthController> auth, QPointer<HomeController> home) -> QCoro::Task<void> {
            if (auth)
                co_await auth->logout();
            closePanel(home);
            if (Router::currentRoute() != "/login")
                Router::offAllNamed("/login");
        }(auth, home);
    });
    d->open();
}
