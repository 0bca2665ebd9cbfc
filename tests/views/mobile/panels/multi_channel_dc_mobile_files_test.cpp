// The two-channel DC phone's file texts and its save dialog, on the page
// the phone's route makes.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/dc_measurements.h"
#include "support/coro.h"
#include "translations/app_translations.h"
#include "views/mobile/panels/mobile_panel_page.h"
#include "views/mobile/panels/phone_panel_fixture.h"
#include "widgets/app_theme.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_save_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace multi_channel_dc_mobile_files_test
{

using testsupport::waitUntil;

class TwoChannelPhoneFiles : public phone_panel_fixture::PhonePanelTest
{
};

// The D7's phone in each language: a share that went through is told as
// "File shared successfully", a failed list, share or deletion in words of
// their own before the error (never a bare key), a save that failed by
// "save_fail"; a deletion that went through by "file_deleted".
TEST_F(TwoChannelPhoneFiles, TheTwoChannelPhoneTellsItsFilesOutcomesInItsOwnWords)
{
    const struct {
        const char* locale;
        const char* shared;
        const char* load;
    } cases[] = {
        { "en_US", "File shared successfully", "Failed to load file list: x" },
        { "zh_CN", "文件分享成功", "加载文件列表失败: x" },
        { "zh_TW", "文件分享成功", "加載文件列表失敗: x" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(c.locale)));
        auto page = open(paneltest::dcDevice(QStringLiteral("D7A1000001")));
        ASSERT_NE(page, nullptr);
        const PanelPlatformRules& rules = page->core()->rules();
        const PanelFileTexts& files = rules.fileTexts;
        EXPECT_EQ(files.shareSuccessKey, QStringLiteral("file_share_success"));
        EXPECT_EQ(tr_(files.shareSuccessKey), QString::fromUtf8(c.shared));
        EXPECT_EQ(files.failure(files.loadFailKey, QStringLiteral("x")), QString::fromUtf8(c.load));
        EXPECT_EQ(files.loadFailKey, QStringLiteral("load_file_list_fail"));
        EXPECT_EQ(files.shareFailKey, QStringLiteral("share_file_fail"));
        EXPECT_EQ(files.deleteFailKey, QStringLiteral("delete_file_fail"));
        EXPECT_EQ(files.deleteSuccessKey, QStringLiteral("file_deleted"));
        EXPECT_EQ(rules.exportFailKey, QStringLiteral("save_fail"));
    }
}

// The D7's phone save dialog in both themes: the file box 12 inside, the
// folder and the file's name at 13 (the name medium) in the text colour, the
// labels and the size line at 12 and 70 %.
TEST_F(TwoChannelPhoneFiles, TheTwoChannelPhonesSaveDialogDrawsItsFileBoxAsTheDesktops)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        const QString id = QStringLiteral("D7A1000001");
        auto page = open(paneltest::dcDevice(id));
        ASSERT_NE(page, nullptr);
        page->core()->acceptReading(std::make_shared<MultiChannelDCMeasurement>(
            id, QDateTime::currentDateTime(), MultiChannelDCFields { .dcv1Value = 12'000 }));
        page->view()->button(QStringLiteral("save_to_file"))->click();
        MobileSaveDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = page->findChild<MobileSaveDialog*>()) != nullptr; }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        auto* box = dialog->findChild<QWidget*>(QStringLiteral("fileBox"));
        QApplication::processEvents();
        ASSERT_NE(box, nullptr);
        const QColor text = AppThemeExtension::current().textColor;
        const struct {
            const char* name;
            int pixels;
            double alpha;
            bool medium;
        } labels[] = {
            { "directoryKey", 12, 0.7, false },
            { "directoryLabel", 13, 1.0, false },
            { "fileNameKey", 12, 0.7, false },
            { "fileNameLabel", 13, 1.0, true },
            { "fileSizeLabel", 12, 0.7, false },
        };
        for (const auto& l : labels) {
            SCOPED_TRACE(l.name);
            auto* label = box->findChild<QLabel*>(QString::fromLatin1(l.name));
            ASSERT_NE(label, nullptr);
            label->ensurePolished();
            EXPECT_EQ(label->font().pixelSize(), l.pixels);
            EXPECT_EQ(label->font().weight() == QFont::Medium, l.medium);
            const QColor shown = label->palette().color(QPalette::WindowText);
            EXPECT_EQ(shown.rgb(), text.rgb());
            EXPECT_NEAR(shown.alphaF(), l.alpha, 0.01);
        }
        const QPoint first = box->findChild<QLabel*>(QStringLiteral("directoryKey"))->mapTo(box, QPoint());
        EXPECT_EQ(first, QPoint(12, 12)) << "12 inside the box";
        dialog->reject();
    }
    AppTheme::setCurrentDark(false);
}

}
