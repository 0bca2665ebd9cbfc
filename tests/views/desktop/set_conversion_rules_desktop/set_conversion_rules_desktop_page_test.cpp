/*
 * Drives the conversion-rules page with real mouse and key events and checks what it shows, what
 * it stores and when it leaves. The fixture gives each test a temporary store, a toast recorder
 * and a router backend that carries the device as its argument. The page reads both the argument
 * and the stored record when it opens, so a test must set them before calling open(). Saving
 * finishes later than the click: tests wait for the pop or the toast first and only then read the
 * record back.
 */
#include "views/desktop/set_conversion_rules_desktop/set_conversion_rules_desktop_page.h"

#include "platform/router.h"
#include "support/app_look.h"
#include "support/coro.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/conversion_rules_page_body.h"
#include "widgets/page_app_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace set_conversion_rules_desktop_page_test
{

namespace
{

// Answers the page's question for its arguments and counts the pops; pushes and replacements are
// ignored. A depth of 2 reports that there is a page below to return to.
struct DeviceRouter : Router::Backend {
    QVariant argument;
    int pops = 0;
    void push(const QString&, const QVariant&, Router::ResultFn) override { }
    void replace(const QString&, const QVariant&) override { }
    void replaceAll(const QString&, const QVariant&) override { }
    void pop(const QVariant&) override { ++pops; }
    QString currentRoute() const override { return QStringLiteral("/set_conversion_rules"); }
    QVariant currentArguments() const override { return argument; }
    int depth() const override { return 2; }
};

class ConversionRulesPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Storage has to be ready before a page is opened. The temporary store is a member and so
        // already exists at this point.
        testsupport::runTask(StorageService::instance().init());
        router.argument = QVariant::fromValue(DeviceModel(QStringLiteral("H4A0000001"), "Bench", "H4"));
        // The router gets a plain pointer to a member of the fixture, so TearDown must take it out
        // again before the fixture is destroyed.
        Router::setBackend(&router);
    }
    void TearDown() override { Router::setBackend(nullptr); }

    // The test owns the page, which is therefore gone before TearDown removes the router backend.
    std::unique_ptr<SetConversionRulesDesktopPage> open()
    {
        auto page = std::make_unique<SetConversionRulesDesktopPage>(PageServices::fromRegistry());
        page->resize(1200, 800);
        page->show();
        return page;
    }
    // Gives JSON null when nothing is stored for the device, which lets a test tell "never saved"
    // from a saved default.
    nlohmann::json stored() const
    {
        return StorageService::instance().getConversionRules(QStringLiteral("H4A0000001")).value_or(nullptr);
    }
    // Goes through key events instead of setText(), so that whatever the page does on typed input
    // runs. The old text is selected and deleted first, since typing alone would add to it.
    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    testsupport::TempStorage store;
    testsupport::ToastRecorder toasts;
    DeviceRouter router;
};

TEST_F(ConversionRulesPage, FirstOpeningSavesNoConversionWithSixEmptyEntries)
{
    auto page = open();
    ASSERT_FALSE(page->showsError());
    EXPECT_TRUE(page->optionRow(0)->isChecked());
    EXPECT_FALSE(page->paramCard()->isVisible());
    click(page->saveButton());
    // The pop marks the end of the save, so the record and the toast are examined only after it.
    QTRY_COMPARE_WITH_TIMEOUT(router.pops, 1, 5000);
    EXPECT_EQ(ConversionRules::fromJson(stored()), ConversionRules());
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_EQ(toasts.toasts[0].first, ToastUtil::Kind::Success);
    EXPECT_EQ(toasts.toasts[0].second, tr_("saved"));
}

TEST_F(ConversionRulesPage, EditedRangesKeepTheirValuesAcrossSelections)
{
    ConversionRules before;
    // Rows 6 to 11 are the linear ranges and use entries 0 to 5, so the entry is the row minus 6:
    // 0-5V is row 6 and entry 0, 4-20mA is row 11 and entry 5.
    before.conversionList[0] = { 1, 5, QStringLiteral("bar") };
    ASSERT_TRUE(
        testsupport::runTask(StorageService::instance().saveConversionRules("H4A0000001", before.toJson())));
    auto page = open();
    click(page->optionRow(11)); // 4-20mA
    ASSERT_TRUE(page->paramCard()->isVisible());
    typeInto(page->data1Field(), QStringLiteral("0"));
    typeInto(page->data2Field(), QStringLiteral("1e3"));
    typeInto(page->unitField(), QStringLiteral("°C"));
    // To 0-5V: its own stored values show; back to 4-20mA: the edits are still there.
    click(page->optionRow(6));
    // Numbers come back in one normal form: a stored 1 shows as "1.0", and the typed "1e3" further
    // down as "1000.0".
    EXPECT_EQ(page->data1Field()->text(), QStringLiteral("1.0"));
    EXPECT_EQ(page->data2Field()->text(), QStringLiteral("5.0"));
    EXPECT_EQ(page->unitField()->text(), QStringLiteral("bar"));
    click(page->optionRow(11));
    EXPECT_EQ(page->data2Field()->text(), QStringLiteral("1000.0"));
    typeInto(page->data1Field(), QStringLiteral("abc")); // not a number: 0
    // Row 3 has no linear entry of its own. Saving from it must still store the edits made to
    // entry 5, because the whole list is written and not just the selected range.
    click(page->optionRow(3)); // PT100 keeps the edited entry
    click(page->saveButton());
    QTRY_COMPARE_WITH_TIMEOUT(router.pops, 1, 5000);
    const ConversionRules saved = ConversionRules::fromJson(stored());
    EXPECT_EQ(saved.conversionCheck, 3);
    EXPECT_EQ(saved.conversionList[5], (ConversionLinearEntry { 0, 1000, QStringLiteral("°C") }));
    // The 0-5V entry was shown but not edited, so it must be saved unchanged.
    EXPECT_EQ(saved.conversionList[0], before.conversionList[0]);
}

TEST_F(ConversionRulesPage, TheParameterCardGrowsOpenAndShrinksShut)
{
    auto page = open();
    QWidget* card = page->paramCard();
    click(page->optionRow(8));
    // Opening: on screen at once, then growing to its full height.
    ASSERT_TRUE(card->isVisible());
    // Checked straight after the click, before the animation has had time to finish. The height
    // limit is what grows, and it ends at QWIDGETSIZE_MAX so that no cap stays on the open card.
    EXPECT_LT(card->maximumHeight(), card->sizeHint().height());
    QTRY_COMPARE_WITH_TIMEOUT(card->maximumHeight(), QWIDGETSIZE_MAX, 2000);
    EXPECT_GT(card->height(), 0);
    // A linear range to another keeps it open; a sensor shrinks it shut.
    click(page->optionRow(9));
    // No waiting here: moving between two linear ranges must not start the animation again, not
    // even for a moment.
    EXPECT_EQ(card->maximumHeight(), QWIDGETSIZE_MAX);
    click(page->optionRow(2));
    // The card is hidden only when the shrinking ends, so it is still visible right after the
    // click.
    EXPECT_TRUE(card->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!card->isVisible(), 2000);
    // Chosen again while still closing: it turns round and ends open.
    click(page->optionRow(10));
    // The three clicks follow each other without a wait, so each one meets an animation that is
    // still running. A hide left over from the closing would leave the card shut.
    click(page->optionRow(1));
    click(page->optionRow(10));
    QTRY_COMPARE_WITH_TIMEOUT(card->maximumHeight(), QWIDGETSIZE_MAX, 2000);
    EXPECT_TRUE(card->isVisible());
}

TEST_F(ConversionRulesPage, AStoredIndexOutOfRangeSelectsNothingAndIsWrittenBack)
{
    // Row 11 is the last one, so 12 is just past the end. The record also has no list of entries,
    // and the page must open with it all the same.
    ASSERT_TRUE(testsupport::runTask(StorageService::instance().saveConversionRules(
        "H4A0000001", nlohmann::json::parse(R"({"conversionCheck":12})"))));
    auto page = open();
    for (int i = 0; i < ConversionRules::kOptionCount; ++i)
        EXPECT_FALSE(page->optionRow(i)->isChecked()) << i;
    EXPECT_FALSE(page->paramCard()->isVisible());
    click(page->saveButton());
    QTRY_COMPARE_WITH_TIMEOUT(router.pops, 1, 5000);
    // The index is neither clamped nor reset to 0: saving without a choice keeps what was stored.
    EXPECT_EQ(stored()["conversionCheck"], 12);
}

TEST_F(ConversionRulesPage, CancelLeavesTheStoredRecordAsItWas)
{
    auto page = open();
    click(page->optionRow(8));
    typeInto(page->data2Field(), QStringLiteral("10"));
    click(page->cancelButton());
    // Cancelling writes nothing, so the pop comes at once and needs no wait.
    EXPECT_EQ(router.pops, 1);
    EXPECT_TRUE(stored().is_null());
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

TEST_F(ConversionRulesPage, AStoreThatCannotWriteKeepsThePageOpenWithItsEdits)
{
    // A settings file whose folder is a plain file cannot be written, even by root.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Keeps the temporary store's other options and changes only the settings file. The new
    // service is installed and initialised before the page opens, so that the page's save goes
    // through it.
    StorageService::Options o = store.options();
    o.settingsFile = dir.filePath(QStringLiteral("blocker/settings.ini"));
    StorageService::setInstance(std::make_unique<StorageService>(o));
    testsupport::runTask(StorageService::instance().init());

    auto page = open();
    click(page->optionRow(9));
    typeInto(page->data2Field(), QStringLiteral("10"));
    click(page->saveButton());
    QTRY_COMPARE_WITH_TIMEOUT(toasts.toasts.size(), 1, 5000);
    EXPECT_EQ(toasts.toasts[0].first, ToastUtil::Kind::Error);
    EXPECT_EQ(toasts.toasts[0].second, tr_("save_failed"));
    // The error toast has arrived by now, so the save is over and a count of zero means that the
    // page stayed. Row 9 uses entry 3, which still holds the typed 10.
    EXPECT_EQ(router.pops, 0);
    EXPECT_EQ(page->workingCopy().conversionList[3].data2, 10.0);
}

TEST_F(ConversionRulesPage, WithoutADeviceOnlyTheErrorPageShows)
{
    // Replaces the device that SetUp put there, and has to do so before open().
    router.argument = QVariant();
    auto page = open();
    EXPECT_TRUE(page->showsError());
    // The error page has no save button at all, so code that uses saveButton() must allow for
    // null.
    EXPECT_EQ(page->saveButton(), nullptr);
}

// The page at 1200 x 800 and 800 x 800 in both themes: an accent bar with
// curved lower corners and its back arrow at the start, the content a
// centred column at most 640 wide, the fields 2 : 2 : 1.
TEST_F(ConversionRulesPage, TheBarIsAccentWithCurvedCornersOverACentredColumn)
{
    // Adds up the differences of the three channels and allows 9 in total, to absorb small
    // rendering differences.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
            <= 9;
    };
    for (const bool dark : { false, true })
        for (const int width : { 1200, 800 }) {
            SCOPED_TRACE(std::to_string(width) + (dark ? " dark" : " light"));
            testsupport::ThemedLook look(dark);
            auto page = open();
            page->resize(width, 800);
            SetConversionRulesDesktopPage* body = page.get();
            click(body->optionRow(6));
            // The card grows by animation, so its place and size are final only once its height
            // limit is gone.
            ASSERT_TRUE(testsupport::waitUntil(
                [&] { return body->paramCard()->maximumHeight() == QWIDGETSIZE_MAX; }));
            QApplication::processEvents();
            auto* bar = page->findChild<PageAppBar*>();
            ASSERT_TRUE(bar);
            ASSERT_TRUE(bar->backButton() && bar->backButton()->isVisible());
            EXPECT_LT(bar->backButton()->mapTo(page.get(), QPoint(0, 0)).x(), 40);
            // Grabs just the bar's rectangle, so that the pixel positions below count from the
            // bar's own corner.
            const QImage top = page->grab(QRect(bar->mapTo(page.get(), QPoint(0, 0)), bar->size())).toImage();
            const QColor accent = AppThemeExtension::current().accentColor;
            // Near the lower edge the middle must be accent, while the two outermost corner pixels
            // must not be: that difference is what shows the curve.
            EXPECT_TRUE(near(top.pixelColor(top.width() / 2, top.height() - 2), accent));
            EXPECT_FALSE(near(top.pixelColor(0, top.height() - 1), accent));
            EXPECT_FALSE(near(top.pixelColor(top.width() - 1, top.height() - 1), accent));

            QWidget* card = body->paramCard();
            const QRect c(card->mapTo(page.get(), QPoint(0, 0)), card->size());
            EXPECT_LE(c.width(), 640);
            // At both widths the card's centre must lie within 2 pixels of the window's, so a
            // column that stuck to one side fails.
            EXPECT_NEAR(c.center().x(), width / 2, 2);
            // Three pixels of slack allow for rounding when the width is shared out in whole
            // pixels.
            EXPECT_NEAR(body->data1Field()->width(), 2 * body->unitField()->width(), 3);
        }
}

} // namespace

} // namespace set_conversion_rules_desktop_page_test
