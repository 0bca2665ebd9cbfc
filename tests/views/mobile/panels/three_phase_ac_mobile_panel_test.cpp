// The A8's phone panel as real widgets on a 375 × 812 screen: readings
// through a real broker from a device client, the device simulator answering
// the energy reset, the service stand-in's daily energy. The switch's three
// views and the energy view's periods, where currents turn kA and powers kW,
// the "--" cells and the limit lines, the 1001st reading and the 100 ms
// debounce, three charts of three phases, the list and full screen.
#include "three_phase_ac_mobile_fixture.h"

namespace three_phase_ac_mobile_panel_test
{

// The route opens the page for an A8 and no placeholder.
TEST_F(ThreePhaseACMobilePanel, TheRouteOpensThePhonePanelOfAnA8)
{
    router.argument = QVariant::fromValue(dcDevice(kA8, QStringLiteral("Bench A8")));
    MeasurementPanelMobilePage route(PageServices {});
    EXPECT_EQ(route.panelName(), "ThreePhaseACCollectPanelMobilePage");
    auto* page = qobject_cast<ThreePhaseACCollectPanelMobilePage*>(route.content());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->core()->platform(), PanelPlatform::Mobile);
}

// Readings through the broker: the current turns kA and the power kW at a
// thousand, each view shows its texts, and the limits read without a unit.
TEST_F(ThreePhaseACMobilePanel, TheViewsShowEachReadingAndSwitchToKiloAtAThousand)
{
    startPeers();
    const QList<ExceedLimitChannel> limits {
        testsupport::limitChannel(QStringLiteral("A相电流"), true, 2'000'000'000'000, false, 0),
        testsupport::limitChannel(QStringLiteral("A相功率"), true, 1'500'000, false, 0),
    };
    auto page = open(testsupport::deviceWithLimits(kA8, {}, limits));
    MobilePanelCards* cards = page->cards();
    ASSERT_NE(cards, nullptr);
    // Before any reading: the empty cards, and dashes with their units.
    EXPECT_EQ(cards->card(0, 0)->lineTexts(), (QStringList { "No data" }));
    EXPECT_EQ(cards->card(0, 0)->labelText(), "Phase A Voltage");
    tap(cards->tabButtons().value(PowerView));
    EXPECT_EQ(
        cards->card(1, 0)->barTexts(), (QStringList { "-- W", "↑ 1.500 kW", "Disabled", "-- Var", "--" }));
    EXPECT_EQ(cards->card(4, 0)->barTexts(), (QStringList { "-- W", "-- Var", "" }));

    struct Case {
        Frame frame;
        const char* current;
        const char* power;
        bool over; // the power above its 1500 W
    };
    const QList<Case> cases {
        { Frame { 2301, 999'900, 9'999 }, "999.9 A", "999.9 W", false },
        { Frame { 2301, 1'000'000, 10'000 }, "1.000 kA", "1.000 kW", false },
        { Frame { 99, 10'000'000, 100'000 }, "10.00 kA", "10.00 kW", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        QSignalSpy redrawn(page->view(), &MobilePanelView::redrawn);
        ASSERT_TRUE(peers.reply(kA8, 0x0F05, c.frame.payload()));
        ASSERT_TRUE(redrawn.wait(3000));
        tap(cards->tabButtons().value(ElectricalView));
        EXPECT_EQ(valueOf(cards->card(0, 1)), QLatin1String(c.current));
        // A limit of 2000 A carries its unit: a bare "2.000" beside 999.9 A reads as one the value is over.
        EXPECT_EQ(cards->card(0, 1)->upperText(), "2.000 kA");
        EXPECT_EQ(cards->card(0, 1)->lowerText(), "Disabled");
        EXPECT_EQ(cards->card(0, 1)->badgeText(), "A");
        EXPECT_EQ(valueOf(cards->card(0, 0)), c.frame.volts == 99 ? "9.900 V" : "230.1 V");
        EXPECT_EQ(cards->card(3, 0)->barTexts(), (QStringList { "50.00 Hz" }));
        EXPECT_FALSE(cards->card(3, 1)->isVisible());
        tap(cards->tabButtons().value(PowerView));
        const QStringList phaseA = cards->card(1, 0)->barTexts();
        ASSERT_EQ(phaseA.size(), 5);
        EXPECT_EQ(phaseA[0], QLatin1String(c.power));
        EXPECT_EQ(cards->card(1, 0)->cell().columns[0].over, c.over);
        EXPECT_EQ(phaseA.mid(3), (QStringList { "15.00 Var", "0.985" }));
        EXPECT_EQ(cards->card(4, 0)->barTexts().value(0), QLatin1String(c.power));
        // With CORVANE_SHOTS_DIR set, the power view with its limit line is kept there to look at.
        if (const QString shots = qEnvironmentVariable("CORVANE_SHOTS_DIR"); !shots.isEmpty())
            page->grab().save(
                shots + QStringLiteral("/three_phase_ac_power_limits_%1.png").arg(c.frame.watts));
    }
    // Over its limit: the power lines' labels in one column of 60 under the
    // heading's empty one, the crossed side yellow, the other white at 70 %.
    const QImage shot = page->grab().toImage();
    QLabel *label = nullptr, *value = nullptr, *crossed = nullptr, *held = nullptr;
    for (QLabel* l : cards->card(1, 0)->findChildren<QLabel*>()) {
        if (l->text() == QLatin1String("Phase A"))
            label = l;
        else if (l->text() == QLatin1String("10.00 kW"))
            value = l;
        else if (l->text().startsWith(QStringLiteral("↑")))
            crossed = l;
        else if (l->text() == QLatin1String("Disabled"))
            held = l;
    }
    ASSERT_TRUE(label && value && crossed && held);
    EXPECT_EQ(label->width(), 60);
    QLabel* title = nullptr;
    for (QLabel* l : cards->card(0, 0)->findChildren<QLabel*>())
        if (l->text() == QLatin1String("Active"))
            title = l;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->mapTo(page.get(), QPoint()).x(), value->mapTo(page.get(), QPoint()).x());
    const auto [crossedGround, crossedInk] = groundAndInk(shot, page.get(), crossed);
    EXPECT_LE(distance(crossedInk, QColor(0xFF, 0xEB, 0x3B)), 6) << crossedInk.name().toStdString();
    const auto [ground, ink] = groundAndInk(shot, page.get(), held);
    const auto faded = [](int under) { return int(std::lround(under + 0.7 * (255 - under))); };
    const QColor expected(faded(ground.red()), faded(ground.green()), faded(ground.blue()));
    EXPECT_LE(distance(ink, expected), 6)
        << ink.name().toStdString() << " for " << expected.name().toStdString();
}

// At 375 every view stays on the screen, the power view's limit line too
// (its lower part under the upper where the column is narrow), and each
// tab's word is whole in bold while it is the selected one.
TEST_F(ThreePhaseACMobilePanel, EveryViewKeepsToTheScreenAndTheSelectedTabsWordIsWhole)
{
    const QList<ExceedLimitChannel> limits {
        testsupport::limitChannel(QStringLiteral("A相功率"), true, 1'500'000, false, 0),
    };
    auto page = open(testsupport::deviceWithLimits(kA8, {}, limits));
    ThreePhaseACFields f;
    f.acayggl = 9999, f.acac = 1500000;
    page->core()->acceptReading(
        std::make_shared<ThreePhaseACMeasurement>(kA8, QDateTime::currentDateTime(), f));
    emit page->core()->throttle().redraw();
    MobilePanelCards* cards = page->cards();
    ASSERT_NE(cards, nullptr);
    for (int view : { ElectricalView, PowerView, EnergyView }) {
        SCOPED_TRACE(view);
        QAbstractButton* tab = cards->tabButtons().value(view);
        tap(tab);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QStringList outside;
        for (const QLabel* l : page->findChildren<QLabel*>())
            if (l->isVisibleTo(page.get()) && !l->text().isEmpty()
                && l->mapTo(page.get(), QPoint(l->width(), 0)).x() > 375)
                outside << l->text();
        EXPECT_TRUE(outside.isEmpty()) << outside.join(" | ").toStdString();
        EXPECT_LE(page->view()->hideStrip()->width(), 375);
        QFont bold = tab->font();
        bold.setBold(true);
        const int normal = tab->fontMetrics().horizontalAdvance(tab->text());
        // Its padding beside the word, as unselected, and the word in bold.
        EXPECT_GE(tab->width(),
            tab->sizeHint().width() - normal + QFontMetrics(bold).horizontalAdvance(tab->text()))
            << tab->text().toStdString();
    }
    tap(cards->tabButtons().value(PowerView));
    EXPECT_EQ(cards->card(1, 0)->barTexts(),
        (QStringList { "999.9 W", "↑ 1.500 kW", "Disabled", "0.000 Var", "0.000" }));
}

// The stand-in's daily energy in the energy view: the swap button steps
// meter totals, yesterday, today and back to the totals.
TEST_F(ThreePhaseACMobilePanel, TheEnergySwapStepsThroughThePeriodsAndBack)
{
    startPeers(false, true);
    auto page = open(dcDevice(kA8, QStringLiteral("Bench A8")));
    ASSERT_TRUE(waitUntil([&] { return page->core()->dailyEnergy().yesterday.has_value(); }));
    MobilePanelCards* cards = page->cards();
    tap(cards->tabButtons().value(EnergyView));
    struct Step {
        const char* titles;
        const char* phaseB;
    };
    const QList<Step> steps {
        { "Active Energy|Reactive Energy", "-- kWh|-- kVarh" },
        { "Yesterday Active|Yesterday Reactive", "12.0 kWh|0.9 kVarh" },
        { "Today Active|Today Reactive", "4.0 kWh|0.3 kVarh" },
        { "Active Energy|Reactive Energy", "-- kWh|-- kVarh" },
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0)
            tap(cards->card(0, 0)->cycleButton());
        EXPECT_EQ(page->energyPeriod(), i % kEnergyPeriods);
        EXPECT_EQ(cards->card(0, 0)->barTexts().join('|'), QLatin1String(steps[i].titles));
        EXPECT_EQ(cards->card(2, 0)->barTexts().join('|'), QLatin1String(steps[i].phaseB));
    }
}

// 1001 readings 50 ms apart: the oldest goes, nothing redraws during the
// burst, one redraw 100 ms after the last, and the views show the newest.
TEST_F(ThreePhaseACMobilePanel, The1001stReadingDropsTheOldestAndTheBurstRedrawsOnceAfterItsLast)
{
    auto page = open(dcDevice(kA8, QStringLiteral("Bench A8")));
    MeasuringPanelBase* core = page->core();
    qint64 now = 100000;
    auto owner = std::make_unique<testsupport::ManualClock>(&now);
    testsupport::ManualClock* clock = owner.get();
    core->throttle().setClock(std::move(owner));
    QList<qint64> redraws;
    QObject::connect(page->view(), &MobilePanelView::redrawn, [&] { redraws << now - 100000; });
    for (int i = 0; i <= 1000; ++i) {
        clock->advanceTo(100000 + i * 50);
        core->acceptReading(reading(2000 + i));
    }
    ASSERT_EQ(core->measurements().size(), 1000u);
    const auto volts = [](const MarkedMeasurement& e) {
        return static_cast<const ThreePhaseACMeasurement&>(*e.measurement).acav;
    };
    EXPECT_EQ(volts(core->measurements().front()), 2001);
    EXPECT_EQ(volts(core->measurements().back()), 3000);
    EXPECT_TRUE(redraws.isEmpty());
    clock->advanceTo(100000 + 50000 + 99);
    EXPECT_TRUE(redraws.isEmpty());
    clock->advanceTo(100000 + 60000);
    EXPECT_EQ(redraws, (QList<qint64> { 50100 }));
    EXPECT_FALSE(core->throttle().hasPending());
    EXPECT_EQ(valueOf(page->cards()->card(0, 0)), "300.0 V");
    // Three charts of three phases, and the list's newest 200 rows.
    MobilePanelChart* chart = page->view()->chart();
    ASSERT_EQ(chart->charts().size(), 3);
    for (TimeSeriesChart* c : chart->charts()) {
        EXPECT_EQ(c->seriesCount(), 3);
        // Straight segments between the points, and the chart's own value range.
        EXPECT_EQ(c->options().curve, ChartOptions::Curve::Straight);
        EXPECT_FALSE(c->options().valueRange);
    }
    page->view()->selectView(1);
    EXPECT_EQ(page->view()->list()->model()->rowCount(), 200);
}

// The list, in the page and full screen, keeps the three-phase columns and
// the phone's empty text; leaving full screen keeps the list chosen.
TEST_F(ThreePhaseACMobilePanel, TheListShowsTheThreePhaseColumnsInThePageAndFullScreenAndEmptiesAtTheClear)
{
    auto page = open(dcDevice(kA8, QStringLiteral("Bench A8")));
    MobilePanelView* view = page->view();
    view->selectView(1);
    EXPECT_EQ(view->list()->emptyText()->text(), "No measurement data");
    page->core()->acceptReading(reading(2301));
    QSignalSpy redrawn(view, &MobilePanelView::redrawn);
    ASSERT_TRUE(redrawn.wait(3000));
    ReadingTableModel* model = view->list()->model();
    ASSERT_EQ(model->columnCount(), 30);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "VA(V)");
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), "230.1");
    EXPECT_EQ(model->copyToastKey(), "record_copied");
    tap(view->button(QStringLiteral("fullscreen")));
    EXPECT_TRUE(view->isFullscreen());
    EXPECT_TRUE(view->list()->isVisible());
    EXPECT_EQ(Orientation::current(), Orientation::Lock::Portrait);
    tap(view->button(QStringLiteral("exit_fullscreen@full")));
    EXPECT_EQ(Orientation::current(), Orientation::Lock::All);
    EXPECT_FALSE(view->isFullscreen());
    EXPECT_FALSE(view->showsWaveform());
    // Clearing empties the list at once, and the phone says so.
    toasts.toasts.clear();
    tap(view->button(QStringLiteral("clear_local_data")));
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(view->list()->emptyText()->text(), "No measurement data");
    EXPECT_TRUE(view->list()->emptyText()->isVisible());
    EXPECT_EQ(toasts.texts(), QStringList { "Local data cleared" });
}

// The phone list's header is made on the first drawing with rows and keeps
// that language after a switch until the other settings are handed back;
// its cells keep their columns' widths, the time on two lines in a row
// that holds both.
TEST_F(ThreePhaseACMobilePanel, TheListHeaderKeepsItsLanguageAndTheTimeWrapsWithinItsColumn)
{
    auto page = open(dcDevice(kA8, QStringLiteral("Bench A8")));
    MobilePanelView* view = page->view();
    view->selectView(1);
    const auto restore = qScopeGuard([] { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); });
    ReadingTableModel* model = view->list()->model();
    const auto header
        = [&](int col) { return model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString(); };
    QSignalSpy redrawn(view, &MobilePanelView::redrawn);
    page->core()->acceptReading(reading(2301));
    ASSERT_TRUE(redrawn.wait(3000));
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(header(0), "Time");
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_TW")));
    page->core()->acceptReading(reading(2302));
    ASSERT_TRUE(waitUntil([&] { return model->rowCount() == 2; }));
    EXPECT_EQ(header(0), "Time");
    EXPECT_EQ(header(29), "Remarks");

    // The time "yyyy-MM-dd HH:mm:ss" is wider than its column of 100: it
    // breaks at its blank, and the row is as high as its two lines.
    QTableView* table = view->list()->table();
    const QModelIndex time = model->index(0, 0);
    const QString text = time.data().toString();
    const QRect cell = table->visualRect(time);
    const QFontMetrics metrics(table->font());
    EXPECT_LT(cell.width(), metrics.horizontalAdvance(text)) << text.toStdString();
    EXPECT_TRUE(table->wordWrap());
    EXPECT_GE(cell.height(), 2 * metrics.lineSpacing()) << cell.height();

    tap(view->button(QStringLiteral("other_settings")));
    QPointer<MobileOtherSettingsPage> settings = page->findChild<MobileOtherSettingsPage*>();
    ASSERT_NE(settings, nullptr);
    QTest::keyClick(settings.data(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    view->selectView(1);
    EXPECT_EQ(header(0), QString::fromUtf8("時間"));
    EXPECT_EQ(header(29), tr_("device_remarks"));
}

} // namespace three_phase_ac_mobile_panel_test
