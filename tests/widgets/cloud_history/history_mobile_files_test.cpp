// The phone's history pages' files against the service stand-in, offscreen
// at 375 x 812: a save shared from its dialog, the file sheet over the
// device's folder, and the family's line a share sends.
#include "cloud_history_mobile_page_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "platform/phone_services.h"
#include "support/csv_folder.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "views/mobile/cloud_history/batt_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/dc_collect_cloud_data_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/cloud_history_mobile_page.h"
#include "widgets/panel/mobile_file_sheet.h"
#include "widgets/panel/mobile_save_dialog.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace history_mobile_files_test
{

using namespace cloud_history_mobile_page_fixture;
using testsupport::waitUntil;

// What the share sheet was handed, answering "shared".
struct ShareProbe {
    QList<PhoneServices::ShareSheet::Request> requests;
    ShareProbe()
    {
        PhoneServices::ShareSheet::setBackend([this](const PhoneServices::ShareSheet::Request& r) {
            requests << r;
            return Result<PhoneServices::ShareSheet::Answer>::success(
                { PhoneServices::ShareSheet::Outcome::Shared, QStringLiteral("x") });
        });
    }
    ~ShareProbe() { PhoneServices::ShareSheet::setBackend({}); }
};

TEST_F(CloudHistoryMobilePageTest, SavedFilesAreSharedFromTheDialogAndListedSharedAndDeletedInTheSheet)
{
    ShareProbe shares;
    env.setRecords(kDc, 20, 60, kEnd);
    auto page = open<DCCollectCloudDataMobilePage>(env.device(kDc));

    // An empty folder says so; a save with no rows writes nothing.
    MobileFileSheet* sheet = page->showFileList();
    ASSERT_TRUE(waitUntil([&] { return sheet->state() != MobileFileSheet::State::Loading; }));
    EXPECT_EQ(sheet->state(), MobileFileSheet::State::Empty);
    sheet->close();
    page->control(QStringLiteral("save_to_file"))->click();
    ASSERT_TRUE(waitUntil([&] { return !env.toasts.texts().isEmpty(); }));
    EXPECT_EQ(env.toasts.texts(), QStringList { tr_("no_data_to_save") });

    ASSERT_TRUE(query(*page));
    QSignalSpy saved(page.get(), &CloudHistoryMobilePage::fileSaved);
    page->control(QStringLiteral("fullscreen"))->click();
    page->control(QStringLiteral("save_to_file"), true)->click(); // the full-screen bar saves too
    ASSERT_TRUE(saved.size() == 1 || saved.wait(10000));
    const QString path = saved.first().at(0).toString();
    MobileSaveDialog* dialog = page->saveDialog();
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_TRUE(dialog);
    // The folder is the path up to its last separator.
    EXPECT_EQ(dialog->directoryText(), QFileInfo(path).absolutePath());
    // The share button white on the theme's accent, as drawn.
    {
        QPushButton* button = dialog->shareButton();
        const QImage drawn = button->grab().toImage();
        EXPECT_EQ(
            drawn.pixelColor(8, button->height() / 2).rgb(), AppThemeExtension::current().accentColor.rgb());
    }
    QSignalSpy shared(dialog, &MobileSaveDialog::shareFinished);
    dialog->shareButton()->click();
    ASSERT_TRUE(shared.size() == 1 || shared.wait(5000));
    ASSERT_EQ(shares.requests.size(), 1);
    EXPECT_EQ(shares.requests.first().fileName, QFileInfo(path).fileName());
    EXPECT_TRUE(shares.requests.first().bytes.startsWith("\xEF\xBB\xBF")); // the CSV as written

    // The sheet lists it; a share keeps the sheet; a deletion reopens it on
    // a fresh list.
    sheet = page->showFileList();
    ASSERT_TRUE(waitUntil([&] { return sheet->state() == MobileFileSheet::State::Listed; }));
    EXPECT_EQ(sheet->listedNames(), QStringList { QFileInfo(path).fileName() });
    QSignalSpy shareDone(sheet, &MobileFileSheet::shareFinished);
    sheet->share(QFileInfo(path).fileName());
    ASSERT_TRUE(shareDone.size() == 1 || shareDone.wait(5000));
    EXPECT_EQ(shares.requests.size(), 2);
    EXPECT_EQ(sheet->state(), MobileFileSheet::State::Listed);
    // The history's sheet says "Shared" and "Deleted", not the panels' texts.
    EXPECT_EQ(env.toasts.texts().last(), tr_("share_success_toast"));
    QSignalSpy removed(sheet, &MobileFileSheet::removeFinished);
    sheet->remove(QFileInfo(path).fileName());
    ASSERT_TRUE(removed.size() == 1 || removed.wait(5000));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(env.toasts.texts().last(), tr_("delete_success_toast"));
    ASSERT_TRUE(waitUntil([&] { return sheet->state() == MobileFileSheet::State::Empty; }));
}

// The sheet over a known folder: the device's files newest first (another
// device's stay out), a share that keeps the sheet and sends the translated
// line, a deletion that reopens it on what is left; a folder that cannot be
// read says why.
TEST_F(CloudHistoryMobilePageTest, TheFileSheetListsSharesAndDeletesTheDevicesFolder)
{
    ShareProbe shares;
    testsupport::CsvFolder folder(kDc);
    const QStringList names = folder.fill(3, kEnd);
    ASSERT_EQ(names.size(), 3);
    ASSERT_EQ(testsupport::CsvFolder(kSv).fill(1, kEnd.addSecs(60)).size(), 1);
    auto page = open<DCCollectCloudDataMobilePage>(env.device(kDc));

    MobileFileSheet* sheet = page->showFileList();
    ASSERT_TRUE(waitUntil([&] { return sheet->state() == MobileFileSheet::State::Listed; }));
    EXPECT_EQ(sheet->listedNames(), names);
    // Each row's share and delete are small icon buttons, their words as
    // tooltips; one divider between rows, none after the last.
    QWidget* drawn = sheet->sheet();
    ASSERT_NE(drawn, nullptr);
    QList<QPushButton*> shareButtons, deleteButtons;
    for (QPushButton* b : drawn->findChildren<QPushButton*>()) {
        if (b->objectName() == QLatin1String("shareButton"))
            shareButtons << b;
        else if (b->objectName() == QLatin1String("deleteButton"))
            deleteButtons << b;
    }
    ASSERT_EQ(shareButtons.size(), 3);
    ASSERT_EQ(deleteButtons.size(), 3);
    for (const auto& [buttons, word] :
        { std::pair { shareButtons, tr_("share") }, { deleteButtons, tr_("delete") } })
        for (QPushButton* b : buttons) {
            EXPECT_NE(b->text(), word);
            EXPECT_EQ(b->toolTip(), word);
            EXPECT_TRUE(b->isFlat());
            EXPECT_LE(b->width(), 40);
            EXPECT_LE(b->height(), 40);
        }
    EXPECT_EQ(drawn->findChildren<QFrame*>(QStringLiteral("fileRowDivider")).size(), 2);
    QSignalSpy shared(sheet, &MobileFileSheet::shareFinished);
    // The second row's share, tapped.
    QWidget* secondShare = nullptr;
    for (QPushButton* b : shareButtons)
        if (b->parentWidget()->findChild<QLabel*>(QStringLiteral("fileName"))->text().remove(QChar(0x200B))
            == names[1])
            secondShare = b;
    ASSERT_NE(secondShare, nullptr);
    QTest::mouseClick(secondShare, Qt::LeftButton);
    ASSERT_TRUE(shared.size() == 1 || shared.wait(5000));
    ASSERT_EQ(shares.requests.size(), 1);
    EXPECT_EQ(shares.requests[0].fileName, names[1]);
    EXPECT_EQ(shares.requests[0].text, QStringLiteral("Share file: ") + names[1]);
    EXPECT_EQ(sheet->state(), MobileFileSheet::State::Listed);

    QSignalSpy removed(sheet, &MobileFileSheet::removeFinished);
    sheet->remove(names[0]);
    ASSERT_TRUE(removed.size() == 1 || removed.wait(5000));
    EXPECT_FALSE(QFileInfo::exists(folder.path() + QLatin1Char('/') + names[0]));
    ASSERT_TRUE(waitUntil([&] {
        return sheet->state() == MobileFileSheet::State::Listed && sheet->listedNames() == names.mid(1);
    }));
    sheet->close();

    ASSERT_TRUE(folder.makeUnreadable());
    sheet = page->showFileList();
    ASSERT_TRUE(waitUntil([&] { return sheet->state() != MobileFileSheet::State::Loading; }));
    EXPECT_EQ(sheet->state(), MobileFileSheet::State::Failed);
    EXPECT_TRUE(sheet->messageText().startsWith(trParams("failed_to_load_file_list", { { "error", "" } })))
        << sheet->messageText().toStdString();
}

// The save dialog's share sends the family's line: the translated one, or
// the pack's fixed Chinese words in every language. Its file sheet keeps the
// translated line.
TEST_F(CloudHistoryMobilePageTest, TheSaveDialogSharesWithTheFamilysLine)
{
    ShareProbe shares;
    const QString kD8 = QStringLiteral("D8B1000001");
    struct Case {
        QString id;
        std::function<std::unique_ptr<CloudHistoryMobilePage>(const DeviceModel&)> open;
        QString lead;
    };
    const QList<Case> cases {
        { kDc, [this](const DeviceModel& d) { return open<DCCollectCloudDataMobilePage>(d); },
            QStringLiteral("Share file: ") },
        { kD8, [this](const DeviceModel& d) { return open<BattCollectCloudDataMobilePage>(d); },
            QString::fromUtf8("分享文件: ") },
    };
    for (const Case& c : cases) {
        shares.requests.clear();
        env.setRecords(c.id, 20, 60, kEnd);
        std::unique_ptr<CloudHistoryMobilePage> page = c.open(env.device(c.id));
        ASSERT_TRUE(query(*page)) << c.id.toStdString();
        QSignalSpy saved(page.get(), &CloudHistoryMobilePage::fileSaved);
        page->saveToFile();
        ASSERT_TRUE(saved.size() == 1 || saved.wait(10000)) << c.id.toStdString();
        const QString name = QFileInfo(saved.first().at(0).toString()).fileName();
        MobileSaveDialog* dialog = page->saveDialog();
        ASSERT_TRUE(dialog);
        QSignalSpy done(dialog, &MobileSaveDialog::shareFinished);
        dialog->shareButton()->click();
        ASSERT_TRUE(done.size() == 1 || done.wait(5000));
        ASSERT_EQ(shares.requests.size(), 1);
        EXPECT_EQ(shares.requests[0].text, c.lead + name) << c.id.toStdString();

        MobileFileSheet* sheet = page->showFileList();
        ASSERT_TRUE(waitUntil([&] { return sheet->state() == MobileFileSheet::State::Listed; }));
        QSignalSpy fromSheet(sheet, &MobileFileSheet::shareFinished);
        sheet->share(name);
        ASSERT_TRUE(fromSheet.size() == 1 || fromSheet.wait(5000));
        ASSERT_EQ(shares.requests.size(), 2);
        EXPECT_EQ(shares.requests[1].text, QStringLiteral("Share file: ") + name) << c.id.toStdString();
        sheet->close();
    }
}

} // namespace history_mobile_files_test
