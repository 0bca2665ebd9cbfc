// The phone's single-phase AC panel (A6, A7) at 375 × 812, readings coming
// through a real broker from a device client and the day's energy from the
// stand-in: the six-card grid with and without the frequency and before any
// reading, the 1001st reading and the redraw 100 ms after a burst, the
// settings entries of each model and the sampling sheet's phone time-out.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/sampling_interval_model.h"
#include "models/ac_measurements.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "support/app_look.h"
#include "support/live_peers.h"
#include "support/manual_clock.h"
#include "support/ui_look_check.h"
#include "support/ui_paint_record.h"
#include "tools/screenshots/page_look_found.h"
#include "views/mobile/panels/single_phase_ac/single_phase_ac_collect_panel_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/panel/mark_note_dialog.h"
#include "widgets/panel/mobile_other_settings_page.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_sampling_sheet.h"
#include "widgets/panel/reading_table_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace single_phase_ac_mobile_panel_test
{

using namespace paneltest;
using testsupport::ManualClock;
using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{

const QString kA6 = QStringLiteral("A6A1000001"); // the stand-in's meters of that account
const QString kA7 = QStringLiteral("A7B1000001");

// The first row's colours are the ones the page fixes (white, white at 70 %
// and the offline grey on the gradient, the cards white on white at 20 %
// over it): kept although they read under the contrast.
QStringList withoutCardColours(QStringList problems)
{
    problems.removeIf([](const QString& p) {
        return p.contains(QLatin1String("mobileFirstRow/")) && p.contains(QLatin1String(" reads "));
    });
    return problems;
}

MeasurementPtr reading(qint64 microvolts)
{
    SinglePhaseACFields f { .acvValue = microvolts, .accValue = 1'000'000'000, .accosValue = 1000 };
    return std::make_shared<SinglePhaseACMeasurement>(kA6, QDateTime::currentDateTime(), f);
}

class SinglePhaseMobilePanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        testsupport::LivePeers::Options o;
        o.devices = { kA6, kA7 };
        o.deviceClient = true;
        o.fakeService = true;
        ASSERT_TRUE(peers.start(o)) << peers.error();
        // The service's subscriptions are on their way: something must come through first.
        for (const QString& id : { kA6, kA7 })
            ASSERT_TRUE(peers.deliverToService(id, 0x0A05, singlePhaseFramePayload(5000)));
    }
    void TearDown() override { Registry::resetInstance(); }

    std::unique_ptr<SinglePhaseACCollectPanelMobilePage> open(const QString& id)
    {
        auto page = std::make_unique<SinglePhaseACCollectPanelMobilePage>(
            dcDevice(id, QStringLiteral("Kitchen")), nullptr, PageServices::fromRegistry());
        page->resize(375, 812);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return page;
    }
    static MobilePanelCards* cardsOf(SinglePhaseACCollectPanelMobilePage& page)
    {
        return qobject_cast<MobilePanelCards*>(page.view()->cards());
    }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
};

}

TEST_F(SinglePhaseMobilePanel, TheGridShowsSixCardsWithTheFrequencyOnlyWhenTheReadingHasOne)
{
    struct Case {
        const char* what;
        QString id;
        std::optional<quint32> freq;
        QStringList factor; // the small card beside the apparent power
        QStringList energy; // the stand-in's days: A6 today and yesterday, A7 yesterday only
    };
    const QList<Case> cases {
        { "A6 with a frequency", kA6, 5002, { "PF 0.97", "Freq 50.02 Hz" },
            { "Today: 12.345", "Yesterday: 0.800", "Total: 12.345" } },
        { "A7 without one", kA7, std::nullopt, { "PF 0.97" },
            { "Today: Unknown", "Yesterday: 1.500", "Total: 12.345" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = open(c.id);
        MobilePanelCards* cards = cardsOf(*page);
        ASSERT_NE(cards, nullptr);
        // No reading yet: six empty cards, the two small ones with their label alone.
        ASSERT_EQ(cards->rowCount(), 3);
        for (int r = 0; r < 3; ++r) {
            ASSERT_EQ(cards->columnCount(r), 2);
            for (int col = 0; col < 2; ++col)
                EXPECT_EQ(cards->card(r, col)->cell().kind, PanelCardCell::Kind::Empty);
        }
        EXPECT_EQ(cards->card(0, 0)->lineTexts(), QStringList { "No measurement data" });
        EXPECT_EQ(cards->card(2, 1)->lineTexts(), QStringList {});
        EXPECT_EQ(cards->card(2, 1)->labelText(), "PF");

        ASSERT_TRUE(waitUntil([&] { return page->core()->dailyEnergy().yesterday.has_value(); }));
        ASSERT_TRUE(peers.reply(c.id, 0x0A05, singlePhaseFramePayload(c.freq)));
        ASSERT_TRUE(waitUntil([&] { return cards->card(0, 0)->valueText() == "230.1"; }));
        EXPECT_EQ(cards->card(0, 0)->unitText(), "V");
        EXPECT_EQ(cards->card(0, 0)->upperText(), "Disabled");
        EXPECT_EQ(cards->card(0, 1)->valueText(), "1.500");
        EXPECT_EQ(cards->card(0, 1)->unitText(), "A");
        EXPECT_EQ(cards->card(1, 0)->valueText(), "320.2");
        EXPECT_EQ(cards->card(1, 0)->unitText(), "W");
        EXPECT_EQ(cards->card(1, 1)->lineTexts(), c.energy);
        // The energy lines: each label in white at 80 % before its value in
        // bold white.
        for (QLabel* caption : cards->card(1, 1)->findChildren<QLabel*>(QStringLiteral("lineCaption"))) {
            EXPECT_FALSE(caption->text().isEmpty());
            EXPECT_EQ(caption->palette().color(caption->foregroundRole()), QColor(255, 255, 255, 204));
            EXPECT_FALSE(caption->font().bold());
            QLabel* value = nullptr;
            for (QLabel* l : caption->parentWidget()->findChildren<QLabel*>())
                if (l != caption && l->property("role").toString() == QLatin1String("line"))
                    value = l;
            ASSERT_NE(value, nullptr);
            EXPECT_TRUE(value->font().bold()) << value->text().toStdString();
            EXPECT_EQ(value->palette().color(value->foregroundRole()), QColor(Qt::white));
        }
        EXPECT_EQ(cards->card(2, 0)->lineTexts(), QStringList { "S 330.1 VA" });
        EXPECT_EQ(cards->card(2, 1)->lineTexts(), c.factor);

        // Nothing cut, covered or hard to read on the phone.
        testsupport::LookCheck check;
        // The theme's and the panel's own colours kept as every page keeps them.
        check.kept = page_look_test::foundContrastPairs();
        // On the page's gradient, which the cards let show through.
        const QStringList problems = withoutCardColours(check.problems(cards->window()));
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        for (MobilePanelCard* card : cards->findChildren<MobilePanelCard*>())
            EXPECT_LE(card->geometry().right(), cards->width()) << card->objectName().toStdString();
    }
}

// Before any reading the chart area says that no measurement came, in its
// grey at 16 units.
TEST_F(SinglePhaseMobilePanel, TheChartsSayNoMeasurementDataBeforeAnyReading)
{
    auto page = open(kA6);
    QLabel* empty = page->view()->chart()->emptyText();
    ASSERT_TRUE(empty->isVisibleTo(page.get()));
    EXPECT_EQ(empty->text(), QStringLiteral("No measurement data"));
    EXPECT_EQ(empty->palette().color(QPalette::WindowText), QColor(0xFF9E9E9E));
}

// Measured on the drawn page, in both themes: a card's limit arrows at 15
// beside limit texts of 12; the button panel and the view area on the
// theme's scaffold background; the list's cells bare numbers.
TEST_F(SinglePhaseMobilePanel, TheArrowsThePagesGroundAndTheListCellsAreDrawnAsGiven)
{
    for (bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        testsupport::ThemedLook look(dark);
        DeviceModel d = dcDevice(kA6, QStringLiteral("Kitchen"));
        ExceedLimitV2 limits;
        limits.channels = { ExceedLimitChannel {
            .channelName = QStringLiteral("电压"), .exceedUpperB = true, .exceedUpperValue = 220'000'000 } };
        d.exceedLimitV2 = limits;
        SinglePhaseACCollectPanelMobilePage page(d, nullptr, PageServices::fromRegistry());
        page.resize(375, 812);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        MobilePanelCards* cards = cardsOf(page);
        ASSERT_TRUE(peers.reply(kA6, 0x0A05, singlePhaseFramePayload(5002)));
        ASSERT_TRUE(waitUntil([&] { return cards->card(0, 0)->valueText() == "230.1"; }));

        // Every arrow the voltage card draws, and the limit texts after them.
        MobilePanelCard* voltage = cards->card(0, 0);
        QList<int> arrows, limitTexts;
        for (const testsupport::PaintRecord::Text& t : testsupport::PaintRecord::of(&page).texts) {
            if (!t.painter || !voltage->isAncestorOf(t.painter))
                continue;
            for (const QString& arrow : { QStringLiteral("↑"), QStringLiteral("↓") })
                if (t.text.trimmed() == arrow)
                    arrows << t.font.pixelSize();
            if (t.text.contains(QLatin1String("220.0")) || t.text.contains(QLatin1String("Disabled")))
                limitTexts << t.font.pixelSize();
        }
        EXPECT_EQ(arrows, (QList<int> { 15, 15 }));
        EXPECT_EQ(limitTexts, (QList<int> { 12, 12 }));
        EXPECT_EQ(voltage->upperText(), "220.0 V");

        const QColor ground = AppTheme::current().scaffoldBackground;
        const QImage shot = page.grab().toImage();
        QWidget* panel = page.view()->findChild<QWidget*>(QStringLiteral("buttonPanel"));
        QWidget* area = page.view()->findChild<QWidget*>(QStringLiteral("mobileViewArea"));
        ASSERT_TRUE(panel && area);
        for (QWidget* w : { panel, area }) {
            const QPoint at = w->mapTo(&page, QPoint(4, 4));
            if (at.y() < shot.height())
                EXPECT_EQ(shot.pixelColor(at), ground) << w->objectName().toStdString();
        }

        page.view()->selectView(1);
        ReadingTableModel* model = page.view()->list()->model();
        ASSERT_TRUE(waitUntil([&] { return model->rowCount() == 1; }));
        QStringList cells;
        for (int c = 1; c < 8; ++c)
            cells << model->index(0, c).data().toString();
        EXPECT_EQ(cells, (QStringList { "230.1", "1.500", "320.2", "330.1", "0.970", "50.02", "12.345" }));
    }
}

// The note dialog: the reading's three lines and the remarks field 8 apart.
TEST_F(SinglePhaseMobilePanel, TheNoteDialogsLinesAndFieldStand8Apart)
{
    auto page = open(kA6);
    ASSERT_TRUE(peers.reply(kA6, 0x0A05, singlePhaseFramePayload(5002)));
    ASSERT_TRUE(waitUntil([&] { return !page->core()->measurements().empty(); }));
    page->view()->button(QStringLiteral("mark_measurement"))->click();
    MarkNoteDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<MarkNoteDialog*>(w); d && d->isVisible())
                dialog = d;
        return dialog != nullptr;
    }));
    QList<QWidget*> parts;
    for (int i = 0; i < 3; ++i)
        parts << dialog->findChild<QLabel*>(QStringLiteral("markLine%1").arg(i));
    parts << dialog->noteField();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        ASSERT_TRUE(parts[i - 1] && parts[i]);
        EXPECT_EQ(parts[i]->y() - parts[i - 1]->geometry().bottom() - 1, 8) << i;
    }
    dialog->reject();
}

TEST_F(SinglePhaseMobilePanel, The1001stReadingDropsTheOldestAndTheGridRedrawsOnce100msAfterTheBurst)
{
    auto page = open(kA6);
    MeasuringPanelBase* core = page->core();
    qint64 now = 100000;
    auto clockOwner = std::make_unique<ManualClock>(&now);
    ManualClock* clock = clockOwner.get();
    core->throttle().setClock(std::move(clockOwner));
    QList<qint64> redraws;
    QObject::connect(core, &MeasuringPanelBase::redraw, [&] { redraws << now - 100000; });
    MobilePanelCards* cards = cardsOf(*page);
    // Readings 50 ms apart, 1 V, 2 V, … 1001 V.
    for (int i = 1; i <= 1001; ++i) {
        clock->advanceTo(100000 + i * 50);
        core->acceptReading(reading(qint64(i) * 1'000'000));
    }
    const auto volts = [](const MarkedMeasurement& e) {
        return static_cast<const SinglePhaseACMeasurement&>(*e.measurement).acvValue / 1'000'000;
    };
    ASSERT_EQ(core->measurements().size(), 1000u);
    EXPECT_EQ(volts(core->measurements().front()), 2);
    EXPECT_EQ(volts(core->measurements().back()), 1001);
    EXPECT_TRUE(redraws.isEmpty());
    EXPECT_NE(cards->card(0, 0)->valueText(), "1001.0");
    clock->advanceTo(100000 + 1001 * 50 + 99);
    EXPECT_TRUE(redraws.isEmpty());
    clock->advanceTo(100000 + 60000);
    EXPECT_EQ(redraws, QList<qint64> { 1001 * 50 + 100 });
    EXPECT_EQ(cards->card(0, 0)->valueText(), "1001.0");
}

TEST_F(SinglePhaseMobilePanel, TheTransformerEntryIsTheA7sAndTheSheetTimesOutWithThePhonesToast)
{
    for (const QString& id : { kA6, kA7 }) {
        SCOPED_TRACE(id.toStdString());
        auto page = open(id);
        emit page->view()->settingsAsked();
        auto* settings = page->findChild<MobileOtherSettingsPage*>();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->rowButton(QStringLiteral("set_current_transformer")) != nullptr, id == kA7);
        EXPECT_NE(settings->rowButton(QStringLiteral("reset_total_energy")), nullptr);
    }

    // The device client does not answer the interval: the phone's own toast.
    auto page = open(kA6);
    emit page->view()->samplingAsked();
    auto* sheet = page->findChild<MobileSamplingSheet*>();
    ASSERT_NE(sheet, nullptr);
    sheet->model()->setTimeoutMs(300);
    toasts.toasts.clear();
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(peers.waitForCommand(kA6, 0x0A01));
    ASSERT_TRUE(waitUntil([&] { return !toasts.texts().isEmpty(); }));
    EXPECT_EQ(toasts.texts(), QStringList { "Operation timeout, please retry" });
    EXPECT_TRUE(sheet->isOpen());
}

} // namespace single_phase_ac_mobile_panel_test
