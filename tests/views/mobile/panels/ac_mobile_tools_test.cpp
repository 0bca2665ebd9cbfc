// The phone's tools of the AC collectors as real widgets on a 375 × 812
// screen, against the device simulator on a real broker: the
// current-transformer page with one selector (A7, A8) or two (A9 phase and
// neutral) and the total-energy reset dialog. What is picked reaches the
// device as bytes, its answer closes the tool with its toast, a silent device
// leaves it open with the time-out's toast, an answer after the time-out
// counts only for the reset, and each tool fits the phone in both themes.
#include "controllers/page_services.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "services/mqtt_message_service.h"
#include "support/app_look.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "support/ui_look_check.h"
#include "translations/app_translations.h"
#include "views/mobile/panels/ac_shared/current_transformer_mobile_page.h"
#include "views/mobile/panels/ac_shared/energy_zero_confirm_mobile_dialog.h"
#include "widgets/app_theme.h"
#include "widgets/arrow_choice.h"
#include "widgets/busy_ring.h"
#include "widgets/page_app_bar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

#include <gtest/gtest.h>

#include <memory>

namespace ac_mobile_tools_test
{

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{

// The device keys the simulator is started with. The current-transformer rows below use A7, A8 and
// A9; A6 serves only the energy reset, where it stands for the single-phase command.
const QString kA6 = QStringLiteral("A6A1000001");
const QString kA7 = QStringLiteral("A7B1000001");
const QString kA8 = QStringLiteral("A8A1000001");
const QString kA9 = QStringLiteral("A9A1000001");
// Replaces the model's own time-out in the silent-device test, so that a time-out comes soon. The
// late answer there is delayed by 1500, which must stay above this value or the answer would
// arrive in time.
constexpr int kShortTimeoutMs = 400;

// One row a device: what the simulator is told, what the page must then show, what is picked, and
// what must come out. The page tests loop over these rows, so a new row is run by each of them.
struct Page {
    const char* name;
    QString device;
    // A function rather than a value: open() calls it for each page, so no setup object is shared
    // between pages.
    CurrentTransformerSetup (*setup)();
    int command;
    // Handed as it stands to the simulator's "ratio" command: the phase ratio, then for the A9 the
    // neutral one after a space. These are ratios, not amperes: 2000 shows as 10000A/5A, since
    // 2000 × 5 = 10000.
    QString held; // the device's ratios before the page opens
    QStringList shown; // what the selectors show once it answered
    // Ratios again, looked up as the selectors' item data. The number of picks is also the number
    // of selectors expected, and two picks mean that the neutral's text must be there.
    QList<int> picks; // what the user picks, selector by selector
    // The whole payload expected. Each pick stands in it as two bytes, high byte first: 300 is
    // 012C, 10 is 000A, and the A9's 2000 and 40 are 07D0 and 0028.
    QByteArray bytes;
    QString successToast;
    QString timeoutToast;
};

QList<Page> pages()
{
    // The A8 and A9 share these two toasts, while the A7 has its own wording. They are English
    // literals, so they match only under the locale that SetUp() sets.
    const QString setSuccess = QStringLiteral("Set Success");
    const QString setTimeout = QStringLiteral("Set timeout, please retry");
    return {
        { "A7", kA7, &CurrentTransformerSetup::singlePhase, 0x0A09, "2000", { "10000A/5A" }, { 300 },
            QByteArray::fromHex("012C"), QStringLiteral("Settings saved successfully"),
            QStringLiteral("Operation timeout, please retry") },
        { "A8", kA8, &CurrentTransformerSetup::threePhase, 0x0F01, "250", { "50A/5A" }, { 10 },
            QByteArray::fromHex("FFFF000AFF"), setSuccess, setTimeout },
        { "A9", kA9, &CurrentTransformerSetup::threePhaseWithNeutral, 0x0F01, "300 160",
            { "1500A/5A", "800A/5A" }, { 2000, 40 }, QByteArray::fromHex("FFFF07D0FF0028"), setSuccess,
            setTimeout },
    };
}

// The assertions end only this helper, not the test that called it; the failure is still recorded.
// A disabled button is reported here, since a click on it would do nothing and the test would fail
// later, in a wait, with less to go on.
void tap(QAbstractButton* b)
{
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// Returns the first button with exactly this text. A miss is recorded as a failure and gives null,
// which tap() then stops at instead of clicking.
QPushButton* buttonWithText(QWidget* in, const QString& text)
{
    for (QPushButton* b : in->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// Picks by the ratio held as item data, not by the text shown. findData() gives -1 for a ratio the
// list lacks, which the assertion catches before an index is set.
void choose(QComboBox* list, int ratio)
{
    ASSERT_NE(list, nullptr);
    const int at = list->findData(ratio);
    ASSERT_GE(at, 0) << ratio;
    list->setCurrentIndex(at);
    // QComboBox emits activated() only for a choice made by the user, not for setCurrentIndex().
    // Sending it by hand lets a page that listens to that signal see the pick.
    emit list->activated(at);
}

// Reads the selectors in order until selector(i) gives null, so the length of the result is the
// number of selectors on the page.
QStringList shownRatings(const CurrentTransformerMobilePage& page)
{
    QStringList out;
    for (int i = 0; page.selector(i); ++i)
        out << page.selector(i)->currentText();
    return out;
}

class AcMobileTools : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test's body, so no test runs without its
    // broker and devices.
    void SetUp() override
    {
        Registry::resetInstance();
        // The expected toasts are partly English literals, and tr_() must give the same language
        // as the page under test.
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        testsupport::LivePeers::Options o;
        o.devices = { kA6, kA7, kA8, kA9 };
        o.deviceClient = true;
        o.simulatorRate = 2;
        ASSERT_TRUE(peers.start(o)) << peers.error();
        // Only set once the peers have started. The services keep a plain pointer into peers, so
        // peers must outlive every page made with them.
        services.mqtt = &peers.mqtt();
    }
    void TearDown() override { Registry::resetInstance(); }

    // The page on the phone's screen once the device answered its query.
    CurrentTransformerMobilePage* open(const Page& p)
    {
        // The ratios are set before the page exists, because the page asks for them when it opens.
        // The checks in this method are EXPECTs since GoogleTest's fatal assertions cannot be used
        // in a function that returns a value.
        EXPECT_TRUE(control("ratio", p.device, p.held));
        host = std::make_unique<QWidget>();
        host->resize(375, 812);
        // Cleared before the page is made, so that the count of one answer toast below covers this
        // page alone.
        toasts.toasts.clear();
        // The page is a child of host, which deletes it: the pointer returned is good only until
        // host.reset().
        auto* page = new CurrentTransformerMobilePage(p.device, p.setup(), host.get(), services);
        page->setGeometry(0, 0, 375, 812);
        host->show();
        // One answer, one toast (the A9's neutral ratio shows none).
        EXPECT_TRUE(waitUntil([&] { return toasts.texts().contains("Received device response"); }));
        EXPECT_EQ(shownRatings(*page), p.shown);
        EXPECT_EQ(toasts.texts().count("Received device response"), 1);
        return page;
    }
    // Builds one line for the simulator, such as "ratio A9A1000001 300 160" or "silent A7B1000001
    // on"; without a rest there is no trailing space. Callers check the result, as a refused
    // command would leave the device in the wrong state for the test.
    bool control(const QString& verb, const QString& device, const QString& rest = {})
    {
        return peers.simulator().control(
            (verb + ' ' + device + (rest.isEmpty() ? "" : " " + rest)).toLatin1());
    }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
    PageServices services;
    // Declared last, so it is destroyed first: a page still open goes before the services and
    // peers it uses.
    std::unique_ptr<QWidget> host;
};

}

TEST_F(AcMobileTools, TheTransformerPageShowsTheDevicesRatiosSendsThePicksAndClosesOnTheAnswer)
{
    for (const Page& p : pages()) {
        SCOPED_TRACE(p.name);
        CurrentTransformerMobilePage* page = open(p);
        // One selector a transformer; the A9's neutral has its own text above it.
        EXPECT_EQ(shownRatings(*page).size(), p.picks.size());
        // Checked both ways: the text must be there with two selectors and must be absent with
        // one.
        bool neutralText = false;
        for (QLabel* l : page->findChildren<QLabel*>())
            neutralText = neutralText || l->text() == tr_("neutral_current_transformer_description");
        EXPECT_EQ(neutralText, p.picks.size() == 2);
        for (int i = 0; i < p.picks.size(); ++i)
            choose(page->selector(i), p.picks[i]);
        // The test counts the difference, so commands recorded earlier for this device do not
        // matter.
        const qsizetype before = peers.payloadsTo(p.device, p.command).size();
        // Attached before the tap, so a quick answer cannot close the page unnoticed.
        QSignalSpy closed(page, &DeviceSettingPage::closeRequested);
        tap(buttonWithText(page, tr_("complete_settings")));
        // The selectors are locked while the write is under way, so the picks cannot change under
        // it.
        EXPECT_FALSE(page->selector(0)->isEnabled());
        ASSERT_TRUE(waitUntil([&] { return closed.size() == 1; }));
        EXPECT_TRUE(waitUntil([&] { return toasts.texts().contains(p.successToast); }));
        ASSERT_TRUE(peers.settle(p.device));
        const QList<QByteArray> sent = peers.payloadsTo(p.device, p.command);
        // Exactly one more than before: a command sent twice fails here just as one not sent at
        // all. The count is taken after settle(), not as soon as the page closes.
        ASSERT_EQ(sent.size(), before + 1);
        // Compared as hex text so that a failure prints readable bytes.
        EXPECT_EQ(QString::fromLatin1(sent.last().toHex()), QString::fromLatin1(p.bytes.toHex()));
        host.reset();
    }
}

TEST_F(AcMobileTools, ASilentDeviceKeepsThePageOpenAndItsLateAnswerChangesNothing)
{
    for (const Page& p : pages()) {
        SCOPED_TRACE(p.name);
        CurrentTransformerMobilePage* page = open(p);
        // Set after open(), so the first query still has the model's usual time and only the
        // writes below run into the short one.
        page->model()->setTimeoutMs(kShortTimeoutMs);
        QSignalSpy closed(page, &DeviceSettingPage::closeRequested);
        QSignalSpy failed(page->model(), &DeviceSettingModel::failed);
        // Silenced only now, because open() needs the device to answer the page's query.
        ASSERT_TRUE(control("silent", p.device, QStringLiteral("on")));
        toasts.toasts.clear();
        QPushButton* confirm = buttonWithText(page, tr_("complete_settings"));
        tap(confirm);
        // While it waits, a ring of 20 stands in the button's label.
        const BusyRing* ring = BusyRing::of(confirm);
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->isVisible());
        EXPECT_EQ(ring->size(), QSize(20, 20));
        // The button greyed behind it (the text colour at half strength), not
        // the accent's blue.
        const QImage face = confirm->grab().toImage();
        // Taken near the left edge at half height, away from the ring in the middle. Grey means
        // that the channels nearly agree: (158, 158, 158) differs by 0, while a blue such as (33,
        // 150, 243) differs by 210 and fails.
        const QColor fill = face.pixelColor(12, face.height() / 2);
        EXPECT_LT(std::abs(fill.red() - fill.blue()), 12) << fill.name().toStdString();
        EXPECT_LT(std::abs(fill.green() - fill.blue()), 12) << fill.name().toStdString();
        ASSERT_TRUE(failed.wait(8000));
        // The whole list is compared, so a second toast or a success toast beside the time-out's
        // would fail too.
        EXPECT_EQ(toasts.texts(), QStringList { p.timeoutToast });
        EXPECT_EQ(closed.size(), 0);
        EXPECT_TRUE(page->isVisible());
        EXPECT_TRUE(page->selector(0)->isEnabled());
        ASSERT_TRUE(control("silent", p.device, QStringLiteral("off")));

        // The answer comes after the time-out: heard, and passed over.
        ASSERT_TRUE(control("delay", p.device, QStringLiteral("1500")));
        // Counts the answers that really arrive. Without it, the checks that the page stayed open
        // could pass merely because the late answer had not come yet.
        int answers = 0;
        Subscription heard = peers.mqtt().getParameterStream(p.device)->listen([&](const QVariantMap& m) {
            answers += m.value(QStringLiteral("type")).toString() == "setTurnsRatioResult";
        });
        tap(buttonWithText(page, tr_("complete_settings")));
        // Two, because the spy still holds the failure from the silent round.
        ASSERT_TRUE(waitUntil([&] { return failed.size() == 2; }, 8s));
        ASSERT_TRUE(waitUntil([&] { return answers == 1; }, 8s));
        EXPECT_EQ(closed.size(), 0);
        EXPECT_FALSE(toasts.texts().contains(p.successToast));
        ASSERT_TRUE(control("delay", p.device, QStringLiteral("0")));
        host.reset();
    }
}

TEST_F(AcMobileTools, TheTransformerPageDrawsItsTextsAndBoxesInTheirSizesAndColours)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    for (const Page& p : pages()) {
        SCOPED_TRACE(p.name);
        CurrentTransformerMobilePage* page = open(p);
        // Lets pending layout work finish before positions are read.
        QCoreApplication::processEvents();
        auto* description = page->findChild<QLabel*>(QStringLiteral("settingPageDescription"));
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->font().pixelSize(), 13);
        // 16 above the description on the single-phase page, 10 on the
        // three-phase ones; the first box 15 under it, the buttons 20 under
        // the last box.
        EXPECT_EQ(description->y(), QByteArray(p.name) == "A7" ? 16 : 10);
        const QWidget* first = page->selector(0)->parentWidget();
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a description
        // at y 16 and 40 high ends at row 55, and a box at 71 leaves 71 - 55 - 1 = 15.
        EXPECT_EQ(first->y() - description->geometry().bottom() - 1, 15);
        int lastBottom = 0;
        for (int i = 0; page->selector(i); ++i)
            lastBottom = page->selector(i)->parentWidget()->geometry().bottom();
        EXPECT_EQ(buttonWithText(page, tr_("complete_settings"))->y() - lastBottom - 1, 20);
        if (QByteArray(p.name) != "A7") {
            // The three-phase buttons spread evenly over the card's width:
            // the same free space before, between and after them; the open
            // list's ratings at 13 as the shown one.
            const QWidget* card = page->selector(0)->parentWidget();
            // Puts the card and the buttons into the page's coordinates, so they can be compared
            // whatever their parents are.
            const auto box = [&](const QWidget* w) { return QRect(w->mapTo(page, QPoint()), w->size()); };
            const QRect query = box(buttonWithText(page, tr_("query_params")));
            const QRect confirm = box(buttonWithText(page, tr_("complete_settings")));
            // Only the gap between the buttons needs the extra 1, as it runs from a last column to
            // a first one. With a card from 0 to 299 and buttons at 20 to 139 and 160 to 279, the
            // three gaps are 20, 160 - 139 - 1 = 20 and 299 - 279 = 20.
            const int before = query.left() - box(card).left();
            const int between = confirm.left() - query.right() - 1;
            const int after = box(card).right() - confirm.right();
            // One pixel of slack, since the free width need not divide by three.
            EXPECT_LE(std::abs(before - between), 1) << before << " " << between;
            EXPECT_LE(std::abs(after - between), 1) << after << " " << between;
            // The open list is a view with a font of its own. QFontInfo gives the size really
            // used, where QFont::pixelSize() is -1 for a font set in points.
            EXPECT_EQ(QFontInfo(page->selector(0)->view()->font()).pixelSize(), 13);
        }
        if (QByteArray(p.name) == "A7") {
            // The single-phase page's bar in the header's colours, its arrow
            // 25; its buttons on the accent, their words 14 in the header's
            // text colour.
            auto* bar = page->findChild<PageAppBar*>();
            ASSERT_NE(bar, nullptr);
            const QImage drawnBar = bar->grab().toImage();
            // Sampled in the second row below the top edge, above the title's letters, so that the
            // bar's ground is read and not its text.
            EXPECT_EQ(drawnBar.pixelColor(bar->width() / 2, 2).rgb(), ext.headerBackgroundColor.rgb());
            auto* title = bar->findChild<QLabel*>(QStringLiteral("pageTitle"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->palette().color(QPalette::WindowText).rgb(), ext.headerForegroundColor.rgb());
            EXPECT_EQ(title->font().pixelSize(), 18);
            auto* back = bar->findChild<QToolButton*>();
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->iconSize(), QSize(25, 25));
            for (const char* key : { "query_params", "complete_settings" }) {
                QPushButton* b = buttonWithText(page, tr_(key));
                ASSERT_NE(b, nullptr) << key;
                EXPECT_EQ(b->size(), QSize(120, 36)) << key;
                EXPECT_EQ(b->font().pixelSize(), 14) << key;
                EXPECT_EQ(b->palette().color(QPalette::ButtonText).rgb(), ext.headerForegroundColor.rgb())
                    << key;
                const QImage drawn = b->grab().toImage();
                // Eight pixels in at half height lies past the rounded edge and left of the
                // centred words.
                EXPECT_EQ(drawn.pixelColor(8, b->height() / 2).rgb(), ext.accentColor.rgb()) << key;
            }
        }
        // The single-phase box stands in the header's colours, the three-phase
        // ones on the card's.
        const bool header = QByteArray(p.name) == "A7";
        const QColor back = header ? ext.headerBackgroundColor : ext.cardBackgroundColor;
        const QColor text = header ? ext.headerForegroundColor : ext.textColor;
        for (int i = 0; page->selector(i); ++i) {
            const QComboBox* list = page->selector(i);
            EXPECT_EQ(list->height(), 36);
            EXPECT_EQ(list->font().pixelSize(), 13);
            auto* box = qobject_cast<QWidget*>(list->parent());
            ASSERT_NE(box, nullptr);
            const QImage picture = box->grab().toImage();
            EXPECT_EQ(picture.pixelColor(picture.width() / 2, 2).rgb(), back.rgb());
            const QLabel* label = box->findChild<QLabel*>();
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->font().pixelSize(), 14);
            EXPECT_EQ(label->palette().color(QPalette::WindowText).rgb(), text.rgb());
            // The single-phase drop-down's open mark: the chevron, 24, in the accent.
            if (header) {
                auto* choice = qobject_cast<const ArrowChoice*>(list);
                ASSERT_NE(choice, nullptr);
                EXPECT_EQ(choice->arrowRect().size(), QSize(24, 24));
                const QImage drawn = page->selector(i)->grab().toImage();
                // Counts the pixels of the arrow's square whose three channels each lie within 12
                // of the accent. Blended edge pixels may miss that, so more than 10 of the 24 × 24
                // = 576 are enough.
                int accent = 0;
                const QRect mark = choice->arrowRect();
                for (int y = mark.top(); y <= mark.bottom(); ++y)
                    for (int x = mark.left(); x <= mark.right(); ++x) {
                        const QColor c = drawn.pixelColor(x, y);
                        accent += std::abs(c.red() - ext.accentColor.red()) < 12
                            && std::abs(c.green() - ext.accentColor.green()) < 12
                            && std::abs(c.blue() - ext.accentColor.blue()) < 12;
                    }
                EXPECT_GT(accent, 10) << "the chevron in the accent colour";
            }
        }
        host.reset();
    }
}

// Unlike the transformer page, the reset dialog accepts an answer that comes after its time-out.
TEST_F(AcMobileTools, TheEnergyResetSendsItsCommandAndALateAnswerStillClosesIt)
{
    struct Case {
        const char* name;
        QString device;
        int command;
    };
    for (const Case& c : { Case { "A6", kA6, AcEnergyZero::kSinglePhaseCommand },
             Case { "A8", kA8, AcEnergyZero::kThreePhaseCommand } }) {
        SCOPED_TRACE(c.name);
        // Answered in time: the dialog closes with its toast.
        auto* dialog = new EnergyZeroConfirmMobileDialog(c.device, c.command);
        QSignalSpy accepted(dialog, &QDialog::accepted);
        // show() returns at once, where exec() would block the test before it could press the
        // button.
        dialog->show();
        EXPECT_LE(dialog->width(), 375);
        toasts.toasts.clear();
        const qsizetype before = peers.payloadsTo(c.device, c.command).size();
        tap(buttonWithText(dialog, tr_("confirm_reset")));
        ASSERT_TRUE(waitUntil([&] { return accepted.size() == 1; }));
        // Not waited for: the toast must already be there when the dialog is seen to be accepted.
        EXPECT_TRUE(toasts.texts().contains(tr_("total_energy_reset_success")));
        ASSERT_TRUE(peers.settle(c.device));
        ASSERT_EQ(peers.payloadsTo(c.device, c.command).size(), before + 1);
        // The reset is the command alone, with no payload.
        EXPECT_TRUE(peers.payloadsTo(c.device, c.command).last().isEmpty());
    }

    // Answered after the 5 s time-out: the time-out's toast, the dialog
    // stays, and the late answer still closes it (the meter did reset).
    ASSERT_TRUE(control("delay", kA6, QStringLiteral("6000")));
    // Becomes null if the dialog is deleted once it closes. After the acceptance the test
    // therefore reads only the spy and the toasts, not the dialog.
    QPointer<EnergyZeroConfirmMobileDialog> late
        = new EnergyZeroConfirmMobileDialog(kA6, AcEnergyZero::kSinglePhaseCommand);
    QSignalSpy lateAccepted(late.data(), &QDialog::accepted);
    late->show();
    toasts.toasts.clear();
    tap(buttonWithText(late, tr_("confirm_reset")));
    ASSERT_TRUE(waitUntil([&] { return toasts.texts().contains("Operation timeout, please retry"); }, 8s));
    // These three checks hold only between the time-out and the late answer, so they follow the
    // toast with no wait in between.
    EXPECT_TRUE(late->isVisible());
    EXPECT_FALSE(late->isBusy());
    EXPECT_EQ(lateAccepted.size(), 0);
    ASSERT_TRUE(waitUntil([&] { return lateAccepted.size() == 1; }, 8s));
    EXPECT_TRUE(toasts.texts().contains(tr_("total_energy_reset_success")));
    ASSERT_TRUE(control("delay", kA6, QStringLiteral("0")));
}

TEST_F(AcMobileTools, EachToolFitsThePhoneAndReadsInBothThemes)
{
    // With CORVANE_SHOTS_DIR set, each tool's picture is kept there to look at.
    const QString shots = qEnvironmentVariable("CORVANE_SHOTS_DIR");
    // The palette belongs to the whole application, so it is kept here and put back after both
    // themes.
    const QPalette palette = QApplication::palette();
    for (const bool dark : { false, true }) {
        AppTheme::setCurrentDark(dark);
        // Comes after setCurrentDark(), because current() must already be the theme whose palette
        // is wanted.
        QApplication::setPalette(AppTheme::current().palette());
        testsupport::AppLook look;
        for (const Page& p : pages()) {
            SCOPED_TRACE(std::string(p.name) + (dark ? " dark" : " light"));
            CurrentTransformerMobilePage* page = open(p);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
            QCoreApplication::processEvents();
            testsupport::LookCheck check;
            check.kept.append({ Qt::white, AppThemeExtension::current().buttonBackgroundColor });
            // The single-phase box's label and the page's bar stand in the
            // header's colours, its buttons' words in the header's text
            // colour on the accent, as fixed for them.
            check.kept.append({ AppThemeExtension::current().headerForegroundColor,
                AppThemeExtension::current().headerBackgroundColor, {},
                { QStringLiteral("transformerBox"), QStringLiteral("pageAppBar") } });
            check.kept.append({ AppThemeExtension::current().headerForegroundColor,
                AppThemeExtension::current().accentColor, {}, { QStringLiteral("settingPageBody") } });
            QStringList problems = check.problems(host.get());
            for (int i = 0; page->selector(i); ++i) {
                const QComboBox* list = page->selector(i);
                // Narrower than its minimum size hint, a selector has no room for its contents.
                if (list->width() < list->minimumSizeHint().width())
                    problems << QStringLiteral("selector %1 cut").arg(i);
                if (list->geometry().right() > page->width())
                    problems << QStringLiteral("selector %1 past the screen").arg(i);
            }
            EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
            // An unset variable reads as an empty string, and then nothing is written. Otherwise
            // there is one picture for each device and theme, such as ct-A9-dark.png, and a later
            // run overwrites it.
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                host->grab().save(
                    QStringLiteral("%1/ct-%2-%3.png").arg(shots, p.name, dark ? "dark" : "light"));
            }
            host.reset();
        }
    }
    // Theme and palette outlive the fixture, so later tests in the same program would otherwise
    // start in the dark theme.
    AppTheme::setCurrentDark(false);
    QApplication::setPalette(palette);
}

} // namespace ac_mobile_tools_test
