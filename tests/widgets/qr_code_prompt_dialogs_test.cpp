// The QR code flow with its real dialogs, offscreen, against the service stand-in.

#include "controllers/device_registry_env.h"
#include "controllers/qr_code_handler.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "widgets/confirm_dialog.h"
#include "widgets/qr_code_prompt_dialogs.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace qr_code_prompt_dialogs_test
{

namespace
{

using testsupport::waitUntil;

// Each test starts the flow, then turns the event loop through waitUntil while it clicks or
// deletes the dialog that comes up, and ends by waiting for `result`. The flow holds raw pointers
// to `prompts` and `devices`, so it has to end before the fixture goes.
class QrCodePromptDialogsTest : public registrytest::RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        page.resize(800, 600);
        page.show();
        prompts = new QrCodePromptDialogs(&page);
        devices = std::make_unique<DeviceController>();
    }
    void TearDown() override
    {
        // The controller is made after the base SetUp and goes before the base TearDown, so it
        // lives only while the registry environment is up.
        devices.reset();
        RegistryTest::TearDown();
    }
    // Starts the flow, not awaited; the result lands in `result` once it has ended.
    QCoro::Task<void> start(QString text)
    {
        result = co_await QRCodeHandler::handleQRCode(prompts, text, devices.get());
    }
    ConfirmDialog* waitForDialog()
    {
        // openDialog() is null until the flow reaches its question, so it is checked before
        // isVisible(). A timeout fails only this EXPECT, as ASSERT cannot be used in a function
        // that returns a value; callers assert on the pointer they get.
        EXPECT_TRUE(waitUntil([&] { return prompts->openDialog() && prompts->openDialog()->isVisible(); }));
        return prompts->openDialog();
    }

    testsupport::ToastRecorder toasts;
    QWidget page;
    QrCodePromptDialogs* prompts = nullptr;
    std::unique_ptr<DeviceController> devices;
    // Empty while the flow runs; false once it ended without success, true after a bind. The tests
    // wait on has_value(), since a plain false could not be told from "not yet".
    std::optional<bool> result;
};

TEST_F(QrCodePromptDialogsTest, ConfirmingTheAddDeviceDialogBindsBehindAModalRing)
{
    const QString text = QRCodeHandler::makeAddDeviceQRCode("D4A1000099", "2024-01-31", "123456").value();
    // Holds the one answer to /bind/add back for 300 ms, so the ring is still up for the checks
    // after the click.
    fake.service().addFault({ .path = "/bind/add", .delayMs = 300, .times = 1 });
    start(text);
    ConfirmDialog* dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->findChild<QLabel*>("title")->text(), tr_("add_device"));
    EXPECT_EQ(dialog->findChild<QLabel*>("message")->text(), tr_("device_id") + ": D4A1000099");
    EXPECT_EQ(dialog->confirmButton()->text(), tr_("confirm"));
    EXPECT_EQ(dialog->cancelButton()->text(), tr_("cancel"));

    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return prompts->progressDialog() && prompts->progressDialog()->isVisible(); }));
    EXPECT_TRUE(prompts->progressDialog()->isModal());
    prompts->progressDialog()->reject(); // the back action does not close it
    EXPECT_TRUE(prompts->progressDialog()->isVisible());
    EXPECT_TRUE(toasts.toasts.isEmpty()) << "no toast while the ring is shown";

    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(prompts->progressDialog(), nullptr);
    // The first toast is the flow's (the registry's reload may show one of its own).
    EXPECT_EQ(toasts.texts().value(0), tr_("qr_add_device_success"));
    // The new device has to be among the controller's cards by the time the flow answers, not only
    // accepted by the service.
    EXPECT_TRUE(registrytest::idsOf(devices->homeCards()).contains("D4A1000099"));
}

TEST_F(QrCodePromptDialogsTest, TheRingGoesOnceTheFlowHasItsAnswer)
{
    start(QRCodeHandler::makeAddDeviceQRCode("D4A1000099", "2024-01-31", "123456").value());
    ConfirmDialog* dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // No delay is set here, so the ring may be brief: the wait asks only that it exists, not that
    // it is visible.
    ASSERT_TRUE(waitUntil([&] { return prompts->progressDialog() != nullptr; }));
    // A QPointer turns null when its dialog is destroyed, which progressDialog() returning null
    // would not prove.
    QPointer<QDialog> ring = prompts->progressDialog();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    // Gone from the screen (and deleted), not only forgotten: a ring left
    // shown would keep the page modal-blocked for good.
    EXPECT_TRUE(waitUntil([&] { return !ring; }))
        << "the ring is still " << (ring && ring->isVisible() ? "shown" : "there");
}

TEST_F(QrCodePromptDialogsTest, CancellingTheShareDialogSendsNothing)
{
    // A share code here is the device id, a comma and 88 more characters, 99 in all; the dialog
    // shows the part before the comma, E6A1000002.
    start("E6A1000002," + QString(88, 'k'));
    ConfirmDialog* dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>("title")->text(), tr_("qr_detected_share_title"));
    EXPECT_EQ(dialog->findChild<QLabel*>("message")->text(), tr_("qr_accept_share_confirm"));
    auto* id = dialog->findChild<QLabel*>("deviceId");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->text(), "E6A1000002");
    EXPECT_TRUE(id->font().bold());
    EXPECT_EQ(dialog->confirmButton()->text(), tr_("accept"));

    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    // Cancelling is silent: the flow ends with false, and neither a toast nor a request follows.
    EXPECT_TRUE(toasts.toasts.isEmpty());
    EXPECT_TRUE(fake.requestsTo("/v2/bind/share/accept").empty());
}

TEST_F(QrCodePromptDialogsTest, PageClosedUnderAnOpenDialogEndsTheFlowUnanswered)
{
    start(QRCodeHandler::makeAddDeviceQRCode("D4A1000099", "2024-01-31", "123456").value());
    ASSERT_NE(waitForDialog(), nullptr);
    // Neither button is clicked, so the waiting flow has to resume on the dialog's destruction
    // alone; if it did not, `result` would stay empty and the wait below would fail.
    delete prompts->openDialog(); // as when its page goes
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_TRUE(fake.requestsTo("/bind/add").empty());
}

}

} // namespace qr_code_prompt_dialogs_test
