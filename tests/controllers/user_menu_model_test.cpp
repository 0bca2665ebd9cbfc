// The user menu's choices, its sign-out chain, its links and the picture of
// its head, as both page sets' menus use them.
#include "controllers/auth_controller.h"
#include "controllers/home_controller.h"
#include "controllers/language_controller.h"
#include "controllers/theme_controller.h"
#include "controllers/user_menu_controller.h"
#include "controllers/user_menu_model.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QCoro/QCoroSignal>
#include <QTimer>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace user_menu_model_test
{

using testsupport::runTask;
using testsupport::waitUntil;
using namespace std::chrono_literals;
using PageSet = UserMenuModel::PageSet;

namespace
{

// The account the fixture signs in; AuthController has to report the same number once it is built.
const QString kPhone = QStringLiteral("13800000001");

// Joins each choice as "key=value", so that one list comparison covers texts, values and order
// together.
QStringList values(const std::vector<UserMenuModel::Choice>& choices)
{
    QStringList out;
    for (const auto& c : choices)
        out << QStringLiteral("%1=%2").arg(QLatin1String(c.textKey), QLatin1String(c.value));
    return out;
}

TEST(UserMenuChoices, OptionListsPerPageSet)
{
    struct Case {
        PageSet set;
        QStringList themes;
    };
    // The mobile set alone offers the system theme, and it comes first there.
    const Case cases[] = {
        { PageSet::Desktop, { "theme_light=light", "theme_dark=dark" } },
        { PageSet::Mobile, { "theme_system=system", "theme_light=light", "theme_dark=dark" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(values(UserMenuModel::themeChoices(c.set)), c.themes) << int(c.set);
    // The languages are the same on both page sets.
    EXPECT_EQ(values(UserMenuModel::languageChoices()),
        (QStringList {
            "language_system=system", "language_zh_cn=zh_CN", "language_zh_tw=zh_TW", "language_en=en_US" }));
}

// A page stack that writes its navigations into the same log as the
// controllers' notices, so that the order of the chain shows.
class LoggingRouter : public Router::Backend
{
public:
    // Installs itself as the router's backend for as long as it lives. It holds the log by
    // reference, so the list must be declared before the router.
    explicit LoggingRouter(QStringList& log, QString current)
        : m_log(log)
        , m_current(std::move(current))
    {
        Router::setBackend(this);
    }
    ~LoggingRouter() override { Router::setBackend(nullptr); }
    void push(const QString& name, const QVariant&, Router::ResultFn) override { m_log << "push " + name; }
    void replace(const QString& name, const QVariant&) override { m_log << "replace " + name; }
    void replaceAll(const QString& name, const QVariant&) override
    {
        m_log << "replaceAll " + name;
        // Later questions for the current route then see the new page. Without this the sign-out
        // chain could not notice that the sign-in page is already up.
        m_current = name;
    }
    void pop(const QVariant&) override { m_log << QStringLiteral("pop"); }
    QString currentRoute() const override { return m_current; }
    QVariant currentArguments() const override { return {}; }
    int depth() const override { return 1; }

private:
    QStringList& m_log;
    QString m_current;
};

// Controllers over temporary storage and a fake service. The Registry owns them and the members
// are plain pointers, so a test that replaces a controller must also replace its pointer.
class UserMenuModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The controllers must be registered in an empty Registry, whatever an earlier test left
        // there.
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        runTask(storage.storage().init());
        fake.signIn(kPhone);
        // Saved before AuthController is built, since the check at the end of the set-up expects
        // the number right after construction.
        ASSERT_TRUE(runTask(storage.storage().saveUserPhone(kPhone)));
        userMenu = Registry::instance().put(std::make_unique<UserMenuController>());
        auth = Registry::instance().put(std::make_unique<AuthController>());
        home = Registry::instance().put(std::make_unique<HomeController>());
        ASSERT_EQ(auth->userPhone(), kPhone);
    }
    // Lets the controllers go while the storage and the fake service, destroyed later as members,
    // are still there.
    void TearDown() override { Registry::resetInstance(); }
    // Built anew on each call from the present pointers. The language and theme services are not
    // filled in here; a test that needs them sets them itself.
    PageServices services() const
    {
        PageServices s;
        s.auth = auth;
        s.userMenu = userMenu;
        s.home = home;
        return s;
    }
    // Sets up one reply of the user information request, wrapped in the envelope of code 0 and
    // data. It is meant for a single use, so each load in the tests is preceded by its own call.
    void serveUserInfo(nlohmann::ordered_json data)
    {
        fake.service().addFault({ .path = "/user/info-v2",
            .replyBody = nlohmann::ordered_json { { "code", 0 }, { "data", std::move(data) } },
            .times = 1 });
    }

    testsupport::TempStorage storage;
    testsupport::ToastRecorder toasts;
    testsupport::FakeServiceFixture fake;
    UserMenuController* userMenu = nullptr;
    AuthController* auth = nullptr;
    HomeController* home = nullptr;
};

TEST_F(UserMenuModelTest, SignOutSignsOutThenClosesTheDrawerThenShowsTheSignInPage)
{
    struct Case {
        const char* what;
        bool signedIn;
        const char* current;
        QStringList log;
    };
    // The expected logs hold the order as well as the steps. In the first case one replaceAll
    // stands before the drawer's closing; in the last there is none, because the route is /login
    // from the start.
    const Case cases[] = {
        // The sign-out shows the sign-in page itself: it is not built twice.
        { "signed in", true, "/home", { "signed out", "replaceAll /login", "drawer closed" } },
        { "no account service", false, "/home", { "drawer closed", "replaceAll /login" } },
        { "already on the sign-in page", false, "/login", { "drawer closed" } },
    };
    for (const auto& c : cases) {
        // The round before may have signed the account out, so the number is stored again and a
        // new AuthController picks it up.
        ASSERT_TRUE(runTask(storage.storage().saveUserPhone(kPhone)));
        Registry::instance().remove<AuthController>();
        auth = Registry::instance().put(std::make_unique<AuthController>());
        ASSERT_EQ(auth->userPhone(), kPhone);
        // The drawer has to be open for its closing to be a change that can be logged.
        home->openRightDrawer();
        QStringList log;
        LoggingRouter router(log, QString::fromLatin1(c.current));
        QObject::connect(auth, &AuthController::userPhoneChanged, auth, [&](const QString& phone) {
            if (phone.isEmpty())
                log << "signed out";
        });
        // auth is the context object here too, although home is the sender. home lives through all
        // rounds, and the connection ends with this round's auth instead of writing to a list that
        // is gone.
        QObject::connect(home, &HomeController::isRightDrawerOpenChanged, auth, [&](bool open) {
            if (!open)
                log << "drawer closed";
        });
        // Taken after auth was replaced; services gathered earlier would hold the old pointer.
        PageServices s = services();
        if (!c.signedIn)
            s.auth = nullptr;
        runTask(UserMenuModel::signOut(s));
        EXPECT_EQ(log, c.log) << c.what;
    }
}

TEST_F(UserMenuModelTest, TheChoiceSettersOutliveTheModel)
{
    auto* language = Registry::instance().put(std::make_unique<LanguageController>(storage.storage()));
    auto* theme = Registry::instance().put(std::make_unique<ThemeController>(storage.storage()));
    PageServices s = services();
    s.language = language;
    s.theme = theme;
    std::function<void(const QString&)> setLanguage;
    std::function<void(const QString&)> setTheme;
    {
        // The model ends with this block, so the setters must work from what they carry themselves
        // and not through the model.
        UserMenuModel model(s);
        setLanguage = model.languageSetter();
        setTheme = model.themeSetter();
    }
    // A dialog still open when the menu closed chooses all the same.
    setLanguage(QStringLiteral("zh_TW"));
    setTheme(QStringLiteral("dark"));
    EXPECT_EQ(language->language(), "zh_TW");
    EXPECT_EQ(theme->themeMode(), "dark");
}

TEST_F(UserMenuModelTest, ALinkThatCannotBeOpenedToasts)
{
    struct Case {
        const char* what;
        QString address;
        UserMenuModel::UrlOpener open;
        bool toasts;
    };
    // Kept outside the loop, so that the check at the end covers all cases together.
    QStringList opened;
    const auto opens = [&](const QString& a) {
        opened << a;
        return true;
    };
    // The last case has an opener that would succeed, so its toast can only come from the address
    // being rejected first. An empty opener counts as a failure as well.
    const Case cases[] = {
        { "opened", QString::fromLatin1(UserMenuModel::kShopUrl), opens, false },
        { "refused", QString::fromLatin1(UserMenuModel::kProductUrl), [](const QString&) { return false; },
            true },
        { "no opener", QString::fromLatin1(UserMenuModel::kShopUrl), {}, true },
        { "invalid address", QStringLiteral("http://exa mple.com:port"), opens, true },
    };
    for (const auto& c : cases) {
        toasts.toasts.clear();
        UserMenuModel::_launchURL(c.address, c.open);
        EXPECT_EQ(toasts.texts(), c.toasts ? QStringList { tr_("cannot_open_link") } : QStringList())
            << c.what;
    }
    // One entry: neither the refused address nor the invalid one reached this opener.
    EXPECT_EQ(opened, QStringList { QString::fromLatin1(UserMenuModel::kShopUrl) });
}

// Hands a picture out only when told, so that the user information can change meanwhile.
class Gate : public QObject
{
    Q_OBJECT
signals:
    void opened();
};

TEST_F(UserMenuModelTest, APictureForAnAddressNoLongerShownIsDropped)
{
    UserMenuModel model(services());
    Gate gate;
    QStringList asked;
    // Only after the marker does an empty list of loaded pictures mean that the picture was
    // dropped and not merely late.
    int answered = 0; // a marker that comes after the model has had each picture
    // The address is taken by value because the coroutine is suspended at the gate and needs it
    // again afterwards.
    model.setAvatarLoader([&](QString url) -> QCoro::Task<QVariant> {
        asked << url;
        co_await qCoro(&gate, &Gate::opened);
        // A zero timer runs from the event loop, after the return below has handed the picture
        // over.
        QTimer::singleShot(0, &gate, [&] { ++answered; });
        co_return QVariant(QStringLiteral("picture of ") + url);
    });
    QList<bool> loaded;
    QObject::connect(&model, &UserMenuModel::avatarLoaded, &model, [&](bool ok) { loaded << ok; });

    const QString address = QStringLiteral("https://img.example/a.png");
    serveUserInfo({ { "WchatBind", 2 }, { "HeadImgUrl", address.toStdString() }, { "NickName", "n" } });
    // Returns although the gate is still closed: loading the information does not wait for the
    // picture.
    runTask(model.loadUserInfo());
    EXPECT_EQ(asked, QStringList { address });
    EXPECT_EQ(model.avatarUrl(), address);
    // Unbound before the picture came: the head shows no network picture.
    serveUserInfo({ { "WchatBind", 0 }, { "HeadImgUrl", address.toStdString() } });
    runTask(model.loadUserInfo());
    EXPECT_TRUE(model.avatarUrl().isEmpty());
    // Releases the picture asked for in the first load, whose address the model has given up by
    // now.
    emit gate.opened();
    ASSERT_TRUE(waitUntil([&] { return answered == 1; }, 5s));
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_FALSE(model.avatarPicture().isValid());

    // Bound again: the picture is asked for anew and kept once it comes.
    serveUserInfo({ { "WchatBind", 2 }, { "HeadImgUrl", address.toStdString() }, { "NickName", "n" } });
    runTask(model.loadUserInfo());
    emit gate.opened();
    ASSERT_TRUE(waitUntil([&] { return answered == 2; }, 5s));
    EXPECT_EQ(loaded, QList<bool> { true });
    EXPECT_EQ(model.avatarPicture().toString(), "picture of " + address);
    // The dropped picture was not kept for later; the same address was asked for twice.
    EXPECT_EQ(asked.size(), 2);
}

} // namespace

} // namespace user_menu_model_test

#include "user_menu_model_test.moc"
