// The device-list drawer, its action sheet and its dialogs on a phone-sized
// host, against the service stand-in.
#include "mobile_home_env.h"

#include "controllers/device_actions_model.h"
#include "support/log_capture.h"
#include "views/mobile/home/device_action_sheet.h"
#include "views/mobile/home/device_list_mobile_drawer.h"
#include "widgets/bottom_sheet.h"
#include "widgets/device_picture.h"
#include "widgets/pull_to_refresh_area.h"
#include "widgets/slide_drawer.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

namespace mobile_drawers_test
{

using namespace mobilehometest;
using testsupport::waitUntil;

namespace
{

// Opens the phone's device list on the test host, works it through its real buttons, and judges
// the result by the widgets, the device registry, the requests the fake service recorded and the
// toasts. Tests reach a device's dialogs through sheetAction(), which opens the action sheet and
// clicks one entry; the dialog is then awaited by object name and answered with clickConfirm().
// The drawer opens on the first call of drawer(), so a test can prepare the registry or a service
// failure beforehand. Changes that arrive through the event loop are polled with waitUntil.
class MobileDrawers : public MobileHomeEnv
{
protected:
    // Returns the open drawer, or opens one if there is none. The guarded pointer turns null when
    // the widget is destroyed, so a later call opens a fresh drawer instead of returning a dead
    // one.
    DeviceListMobileDrawer* drawer()
    {
        if (!m_drawer)
            m_drawer = DeviceListMobileDrawer::open(&host, PageServices::fromRegistry());
        return m_drawer;
    }
    // Reads the ids from the row widgets as they are at this moment, which makes it fit for
    // polling. The id is the row's object name without its first four characters, so a name of 14
    // characters yields a ten-character id such as D4A1000001. Renaming the row widgets breaks
    // this helper.
    QStringList rowIds()
    {
        QStringList ids;
        for (QWidget* r : drawer()->rows())
            ids << r->objectName().mid(4);
        return ids;
    }
    // Taps an entry of the device's action sheet.
    void sheetAction(const DeviceModel& device, const char* key)
    {
        // The menu is opened for the object passed in, not for a row that was tapped, so a test
        // can hand over an altered copy that the registry doesn't hold.
        drawer()->_showDeviceMenu(device);
        // A failed ASSERT returns from this helper alone and the calling test runs on, so callers
        // still check the dialog or toast they expect.
        ASSERT_TRUE(drawer()->actionSheet());
        tap(drawer()->actionSheet()->entry(key));
    }
    // The dialog is dereferenced before tap() can check anything, so callers assert that it exists
    // first. A dialog without a button named "confirm" fails inside tap().
    void clickConfirm(QDialog* d) { tap(d->findChild<QPushButton*>("confirm")); }

    QPointer<DeviceListMobileDrawer> m_drawer;
};

// The device is taken by value, so the flags change on the copy and the caller's record stays an
// own device.
DeviceModel sharedCopy(DeviceModel d, bool control)
{
    d.isShared = true;
    d.allowControl = control;
    return d;
}

}

TEST_F(MobileDrawers, TheDrawerSlidesInOnTheLeftAndListsTheFilteredDevices)
{
    DeviceListMobileDrawer* d = drawer();
    EXPECT_TRUE(d->slide()->isOpen());
    // The host is 375 x 812: the drawer takes the full height and leaves 75 pixels of the host
    // free on the right.
    EXPECT_EQ(d->slide()->openGeometry(), QRect(0, 0, 300, 812));
    EXPECT_EQ(rowIds().size(), seededDevices);
    EXPECT_FALSE(d->emptyLabel()->isVisible());

    // Choosing a category narrows the list; "all devices" turns it off again.
    const int dc = d->categoryList()->findData(QStringLiteral("直流采集"));
    // findData() gives -1 for a missing category, and index 0 is the "all devices" entry, so a
    // usable index has to be above 0.
    ASSERT_GT(dc, 0);
    d->categoryList()->setCurrentIndex(dc);
    // Setting the index from code doesn't emit activated(), which Qt keeps for a choice by the
    // user, so the signal is sent by hand.
    emit d->categoryList()->activated(dc);
    // The list must be shorter but not empty: with no rows the loop below would check nothing and
    // pass.
    ASSERT_TRUE(waitUntil([&] { return !rowIds().isEmpty() && rowIds().size() < seededDevices; }));
    for (const QString& id : rowIds())
        EXPECT_TRUE(id.startsWith('D')) << id.toStdString();
    EXPECT_TRUE(devices->useTypeFilter());
    emit d->categoryList()->activated(0);
    EXPECT_FALSE(devices->useTypeFilter());
    EXPECT_EQ(devices->filterType(), QStringLiteral("直流采集")); // the last text stays
    ASSERT_TRUE(waitUntil([&] { return rowIds().size() == seededDevices; }));

    // Filters combine: online only and a category with no online device leave nothing.
    tap(d->onlineOnlyBox());
    EXPECT_TRUE(devices->filterOnlineOnly());
    // The filter is set on the registry, past the combo box, so the index check further down shows
    // that the drawer picks up changes made elsewhere.
    devices->setFilterType(QStringLiteral("直流采集"));
    devices->setSearchKeyword(QStringLiteral("no such device"));
    ASSERT_TRUE(waitUntil([&] { return rowIds().isEmpty(); }));
    EXPECT_TRUE(d->emptyLabel()->isVisible());
    EXPECT_EQ(d->emptyLabel()->text(), tr_("no_devices"));
    EXPECT_FALSE(d->listArea()->isVisible()); // no pull to refresh on an empty list
    EXPECT_EQ(d->categoryList()->currentIndex(), dc); // the drawer follows the registry
    EXPECT_TRUE(d->onlineOnlyBox()->isChecked());

    // Keyword, category and the online box are put back before the connection filter is tried by
    // itself. Passing nullopt switches the category filter off, and the second tap on the box
    // unchecks it.
    devices->setSearchKeyword(QString());
    devices->setFilterType(std::nullopt);
    tap(d->onlineOnlyBox());
    tap(d->connectionButton(1));
    EXPECT_EQ(devices->filterConnectionType(), ConnectionType::wifi);
    tap(d->connectionButton(0));
    // The filter is an optional: button 0 leaves it without a value, which is what counts as "any
    // connection".
    EXPECT_FALSE(devices->filterConnectionType());
}

// Whether the icon, drawn 48 across, covers the point at (fx, fy) of its box.
bool inked(const QIcon& icon, double fx, double fy)
{
    // The fractions are scaled by the size of the image actually returned, so the same points hold
    // if the pixmap isn't exactly 48 pixels wide. At 48 pixels, fx 0.25 samples column 12. Both
    // fractions must stay below 1.
    const QImage image = icon.pixmap(QSize(48, 48)).toImage();
    // More than half opaque counts as ink, so a faint smoothed edge is taken as empty.
    return qAlpha(image.pixel(int(fx * image.width()), int(fy * image.height()))) > 128;
}

// Samples a few points of each tool icon instead of comparing whole images, so small changes of
// outline pass while a swapped or blank icon fails.
TEST_F(MobileDrawers, TheToolEntriesShowAPlusARouterATableAndADisk)
{
    DeviceListMobileDrawer* d = drawer();
    auto tool = [d](const char* key) {
        // A missing button yields an empty icon, which covers no point, so the checks for ink fail
        // without a null pointer being used.
        auto* b = d->findChild<QToolButton*>(QStringLiteral("tool_") + key);
        return b ? b->icon() : QIcon();
    };
    // Add Device: a plus, its arms across the middle and nothing in the corners.
    const QIcon plus = tool("add_device");
    EXPECT_TRUE(inked(plus, 0.5, 0.5));
    EXPECT_TRUE(inked(plus, 0.25, 0.5));
    EXPECT_TRUE(inked(plus, 0.5, 0.25));
    EXPECT_FALSE(inked(plus, 0.25, 0.25));
    // WIFI Config: a router, its box at the foot with a gap between its
    // lights, the antenna to the right above it.
    const QIcon router = tool("network_config");
    EXPECT_TRUE(inked(router, 0.5, 0.71)) << "the box";
    EXPECT_TRUE(inked(router, 0.67, 0.45)) << "the antenna";
    EXPECT_FALSE(inked(router, 0.3, 0.45)) << "beside the antenna";
    // Group: a table, a header band over three solid columns with gaps between.
    const QIcon table = tool("group_management");
    // The points are given in units of a 24 x 24 grid. At 48 pixels one unit is two pixels, so
    // (12.5, 5.5) samples pixel (25, 11).
    EXPECT_TRUE(inked(table, 12.5 / 24, 5.5 / 24)) << "the header band";
    EXPECT_FALSE(inked(table, 12.5 / 24, 9 / 24.0)) << "under the header";
    // Three heights across three columns give nine points that must be inked, and the two gaps at
    // the same heights give six that must be clear.
    for (double fy : { 12.0, 15.5, 19.5 }) {
        for (double fx : { 5.5, 12.5, 19.5 })
            EXPECT_TRUE(inked(table, fx / 24, fy / 24)) << "a column at " << fx << ", " << fy;
        for (double fx : { 9.0, 16.0 })
            EXPECT_FALSE(inked(table, fx / 24, fy / 24)) << "between the columns at " << fx << ", " << fy;
    }
    // Offline Storage: a disk, its label window and its hub left open.
    const QIcon disk = tool("offline_storage");
    EXPECT_TRUE(inked(disk, 0.5, 0.45)) << "the disk's face";
    EXPECT_FALSE(inked(disk, 0.5, 0.3)) << "the label window";
    EXPECT_FALSE(inked(disk, 0.5, 0.67)) << "the hub";
}

// The path depends on the first letter: "D4..." and "d4..." give the same picture, "a7..." gives
// another, and an unknown letter such as Z falls back to the same picture as an empty id.
TEST(MobileDevicePicture, TheFamilyLetterChoosesThePictureInEitherCase)
{
    const struct {
        const char* id;
        const char* file;
    } cases[] = {
        { "D4A1000001", "直流采集" },
        { "d4a1000001", "直流采集" },
        { "a7A1000001", "交流采集" },
        { "ZZA1000001", "万用表" },
        { "", "万用表" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DevicePicture::_getDeviceImagePath(c.id),
            QStringLiteral("assets/images/%1.png").arg(QString::fromUtf8(c.file)))
            << c.id;
}

// Runs the sheet for an own, a shared and an offline device. Sharing removes one entry, the one
// for sharing on, so six become five and a tag appears; being offline changes the status text but
// not the number of entries.
TEST_F(MobileDrawers, TheActionSheetNamesTheDeviceAndOffersItsEntries)
{
    const DeviceModel own = record("D4A1000001");
    const DeviceModel offline = record("D6A1000001");
    const struct {
        const char* what;
        DeviceModel device;
        int entries;
        bool sharedTag;
    } cases[] = {
        { "own", own, 6, false },
        { "shared", sharedCopy(own, false), 5, true },
        { "offline", offline, 6, false },
    };
    for (const auto& c : cases) {
        // The previous case's sheet isn't dismissed by the test, so actionSheet() has to return
        // the newly opened one for the counts to match.
        drawer()->_showDeviceMenu(c.device);
        DeviceActionSheet* sheet = drawer()->actionSheet();
        ASSERT_TRUE(sheet) << c.what;
        EXPECT_EQ(sheet->entries().size(), c.entries) << c.what;
        EXPECT_EQ(sheet->entry("share_this_device") != nullptr, !c.device.isShared) << c.what;
        EXPECT_EQ(sheet->findChild<QLabel*>("sharedTag") != nullptr, c.sharedTag) << c.what;
        EXPECT_EQ(sheet->findChild<QLabel*>("sheetStatus")->text(),
            tr_(c.device.deviceOnline ? "device_online" : "device_offline"))
            << c.what;
        // The sheet rests on the host's bottom edge.
        auto* bottom = qobject_cast<BottomSheet*>(sheet->parentWidget());
        ASSERT_TRUE(bottom);
        // QRect::bottom() is the last row inside the rectangle, so on a host 812 high a sheet at
        // the edge ends at 811.
        EXPECT_EQ(bottom->contentGeometry().bottom(), host.height() - 1);
    }
}

// Uses the same device twice, shared without and then with the control right, so the right is the
// one thing that decides between a warning and a dialog.
TEST_F(MobileDrawers, WithoutControlRightRenameAndAddressWarnAndTheSheetStaysOpen)
{
    const DeviceModel own = record("D4A1000001");
    for (const char* key : { "edit_name", "edit_address" }) {
        sheetAction(sharedCopy(own, false), key);
        EXPECT_EQ(toasts.texts().last(), tr_("share_permission_not_controllable")) << key;
        ASSERT_TRUE(drawer()->actionSheet()) << key;
        EXPECT_FALSE(dialog("editNameDialog"));
        EXPECT_FALSE(dialog("editAddressDialog"));
    }
    // With the control right the sheet closes and the dialog opens.
    sheetAction(sharedCopy(own, true), "edit_name");
    EXPECT_TRUE(waitDialog("editNameDialog"));
    // Polled, because the sheet may finish closing after the dialog has appeared.
    EXPECT_TRUE(waitUntil([&] { return drawer()->actionSheet() == nullptr; }));
}

// The cases fit a weight of two for a Han character and one for a Latin letter, against a limit of
// 20. Eleven Han characters weigh 22 and are refused; nine with "ab" weigh 18 + 2 = 20 and just
// pass.
TEST_F(MobileDrawers, RenameChecksTheWeightedLengthThenClosesAndSends)
{
    const QString han = QString(QChar(0x6C34));
    sheetAction(record("D4A1000001"), "edit_name");
    // The dialog may be destroyed when it closes, so it is held by a guarded pointer and the wait
    // below accepts either a null pointer or a hidden dialog.
    QPointer<QDialog> d = waitDialog("editNameDialog");
    ASSERT_TRUE(d);
    auto* field = d->findChild<QLineEdit*>("field");
    EXPECT_EQ(field->text(), record("D4A1000001").deviceName);
    const struct {
        QString text;
        QString warning;
    } refused[] = {
        { han.repeated(11), trParams("device_name_too_long", { { "count", "20" } }) },
        { "   ", tr_("device_name_empty") },
    };
    for (const auto& r : refused) {
        field->setText(r.text);
        clickConfirm(d);
        EXPECT_EQ(toasts.texts().last(), r.warning);
        ASSERT_TRUE(d && d->isVisible());
        EXPECT_EQ(field->text(), r.text); // kept as typed
    }
    // The blanks around the name must not reach the service or the registry: both are compared
    // with the trimmed text.
    field->setText("  " + han.repeated(9) + "ab ");
    clickConfirm(d);
    EXPECT_TRUE(waitUntil([&] { return d.isNull() || !d->isVisible(); }));
    ASSERT_TRUE(toastShown(tr_("update_success")));
    EXPECT_EQ(lastField("/device/name", "DeviceName"), (han.repeated(9) + "ab").toStdString());
    // The registry is checked apart from the request, since sending the new name doesn't by itself
    // show that the device list took it over.
    ASSERT_TRUE(waitUntil([&] { return record("D4A1000001").deviceName == han.repeated(9) + "ab"; }));
}

// Blanks are refused for a name but valid for an address, where they clear it. The limit is 40
// here: 21 Han characters at a weight of two make 42 and keep the dialog open.
TEST_F(MobileDrawers, AnAddressOfBlanksIsSentEmptyAndTooLongStaysOpen)
{
    sheetAction(record("D4A1000001"), "edit_address");
    QPointer<QDialog> d = waitDialog("editAddressDialog");
    ASSERT_TRUE(d);
    auto* field = d->findChild<QPlainTextEdit*>("field");
    EXPECT_EQ(field->toPlainText(), QStringLiteral("一号机房"));
    field->setPlainText(QString(QChar(0x6C34)).repeated(21));
    clickConfirm(d);
    EXPECT_EQ(toasts.texts().last(), trParams("remark_address_too_long", { { "count", "40" } }));
    ASSERT_TRUE(d && d->isVisible());
    field->setPlainText("   ");
    clickConfirm(d);
    ASSERT_TRUE(toastShown(tr_("update_success")));
    // lastField() returns an optional, so this tells a field sent as empty text from a field that
    // wasn't sent.
    EXPECT_EQ(lastField("/v2/device/update-address", "address"), std::string());
}

// Confirms the share dialog without touching it, so the request shows the defaults: the date
// displayed and no control right.
TEST_F(MobileDrawers, ShareSendsThirtyDaysWithoutControlAndLogsNoShareText)
{
    LogCapture log;
    sheetAction(record("D7A1000001"), "share_this_device");
    QDialog* d = waitDialog("shareDialog");
    ASSERT_TRUE(d);
    // 2592000 seconds are 30 days of 86400.
    const QString expected = DeviceActionsModel::formatDate(QDateTime::currentDateTime().addSecs(2592000));
    EXPECT_EQ(d->findChild<QPushButton*>("expireDate")->text(), expected);
    clickConfirm(d);
    QDialog* result = waitDialog("shareResultDialog");
    ASSERT_TRUE(result);
    EXPECT_EQ(lastField("/v2/bind/share/create", "ExpireDate"), expected.toStdString());
    EXPECT_EQ(lastField("/v2/bind/share/create", "AllowControl"), "0");
    auto* image = result->findChild<QLabel*>("qrImage");
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->pixmap().isNull());
    tap(result->findChild<QPushButton*>("copyShareCode"));
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains("TARN-"));
    ASSERT_FALSE(toasts.snackbars.isEmpty()); // a snackbar, not a toast
    EXPECT_EQ(toasts.snackbars.last().second, tr_("share_code_copied"));
    // The device id has to be in the log, which proves that the capture works; without that, the
    // absence of the share text would mean nothing.
    EXPECT_TRUE(log.containsPart("D7A1000001"));
    EXPECT_FALSE(log.containsPart("TARN-")) << "the share text grants the share";
}

TEST_F(MobileDrawers, ARefusedShareToastsTheServicesReason)
{
    // The failure has to be planned before the dialog is confirmed, and it is used up by one
    // request. The reply's own message must appear in the toast unchanged.
    fake.service().addFault({ .path = "/v2/bind/share/create",
        .replyBody = nlohmann::ordered_json { { "code", 5001 }, { "msg", "分享次数已满" } },
        .times = 1 });
    sheetAction(record("D7A1000001"), "share_this_device");
    QDialog* d = waitDialog("shareDialog");
    ASSERT_TRUE(d);
    clickConfirm(d);
    ASSERT_TRUE(toastShown(QStringLiteral("分享次数已满")));
    EXPECT_FALSE(dialog("shareResultDialog"));
}

// The service answers the delete with code 5001, yet the row must go and the count fall by one.
// The request is checked too, so the row can't vanish without the service having been asked.
TEST_F(MobileDrawers, DeleteRemovesTheDeviceFromTheListEvenWhenRefused)
{
    fake.service().addFault({ .path = "/v2/bind/delete", .code = 5001, .times = 1 });
    sheetAction(record("E6A1000001"), "delete_device");
    QDialog* d = waitDialog("deleteDeviceDialog");
    ASSERT_TRUE(d);
    clickConfirm(d);
    ASSERT_TRUE(waitUntil([&] { return !rowIds().contains("E6A1000001"); }));
    EXPECT_EQ(rowIds().size(), seededDevices - 1);
    EXPECT_EQ(lastField("/v2/bind/delete", "DeviceId"), "E6A1000001");
}

TEST_F(MobileDrawers, AddToHomeToastsAddedThenAlreadyThere)
{
    // The device is taken off the home cards first, so the first tap has something to add and the
    // second finds it there.
    testsupport::runTask(devices->removeFromHomeCards("R5A1000001"));
    sheetAction(record("R5A1000001"), "add_to_home");
    ASSERT_TRUE(toastShown(tr_("device_added_success")));
    sheetAction(record("R5A1000001"), "add_to_home");
    ASSERT_TRUE(toastShown(tr_("device_already_in_home")));
}

// Tells two states apart: the home controller's flag for the left drawer, which entering the panel
// clears, and the slide itself, which stays open after both the panel and the group page.
TEST_F(MobileDrawers, EnterPanelLeavesTheDrawerOpenAndToolsCloseIt)
{
    home->openLeftDrawer();
    sheetAction(record("H4A1000001"), "enter_panel");
    EXPECT_EQ(router.pushed.last(), "/measurement_panel");
    EXPECT_EQ(router.pushedArguments.last().value<DeviceModel>().deviceId, "H4A1000001");
    EXPECT_FALSE(home->isLeftDrawerOpen());
    EXPECT_TRUE(drawer()->slide()->isOpen());
    tap(drawer()->toolButton("group_management"));
    EXPECT_EQ(router.pushed.last(), "/group_management");
    EXPECT_TRUE(drawer()->slide()->isOpen());
}

// Calls the result dialog directly with the four combinations of code and QR picture; the copy
// button depends on the code alone and the picture on the QR text alone.
TEST_F(MobileDrawers, TheResultDialogShowsOnlyWhatTheAnswerHeld)
{
    const QString png = QString::fromLatin1("data:image/png;base64,") + QString::fromLatin1([] {
        // Builds a real 8 x 8 PNG in memory, so the dialog has something it can decode.
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::black);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        return bytes.toBase64();
    }());
    const struct {
        const char* what;
        std::optional<QString> code;
        std::optional<QString> qr;
        bool image;
        bool copy;
    } cases[] = {
        { "both", QStringLiteral("D7A1000001,TARN-x,p"), png, true, true },
        { "no QR", QStringLiteral("D7A1000001,TARN-x,p"), std::nullopt, false, true },
        { "no code", std::nullopt, png, true, false },
        { "neither", std::nullopt, std::nullopt, false, false },
    };
    for (const auto& c : cases) {
        DeviceListMobileDrawer::_showShareResult(&host, "Pump", "D7A1000001", c.code, c.qr);
        QDialog* d = waitDialog("shareResultDialog");
        ASSERT_TRUE(d) << c.what;
        auto* image = d->findChild<QLabel*>("qrImage");
        EXPECT_EQ(image != nullptr, c.image) << c.what;
        if (image) {
            EXPECT_FALSE(image->pixmap().isNull()) << c.what;
        }
        EXPECT_EQ(d->findChild<QPushButton*>("copyShareCode") != nullptr, c.copy) << c.what;
        EXPECT_TRUE(d->findChild<QLabel*>("validUntil")) << c.what;
        // The dialog must be gone before the next case, because the search by name could otherwise
        // find this one again.
        d->reject();
        ASSERT_TRUE(waitUntil([&] { return !dialog("shareResultDialog"); }));
    }
    // A QR text that is no picture still opens the dialog, with a placeholder.
    DeviceListMobileDrawer::_showShareResult(
        &host, "Pump", "D7A1000001", std::nullopt, QStringLiteral("a,b,!!"));
    QDialog* d = waitDialog("shareResultDialog");
    ASSERT_TRUE(d);
    // The text has commas, as a data URL does, but "!!" after the last one is no picture, so the
    // label shows a dash instead of a pixmap.
    EXPECT_EQ(d->findChild<QLabel*>("qrImage")->text(), QStringLiteral("—"));
}

TEST_F(MobileDrawers, PullingTheListDownReloadsTheRegistry)
{
    const auto before = fake.requestsTo("/v2/bind/query").size();
    // The spy is connected before the refresh starts, so the end signal can't be missed. The
    // request count is compared with "greater than", as one reload may query more than once.
    QSignalSpy finished(drawer()->listArea(), &PullToRefreshArea::refreshFinished);
    drawer()->listArea()->triggerRefresh();
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_GT(fake.requestsTo("/v2/bind/query").size(), before);
    EXPECT_EQ(rowIds().size(), seededDevices);
}

} // namespace mobile_drawers_test
