// The request side of the device actions, the share-text check and the user
// menu's state (its choices, sign-out chain, links and head picture), against
// the service stand-in where they send requests.
#include "controllers/auth_controller.h"
#include "controllers/device_actions_model.h"
#include "controllers/home_controller.h"
#include "controllers/language_controller.h"
#include "controllers/share_code_text.h"
#include "controllers/theme_controller.h"
#include "controllers/user_menu_controller.h"
#include "controllers/user_menu_model.h"
#include "models/device_model.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "services/api_service.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QCoro/QCoroSignal>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace home_models_test
{

using testsupport::runTask;
using testsupport::waitUntil;
using namespace std::chrono_literals;
using PageSet = UserMenuModel::PageSet;
using Counting = DeviceActionsModel::Counting;

namespace
{

const QString kPhone = QStringLiteral("13800000001");

TEST(HomeTextWeight, CardCountsCodeUnitsRowCountsCodePoints)
{
    const QString latin20(20, 'a');
    const QString han10 = QString(10, QChar(0x4E2D));
    const QString emoji20 = QString::fromUtf8("😀").repeated(20);
    EXPECT_EQ(DeviceActionsModel::_calculateCharLength(latin20), 20);
    EXPECT_EQ(DeviceActionsModel::_calculateCharLength(han10), 20);
    EXPECT_EQ(DeviceActionsModel::_calculateCharLength(han10 + "a"), 21);
    EXPECT_EQ(DeviceActionsModel::_calculateCharLength(emoji20), 40);
    EXPECT_EQ(DeviceActionsModel::_calcCharLen(emoji20), 20);
    EXPECT_EQ(DeviceActionsModel::_calcCharLen(QString(QChar(0x9FFF)) + QChar(0xA000)), 3);
    EXPECT_EQ(DeviceActionsModel::_removeBase64Prefix("data:image/png;base64,QUJD"), "QUJD");
    EXPECT_EQ(DeviceActionsModel::_removeBase64Prefix("QUJD"), "QUJD");
    EXPECT_EQ(DeviceActionsModel::validUntilText(QDateTime(QDate(2026, 12, 31), QTime(23, 55, 0))),
        "2027-01-01 00:05:00");
    EXPECT_EQ(DeviceActionsModel::formatDate(QDateTime(QDate(2027, 1, 5), QTime(8, 0))), "2027-01-05");
}

TEST(ShareText, AcceptanceTable)
{
    const QString phrase = QStringLiteral("复制后在CorvaneAPP打开即可获取分享设备");
    struct Case {
        QString text;
        bool ok;
        const char* id;
    };
    const Case cases[] = {
        { "  D4A1000001,TARN-abc," + phrase + "\n", true, "D4A1000001" },
        { "D4A1000001 TARN-abc " + phrase, false, "" },
        { ",TARN-abc," + phrase, false, "" },
        { "TARN-abc,D4A1000001," + phrase, false, "" },
        { "D4A1000001,x,TARN-abc," + phrase, false, "" },
        { "D4A1000001,TARN-abc" + phrase, true, "D4A1000001" },
        { " D4A1000001 ,  TARN-abc ," + phrase, true, "D4A1000001" },
        { "D4A1000001,TARN-abc,no phrase", false, "" },
        // Longer than any share text: refused whatever it holds.
        { "D4A1000001,TARN-" + QString(kMaxShareTextLength, 'a') + "," + phrase, false, "" },
        { "D4A1000001,TARN-" + QString(900, 'a') + "," + phrase, true, "D4A1000001" },
    };
    for (const auto& c : cases) {
        const ShareTextCheck r = checkShareText(c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(r.deviceId, c.id);
            EXPECT_EQ(r.text, c.text.trimmed());
        }
    }
}

TEST(ShareText, AcceptAnswerTable)
{
    struct Case {
        const char* body;
        std::optional<long long> code;
        std::optional<QString> reason;
    };
    const Case cases[] = {
        { R"({"code":0})", 0, std::nullopt },
        { R"({"code":5003,"message":"taken","msg":"other"})", 5003, QStringLiteral("taken") },
        { R"({"code":5003,"message":7,"msg":"other"})", 5003, QStringLiteral("other") },
        { R"({"code":5003,"message":""})", 5003, QString() },
        { R"({"code":"0","msg":"text code"})", std::nullopt, QStringLiteral("text code") },
        { R"({"data":{}})", std::nullopt, std::nullopt },
        { R"([1,2])", std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        const ShareAcceptAnswer a = readShareAcceptAnswer(nlohmann::json::parse(c.body));
        EXPECT_EQ(a.code, c.code) << c.body;
        EXPECT_EQ(a.reason, c.reason) << c.body;
    }
}

TEST(DeviceActionLimits, DatePickerLocaleFollowsTheLanguage)
{
    const struct {
        const char* language;
        QLocale::Language lang;
        QLocale::Script script;
    } cases[] = {
        { "zh_CN", QLocale::Chinese, QLocale::SimplifiedChineseScript },
        { "zh_TW", QLocale::Chinese, QLocale::TraditionalChineseScript },
        { "en_US", QLocale::English, QLocale::LatinScript },
        { "fr_FR", QLocale::Chinese, QLocale::SimplifiedChineseScript },
    };
    for (const auto& c : cases) {
        const QLocale l = DeviceActionsModel::datePickerLocale(QString::fromLatin1(c.language));
        EXPECT_EQ(l.language(), c.lang) << c.language;
        EXPECT_EQ(l.script(), c.script) << c.language;
    }
}

TEST(UserMenuText, PhoneAndNickname)
{
    EXPECT_EQ(UserMenuModel::maskPhone("13800000001"), "138****0001");
    EXPECT_EQ(UserMenuModel::maskPhone("12ab3"), "12ab3");
    EXPECT_EQ(UserMenuModel::maskPhone("12a34567"), "12a****7");
    EXPECT_EQ(UserMenuModel::shortNickname("0123456789"), "0123456789");
    EXPECT_EQ(UserMenuModel::shortNickname("0123456789A"), QStringLiteral("0123456789…"));
}

TEST(DeviceActionLimits, NamesAndAddressesByWeight)
{
    const QString han = QString(QChar(0x4E2D));
    const QString astral = QString::fromUtf8("😀"); // two code units
    struct Case {
        const char* what;
        QString text;
        bool address;
        bool accepted;
    };
    const Case cases[] = {
        { "10 CJK name", han.repeated(10), false, true },
        { "11 CJK name", han.repeated(11), false, false },
        { "20 Latin name", QString(20, 'a'), false, true },
        { "21 Latin name", QString(21, 'a'), false, false },
        { "9 CJK and 2 Latin", han.repeated(9) + "ab", false, true },
        { "9 CJK and 3 Latin", han.repeated(9) + "abc", false, false },
        { "astral counts 2", astral + QString(18, 'a'), false, true },
        { "astral counts 2, over", astral + QString(19, 'a'), false, false },
        { "empty name", QString(), false, false },
        { "20 CJK address", han.repeated(20), true, true },
        { "21 CJK address", han.repeated(21), true, false },
        { "empty address clears it", QString(), true, true },
    };
    for (const Case& c : cases) {
        const auto refusal = c.address ? DeviceActionsModel::addressRefusal(c.text, Counting::CodeUnits)
                                       : DeviceActionsModel::nameRefusal(c.text, Counting::CodeUnits);
        EXPECT_EQ(!refusal.has_value(), c.accepted) << c.what;
    }
    EXPECT_EQ(DeviceActionsModel::nameRefusal(QString(), Counting::CodeUnits), tr_("device_name_empty"));
    EXPECT_EQ(DeviceActionsModel::nameRefusal(QString(21, 'a'), Counting::CodeUnits),
        trParams("device_name_too_long", { { "count", "20" } }));
    EXPECT_EQ(DeviceActionsModel::addressRefusal(han.repeated(21), Counting::CodeUnits),
        trParams("remark_address_too_long", { { "count", "40" } }));
    // Counted over code points, the astral character weighs 1.
    EXPECT_FALSE(DeviceActionsModel::nameRefusal(astral + QString(19, 'a'), Counting::CodePoints));
}

TEST(DeviceActionLimits, ControlRight)
{
    DeviceModel own;
    DeviceModel sharedControl;
    sharedControl.isShared = true;
    sharedControl.allowControl = true;
    DeviceModel sharedView;
    sharedView.isShared = true;
    EXPECT_TRUE(DeviceActionsModel::hasControlRight(own));
    EXPECT_TRUE(DeviceActionsModel::hasControlRight(sharedControl));
    EXPECT_FALSE(DeviceActionsModel::hasControlRight(sharedView));
}

class HomeModels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        runTask(storage.storage().init());
        fake.signIn(kPhone);
        ASSERT_TRUE(runTask(storage.storage().saveUserPhone(kPhone)));
        userMenu = Registry::instance().put(std::make_unique<UserMenuController>());
        auth = Registry::instance().put(std::make_unique<AuthController>());
        ASSERT_EQ(auth->userPhone(), kPhone);
    }
    void TearDown() override { Registry::resetInstance(); }
    void serveUserInfo(nlohmann::ordered_json data)
    {
        fake.service().addFault({ .path = "/user/info-v2",
            .replyBody = nlohmann::ordered_json { { "code", 0 }, { "data", std::move(data) } },
            .times = 1 });
    }
    PageServices services() const
    {
        PageServices s;
        s.auth = auth;
        s.userMenu = userMenu;
        return s;
    }

    testsupport::TempStorage storage;
    testsupport::ToastRecorder toasts;
    testsupport::FakeServiceFixture fake;
    UserMenuController* userMenu = nullptr;
    AuthController* auth = nullptr;
};

TEST_F(HomeModels, ShareCreationSendsExpiryAndControlAndReadsTheAnswer)
{
    const QDateTime expiry(QDate(2027, 3, 7), QTime(9, 30));
    const auto created = runTask(DeviceActionsModel::createShare("D4A1000001", expiry, false));
    ASSERT_TRUE(created.created) << created.message.toStdString();
    const auto sent = fake.lastRequest("/v2/bind/share/create");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->field("ExpireDate"), "2027-03-07");
    EXPECT_EQ(sent->field("AllowControl"), "0");
    ASSERT_TRUE(created.shareCode);
    EXPECT_TRUE(checkShareText(*created.shareCode).ok);

    fake.service().addFault({ .path = "/v2/bind/share/create",
        .replyBody = nlohmann::ordered_json { { "code", 5001 } },
        .times = 1 });
    const auto refused = runTask(DeviceActionsModel::createShare("D4A1000001", expiry, true));
    EXPECT_FALSE(refused.created);
    EXPECT_EQ(refused.message, tr_("create_share_failed"));

    fake.service().addFault({ .path = "/v2/bind/share/create", .status = 500, .times = 1 });
    const auto failed = runTask(DeviceActionsModel::createShare("D4A1000001", expiry, true));
    EXPECT_FALSE(failed.created);
    EXPECT_TRUE(failed.message.startsWith(trParams("create_share_failed_with_reason", { { "reason", "" } })));
}

TEST_F(HomeModels, TheSeedsPendingShareTextIsOneAndIsAccepted)
{
    const QString pending = QStringLiteral("E6A1000002,TARN-DEMO0PENDING0001,")
        + QStringLiteral("复制后在CorvaneAPP打开即可获取分享设备");
    const ShareTextCheck check = checkShareText("  " + pending + "\n");
    ASSERT_TRUE(check.ok);
    EXPECT_EQ(check.deviceId, "E6A1000002");
    const ApiResult r = runTask(ApiService::instance().acceptDeviceShare(check.text));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.value().value("code", -1), 0) << r.value().dump();
}

TEST_F(HomeModels, BindingStatesDecideTheHead)
{
    const QString avatar = QStringLiteral("https://img.example/head.png");
    struct Case {
        const char* what;
        nlohmann::ordered_json bind;
        int state;
        bool networkHead;
        bool nickname;
        bool confirmRow;
    };
    const Case cases[] = {
        { "0", 0, 0, false, false, false },
        { "1", 1, 1, false, false, true },
        { "2", 2, 2, true, true, false },
        { "text 2", "2", 0, false, false, false },
        { "text 1", "1", 0, false, false, false },
    };
    for (const Case& c : cases) {
        serveUserInfo(
            { { "WchatBind", c.bind }, { "HeadImgUrl", avatar.toStdString() }, { "NickName", "微信用户" } });
        UserMenuModel model(services());
        runTask(model.loadUserInfo());
        ASSERT_TRUE(model.hasUserInfo()) << c.what;
        EXPECT_EQ(model.bindState(), c.state) << c.what;
        EXPECT_EQ(model.showsNetworkHead(), c.networkHead) << c.what;
        EXPECT_EQ(model.showsNickname(), c.nickname) << c.what;
        EXPECT_EQ(model.showsConfirmRow(), c.confirmRow) << c.what;
    }
    // The first key present counts, a null one is skipped.
    EXPECT_EQ(UserMenuModel::bindStateOf({ { "WchatBind", nullptr }, { "wechat_bind", 2 } }), 2);
    EXPECT_EQ(UserMenuModel::bindStateOf({ { "WchatBind", 0 }, { "wechat_bind", 2 } }), 0);
    EXPECT_EQ(UserMenuModel::bindStateOf(nlohmann::json::object()), 0);
}

TEST_F(HomeModels, NicknamesAreShortenedPastTen)
{
    EXPECT_EQ(UserMenuModel::shortNickname(QStringLiteral("一二三四五六七八九十")),
        QStringLiteral("一二三四五六七八九十"));
    EXPECT_EQ(UserMenuModel::shortNickname(QStringLiteral("一二三四五六七八九十甲乙")),
        QStringLiteral("一二三四五六七八九十…"));
}

TEST_F(HomeModels, WithoutAPhoneNothingIsAskedAndTheLineSaysSo)
{
    runTask(auth->logout());
    ASSERT_TRUE(auth->userPhone().isEmpty());
    UserMenuModel model(services());
    const auto before = fake.requestsTo("/user/info-v2").size();
    runTask(model.loadUserInfo());
    EXPECT_EQ(fake.requestsTo("/user/info-v2").size(), before);
    EXPECT_EQ(model.userInfoLoads(), 0);
    EXPECT_EQ(model.phoneText(), tr_("not_logged_in"));
}

TEST_F(HomeModels, ARefusedLoadLeavesNoUserInformation)
{
    UserMenuModel model(services());
    fake.service().addFault({ .path = "/user/info-v2", .status = 500 });
    runTask(model.loadUserInfo());
    EXPECT_FALSE(model.hasUserInfo());
    EXPECT_EQ(model.bindState(), 0);
    EXPECT_EQ(model.phoneText(), QStringLiteral("138****0001"));
}

TEST_F(HomeModels, TestModeTaps)
{
    ASSERT_FALSE(userMenu->testMode());
    {
        UserMenuModel model(services());
        for (int i = 0; i < UserMenuModel::kTestModeTaps - 1; ++i)
            model.tapStrip();
        model.tapVersion();
        EXPECT_FALSE(userMenu->testMode()); // one short
        model.tapStrip();
        model.tapVersion();
        EXPECT_TRUE(userMenu->testMode());
        EXPECT_EQ(toasts.texts().last(), tr_("switch_test_mode"));
        EXPECT_EQ(model.stripTapCount(), 0);
        model.tapVersion();
        EXPECT_FALSE(userMenu->testMode());
        EXPECT_EQ(toasts.texts().last(), tr_("exit_test_mode"));
        for (int i = 0; i < UserMenuModel::kTestModeTaps + 1; ++i)
            model.tapStrip();
        model.tapVersion();
        EXPECT_FALSE(userMenu->testMode()); // past the count: not forgiven
    }
    UserMenuModel reopened(services());
    EXPECT_EQ(reopened.stripTapCount(), 0);
}

TEST_F(HomeModels, ConfirmingTheBindingReloadsAndToasts)
{
    serveUserInfo({ { "WchatBind", 1 }, { "HeadImgUrl", "https://img.example/h.png" }, { "NickName", "n" } });
    UserMenuModel model(services());
    runTask(model.loadUserInfo());
    ASSERT_TRUE(model.showsConfirmRow());
    runTask(model.confirmBind());
    const auto sent = fake.lastRequest("/user/update-wechat-bind");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->field("newWechatBind"), "2");
    EXPECT_EQ(toasts.texts().last(), tr_("wechat_bind_success"));
    EXPECT_EQ(model.userInfoLoads(), 2);

    fake.service().addFault({ .path = "/user/update-wechat-bind",
        .replyBody = nlohmann::ordered_json { { "code", 1 } },
        .times = 1 });
    runTask(model.confirmBind());
    EXPECT_EQ(toasts.texts().last(), tr_("bind_failed_retry"));
    fake.service().addFault({ .path = "/user/update-wechat-bind", .status = 500, .times = 1 });
    runTask(model.confirmBind());
    EXPECT_EQ(toasts.texts().last(), tr_("network_error_retry"));
}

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

// The user menu's fixture with the home's controller beside it.
class UserMenuModelTest : public HomeModels
{
protected:
    void SetUp() override
    {
        HomeModels::SetUp();
        home = Registry::instance().put(std::make_unique<HomeController>());
    }
    PageServices services() const
    {
        PageServices s = HomeModels::services();
        s.home = home;
        return s;
    }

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
    const Case cases[] = {
        // The sign-out shows the sign-in page itself: it is not built twice.
        { "signed in", true, "/home", { "signed out", "replaceAll /login", "drawer closed" } },
        { "no account service", false, "/home", { "drawer closed", "replaceAll /login" } },
        { "already on the sign-in page", false, "/login", { "drawer closed" } },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(runTask(storage.storage().saveUserPhone(kPhone)));
        Registry::instance().remove<AuthController>();
        auth = Registry::instance().put(std::make_unique<AuthController>());
        ASSERT_EQ(auth->userPhone(), kPhone);
        home->openRightDrawer();
        QStringList log;
        LoggingRouter router(log, QString::fromLatin1(c.current));
        QObject::connect(auth, &AuthController::userPhoneChanged, auth, [&](const QString& phone) {
            if (phone.isEmpty())
                log << "signed out";
        });
        QObject::connect(home, &HomeController::isRightDrawerOpenChanged, auth, [&](bool open) {
            if (!open)
                log << "drawer closed";
        });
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
    QStringList opened;
    const auto opens = [&](const QString& a) {
        opened << a;
        return true;
    };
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
    int answered = 0; // a marker that comes after the model has had each picture
    model.setAvatarLoader([&](QString url) -> QCoro::Task<QVariant> {
        asked << url;
        co_await qCoro(&gate, &Gate::opened);
        QTimer::singleShot(0, &gate, [&] { ++answered; });
        co_return QVariant(QStringLiteral("picture of ") + url);
    });
    QList<bool> loaded;
    QObject::connect(&model, &UserMenuModel::avatarLoaded, &model, [&](bool ok) { loaded << ok; });

    const QString address = QStringLiteral("https://img.example/a.png");
    serveUserInfo({ { "WchatBind", 2 }, { "HeadImgUrl", address.toStdString() }, { "NickName", "n" } });
    runTask(model.loadUserInfo());
    EXPECT_EQ(asked, QStringList { address });
    EXPECT_EQ(model.avatarUrl(), address);
    // Unbound before the picture came: the head shows no network picture.
    serveUserInfo({ { "WchatBind", 0 }, { "HeadImgUrl", address.toStdString() } });
    runTask(model.loadUserInfo());
    EXPECT_TRUE(model.avatarUrl().isEmpty());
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
    EXPECT_EQ(asked.size(), 2);
}

// The loader's closure lives in the model; a model closed while a picture
// loads must not take the closure (and what it holds) with it.
TEST_F(UserMenuModelTest, ALoaderOutlivesTheModelClosedWhileItLoads)
{
    auto model = std::make_unique<UserMenuModel>(services());
    Gate gate;
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    // Nothing of the closure is read after the suspension: the test itself
    // stays sound when the closure is gone.
    model->setAvatarLoader([held, g = &gate](QString) -> QCoro::Task<QVariant> {
        co_await qCoro(g, &Gate::opened);
        co_return QVariant();
    });
    held.reset();
    serveUserInfo({ { "WchatBind", 2 }, { "HeadImgUrl", "https://img.example/a.png" }, { "NickName", "n" } });
    runTask(model->loadUserInfo());
    model.reset();
    EXPECT_FALSE(watch.expired()); // the loader still runs on its closure
    emit gate.opened();
    EXPECT_TRUE(waitUntil([&] { return watch.expired(); }, 5s)); // and lets it go when done
}

} // namespace

} // namespace home_models_test

#include "home_models_test.moc"
