#include "auth_pages_fixture.h"

#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "platform/registry.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/wechat_bind_phone_desktop_page.h"
#include "widgets/app_theme.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/page_app_bar.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace wechat_bind_phone_test
{

using namespace authpages;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

const char* kSms = "/user/wechat-bindphone/sms";
const char* kVerify = "/user/wechat-bindphone/verify";

class WechatBindPhoneTest : public AuthPagesTest
{
protected:
    void SetUp() override
    {
        AuthPagesTest::SetUp();
        auth = Registry::instance().find<AuthController>();
        // A binding needs this token, so it is set before the page exists and before any test asks
        // for a code.
        auth->setWechatTempToken("temp-token");
        page = std::make_unique<WechatBindPhoneDesktopPage>(
            auth, Registry::instance().find<DeviceController>());
        page->resize(900, 800);
        page->show();
    }
    void TearDown() override
    {
        // The page was given controllers owned by the registry, so it has to go before the base
        // class empties that registry.
        page.reset();
        AuthPagesTest::TearDown();
    }
    // Returns on the first toast, whether it reports success or an error. The toast list must be
    // empty beforehand, or the wait ends at once on an old message.
    void requestCode()
    {
        page->codeButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !toasts.shown.isEmpty(); }));
    }

    // Borrowed from the registry, which keeps ownership.
    AuthController* auth = nullptr;
    std::unique_ptr<WechatBindPhoneDesktopPage> page;
};

TEST_F(WechatBindPhoneTest, CodeThenBindingSignsInAndOpensHome)
{
    page->phoneField()->setText("13900000009");
    requestCode();
    EXPECT_EQ(toasts.shown, QStringList({ "success: " + tr_("sms_sent") }));
    ASSERT_TRUE(fake.lastRequest(kSms));
    // The SMS request carries the country digits even for +86, unlike the verify request checked
    // further down.
    EXPECT_EQ(fake.lastRequest(kSms)->json["phoneNumber"], "8613900000009");
    // Read right after the toast, while the countdown still stands at its starting value.
    EXPECT_EQ(page->countdown(), 60);
    EXPECT_FALSE(page->codeButton()->isEnabled());
    EXPECT_EQ(page->codeButton()->text(), tr_("resend_sms_code") + "(60s)");

    toasts.shown.clear();
    page->codeField()->setText("123456");
    page->bindButton()->click();
    // No event loop has run since the click, so this shows that the page marks itself busy and
    // locks the button within the click itself, before a second click could arrive.
    EXPECT_TRUE(page->isBinding());
    EXPECT_FALSE(page->bindButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return router.calls.contains("replaceAll /home"); }));
    // Compared as a literal and not through tr_(), so the Chinese text is expected although the
    // fixture sets English.
    EXPECT_TRUE(toasts.shown.contains("success: 绑定成功")) << toasts.shown.join(" | ").toStdString();
    EXPECT_TRUE(toasts.shown.filter("error: ").isEmpty()) << toasts.shown.join(" | ").toStdString();
    const auto verify = fake.lastRequest(kVerify);
    ASSERT_TRUE(verify);
    EXPECT_EQ(verify->json["phoneNumber"], "13900000009"); // +86: the account form
    EXPECT_EQ(verify->json["smsCode"], "123456");
    // One successful binding writes both entries, the current user's phone and the one remembered
    // for the next sign-in, in the same form.
    EXPECT_EQ(StorageService::instance().getUserPhone().value_or(""), "13900000009");
    EXPECT_EQ(StorageService::instance().getLastLoggedInPhone().value_or(""), "13900000009");
    EXPECT_TRUE(auth->isLoggedIn());
}

// The code button's words: 13 px in the accent colour while it can be
// pressed, grey while the countdown runs. Measured on the drawn button.
TEST_F(WechatBindPhoneTest, CodeButtonIsAccentWhileReadyAndGreyWhileCounting)
{
    // Collects the distinct colours of the drawn button. The lightness limit of 200 drops the pale
    // background and the faintest edges of the letters, while plain grey, with a lightness of 128,
    // passes. Pending events are handled first, so the picture shows the current state.
    const auto inks = [&] {
        QCoreApplication::processEvents();
        const QImage shot = page->codeButton()->grab().toImage();
        QList<QColor> found;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.lightness() < 200 && !found.contains(c))
                    found << c;
            }
        return found;
    };
    EXPECT_EQ(page->codeButton()->font().pixelSize(), 13);
    const QColor accent = AppThemeExtension::current().accentColor;
    EXPECT_TRUE(inks().contains(accent)) << "ready: the words in the accent colour";

    page->phoneField()->setText("13900000009");
    requestCode();
    ASSERT_FALSE(page->codeButton()->isEnabled());
    const QList<QColor> counting = inks();
    // The match is exact, so even one remaining pixel of the accent colour would fail this.
    EXPECT_FALSE(counting.contains(accent));
    EXPECT_TRUE(counting.contains(QColor(QStringLiteral("grey")))) << "counting: the words grey";
}

// The SMS-code field leads with a text-message icon, not the shield the
// account forms' verification-code field draws: cut to what differs from
// the field's fill, a message bubble is wider than high, the shield higher.
TEST_F(WechatBindPhoneTest, SmsCodeFieldLeadsWithAMessageIconNotTheShield)
{
    AccountForm::TextField* code = page->codeField();
    AccountForm::TextField shield(AccountForm::TextField::Icon::Shield, QStringLiteral("sms_code_hint"));
    // Given the same size as the page's field, so that the same crop fits both.
    shield.resize(code->size());
    shield.show();
    QCoreApplication::processEvents();
    // Takes the left 34 pixels of a field, treats the corner pixel as the fill and grows a
    // rectangle around each pixel that differs. Marks at (10,12) and (25,30), for example, give a
    // box 16 wide and 19 high. The corner must therefore show plain fill.
    const auto icon = [](QWidget* field) {
        const QImage lead = field->grab(QRect(0, 0, 34, field->height())).toImage();
        const QColor fill = lead.pixelColor(0, 0);
        QRect inked;
        for (int y = 0; y < lead.height(); ++y)
            for (int x = 0; x < lead.width(); ++x)
                if (lead.pixelColor(x, y) != fill)
                    inked |= QRect(x, y, 1, 1);
        return lead.copy(inked);
    };
    const QImage drawn = icon(code);
    ASSERT_FALSE(drawn.isNull()) << "an icon is drawn";
    EXPECT_GT(drawn.width(), drawn.height()) << "a message bubble";
    const QImage form = icon(&shield);
    EXPECT_LT(form.width(), form.height()) << "the account forms' shield";
}

TEST_F(WechatBindPhoneTest, OtherCountryCodesKeepTheirDigitsInBothRequests)
{
    page->countrySelector()->setCurrentIndex(1); // +852
    page->phoneField()->setText("91234567");
    // Outside +86 the composed number is the same for both requests: "852" followed by "91234567".
    EXPECT_EQ(page->_getFullPhoneNumber(), "85291234567");
    requestCode();
    EXPECT_EQ(fake.lastRequest(kSms)->json["phoneNumber"], "85291234567");
    page->codeField()->setText("123456");
    page->bindButton()->click();
    // Waits only until the verify request has arrived, since its number is all this test needs.
    ASSERT_TRUE(waitUntil([&] { return fake.lastRequest(kVerify).has_value(); }));
    EXPECT_EQ(fake.lastRequest(kVerify)->json["phoneNumber"], "85291234567");
}

TEST_F(WechatBindPhoneTest, CountryMenusListCodeAndRegionWhileTheBoxShowsTheCode)
{
    // The binding page's selector and the account forms' one are the same control.
    AccountForm::PhoneRow accountRow;
    const QStringList keys { "country_code_86", "country_code_852", "country_code_853", "country_code_886" };
    for (AccountForm::CountrySelector* selector : { page->countrySelector(), accountRow.selector() }) {
        ASSERT_EQ(selector->count(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(selector->itemData(i).toString(), keys[i]);
            EXPECT_EQ(
                selector->itemData(i, AccountForm::CountrySelector::ListLabelRole).toString(), tr_(keys[i]));
            selector->setCurrentIndex(i);
            // "country_code_" is 13 characters long, so mid(13) leaves "852" of
            // "country_code_852", and the closed box shows "+852".
            EXPECT_EQ(selector->currentText(), keys[i].mid(13).prepend('+'));
        }
        EXPECT_EQ(tr_(keys[1]), "+852 Hong Kong");
        // The list draws the labels, unelided: its entries are as wide as the longest one.
        const QFontMetrics fm(selector->view()->font());
        // The list is opened before it is measured, because its width is settled when it is shown.
        selector->showPopup();
        EXPECT_GE(selector->view()->sizeHintForColumn(0), fm.horizontalAdvance(tr_(keys[1])));
        EXPECT_GE(selector->view()->width(), fm.horizontalAdvance(tr_(keys[1])));
        selector->hidePopup();

        AppTranslations::setLocale(QLocale(QLocale::Chinese, QLocale::China));
        QEvent change(QEvent::LanguageChange);
        // sendEvent() delivers at once and to this selector alone, so the new labels can be read
        // on the next line.
        QCoreApplication::sendEvent(selector, &change);
        EXPECT_EQ(selector->itemData(0, AccountForm::CountrySelector::ListLabelRole).toString(),
            AppTranslations::lookupIn(QLocale(QLocale::Chinese, QLocale::China), keys[0]));
        // The loop above ended on row 3, and relabelling the list must not move that selection.
        EXPECT_EQ(selector->currentText(), "+886");
        // Back to English, because the second selector is compared with English labels from the
        // start of its pass.
        AppTranslations::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }
}

// The checks run in the order phone, code length, then whether a code was ever requested. " 12345"
// has six characters but only five after trimming, so it is refused. "abcdef" has the right length
// and gets through to the last check, which shows that digits are not demanded before it.
TEST_F(WechatBindPhoneTest, InputChecksAndMissingCodeSendNothing)
{
    struct Case {
        QString phone, code;
        QString toast;
    } cases[] = {
        { "   ", "123456", "warning: " + tr_("phone_empty") },
        { "13900000009", "12345", "warning: " + tr_("verification_code_length_error") },
        { "13900000009", " 12345", "warning: " + tr_("verification_code_length_error") },
        { "13900000009", "abcdef", "error: 临时Token或验证码ID无效" }, // no code was sent yet
    };
    for (const auto& c : cases) {
        toasts.shown.clear();
        page->phoneField()->setText(c.phone);
        page->codeField()->setText(c.code);
        runTask(page->_handleBindAndLogin());
        // Comparing the whole list also proves that each refusal gives exactly one message.
        EXPECT_EQ(toasts.shown, QStringList({ c.toast })) << c.code.toStdString();
        EXPECT_FALSE(page->isBinding());
    }
    toasts.shown.clear();
    page->phoneField()->setText(" ");
    runTask(page->_handleGetSmsCode());
    EXPECT_EQ(toasts.shown, QStringList({ "warning: " + tr_("phone_empty") }));
    EXPECT_TRUE(fake.requestsTo(kSms).empty());
    EXPECT_TRUE(fake.requestsTo(kVerify).empty());
}

TEST_F(WechatBindPhoneTest, RefusalsShowTheServiceTextAndKeepTheFields)
{
    // The fault applies once: the first SMS request is refused and the second one goes through.
    fake.service().addFault({ .path = kSms, .code = 5000, .times = 1 });
    page->phoneField()->setText("13900000009");
    requestCode();
    EXPECT_TRUE(toasts.shown[0].startsWith("error: ")) << toasts.shown[0].toStdString();
    // A refused request starts no countdown, so the user can ask again immediately.
    EXPECT_EQ(page->countdown(), 0);
    EXPECT_TRUE(page->codeButton()->isEnabled());

    // Without this, requestCode() would find the earlier error and return before the second
    // request is answered.
    toasts.shown.clear();
    requestCode();
    // Drops the toast of the successful request, since the next comparison covers the whole list.
    toasts.shown.clear();
    page->codeField()->setText("654321"); // wrong code
    runTask(page->_handleBindAndLogin());
    EXPECT_EQ(toasts.shown, QStringList({ "error: 验证码错误" }));
    EXPECT_EQ(page->codeField()->text(), "654321");
    EXPECT_TRUE(router.calls.isEmpty());
    EXPECT_TRUE(page->bindButton()->isEnabled());
}

TEST_F(WechatBindPhoneTest, CardShowsNicknameOrPlaceholderAndBackResetsWechatState)
{
    EXPECT_EQ(page->nicknameLabel()->text(), tr_("wechat_nickname"));
    EXPECT_TRUE(page->avatarLabel()->property("placeholder").toBool());
    // The page is already open, so the label has to follow a change in the controller without
    // being rebuilt.
    auth->setWechatNickName("微信用户");
    EXPECT_EQ(page->nicknameLabel()->text(), "微信用户");
    auth->setWechatAvatarUrl("file:///etc/hostname"); // not a web address: never loaded
    EXPECT_TRUE(page->avatarLabel()->property("placeholder").toBool());

    page->appBar()->backButton()->click();
    EXPECT_EQ(router.calls, QStringList({ "pop" }));
    // SetUp() stored a token and the nickname was set above, so the empty values come from the
    // back button.
    EXPECT_EQ(auth->wechatTempToken(), "");
    EXPECT_EQ(auth->wechatNickName(), "");
}

}

} // namespace wechat_bind_phone_test
