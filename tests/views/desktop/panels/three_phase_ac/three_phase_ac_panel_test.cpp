// The three-phase AC panels' own views under the offscreen platform, without
// peers: the phase and totals cards with their limits and energy, the A9's
// neutral and temperature rows with the hint bubble, the chart of one phase
// group per quantity and the wide list.
#include "three_phase_panel_fixture.h"
#include "views/desktop/panels/panel_picture_ink.h"

namespace three_phase_ac_panel_test
{

TEST_F(ThreePhasePanel, CardsWithoutAReadingShowDashesAndDisabledLimits)
{
    MeasuringPanelBase core(panelFamily(Model::A8), device(QStringLiteral("A8A0000001")));
    Cards cards(Model::A8);
    cards.refresh(core);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(cards.block(p, Cards::Voltage)->valueText(0), "--");
        EXPECT_EQ(cards.block(p, Cards::Voltage)->unitText(0), "V");
        EXPECT_EQ(cards.block(p, Cards::Current)->unitText(0), "A");
        EXPECT_EQ(cards.block(p, Cards::Current)->upperText(0), "↑ Disabled");
        EXPECT_EQ(cards.powerText(p), "--");
        EXPECT_EQ(cards.powerLimitText(p), "");
        EXPECT_EQ(cards.energyTexts(p), (QStringList { "--", "--", "--" }));
        EXPECT_FALSE(cards.cardExceeded(p));
    }
    EXPECT_EQ(cards.detailTexts(Cards::kTotals), (QStringList { "--", "--" }));
    EXPECT_EQ(cards.alertRow(0), nullptr); // no temperature rows on the A8
}

TEST_F(ThreePhasePanel, CardsCrossLimitsStrictlyAndTheLaterChannelWins)
{
    MeasuringPanelBase core(panelFamily(Model::A8),
        device(QStringLiteral("A8A0000001"),
            {
                ExceedLimitChannel { "A相电压", 2, true, 200000000, false, 0 }, // replaced below
                ExceedLimitChannel { "Phase A Voltage", 2, true, 230000000, true, 180000000 },
                ExceedLimitChannel { "B相电流", 7, true, 2000000000000, false, 0 },
                ExceedLimitChannel { "C相功率", 13, true, 900000, false, 0 },
            }));
    ThreePhaseACFields f;
    f.acav = 2300, f.acbv = 2301, f.acbc = 1500000, f.accyggl = 12340, f.acayggl = 9999;
    f.acaygdl = 1234, f.acygzdl = 1234, f.acpl = 5000, f.aczwggl = 1500;
    core.acceptReading(ac(f, QDateTime::currentDateTime(), QStringLiteral("A8A0000001")));
    Cards cards(Model::A8);
    cards.refresh(core);
    // 230.0 V at the 230.0 V limit is inside.
    MeasurementCard* va = cards.block(0, Cards::Voltage);
    EXPECT_EQ(va->valueText(0), "230.0");
    EXPECT_EQ(va->upperText(0), "↑ 230.0 V");
    EXPECT_EQ(va->lowerText(0), "↓ 180.0 V");
    EXPECT_FALSE(va->isExceeded());
    EXPECT_FALSE(cards.cardExceeded(0));
    // 1500 A in kA against a 2000 A limit written in amperes.
    MeasurementCard* ib = cards.block(1, Cards::Current);
    EXPECT_EQ(ib->valueText(0), "1.500");
    EXPECT_EQ(ib->unitText(0), "kA");
    EXPECT_EQ(ib->upperText(0), "↑ 2000.0 A");
    EXPECT_FALSE(cards.cardExceeded(1));
    EXPECT_EQ(ib->lowerText(0), "↓ Disabled");
    // 1234 W above 900 W: only the existing limit is listed.
    EXPECT_EQ(cards.powerText(2), "1.234 kW");
    EXPECT_EQ(cards.powerLimitText(2), "↑ 900.0 W");
    EXPECT_TRUE(cards.cardExceeded(2));
    EXPECT_EQ(cards.powerText(0), "999.9 W");
    EXPECT_EQ(cards.detailTexts(Cards::kTotals), (QStringList { "150.0 Var", "50.00 Hz" }));
    EXPECT_EQ(cards.energyTexts(0), (QStringList { "--", "--", "12.3" }));

    // 0.1 V above the limit is out; a ratio of 100 writes whole kWh.
    f.acav = 2301;
    core.acceptReading(ac(f, QDateTime::currentDateTime(), QStringLiteral("A8A0000001")));
    core.acceptParameter({ { "type", "turnsRatio" }, { "value", 100 } });
    cards.refresh(core);
    EXPECT_TRUE(va->isOver(0));
    EXPECT_TRUE(cards.cardExceeded(0));
    EXPECT_EQ(cards.energyTexts(0), (QStringList { "--", "--", "12" }));
}

TEST_F(ThreePhasePanel, A9RowsFlagTheNeutralAndTemperaturesAndABubbleSaysWhichLimit)
{
    MeasuringPanelView view(panelFamily(Model::A9),
        device(QStringLiteral("A9A0000001"),
            {
                ExceedLimitChannel { "零线电流", 7, true, 10000000000, true, 2000000000 },
                ExceedLimitChannel { "A相温度", 14, true, 60000, false, 0 },
                ExceedLimitChannel { "C相温度", 14, true, 60000, false, 0 },
            }),
        nullptr, PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    ThreePhaseACFields f;
    f.acnc = 12000, f.acwda = 601, f.acwdb = 250; // phase C without a sensor
    view.core().acceptReading(ac(f));
    emit view.core().redraw();
    auto* cards = view.findChild<Cards*>();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->detailTexts(Cards::kTotals).last(), "12.00 A");
    EXPECT_EQ(cards->alertMessage(Cards::kTotals), "Above upper limit 10.00A");
    EXPECT_EQ(cards->alertMessage(0), "Above upper limit 60.0℃");
    EXPECT_EQ(cards->detailTexts(0).last(), "60.1 ℃");
    EXPECT_EQ(cards->alertMessage(1), ""); // no limit
    EXPECT_EQ(cards->detailTexts(2).last(), "--");
    EXPECT_EQ(cards->alertMessage(2), ""); // no sensor, never flagged
    // A temperature leaves the phase card's border to voltage, current and power.
    EXPECT_FALSE(cards->cardExceeded(0));

    // An unflagged row does nothing; a flagged one shows its bubble above it.
    QTest::mouseClick(cards->alertRow(1), Qt::LeftButton);
    EXPECT_EQ(cards->bubble(), nullptr);
    QTest::mouseClick(cards->alertRow(Cards::kTotals), Qt::LeftButton);
    ASSERT_NE(cards->bubble(), nullptr);
    EXPECT_EQ(cards->bubble()->text(), "Above upper limit 10.00A");
    const QWidget* row = cards->alertRow(Cards::kTotals);
    const QPoint rowTop = row->mapTo(view.window(), QPoint(row->width() / 2, 0));
    const QPoint tip = cards->bubble()->parentWidget()->mapTo(view.window(), cards->bubble()->anchorPoint());
    auto* layer = view.window()->findChild<QWidget*>(QStringLiteral("exceedBubbleLayer"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->geometry(), view.window()->rect());
    EXPECT_EQ(tip, rowTop);

    // A click anywhere only hides it; the next one on another row shows that row's.
    QPointer<SpeechBubble> first = cards->bubble();
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(cards->bubble(), nullptr);
    EXPECT_TRUE(first.isNull() || !first->isVisible()); // gone at once, deleted later
    QTest::mouseClick(cards->alertRow(0), Qt::LeftButton);
    ASSERT_NE(cards->bubble(), nullptr);
    EXPECT_EQ(cards->bubble()->text(), "Above upper limit 60.0℃");
    // It goes by itself after 3 s.
    QPointer<SpeechBubble> shown = cards->bubble();
    QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), 4000);

    // Closing the panel with a bubble shown takes it along.
    QTest::mouseClick(cards->alertRow(0), Qt::LeftButton);
    shown = cards->bubble();
    ASSERT_FALSE(shown.isNull());
    delete cards;
    EXPECT_TRUE(shown.isNull());
}

// At the smallest window, in both themes, the neutral row's bubble hides no
// value of the cards (the frequency's stands right above the row there) and
// still stands next to its row, its tip on it.
TEST_F(ThreePhasePanel, A9NeutralBubbleHidesNoValueAtTheSmallestWindow)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        MeasuringPanelView view(panelFamily(Model::A9),
            device(QStringLiteral("A9A0000001"),
                { ExceedLimitChannel { "零线电流", 7, true, 50000000, false, 0 } }),
            nullptr, PageServices::fromRegistry());
        view.resize(800, 800);
        view.show();
        ThreePhaseACFields f;
        f.acnc = 160, f.acpl = 4996;
        view.core().acceptReading(ac(f));
        emit view.core().redraw();
        QCoreApplication::processEvents();
        auto* cards = view.findChild<Cards*>();
        ASSERT_NE(cards, nullptr);
        QTest::mouseClick(cards->alertRow(Cards::kTotals), Qt::LeftButton);
        ASSERT_NE(cards->bubble(), nullptr);
        QWidget* window = view.window();
        const QRect painted = cards->bubble()->paintedRect().translated(
            cards->bubble()->parentWidget()->mapTo(window, QPoint(0, 0)));
        QStringList hidden;
        for (const QLabel* l : cards->findChildren<QLabel*>(QStringLiteral("tpValue"))) {
            const QRect inside = l->contentsRect();
            const QRect text = QStyle::alignedRect(l->layoutDirection(), l->alignment(),
                l->fontMetrics().size(0, l->text()).boundedTo(inside.size()), inside);
            if (l->isVisibleTo(window) && text.translated(l->mapTo(window, QPoint(0, 0))).intersects(painted))
                hidden << l->text();
        }
        EXPECT_TRUE(hidden.isEmpty()) << hidden.join(" | ").toStdString();
        const QWidget* row = cards->alertRow(Cards::kTotals);
        const QRect named(row->mapTo(window, QPoint(0, 0)), row->size());
        EXPECT_TRUE(painted.bottom() <= named.top() && painted.bottom() >= named.top() - 8)
            << painted.bottom() << " over " << named.top();
        EXPECT_TRUE(painted.left() < named.center().x() && named.center().x() < painted.right());
        EXPECT_TRUE(window->rect().contains(painted));
        cards->hideBubble();
    }
    AppTheme::setCurrentDark(false);
}

TEST_F(ThreePhasePanel, ChartDrawsOnePhaseGroupAndTemperaturesSkipMissingSensors)
{
    MeasuringPanelView view(
        panelFamily(Model::A9), device(QStringLiteral("A9A0000001")), nullptr, PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    EXPECT_EQ(view.toggleKeys(), (QStringList { "voltage", "current", "power", "temperature" }));
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-30);
    for (int i = 0; i < 6; ++i) {
        ThreePhaseACFields f;
        f.acav = 2304, f.acbv = 2200, f.accv = 2100, f.acac = 1234;
        f.acwdb = 253;
        if (i % 2 == 0)
            f.acwdc = 300; // every other reading
        view.core().acceptReading(ac(f, t0.addSecs(i)));
    }
    emit view.core().redraw();
    TimeSeriesChart* chart = view.chart();
    ASSERT_EQ(chart->seriesCount(), 3);
    EXPECT_EQ(chart->seriesName(0), "Phase A Voltage");
    EXPECT_EQ(chart->axisMin(), t0);
    EXPECT_EQ(chart->axisMax(), t0.addSecs(5));
    chart->showTrackballAt(chart->width() / 2.0);
    ASSERT_TRUE(chart->trackballVisible());
    const QStringList lines = chart->trackballText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4) << chart->trackballText().toStdString();
    EXPECT_TRUE(lines[0].startsWith("Time: "));
    EXPECT_EQ(lines.mid(1),
        (QStringList { "Phase A Voltage: 230.4 V", "Phase B Voltage: 220.0 V", "Phase C Voltage: 210.0 V" }));

    // Another quantity starts unzoomed; the temperatures lack phase A, so the
    // window is the last minute and only B and C are drawn.
    chart->zoomBy(0.5);
    view.selectChannel(3);
    EXPECT_EQ(chart->zoomFactor(), 1.0);
    EXPECT_EQ(chart->pointCount(0), 0);
    EXPECT_EQ(chart->seriesName(1), "TempB");
    EXPECT_EQ(chart->pointCount(1), 6);
    EXPECT_EQ(chart->seriesName(2), "TempC");
    EXPECT_EQ(chart->pointCount(2), 3);
    EXPECT_LT(chart->axisMin(), t0);
    EXPECT_GE(chart->axisMax(), t0.addSecs(5));
    chart->showTrackballAt(chart->width() / 2.0);
    EXPECT_TRUE(chart->trackballText().contains("TempB: 25.3 ℃")) << chart->trackballText().toStdString();
}

TEST_F(ThreePhasePanel, ASingleReadingAlreadyHasATrackballAndTheListScrollsSideways)
{
    for (Model m : { Model::A8, Model::A9 }) {
        const QString id = m == Model::A9 ? QStringLiteral("A9A0000001") : QStringLiteral("A8A0000001");
        MeasuringPanelView view(panelFamily(m), device(id), nullptr, PageServices::fromRegistry());
        view.resize(1200, 800);
        view.show();
        ThreePhaseACFields f;
        f.acac = 1500000;
        view.core().acceptReading(ac(f, QDateTime::currentDateTime(), id));
        emit view.core().redraw();
        view.selectChannel(1);
        view.chart()->showTrackballAt(view.chart()->width() / 2.0);
        ASSERT_TRUE(view.chart()->trackballVisible());
        EXPECT_TRUE(view.chart()->trackballText().contains("Phase A Current: 1.500 kA"));
        // The box 5 round its text, the time at medium weight over the
        // three bold values.
        const QRectF box = view.chart()->trackballBox();
        const QRectF text = view.chart()->trackballTextRect();
        EXPECT_NEAR(text.left() - box.left(), 5, 0.5);
        EXPECT_NEAR(text.top() - box.top(), 5, 0.5);
        EXPECT_NEAR(box.bottom() - text.bottom(), 5, 0.5);
        EXPECT_EQ(view.chart()->trackballLineWeights(), (QList<int> { 500, 700, 700, 700 }));
        QTRY_COMPARE(view.listModel()->rowCount(), 1);
        QHeaderView* header = view.listView()->horizontalHeader();
        EXPECT_EQ(header->count(), m == Model::A9 ? 34 : 30);
        EXPECT_GE(header->length(), m == Model::A9 ? 3500 : 3000);
        // Every column at its own width and the 12 before its content, or its
        // header's where that would be cut (the last one takes what the
        // table has over), both scroll bars in view, cells of 14 px.
        QList<int> widths { 100, 70, 70, 70, 70, 70, 70, 75, 75, 75, 80, 75, 75, 75, 80, 75, 75, 75, 75, 140,
            140, 140, 140, 120, 140, 140, 140, 95, 120, 150 };
        if (m == Model::A9) {
            widths.insert(7, 85); // the neutral current after the phase currents
            for (int i = 0; i < 3; ++i)
                widths.insert(17, 85); // the temperatures after the frequency
        }
        ASSERT_EQ(header->count(), widths.size());
        for (int i = 0; i + 1 < header->count(); ++i)
            EXPECT_EQ(header->sectionSize(i), std::max(widths[i] + 12, header->sectionSizeHint(i)))
                << "column " << i;
        EXPECT_GE(header->sectionSize(header->count() - 1), widths.back());
        EXPECT_EQ(view.listView()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(view.listView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(view.listView()->font().pixelSize(), 14);
        // The time cell wraps within its 100 and its row holds both lines.
        const QModelIndex time = view.listModel()->index(0, 0);
        const QRect cell = view.listView()->visualRect(time);
        const QRect needed = QFontMetrics(view.listView()->font())
                                 .boundingRect(QRect(0, 0, cell.width() - 8, 1000), Qt::TextWordWrap,
                                     time.data().toString());
        EXPECT_GE(cell.height(), needed.height()) << time.data().toString().toStdString();
        // On the page: the time's text 12 in from the table's side, the next
        // column's 12 after the time's column of 100, and the headers over
        // their cells.
        const QImage cells = view.listView()->viewport()->grab().toImage();
        const QImage heads = header->grab().toImage();
        const int dpr = int(cells.devicePixelRatio());
        for (int col : { 0, 1 }) {
            const QRect box = view.listView()->visualRect(view.listModel()->index(0, col));
            // A glyph's side bearing of a pixel at most.
            const int cellInset = paneltest::firstInk(cells, box, dpr) - box.left();
            EXPECT_TRUE(cellInset == 12 || cellInset == 13) << "cell " << col << ": " << cellInset;
            const QRect head(
                header->sectionViewportPosition(col), 0, header->sectionSize(col), header->height());
            const int headInset = paneltest::firstInk(heads, head, dpr) - head.left();
            EXPECT_TRUE(headInset == 12 || headInset == 13) << "header " << col << ": " << headInset;
        }
        EXPECT_EQ(header->sectionViewportPosition(0), 0);
        EXPECT_EQ(header->sectionSize(0), 100 + 12);
    }
}

// The A8's and the A9's desktop lists make their header on the first drawing
// with rows and keep that language after a switch, while a tapped row's
// labels follow the new one; settings handed back from the other-settings
// page make the header anew.
TEST_F(ThreePhasePanel, ListHeaderKeepsItsLanguageUntilNewSettingsArrive)
{
    for (Model m : { Model::A8, Model::A9 }) {
        const QString id = m == Model::A9 ? QStringLiteral("A9A0000001") : QStringLiteral("A8A0000001");
        SCOPED_TRACE(id.toStdString());
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        MeasuringPanelView view(panelFamily(m), device(id), nullptr, PageServices::fromRegistry());
        view.resize(1200, 800);
        view.show();
        const auto restore
            = qScopeGuard([] { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); });
        const auto header = [&](int col) {
            return view.listModel()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
        };
        const int last = m == Model::A9 ? 33 : 29;
        view.core().acceptReading(ac(ThreePhaseACFields {}, QDateTime::currentDateTime(), id));
        emit view.core().redraw();
        QTRY_COMPARE(view.listModel()->rowCount(), 1);
        EXPECT_EQ(header(1), "VA(V)");
        if (m == Model::A9)
            EXPECT_EQ(header(7), "IN(A)");
        AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
        view.core().acceptReading(ac(ThreePhaseACFields {}, QDateTime::currentDateTime(), id));
        emit view.core().redraw();
        QTRY_COMPARE(view.listModel()->rowCount(), 2);
        EXPECT_EQ(header(0), "Time");
        EXPECT_EQ(header(last), "Remarks");
        if (m == Model::A9)
            EXPECT_EQ(header(7), "IN(A)");
        EXPECT_TRUE(view.listModel()->copyText(0).contains(tr_("device_id") + ":" + id));
        view.applySettings(view.core().settings());
        QTRY_COMPARE(header(0), tr_("time"));
        EXPECT_EQ(header(0), QString::fromUtf8("时间"));
        EXPECT_EQ(header(last), tr_("device_remarks"));
        if (m == Model::A9)
            EXPECT_EQ(header(7), tr_("col_in_a"));
    }
}

TEST_F(ThreePhasePanel, AtTheSmallestWindowEveryCardLineHasItsHeightAndTheNeutralItsColumn)
{
    const testsupport::AppLook look; // the font and style sheet the window shows
    for (Model m : { Model::A8, Model::A9 }) {
        const QString id = m == Model::A9 ? QStringLiteral("A9A0000001") : QStringLiteral("A8A0000001");
        SCOPED_TRACE(id.toStdString());
        MeasuringPanelView view(panelFamily(m),
            device(id,
                { ExceedLimitChannel { "A相电压", 2, true, 250000000, true, 200000000 },
                    ExceedLimitChannel { "A相功率", 13, true, 900000, true, 100000 },
                    ExceedLimitChannel { "总有功功率", 13, true, 10000000, false, 0 } }),
            nullptr, PageServices::fromRegistry());
        ThreePhaseACFields f;
        f.acav = 2300, f.acbv = 2301, f.accv = 2299, f.acac = 2877, f.acayggl = 6409, f.acawggl = 1921;
        f.acae = 950, f.acaygdl = 40000, f.acygzdl = 123500, f.aczyggl = 19230, f.acpl = 5002, f.acnc = 135;
        f.acwda = 359, f.acwdb = 369, f.acwdc = 379;
        view.core().acceptReading(ac(f, QDateTime::currentDateTime(), id));
        for (const QSize size : { QSize(800, 760), QSize(1200, 760) }) { // the window less its title bar
            SCOPED_TRACE(size.width());
            view.resize(size);
            view.show();
            emit view.core().redraw();
            // The cards switch their layout on the resize; the page lays out again after.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            auto* cards = view.findChild<Cards*>();
            ASSERT_NE(cards, nullptr);
            // No line is squeezed below the height its text needs: tops and
            // descenders of the limits, the temperature and the energy stay.
            int lines = 0;
            for (const QLabel* l : cards->findChildren<QLabel*>()) {
                if (!l->isVisible() || l->text().isEmpty())
                    continue;
                ++lines;
                EXPECT_GE(l->height(), l->sizeHint().height()) << l->text().toStdString();
            }
            EXPECT_GT(lines, 40);
            // The whole panel fits the window: nothing goes past its bottom edge.
            const QPushButton* last = view.actionButton(QStringLiteral("other_settings"));
            ASSERT_NE(last, nullptr);
            EXPECT_LE(last->mapTo(&view, QPoint(0, last->height())).y(), view.height());
            EXPECT_LE(cards->mapTo(&view, QPoint(0, cards->height())).y(),
                view.listView()->mapTo(&view, QPoint(0, 0)).y());
            if (m != Model::A9)
                continue;
            // The neutral current stands in the totals' value column, right-aligned
            // like the frequency above it.
            QWidget* row = cards->alertRow(Cards::kTotals);
            ASSERT_NE(row, nullptr);
            QWidget* frame = row->parentWidget();
            QLabel* neutral = nullptr;
            for (QLabel* l : row->findChildren<QLabel*>(QStringLiteral("tpNeutralValue")))
                neutral = l;
            ASSERT_NE(neutral, nullptr);
            EXPECT_EQ(neutral->text(), "0.135 A");
            QLabel* frequency = nullptr;
            for (QLabel* l :
                frame->findChildren<QLabel*>(QStringLiteral("tpValue"), Qt::FindDirectChildrenOnly))
                if (l->text() == QStringLiteral("50.02 Hz"))
                    frequency = l;
            ASSERT_NE(frequency, nullptr);
            const auto rightEdge
                = [frame](const QLabel* l) { return l->mapTo(frame, QPoint(l->width(), 0)).x(); };
            EXPECT_EQ(rightEdge(neutral), rightEdge(frequency));
            EXPECT_TRUE(neutral->alignment() & Qt::AlignRight);
            // Its text ends where the frequency's does.
            const auto textEnd
                = [&](const QLabel* l) { return rightEdge(l) - l->contentsMargins().right() - l->margin(); };
            EXPECT_EQ(textEnd(neutral), textEnd(frequency));
        }
    }
}

} // namespace three_phase_ac_panel_test
