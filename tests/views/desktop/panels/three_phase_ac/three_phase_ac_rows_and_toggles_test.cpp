// The three-phase desktop panel's A9 rows at their sizes, the chart's
// toggles in every language and the sampling sheet's parameter block.
#include "three_phase_panel_fixture.h"

namespace three_phase_ac_panel_test
{

// The neutral row: its label at 13 with the arrow 4 after it and its value
// at 14 bold at the row's right end; a temperature row: label, arrow and
// value at 12, 6 under the power factor. Both sizes, both themes.
TEST_F(ThreePhasePanel, A9RowsDrawTheirLabelArrowAndValueAtTheirSizes)
{
    const testsupport::AppLook look;
    // Theme is process-wide state. The guard puts light back on every way out, including the early
    // return of a failed ASSERT, so later tests don't start dark.
    const auto restore = qScopeGuard([] { AppTheme::setCurrentDark(false); });
    const auto px = [](const QLabel* l) { return QFontInfo(l->font()).pixelSize(); };
    const auto ink = [](const QLabel* l) { return l->palette().color(QPalette::WindowText); };
    for (const bool dark : { false, true }) {
        AppTheme::setCurrentDark(dark);
        // The alarm ink and the arrows expected below rest on these limits together with the
        // readings set next, so change the two together.
        MeasuringPanelView view(panelFamily(Model::A9),
            device(QStringLiteral("A9A0000001"),
                { ExceedLimitChannel { "零线电流", 7, true, 10000000000, true, 2000000000 },
                    ExceedLimitChannel { "A相温度", 14, true, 60000, false, 0 } }),
            nullptr, PageServices::fromRegistry());
        ThreePhaseACFields f;
        // Raw integers, each with its own scale: 12000 is drawn as "12.00 A" (thousandths), 601 as
        // "60.1 ℃" (tenths) and 950 as "0.950" (thousandths). The power factor's text is also used
        // further down to find its label.
        f.acnc = 12000, f.acwda = 601, f.acae = 950;
        view.core().acceptReading(ac(f));
        for (const QSize size : { QSize(1200, 760), QSize(800, 760) }) {
            SCOPED_TRACE(
                QStringLiteral("%1 %2").arg(dark ? "dark" : "light").arg(size.width()).toStdString());
            view.resize(size);
            view.show();
            // Positions are read straight after this, so the queued layout work has to run first.
            // Several passes are made because handling one event can post another.
            emit view.core().redraw();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            auto* cards = view.findChild<Cards*>();
            ASSERT_NE(cards, nullptr);
            QColor dim = AppThemeExtension::current().textColor;
            dim.setAlphaF(0.7f);
            const QColor alarm(0xFF, 0x98, 0x00);
            // Looks only inside the given row, since object names such as "tpValue" recur
            // elsewhere in the same card. Callers assert the count before using index 0.
            const auto labelsOf = [](QWidget* row, const char* name) {
                return row->findChildren<QLabel*>(QLatin1String(name));
            };
            QWidget* neutralRow = cards->alertRow(Cards::kTotals);
            const QList<QLabel*> nLabel = labelsOf(neutralRow, "tpNeutralLabel");
            const QList<QLabel*> nValue = labelsOf(neutralRow, "tpNeutralValue");
            const QList<QLabel*> nArrow = labelsOf(neutralRow, "tpArrow");
            ASSERT_EQ(nLabel.size(), 1);
            ASSERT_EQ(nValue.size(), 1);
            ASSERT_EQ(nArrow.size(), 1);
            EXPECT_EQ(nLabel[0]->text(), "Neutral Current");
            EXPECT_EQ(px(nLabel[0]), 13);
            // Compared as 8-bit rgba: QColor keeps 16 bits a channel, so an alpha set from 0.7
            // could differ under == from the same colour rebuilt from 8 bits.
            EXPECT_EQ(ink(nLabel[0]).rgba(), dim.rgba());
            EXPECT_EQ(px(nArrow[0]), 12);
            EXPECT_EQ(ink(nArrow[0]), alarm);
            // QRect::right() is the last pixel inside the rectangle, hence the extra 1. A label at
            // x 0 and 90 wide has right 89; an arrow at x 94 gives 94 - 89 - 1 = 4. Both positions
            // are relative to their parent, so the two labels must share one.
            EXPECT_EQ(nArrow[0]->x() - nLabel[0]->geometry().right() - 1, 4);
            EXPECT_EQ(nArrow[0]->y(), nLabel[0]->y());
            EXPECT_EQ(nValue[0]->text(), "12.00 A");
            EXPECT_EQ(px(nValue[0]), 14);
            EXPECT_TRUE(nValue[0]->font().bold());
            EXPECT_EQ(ink(nValue[0]), alarm);
            // Flush right means the last pixel is width - 1, by the same inclusive rule.
            EXPECT_EQ(nValue[0]->geometry().right(), neutralRow->width() - 1);
            EXPECT_TRUE(nValue[0]->alignment() & Qt::AlignRight);

            QWidget* tempRow = cards->alertRow(0);
            const QList<QLabel*> tLabel = labelsOf(tempRow, "tpLabel");
            const QList<QLabel*> tArrow = labelsOf(tempRow, "tpArrow");
            const QList<QLabel*> tValue = labelsOf(tempRow, "tpValue");
            ASSERT_EQ(tLabel.size(), 1);
            ASSERT_EQ(tArrow.size(), 1);
            ASSERT_EQ(tValue.size(), 1);
            EXPECT_EQ(px(tLabel[0]), 12);
            EXPECT_EQ(ink(tLabel[0]).rgba(), dim.rgba());
            EXPECT_EQ(px(tArrow[0]), 12);
            EXPECT_EQ(tArrow[0]->x() - tLabel[0]->geometry().right() - 1, 4);
            EXPECT_EQ(tValue[0]->text(), "60.1 ℃");
            EXPECT_EQ(px(tValue[0]), 12);
            EXPECT_TRUE(tValue[0]->font().bold());
            EXPECT_EQ(ink(tValue[0]), alarm);
            EXPECT_TRUE(tValue[0]->alignment() & Qt::AlignLeft);
            // 6 between the power factor's line and the temperature's.
            QWidget* frame = tempRow->parentWidget();
            const QLabel* pf = nullptr;
            // The card holds several labels named "tpValue", so the power factor is picked by its
            // text. If another value read "0.950" too, the last match would win.
            for (const QLabel* l : frame->findChildren<QLabel*>(QStringLiteral("tpValue")))
                if (l->text() == QStringLiteral("0.950"))
                    pf = l;
            ASSERT_NE(pf, nullptr);
            // Both ends are mapped to the card because the labels may have different parents. The
            // point at pf->height() is already the first pixel below the label, so no 1 is taken
            // off: a label at y 100 and 16 high ends at 116, and a row at 122 gives 6.
            EXPECT_EQ(
                tempRow->mapTo(frame, QPoint(0, 0)).y() - pf->mapTo(frame, QPoint(0, pf->height())).y(), 6);
        }
    }
}

// The chart's quantity toggle in each language at both window widths: every
// label whole, top to descenders, and every button inside the chart card.
TEST_F(ThreePhasePanel, ChartTogglesFitTheirCardInEveryLanguage)
{
    const testsupport::AppLook look; // the sheet's button padding among it
    const auto restore = qScopeGuard([] { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); });
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
        // Set before the view is built, so that its labels are created in this language; each
        // language and model gets a fresh view.
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        for (Model m : { Model::A8, Model::A9 }) {
            const QString id = m == Model::A9 ? QStringLiteral("A9A0000001") : QStringLiteral("A8A0000001");
            MeasuringPanelView view(panelFamily(m), device(id), nullptr, PageServices::fromRegistry());
            // Default fields will do, as only the toggles are examined and no measured value is.
            view.core().acceptReading(ac({}, QDateTime::currentDateTime(), id));
            for (const QSize size : { QSize(800, 760), QSize(1200, 760) }) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(locale, id).arg(size.width()).toStdString());
                view.resize(size);
                view.show();
                emit view.core().redraw();
                for (int i = 0; i < 3; ++i)
                    QCoreApplication::processEvents();
                QList<QAbstractButton*> toggles;
                for (QPushButton* b : view.findChildren<QPushButton*>())
                    if (b->objectName().startsWith(QStringLiteral("toggle_")))
                        toggles << b;
                // The count is asserted first because the loops below would pass without checking
                // anything on an empty list.
                ASSERT_EQ(toggles.size(), m == Model::A9 ? 4 : 3);
                const QStringList cut = testsupport::cutButtons(toggles);
                EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
                // Each entry at least 80 wide, and no wider than its name
                // needs past that; the page keeps to the window.
                for (QAbstractButton* b : toggles) {
                    EXPECT_GE(b->width(), 80) << b->text().toStdString();
                    // The bound is on the minimum width, not the actual one, which the layout may
                    // stretch. With a hint of 64 the minimum may be up to 80; with a hint of 97,
                    // up to 97.
                    EXPECT_LE(b->minimumWidth(), std::max(80, b->sizeHint().width()))
                        << b->text().toStdString();
                }
                // Content that needs more room than the window would show up here as a view wider
                // than requested.
                EXPECT_EQ(view.width(), size.width());
                // Each entry carries its own glyph of 14: a bolt, stacked
                // lines, a P and the A9's thermometer, none alike.
                QList<QImage> glyphs;
                for (QAbstractButton* b : toggles) {
                    SCOPED_TRACE(b->text().toStdString());
                    ASSERT_FALSE(b->icon().isNull());
                    EXPECT_EQ(b->iconSize(), QSize(14, 14));
                    const QImage glyph = b->icon().pixmap(QSize(14, 14)).toImage();
                    // QImage compares by pixels, so two toggles drawn with the same artwork fail
                    // even if their icons are separate objects. The list starts empty for each
                    // size, so a toggle is never compared with itself.
                    EXPECT_FALSE(glyphs.contains(glyph));
                    glyphs << glyph;
                }
            }
        }
    }
}

// The payload opens with the interval in tenths of a second, high byte first. The bytes after it
// are all 0xFF, three for the A8 and five for the A9, and stand for the parameters left alone.
TEST_F(ThreePhasePanel, SamplingSheetSendsTheIntervalAndLeavesTheOtherParametersAsTheyAre)
{
    struct Case {
        Model model;
        int tenths;
        QList<int> payload;
    };
    // 10 tenths is 1 second, 0x000A. 60000 is 6000 seconds, 0xEA60, which needs both bytes and
    // would overflow a signed 16-bit value. 255 is 0x00FF, whose low byte equals the filler yet
    // must still be sent as part of the interval.
    for (const Case& c : { Case { Model::A8, 10, { 0x00, 0x0A, 0xFF, 0xFF, 0xFF } },
             Case { Model::A8, 60000, { 0xEA, 0x60, 0xFF, 0xFF, 0xFF } },
             Case { Model::A8, 255, { 0x00, 0xFF, 0xFF, 0xFF, 0xFF } },
             Case { Model::A9, 10, { 0x00, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } } }) {
        const SamplingCommand& s = panelFamily(c.model).sampling;
        EXPECT_EQ(s.command, 0x0F01);
        EXPECT_EQ(s.payload(c.tenths), c.payload) << c.tenths;
    }
    const SamplingCommand& s = panelFamily(Model::A8).sampling;
    // Positions count from zero, so 2 seconds sits at position 1.
    EXPECT_EQ(s.sliderPosition(2.0), 1); // whole seconds
    EXPECT_EQ(s.successToastKey, "set_success");
    EXPECT_EQ(s.rangeToastKey, "out_of_range_1_6000");
    MeasuringPanelBase core(panelFamily(Model::A8), device(QStringLiteral("A8A0000001")));
    // Has to come before the parameter is accepted: it pins the text shown while no interval is
    // known.
    EXPECT_EQ(panelFamily(Model::A8).intervalText(core), "Unknown");
    // The reported frequency is in tenths as well, so 15 reads as 1.5 seconds.
    core.acceptParameter({ { "type", "acquisitionFrequency" }, { "frequency", 15 } });
    EXPECT_EQ(panelFamily(Model::A8).intervalText(core), "1.5 S");
}

} // namespace three_phase_ac_panel_test
