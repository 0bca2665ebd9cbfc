// The desktop sampling-interval sheet measured as the panel opens it: a box
// 250 high on the card colour, 16 inside; its content from the top: the
// title at 16 in bold, 10, a rule of the text colour at 30 % inset 5 at
// either end, 5, the slider, 5, the typed row ("Manual Input:" and the unit
// at 14, the field 80 × 35, outlined, its text 8 inside), 10, the button 30
// high on 0xFF49A1FF. Both window sizes, both themes, the three languages.
#include "panel_template_fixture.h"

#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "widgets/app_theme.h"
#include "widgets/dialog_host.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/sampling_interval_sheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace sampling_sheet_look_test
{

using namespace paneltest;
using panel_template_fixture::PanelTemplate;

namespace
{

// Gives a widget's rectangle in the coordinates of the sheet. QRect's bottom() and right() are the
// last pixel inside, so the gaps below are counted as top - bottom - 1: a bottom of 29 and a top
// of 40 leave 10.
QRect on(const QWidget* w, const QWidget* page)
{
    return panel_template_fixture::placeOn(w, page);
}

}

// Twelve rounds: three languages, two themes and two window sizes. Language and theme are set
// before the view is built, and each round makes a view of its own, so no size or colour is
// carried over.
TEST_F(PanelTemplate, TheDesktopSamplingSheetKeepsItsGapsRuleAndTextSizes)
{
    for (const char* lang : { "en_US", "zh_CN", "zh_TW" })
        for (bool dark : { false, true })
            for (const QSize size : { QSize(1200, 800), QSize(800, 800) }) {
                SCOPED_TRACE(
                    std::string(lang) + (dark ? " dark " : " light ") + std::to_string(size.width()));
                AppTranslations::setLocale(QLocale(QString::fromLatin1(lang)));
                panel_template_fixture::applyLookTheme(dark);
                testsupport::AppLook look;
                const AppThemeExtension& ext = AppThemeExtension::current();
                MeasuringPanelView view(
                    DCCollect::family(), dcDevice(), nullptr, PageServices::fromRegistry());
                view.resize(size);
                view.show();
                view.showAcquisitionFrequencySettings();
                auto* sheet = view.findChild<SamplingIntervalSheet*>();
                ASSERT_NE(sheet, nullptr);
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
                // Positions are read from the widgets and colours from this one picture, which is
                // taken after the pending layout events have run.
                const QImage shot = sheet->grab().toImage();
                EXPECT_EQ(sheet->height(), 250);

                QLabel* title = nullptr;
                // The title is found by its text, as it is one label among several.
                for (QLabel* l : sheet->findChildren<QLabel*>())
                    if (l->text() == sheet->titleText())
                        title = l;
                ASSERT_NE(title, nullptr);
                EXPECT_EQ(QFontInfo(title->font()).pixelSize(), 16);
                EXPECT_TRUE(title->font().bold());
                EXPECT_EQ(on(title, sheet).top(), 16) << "the content from the top";

                auto* rule = sheet->findChild<QWidget*>(QStringLiteral("samplingRule"));
                ASSERT_NE(rule, nullptr);
                const QRect ruleAt = on(rule, sheet);
                EXPECT_EQ(ruleAt.height(), 1);
                EXPECT_EQ(ruleAt.left(), 16 + 5);
                // The same inset as on the left, 16 + 5 = 21, counted from the last pixel column
                // of the sheet.
                EXPECT_EQ(sheet->width() - 1 - ruleAt.right(), 16 + 5);
                EXPECT_EQ(ruleAt.top() - on(title, sheet).bottom() - 1, 10);
                QColor rc = ext.textColor;
                // The colour expected when the text colour lies at 30 % over the card. For black
                // text on a white card each channel is 0.3 × 0 + 0.7 × 1 = 0.7, about 179 of 255.
                const auto mix = [](double i, double g) { return 0.3 * i + 0.7 * g; };
                const QColor want = QColor::fromRgbF(mix(rc.redF(), ext.cardBackgroundColor.redF()),
                    mix(rc.greenF(), ext.cardBackgroundColor.greenF()),
                    mix(rc.blueF(), ext.cardBackgroundColor.blueF()));
                // A distance of up to 8 leaves room for rounding when the colours are blended.
                EXPECT_LE(testsupport::colourDistance(shot.pixelColor(ruleAt.center()), want), 8)
                    << shot.pixelColor(ruleAt.center()).name().toStdString();

                auto* slider = sheet->findChild<QSlider*>();
                ASSERT_NE(slider, nullptr);
                const QRect sliderAt = on(slider, sheet);
                EXPECT_EQ(sliderAt.top() - ruleAt.bottom() - 1, 5);
                auto* field = sheet->findChild<QLineEdit*>();
                ASSERT_NE(field, nullptr);
                const QRect fieldAt = on(field, sheet);
                EXPECT_EQ(field->size(), QSize(80, 35));
                EXPECT_EQ(fieldAt.top() - sliderAt.bottom() - 1, 5) << "5 under the slider";
                // The typed text's first ink 8 or more inside the field.
                const QColor fill = shot.pixelColor(fieldAt.left() + 3, fieldAt.top() + 4);
                // The fill is sampled 3 from the field's left edge, between the outline and the
                // text. The first pixel that departs from it must be 8 or more from the edge, so
                // the outline itself must not be taken for text.
                EXPECT_GE(testsupport::firstInkFromLeft(shot, fieldAt, fill), 8) << "its text 8 inside";
                // Outlined: its edge drawn apart from its inside and the sheet.
                const QColor edge = shot.pixelColor(fieldAt.left(), fieldAt.center().y());
                EXPECT_GT(testsupport::colourDistance(edge, ext.cardBackgroundColor), 30)
                    << edge.name().toStdString();
                // The labels of the typed row are recognised by place: direct children of the
                // sheet whose middle lies within 10 of the field's middle. This finds the caption
                // and the unit in every language without naming their texts.
                for (QLabel* l : sheet->findChildren<QLabel*>())
                    if (l != title && !l->text().isEmpty() && l->parentWidget() == sheet
                        && std::abs(on(l, sheet).center().y() - fieldAt.center().y()) < 10)
                        EXPECT_EQ(QFontInfo(l->font()).pixelSize(), 14) << l->text().toStdString();

                QPushButton* confirm = nullptr;
                // The button is looked up by its translated text, so the lookup works in all three
                // languages.
                for (QPushButton* b : sheet->findChildren<QPushButton*>())
                    if (b->text() == tr_("complete_settings"))
                        confirm = b;
                ASSERT_NE(confirm, nullptr);
                const QRect buttonAt = on(confirm, sheet);
                EXPECT_EQ(buttonAt.height(), 30);
                EXPECT_EQ(buttonAt.top() - fieldAt.bottom() - 1, 10);
                EXPECT_EQ(buttonAt.left(), 16);
                EXPECT_EQ(sheet->width() - 1 - buttonAt.right(), 16);
                // The sample lies 3 inside the corner, clear of the edge and of the label in the
                // middle.
                EXPECT_LE(testsupport::colourDistance(
                              shot.pixelColor(buttonAt.left() + 3, buttonAt.top() + 3), QColor(0xFF49A1FF)),
                    8);
                sheet->close();
            }
    // Theme and locale belong to the whole process, so they are set back for the tests that run
    // after this one.
    panel_template_fixture::applyLookTheme(false);
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

// A modal bottom sheet: its foot on the window's foot, centred across the
// window and as wide as it up to 640, over the dimmed page.
TEST_F(PanelTemplate, TheDesktopSamplingSheetStandsAtTheWindowsFoot)
{
    for (const QSize size : { QSize(1200, 800), QSize(800, 800), QSize(400, 800) }) {
        MeasuringPanelView view(DCCollect::family(), dcDevice(), nullptr, PageServices::fromRegistry());
        // A minimum size of the view's own could keep it from shrinking to 400, the case in which
        // the sheet is narrower than 640.
        view.setMinimumSize(0, 0);
        view.resize(size);
        view.show();
        // The sheet is placed by screen coordinates, so the window must really be on screen before
        // its position is used.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        SCOPED_TRACE(std::to_string(view.width()));
        // The host needs its root before the sheet opens. It is set back to null at the end of the
        // round, while the view still exists, so that the host does not keep a pointer to a
        // destroyed window.
        DialogHost::setRoot(&view);
        view.showAcquisitionFrequencySettings();
        auto* sheet = view.findChild<SamplingIntervalSheet*>();
        ASSERT_NE(sheet, nullptr);
        QCoreApplication::processEvents();
        // The sheet's frame is turned from screen into window coordinates, so the checks hold
        // wherever the window stands.
        const QRect at(view.mapFromGlobal(sheet->frameGeometry().topLeft()), sheet->frameGeometry().size());
        EXPECT_EQ(at.height(), 250);
        EXPECT_EQ(at.bottom(), view.height() - 1) << "on the window's foot";
        EXPECT_EQ(at.width(), std::min(640, view.width()));
        // At 1200 wide the sheet is 640 and starts at 280, at 800 it starts at 80, and at 400 it
        // fills the width and starts at 0.
        EXPECT_EQ(at.left(), (view.width() - at.width()) / 2) << "centred across the window";
        EXPECT_NE(DialogHost::backdropOf(sheet), nullptr);
        sheet->reject();
        DialogHost::setRoot(nullptr);
    }
}

}
