// Card and row actions, share-code entry and the user menu against the
// service stand-in: the request it receives and the toast the user sees.
#include "home_env.h"

#include "controllers/qr_code_handler.h"
#include "controllers/user_menu_controller.h"
#include "utils/qr_code_matrix.h"
#include "views/desktop/home/device_actions.h"
#include "views/desktop/home/device_card_desktop.h"
#include "views/desktop/home/device_list_desktop_drawer.h"
#include "views/desktop/home/user_menu_desktop_drawer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

namespace home_actions_test
{

using namespace hometest;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

using Side = DeviceActions::Side;

class HomeActions : public HomeEnv
{
protected:
    void clickConfirm(QDialog* d)
    {
        QTest::mouseClick(d->findChild<QPushButton*>("confirm"), Qt::LeftButton);
    }
    // Empty when the path was never requested or the request lacks the field. A field sent with
    // empty text comes back as an empty string instead, a difference the address test relies on.
    std::optional<std::string> lastField(const std::string& path, const std::string& field)
    {
        auto r = fake.lastRequest(path);
        return r ? r->field(field) : std::nullopt;
    }
    // Taps one action of the drawer row's menu of the device: the dialog of
    // that name it opens, or null.
    QDialog* rowAction(
        DeviceListDesktopDrawer& list, const char* deviceId, const char* action, const QString& dialogName)
    {
        list._showDeviceMenu(record(deviceId));
        QDialog* menu = waitDialog("rowMenu");
        if (!menu)
            return nullptr;
        // The action's name is also the object name of its button in the menu.
        QTest::mouseClick(menu->findChild<QPushButton*>(action), Qt::LeftButton);
        return waitDialog(dialogName);
    }
};

TEST_F(HomeActions, CardRenameChecksWeightThenUpdatesAndReloads)
{
    QWidget host;
    DeviceCardDesktop card(record("D3A1000001"), PageServices::fromRegistry(), {}, &host);
    host.show();
    card._handleMenuSelection("edit_name", card.record());
    QDialog* d = waitDialog("editNameDialog");
    ASSERT_TRUE(d);
    auto* field = d->findChild<QLineEdit*>("field");
    EXPECT_EQ(field->text(), record("D3A1000001").deviceName);
    // One character over the limit of 20. The check is local, so the toast is there right after
    // the click and the dialog stays open.
    field->setText(QString(21, 'x'));
    clickConfirm(d);
    EXPECT_EQ(toasts.texts().last(), trParams("device_name_too_long", { { "count", "20" } }));
    EXPECT_TRUE(d->isVisible());
    field->setText("   ");
    clickConfirm(d);
    EXPECT_EQ(toasts.texts().last(), tr_("device_name_empty"));
    // The emoji weighs two and the 18 letters one each, which just reaches 20. The three blanks
    // around them must be trimmed before weighing, or the name would be refused at 23.
    field->setText(QString::fromUtf8("  😀") + QString(18, 'y') + " ");
    clickConfirm(d); // 2 + 18 = 20 on the card
    ASSERT_TRUE(toastShown(tr_("update_success")));
    EXPECT_EQ(
        lastField("/device/name", "DeviceName"), (QString::fromUtf8("😀") + QString(18, 'y')).toStdString());
    // The toast alone does not prove that the list was reloaded, so the new name is awaited in the
    // device record too.
    ASSERT_TRUE(waitUntil([&] { return record("D3A1000001").deviceName.endsWith("yyyy"); }));
}

TEST_F(HomeActions, ARefusedOrFailedRenameKeepsTheDialogAndTheTypedNameUntilTheServiceTakesIt)
{
    DeviceListDesktopDrawer list(PageServices::fromRegistry());
    list.show();
    // Held through a guard because a dialog that closes by mistake may also be deleted, and the
    // checks below must then fail rather than touch a dead object.
    QPointer<QDialog> d = rowAction(list, "D4A1000001", "edit_name", "editNameDialog");
    ASSERT_TRUE(d);
    auto* field = d->findChild<QLineEdit*>("field");
    field->setText("Pump house 2");

    // Two ways to fail: the service answers with an error code of its own, or the request ends
    // with status 500. Both must leave the user in the same position.
    fake::Fault refused;
    refused.path = "/device/name";
    refused.code = 5001;
    refused.times = 1;
    fake::Fault down;
    down.path = "/device/name";
    down.status = 500;
    down.times = 1;
    // Other toasts of the home page may come meanwhile: the answer's is the error.
    auto errors = [&] {
        return std::count_if(toasts.toasts.begin(), toasts.toasts.end(),
            [](const auto& t) { return t.first == ToastUtil::Kind::Error; });
    };
    for (const fake::Fault& fault : { refused, down }) {
        fake.service().addFault(fault);
        // Counting before each click ties the wait to this attempt. In the second round the error
        // toast of the first is already in the list.
        const auto before = errors();
        clickConfirm(d);
        ASSERT_TRUE(waitUntil([&] { return errors() > before; }));
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(field->text(), "Pump house 2");
        EXPECT_TRUE(d->findChild<QPushButton*>("confirm")->isEnabled()); // ready for another try
    }
    // Neither failed attempt may have changed the name shown for the device.
    EXPECT_NE(record("D4A1000001").deviceName, "Pump house 2");

    // Both faults are used up, so confirming once more, without typing the name again, goes
    // through.
    clickConfirm(d);
    ASSERT_TRUE(toastShown(tr_("update_success")));
    ASSERT_TRUE(waitUntil([&] { return !d || !d->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return record("D4A1000001").deviceName == "Pump house 2"; }));
}

TEST_F(HomeActions, RefusalsAndServiceErrors)
{
    DeviceModel shared = record("D4A1000001");
    shared.isShared = true;
    shared.allowControl = false;
    QWidget host;
    DeviceCardDesktop card(record("D4A1000001"), PageServices::fromRegistry(), {}, &host);
    // The card itself was built with the unshared record, so the refusal must follow from the
    // record handed over with the selection.
    card._handleMenuSelection("edit_address", shared);
    EXPECT_EQ(toasts.texts().last(), tr_("share_permission_not_controllable"));
    EXPECT_FALSE(dialog("editAddressDialog"));
    // Tells whether the menu built for a record offers an action, comparing the action value and
    // not its translated text.
    auto has = [](const DeviceModel& d, const QString& value) {
        for (const auto& [v, text] : DeviceCardDesktop::_buildMenuItems(d))
            if (v == value)
                return true;
        return false;
    };
    EXPECT_FALSE(has(shared, "share"));
    EXPECT_TRUE(has(record("D4A1000001"), "share"));
    EXPECT_FALSE(has(record("G4A1000001"), "remove_from_group")); // no group
    EXPECT_TRUE(has(record("H4A1000001"), "remove_from_group"));

    // The submit functions are called without a dialog, once for a row and once for a card, to
    // check what each reports when the service refuses or fails.
    fake::Fault refused;
    refused.path = "/device/name";
    refused.code = 5001;
    refused.times = 1;
    fake.service().addFault(refused);
    runTask(DeviceActions::submitName(PageServices::fromRegistry(), "D3A1000001", "x", Side::Row));
    ASSERT_FALSE(toasts.texts().isEmpty());
    EXPECT_NE(toasts.texts().last(), tr_("update_success"));
    EXPECT_EQ(toasts.toasts.last().first, ToastUtil::Kind::Error);

    fake::Fault down;
    down.path = "/v2/device/update-address";
    down.status = 500;
    down.times = 1;
    fake.service().addFault(down);
    runTask(DeviceActions::submitAddress(PageServices::fromRegistry(), "D3A1000001", "x", Side::Card));
    // Only the beginning of the message is compared, so the reason that follows it is left open.
    EXPECT_TRUE(
        toasts.texts().last().startsWith(trParams("update_failed_with_reason", { { "reason", "" } })));
}

TEST_F(HomeActions, RowAddressSendsTrimmedTextEvenWhenEmpty)
{
    DeviceListDesktopDrawer list(PageServices::fromRegistry());
    list.show();
    QDialog* d = rowAction(list, "D4A1000001", "edit_address", "editAddressDialog");
    ASSERT_TRUE(d);
    auto* field = d->findChild<QPlainTextEdit*>("field");
    EXPECT_EQ(field->toPlainText(), QStringLiteral("一号机房"));
    // Unlike a name, an address may be cleared: the blanks are trimmed away, and the field is
    // still sent, with empty text.
    field->setPlainText("   ");
    clickConfirm(d);
    ASSERT_TRUE(toastShown(tr_("update_success")));
    EXPECT_EQ(lastField("/v2/device/update-address", "address"), std::string());
}

TEST_F(HomeActions, ShareCreatesAndShowsTheResult)
{
    QWidget host;
    DeviceCardDesktop card(record("D7A1000001"), PageServices::fromRegistry(), {}, &host);
    card._handleMenuSelection("share", card.record());
    QDialog* d = waitDialog("shareDialog");
    ASSERT_TRUE(d);
    // 2592000 seconds are 30 days of 86400 seconds, the expiry the dialog must offer by default.
    // The same formatted date is expected in the request below.
    const QString expected = DeviceActionsModel::formatDate(QDateTime::currentDateTime().addSecs(2592000));
    EXPECT_EQ(d->findChild<QPushButton*>("expireDate")->text(), expected);
    // Selecting this option is what must turn into AllowControl "1" in the request.
    QTest::mouseClick(d->findChild<QRadioButton*>("allow"), Qt::LeftButton);
    clickConfirm(d);
    QDialog* result = waitDialog("shareResultDialog");
    ASSERT_TRUE(result);
    EXPECT_EQ(lastField("/v2/bind/share/create", "ExpireDate"), expected.toStdString());
    EXPECT_EQ(lastField("/v2/bind/share/create", "AllowControl"), "1");
    EXPECT_TRUE(result->findChild<QLabel*>("qrImage"));
    QTest::mouseClick(result->findChild<QPushButton*>("copyShareCode"), Qt::LeftButton);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("TARN-"));
    EXPECT_EQ(toasts.texts().last(), tr_("share_code_copied"));
}

// The QR text in the picture of the result dialog, read back with a decoder.
std::optional<QString> shownQrText(QDialog* result)
{
    auto* image = result->findChild<QLabel*>("qrImage");
    if (!image)
        return std::nullopt;
    // Converted to one byte per pixel for the decoder. QImage pads each line to a multiple of four
    // bytes, so a picture 210 pixels wide has lines of 212 bytes, and the real line length has to
    // be passed along with the width. The image stays in a local variable because the decoder
    // reads its memory directly.
    const QImage grey = image->pixmap().toImage().convertToFormat(QImage::Format_Grayscale8);
    return QrCodeDecoder::decodeGrey(grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine()));
}

TEST_F(HomeActions, TheShareResultShowsAQrCodeOfTheShareTokenAndCopiesTheShareText)
{
    // Without a working decoder the picture could not be read back, so the test stops here instead
    // of blaming the dialog.
    ASSERT_TRUE(QrCodeDecoder::isAvailable());
    QWidget host;
    DeviceCardDesktop card(record("D7A1000001"), PageServices::fromRegistry(), {}, &host);
    card._handleMenuSelection("share", card.record());
    QDialog* d = waitDialog("shareDialog");
    ASSERT_TRUE(d);
    clickConfirm(d);
    QDialog* result = waitDialog("shareResultDialog");
    ASSERT_TRUE(result);
    const auto [code, token] = fake.service().withState([](fake::FakeState& st) {
        return std::pair(QString::fromStdString(st.shares.back().shareCode),
            QString::fromStdString(st.shares.back().shareToken));
    });
    // What a scanner of the other account reads is a share token it accepts.
    const auto qr = shownQrText(result);
    ASSERT_TRUE(qr);
    // The picture and the copy button carry different texts: the QR code holds the token, the
    // clipboard gets the share code.
    EXPECT_EQ(*qr, token);
    EXPECT_TRUE(QRCodeHandler::isShareToken(*qr));
    QTest::mouseClick(result->findChild<QPushButton*>("copyShareCode"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), code);
    result->accept();
}

TEST_F(HomeActions, AShareAnswerWithAnEmptyCodeOffersNothingToCopy)
{
    // The answer reports success but brings neither a code nor a QR text, so the result dialog
    // still opens.
    fake.service().addFault({ .path = "/v2/bind/share/create",
        .replyBody
        = nlohmann::ordered_json { { "code", 0 }, { "data", { { "share_code", "" }, { "qrcode", "" } } } },
        .times = 1 });
    QWidget host;
    DeviceCardDesktop card(record("D7A1000001"), PageServices::fromRegistry(), {}, &host);
    card._handleMenuSelection("share", card.record());
    QDialog* d = waitDialog("shareDialog");
    ASSERT_TRUE(d);
    clickConfirm(d);
    QDialog* result = waitDialog("shareResultDialog");
    ASSERT_TRUE(result);
    // With nothing to share there must be no copy button and no picture, while the validity line
    // remains.
    EXPECT_FALSE(result->findChild<QPushButton*>("copyShareCode"));
    EXPECT_FALSE(result->findChild<QLabel*>("qrImage"));
    EXPECT_TRUE(result->findChild<QLabel*>("validUntil"));
    result->accept();
}

TEST_F(HomeActions, DeleteCardKeepsDeviceDeleteDeviceUnbinds)
{
    QWidget host;
    DeviceCardDesktop card(record("E5A1000001"), PageServices::fromRegistry(), {}, &host);
    card._handleMenuSelection("delete", card.record());
    QDialog* d = waitDialog("deleteCardDialog");
    ASSERT_TRUE(d);
    clickConfirm(d);
    // Removing a card happens asynchronously, so the home cards are scanned again on each poll
    // until the device is no longer among them.
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& c : devices->homeCards())
            if (c.deviceId == "E5A1000001")
                return false;
        return true;
    }));
    // The device itself must still be in the full list, and no unbind request may have been sent
    // so far. That makes the unbind request found at the end the work of the second half.
    EXPECT_EQ(devices->getDevicesForView().size(), seededDevices);
    EXPECT_FALSE(fake.lastRequest("/v2/bind/delete"));

    DeviceListDesktopDrawer list(PageServices::fromRegistry());
    list._showDeviceMenu(record("E6A1000001"));
    QTest::mouseClick(waitDialog("rowMenu")->findChild<QPushButton*>("delete_device"), Qt::LeftButton);
    QDialog* confirm = waitDialog("deleteDeviceDialog");
    ASSERT_TRUE(confirm);
    clickConfirm(confirm);
    // This time the device leaves the account, so the full list shrinks by one.
    ASSERT_TRUE(waitUntil([&] { return devices->getDevicesForView().size() == seededDevices - 1; }));
    EXPECT_EQ(lastField("/v2/bind/delete", "DeviceId"), "E6A1000001");
}

TEST_F(HomeActions, AddToHomeAndGroupActions)
{
    // Taken off the home page first, so that the first add has something to do. The second add
    // then meets a device that is already there and must say so.
    runTask(devices->removeFromHomeCards("R5A1000001"));
    DeviceListDesktopDrawer list(PageServices::fromRegistry());
    list._showDeviceMenu(record("R5A1000001"));
    QTest::mouseClick(waitDialog("rowMenu")->findChild<QPushButton*>("add_to_home"), Qt::LeftButton);
    ASSERT_TRUE(toastShown(tr_("device_added_success")));
    list._showDeviceMenu(record("R5A1000001"));
    QTest::mouseClick(waitDialog("rowMenu")->findChild<QPushButton*>("add_to_home"), Qt::LeftButton);
    ASSERT_TRUE(toastShown(tr_("device_already_in_home")));

    runTask(DeviceActions::removeDeviceFromGroup(PageServices::fromRegistry(), "H4A1000001"));
    EXPECT_TRUE(toasts.texts().contains(DeviceActions::localText("remove_from_group_success")));
    // Guards against a missing text, in which case the lookup could hand back the key itself and
    // the check above would still pass.
    EXPECT_NE(DeviceActions::localText("remove_from_group_success"), "remove_from_group_success");
    // The toast can come before the device list is updated, so the cleared group is awaited.
    ASSERT_TRUE(waitUntil([&] { return !record("H4A1000001").groupId.has_value(); }));
}

TEST_F(HomeActions, ShareCodeEntryAcceptsAndReportsRefusals)
{
    DeviceListDesktopDrawer list(PageServices::fromRegistry());
    list.show();
    list._showShareCodeInputDialog();
    QDialog* entry = waitDialog("shareCodeInputDialog");
    ASSERT_TRUE(entry);
    // Confirmed with nothing typed, which must be reported without a request.
    clickConfirm(entry);
    EXPECT_EQ(toasts.texts().last(), tr_("please_input_share_code"));

    // Text that is not a share text is refused before any confirmation, so the task can be run to
    // its end directly.
    runTask(list._validateAndHandleShareCode("not a share text"));
    EXPECT_EQ(toasts.texts().last(), tr_("share_code_format_error"));
    EXPECT_FALSE(fake.lastRequest("/v2/bind/share/accept"));

    // A share text has three parts separated by commas: the device, the code and a fixed sentence.
    const QString text = "D4A1000002,TARN-xyz," + QStringLiteral("复制后在CorvaneAPP打开即可获取分享设备");
    // Cancelling the confirmation sends nothing.
    auto pending = list._validateAndHandleShareCode("  " + text + "  ");
    QDialog* confirm = waitDialog("ConfirmDialog");
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(confirm->findChild<QLabel*>("message")->text().contains("D4A1000002"));
    QTest::mouseClick(confirm->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    runTask(std::move(pending));
    EXPECT_FALSE(fake.lastRequest("/v2/bind/share/accept"));

    fake::Fault ok;
    ok.path = "/v2/bind/share/accept";
    ok.replyBody = nlohmann::ordered_json { { "code", 0 }, { "message", "ok" } };
    ok.times = 1;
    fake.service().addFault(ok);
    pending = list._validateAndHandleShareCode(text);
    confirm = waitDialog("ConfirmDialog");
    ASSERT_TRUE(confirm);
    QTest::mouseClick(confirm->findChild<QPushButton*>("confirm"), Qt::LeftButton);
    runTask(std::move(pending));
    // The whole share text goes out as ShareCode, not just the part between the commas.
    EXPECT_EQ(lastField("/v2/bind/share/accept", "ShareCode"), text.toStdString());
    EXPECT_TRUE(toasts.texts().contains(tr_("accept_share_success")));
    // The progress dialog must be gone after success, and the last check of this test asks the
    // same after a failure.
    EXPECT_FALSE(dialog("shareProgress"));

    fake::Fault expired;
    expired.path = "/v2/bind/share/accept";
    expired.code = 5025;
    expired.times = 1;
    fake.service().addFault(expired);
    // Called below the validation step, so no confirmation appears and the task runs straight
    // through to the answer.
    runTask(list._handleShareCode(text));
    // This code has a message of its own, whereas the status 500 below falls back to the general
    // failure text with a reason.
    EXPECT_EQ(toasts.texts().last(), tr_("share_accept_error_5025"));

    fake::Fault down;
    down.path = "/v2/bind/share/accept";
    down.status = 500;
    down.times = 1;
    fake.service().addFault(down);
    runTask(list._handleShareCode(text));
    EXPECT_TRUE(
        toasts.texts().last().startsWith(trParams("accept_share_failed_with_reason", { { "reason", "" } })));
    EXPECT_FALSE(dialog("shareProgress"));
}

TEST_F(HomeActions, HiddenTestModeTapSequence)
{
    // The registry takes ownership, and the returned plain pointer is kept to watch the mode that
    // both drawers change.
    auto* umc = Registry::instance().put(std::make_unique<UserMenuController>());
    ASSERT_FALSE(umc->testMode());
    {
        UserMenuDesktopDrawer menu(PageServices::fromRegistry());
        menu.show();
        // One tap too many. The count must match exactly when the version row is clicked, so going
        // past it does not switch the mode, and the counter keeps running instead of starting
        // over.
        for (int i = 0; i < UserMenuModel::kTestModeTaps + 1; ++i)
            QTest::mouseClick(menu.strip(), Qt::LeftButton);
        QTest::mouseClick(menu.menuRow("software_version"), Qt::LeftButton);
        EXPECT_FALSE(umc->testMode()); // past the count: nothing until reopened
        EXPECT_EQ(menu.stripTapCount(), UserMenuModel::kTestModeTaps + 1);
    }
    UserMenuDesktopDrawer menu(PageServices::fromRegistry());
    menu.show();
    // The tap count belongs to the drawer object, so a newly built one starts from zero. The first
    // drawer was destroyed at the end of its block.
    EXPECT_EQ(menu.stripTapCount(), 0);
    EXPECT_TRUE(menu.stripLabel()->text().isEmpty());
    for (int i = 0; i < UserMenuModel::kTestModeTaps; ++i)
        QTest::mouseClick(menu.strip(), Qt::LeftButton);
    QTest::mouseClick(menu.menuRow("software_version"), Qt::LeftButton);
    EXPECT_TRUE(umc->testMode());
    EXPECT_EQ(toasts.texts().last(), tr_("switch_test_mode"));
    EXPECT_EQ(menu.stripLabel()->text(), tr_("test_mode"));
    // Switching the mode on resets the count, so the next click on the version row is made with no
    // taps before it. Leaving test mode therefore needs just that one click.
    EXPECT_EQ(menu.stripTapCount(), 0);
    QTest::mouseClick(menu.menuRow("software_version"), Qt::LeftButton);
    EXPECT_FALSE(umc->testMode());
    EXPECT_EQ(toasts.texts().last(), tr_("exit_test_mode"));
}

TEST_F(HomeActions, UserMenuRowsNavigateAndCloseThePanel)
{
    // The panel on the home page is opened only so that its closing can be observed. The menu
    // under test is a separate widget, and choosing a row must close the panel through the shared
    // home state.
    home->openRightDrawer();
    UserMenuDesktopDrawer menu(PageServices::fromRegistry());
    menu.show();
    EXPECT_EQ(menu.menuRow("theme")->property("trailing").toString(), tr_("theme_system"));
    QTest::mouseClick(menu.menuRow("system_notices"), Qt::LeftButton);
    EXPECT_EQ(router.pushed.last(), "/system_notices");
    EXPECT_FALSE(home->isRightDrawerOpen());
    // Replaces the link opener with one that reports failure, so no browser is started and the
    // error toast can be checked.
    UserMenuDesktopDrawer::setUrlOpener([](const QString&) { return false; });
    QTest::mouseClick(menu.menuRow("purchase_product"), Qt::LeftButton);
    EXPECT_EQ(toasts.texts().last(), tr_("cannot_open_link"));
    // The opener is set on the class and not on this menu, so it would otherwise stay in place for
    // later tests in the same process.
    UserMenuDesktopDrawer::setUrlOpener({});
    QTest::mouseClick(menu.menuRow("theme"), Qt::LeftButton);
    QDialog* themes = waitDialog("themeDialog");
    ASSERT_TRUE(themes);
    EXPECT_EQ(themes->findChildren<QRadioButton*>().size(), 2);
}

}

} // namespace home_actions_test
