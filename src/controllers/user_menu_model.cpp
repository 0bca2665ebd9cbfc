/*
 * Turns the account's user information into what an open menu shows, and carries out the menu's
 * actions. loadUserInfo() stores the service's JSON object, followAvatar() derives the wanted
 * picture address from it, and fetchAvatar() brings the picture in; texts and row visibility are
 * computed from the stored object on demand. The coroutines that work on a model hold a QPointer
 * to it and test that after each await before touching members, since the menu can close
 * meanwhile. Test mode itself lives in the user-menu controller, while this model counts the taps
 * that unlock it.
 */
#include "controllers/user_menu_model.h"

#include "controllers/auth_controller.h"
#include "controllers/home_controller.h"
#include "controllers/language_controller.h"
#include "controllers/theme_controller.h"
#include "controllers/user_menu_controller.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"

#include <QDebug>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

#include <nlohmann/json.hpp>

const char* const UserMenuModel::kProductUrl = "https://www.corvane.com/product";
const char* const UserMenuModel::kShopUrl = "https://shop.corvane.com";

namespace
{
// Accepted spellings of one field, tried in this order; the first that is present and not null
// decides.
const char* const kBindKeys[] = { "WchatBind", "wechat_bind", "wechatBind" };
}

UserMenuModel::UserMenuModel(PageServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // m_userMenuController points either to the shared controller or to the owned one. An owned
    // one has to be initialised here, which also restores a stored test mode.
    m_userMenuController = m_services.userMenu;
    if (!m_userMenuController) {
        m_ownMenuController = std::make_unique<UserMenuController>();
        m_ownMenuController->onInit();
        m_userMenuController = m_ownMenuController.get();
    }
    // Signal to signal: the bool is dropped, so listeners read testMode() for the value.
    connect(
        m_userMenuController, &UserMenuController::testModeChanged, this, &UserMenuModel::testModeChanged);
}

UserMenuModel::~UserMenuModel() = default;

QString UserMenuModel::maskPhone(const QString& phone)
{
    // The search starts at index 3 and takes the first four digits in a row: "13812345678" becomes
    // "138****5678". With a prefix, "+8613812345678" becomes "+86****2345678". Fewer than four
    // consecutive digits from there on, as in "123456", leave the text unchanged.
    static const QRegularExpression run(QStringLiteral("\\d{4}"));
    const auto m = run.match(phone, 3);
    if (!m.hasMatch())
        return phone;
    QString out = phone;
    out.replace(m.capturedStart(), 4, QStringLiteral("****"));
    return out;
}

QString UserMenuModel::shortNickname(const QString& nickname)
{
    // size() counts UTF-16 units, so a character outside the basic plane, such as many emoji,
    // counts as two.
    return nickname.size() > 10 ? nickname.left(10) + QStringLiteral("…") : nickname;
}

QString UserMenuModel::_getLanguageText(const QString& language)
{
    if (language == "zh_CN")
        return tr_("language_zh_cn");
    if (language == "zh_TW")
        return tr_("language_zh_tw");
    if (language == "en_US")
        return tr_("language_en");
    // "system", an empty string (no language controller) and an unknown code all end here.
    return tr_("language_system");
}

QString UserMenuModel::_getThemeText(const QString& mode)
{
    if (mode == "light")
        return tr_("theme_light");
    if (mode == "dark")
        return tr_("theme_dark");
    return tr_("theme_system");
}

const std::vector<UserMenuModel::Choice>& UserMenuModel::languageChoices()
{
    // Each pair is the text key, then the value handed to languageSetter(). A new language also
    // needs its branch in _getLanguageText(), or the menu would label it as the system language.
    static const std::vector<Choice> choices { { "language_system", "system" }, { "language_zh_cn", "zh_CN" },
        { "language_zh_tw", "zh_TW" }, { "language_en", "en_US" } };
    return choices;
}

const std::vector<UserMenuModel::Choice>& UserMenuModel::themeChoices(PageSet set)
{
    static const std::vector<Choice> desktop { { "theme_light", "light" }, { "theme_dark", "dark" } };
    static const std::vector<Choice> mobile { { "theme_system", "system" }, { "theme_light", "light" },
        { "theme_dark", "dark" } };
    return set == PageSet::Mobile ? mobile : desktop;
}

QString UserMenuModel::currentLanguage() const
{
    return m_services.language ? m_services.language->language() : QString();
}

QString UserMenuModel::currentTheme() const
{
    return m_services.theme ? m_services.theme->themeMode() : QString();
}

std::function<void(const QString&)> UserMenuModel::languageSetter() const
{
    // The init capture copies the handle out of m_services; using the member inside the lambda
    // would capture this instead.
    return [language = m_services.language](const QString& value) {
        if (language)
            language->setLanguage(value);
    };
}

std::function<void(const QString&)> UserMenuModel::themeSetter() const
{
    return [theme = m_services.theme](const QString& value) {
        if (theme)
            theme->setThemeMode(value);
    };
}

QCoro::Task<void> UserMenuModel::signOut(PageServices services)
{
    // services is a by-value parameter, so the coroutine frame keeps its own copy across this
    // await.
    if (services.auth)
        co_await services.auth->logout();
    if (services.home)
        services.home->closeRightDrawer();
    if (Router::currentRoute() != "/login")
        Router::offAllNamed("/login");
}

void UserMenuModel::_launchURL(const QString& address, const UrlOpener& open)
{
    const QUrl url(address);
    // The order matters: an invalid address never reaches the opener, and an empty opener counts
    // as a failure instead of being called, which would throw.
    const bool opened = url.isValid() && open && open(address);
    if (!opened)
        ToastUtil::showError(tr_("cannot_open_link"));
}

void UserMenuModel::followAvatar()
{
    // With neither row shown the address is empty, which drops the old picture and starts no load.
    // An unchanged address returns below, so reloading the user information does not fetch the
    // same picture again.
    const QString wanted = showsNetworkHead() || showsConfirmRow() ? headImageUrl() : QString();
    if (wanted == m_avatarUrl)
        return;
    // Stored before the fetch starts, because fetchAvatar() compares its own address with this one
    // when the picture arrives. Without a loader the address is still recorded, and installing one
    // later starts no load, so the view has to set it before the user information arrives.
    m_avatarUrl = wanted;
    m_avatarPicture = QVariant();
    if (!wanted.isEmpty() && m_avatarLoader)
        fetchAvatar(wanted);
}

// The address is taken by value because the coroutine goes on after the caller has returned.
QCoro::Task<void> UserMenuModel::fetchAvatar(QString url)
{
    QPointer<UserMenuModel> self(this);
    // A copy: a lambda loader runs on its closure, which must outlive the
    // load even when the model is closed or given another loader meanwhile.
    const AvatarLoader loader = m_avatarLoader;
    const QVariant picture = co_await loader(url);
    // The guard comes first: m_avatarUrl may be read only while the model exists. If address A is
    // replaced by B during the load, A's picture stops here and B's own load delivers.
    if (!self || url != m_avatarUrl)
        co_return;
    m_avatarPicture = picture;
    emit avatarLoaded(picture.isValid());
}

QString UserMenuModel::trailingText(const QString& key) const
{
    if (key == "language")
        return _getLanguageText(m_services.language ? m_services.language->language() : QString());
    if (key == "theme")
        return _getThemeText(m_services.theme ? m_services.theme->themeMode() : QString());
    if (key == "software_version")
        return "v" + (m_services.home ? m_services.home->versiOnName() : QString());
    return QString();
}

int UserMenuModel::bindStateOf(const nlohmann::json& info)
{
    // A null value passes the turn to the next key, but any other value ends the search.
    // {"WchatBind": null, "wechat_bind": 1} gives 1, while {"WchatBind": "2", "wechatBind": 2}
    // gives 0.
    if (!info.is_object())
        return 0;
    for (const char* key : kBindKeys) {
        const auto it = info.find(key);
        if (it == info.end() || it->is_null())
            continue;
        if (it->is_number_integer())
            return int(it->get<long long>());
        // Accepts a floating-point value that is whole: 2.0 gives 2, while 2.5 differs from its
        // truncated 2 and falls through to 0.
        if (it->is_number() && it->get<double>() == double(int(it->get<double>())))
            return int(it->get<double>());
        return 0;
    }
    return 0;
}

QString UserMenuModel::infoText(std::initializer_list<const char*> names) const
{
    if (!m_userInfo || !m_userInfo->is_object())
        return QString();
    // The first name with a non-null value wins, even when its text is empty: {"NickName": "",
    // "nick_name": "Li"} gives an empty string. Values that are not strings come back as their
    // JSON text, so 12 reads "12".
    for (const char* n : names) {
        auto it = m_userInfo->find(n);
        if (it != m_userInfo->end() && !it->is_null())
            return it->is_string() ? QString::fromStdString(it->get<std::string>())
                                   : QString::fromStdString(it->dump());
    }
    return QString();
}

int UserMenuModel::bindState() const
{
    return m_userInfo ? bindStateOf(*m_userInfo) : 0;
}

QString UserMenuModel::headImageUrl() const
{
    return infoText({ "HeadImgUrl", "head_img_url", "headImgUrl" });
}

QString UserMenuModel::nickname() const
{
    return infoText({ "NickName", "nick_name", "nickName" });
}

QString UserMenuModel::phoneText() const
{
    const QString phone = m_services.auth ? m_services.auth->userPhone() : QString();
    return phone.isEmpty() ? tr_("not_logged_in") : maskPhone(phone);
}

QCoro::Task<void> UserMenuModel::loadUserInfo()
{
    const QString phone = m_services.auth ? m_services.auth->userPhone() : QString();
    if (phone.isEmpty() || m_loading)
        co_return;
    QPointer<UserMenuModel> self(this);
    // Raised before the await, so a second call made meanwhile returns at the check above. It has
    // to be lowered on each path where the model still exists, or later loads would be refused.
    m_loading = true;
    ++m_loads;
    ApiResult info = co_await ApiService::instance().getUserInfoV2(phone);
    if (!self)
        co_return;
    m_loading = false;
    if (!info)
        qDebug().noquote() << "加载用户信息失败: " + info.error();
    // Each load replaces what the last one stored.
    if (info && info->is_object())
        m_userInfo = std::make_unique<nlohmann::json>(std::move(*info));
    else
        m_userInfo.reset();
    // Runs before the signal so that listeners already find the matching avatarUrl(). After a
    // failed load there is no address any more, and the picture goes too.
    followAvatar();
    emit userInfoChanged();
}

QCoro::Task<void> UserMenuModel::confirmBind()
{
    QPointer<UserMenuModel> self(this);
    ApiResult r = co_await ApiService::instance().updateWechatBind();
    if (!self)
        co_return;
    if (!r.ok()) {
        ToastUtil::showError(tr_("network_error_retry"));
        co_return;
    }
    const auto code = r.value().find("code");
    // Success needs an integer 0. A missing code, a text "0" or another number all end in the
    // bind_failed_retry toast.
    if (code != r.value().end() && code->is_number_integer() && code->get<long long>() == 0) {
        // Awaited before the toast, so the menu normally shows the new state by then. The toast
        // reports the confirmation alone: it also appears when this reload fails or returns at
        // once because another load is running.
        co_await loadUserInfo();
        if (self)
            ToastUtil::showSuccess(tr_("wechat_bind_success"));
    } else {
        ToastUtil::showError(tr_("bind_failed_retry"));
    }
}

bool UserMenuModel::testMode() const
{
    return m_userMenuController && m_userMenuController->testMode();
}

void UserMenuModel::tapStrip()
{
    ++m_stripTapCount;
}

void UserMenuModel::tapVersion()
{
    if (!m_userMenuController)
        return;
    if (m_userMenuController->testMode()) {
        m_userMenuController->_applyTestMode(false);
        ToastUtil::showInfo(tr_("exit_test_mode"));
        // Without this, taps collected while test mode was on would count towards switching it on
        // again.
        m_stripTapCount = 0;
    } else if (m_stripTapCount == kTestModeTaps) {
        // A version tap that does not match leaves the count as it is: after four strip taps it
        // changes nothing, and one more strip tap followed by another version tap switches the
        // mode on.
        m_userMenuController->_applyTestMode(true);
        ToastUtil::showInfo(tr_("switch_test_mode"));
        m_stripTapCount = 0;
    }
}
