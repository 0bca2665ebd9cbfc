// Dialogs of the live panels that differ by family, offscreen and without
// peers: the battery pack's two-line remark, the colour-screen multimeter's
// gear dialog and its brief save dialog beside the no-display multimeter's.
#include "panel_test_helpers.h"

#include "support/drawn_ink.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/ac_measurements.h"
#include "models/dc_measurements.h"
#include "models/multimeter_measurement.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/app_look.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/ac_shared/current_transformer_page.h"
#include "views/desktop/panels/ac_shared/energy_zero_confirm_dialog.h"
#include "views/desktop/panels/battery_pack/batt_collect_family.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "views/desktop/panels/dc/dc_collect_measure_offset_page.h"
#include "views/desktop/panels/multimeter/multimeter_family.h"
#include "views/desktop/panels/multimeter/multimeter_gear_dialog.h"
#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_family.h"
#include "widgets/app_theme.h"
#include "widgets/panel/mark_note_dialog.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_export.h"
#include "widgets/panel/panel_family.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace panel_dialogs_test
{

using namespace paneltest;

namespace
{

// Adds no state of its own to the offline fixture. Theme, locale, style sheet and
// CORVANE_DOCUMENTS_DIR are process-wide, so the tests below put back what they change themselves;
// a new test that changes one of them has to do the same.
class PanelDialogs : public paneltest::OfflinePanelTest
{
};

// Builds a two-cell reading under the same id as the device the first test opens its view for.
// cellCount has to agree with the number of cellVoltageRaw entries filled in. The cells add up to
// 6601 while the total is 660, so the two raw fields are on scales a factor of ten apart.
MeasurementPtr pack()
{
    BatteryVoltageFields f;
    f.cellCount = 2;
    f.totalVoltageRaw = 660;
    f.currentRaw = 150;
    f.temp1Raw = 253;
    // The second temperature takes the no-sensor constant instead of a number, so temp1Raw alone
    // carries a temperature.
    f.temp2Raw = BatteryVoltageFields::kNoSensor;
    f.cellVoltageRaw[0] = 3300;
    f.cellVoltageRaw[1] = 3301;
    return std::make_shared<BatteryVoltageMeasurement>(
        QStringLiteral("D8B1000001"), QDateTime::currentDateTime(), f);
}

// Starts a mark and looks the dialog up from the view's window, so it is found wherever below that
// window it is parented. findChild gives null when no dialog opened, which is why the callers
// assert the result before using it. The pointer is borrowed; the caller must not delete it.
MarkNoteDialog* openMarkDialog(MeasuringPanelView& view)
{
    // The callers feed a reading first, so that there is something to mark.
    view.markMeasurement();
    return view.window()->findChild<MarkNoteDialog*>();
}

}

// Types the remark with simulated keys, confirms with the button and reads the note back from the
// view's core. A DC view at the end is the counter-check that the two-line field belongs to the
// battery family.
TEST_F(PanelDialogs, TheBatteryPacksRemarkSpansTwoLinesAndKeepsItsLineBreaks)
{
    // The application's style sheet pads the field as the window shows it.
    const QString sheet = qApp->styleSheet();
    // Set before the view is built, because the padding takes part in the field height measured
    // below.
    qApp->setStyleSheet(AppTheme::current().styleSheet());
    // A guard rather than a last statement: a failing ASSERT or QTRY_VERIFY returns from the test
    // early, and the sheet must be put back then too.
    const auto restore = qScopeGuard([&] { qApp->setStyleSheet(sheet); });
    MeasuringPanelView view(BattCollect::family(), dcDevice(QStringLiteral("D8B1000001"), "Pack"), nullptr,
        PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    view.core().acceptReading(pack());
    MarkNoteDialog* dialog = openMarkDialog(view);
    ASSERT_NE(dialog, nullptr);
    // The dialog has one of two note fields, and the accessor of the other returns null. Both are
    // checked, here and for the DC family, to tell the variants apart.
    QPlainTextEdit* field = dialog->multiLineNoteField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(dialog->noteField(), nullptr);
    EXPECT_TRUE(field->toPlainText().isEmpty());
    // Two lines of text fit the field; Enter starts the second, it does not confirm.
    QTRY_VERIFY(field->isVisible());
    // The document keeps its margin above and below the text, so twice the margin is taken off the
    // viewport. With a margin of 4, a viewport 40 high leaves 32 for text; at a line spacing of 15
    // that holds two lines (30) but not three (45).
    const int lines = field->viewport()->height() - int(2 * field->document()->documentMargin());
    EXPECT_GE(lines, 2 * field->fontMetrics().lineSpacing());
    EXPECT_LT(lines, 3 * field->fontMetrics().lineSpacing());
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("cell 2 warm"));
    // Goes to the text field, not to the dialog. If Return triggered the default button instead,
    // the dialog would close here and the visibility check after the second line would fail.
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, QStringLiteral("check fan"));
    EXPECT_TRUE(dialog->isVisible());
    dialog->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
    // back() on an empty container is undefined, so this has to stop the test first.
    ASSERT_FALSE(view.core().measurements().empty());
    const MarkedMeasurement& marked = view.core().measurements().back();
    EXPECT_TRUE(marked.isMarked);
    // Comparing with a filled optional fails for a missing note as well as for a different text,
    // so the line break has to arrive as exactly one newline.
    EXPECT_EQ(marked.note, std::optional<QString>(QStringLiteral("cell 2 warm\ncheck fan")));

    // The other families keep their one-line remark.
    MeasuringPanelView dc(DCCollect::family(), dcDevice(), nullptr, PageServices::fromRegistry());
    dc.show();
    dc.core().acceptReading(dcReading(QStringLiteral("D4A0000001"), 1000000, 0, 0));
    MarkNoteDialog* single = openMarkDialog(dc);
    ASSERT_NE(single, nullptr);
    EXPECT_NE(single->noteField(), nullptr);
    EXPECT_EQ(single->multiLineNoteField(), nullptr);
    // Leaves the dialog without confirming, so the DC reading is not marked.
    single->reject();
}

// The note field outlined and labelled: the label waits inside the empty
// field and rises onto its top edge, staying, once a note is typed; both
// themes, the three languages.
TEST_F(PanelDialogs, TheMarkDialogsNoteFieldIsOutlinedAndKeepsItsLabel)
{
    // Six passes, three languages by two themes. The view and its dialog are built anew in each
    // pass, after locale, palette and style sheet are set.
    for (const char* lang : { "en_US", "zh_CN", "zh_TW" })
        for (bool dark : { false, true }) {
            SCOPED_TRACE(std::string(lang) + (dark ? " dark" : " light"));
            AppTranslations::setLocale(QLocale(QString::fromLatin1(lang)));
            AppTheme::setCurrentDark(dark);
            qApp->setPalette(AppTheme::current().palette());
            const QString sheet = qApp->styleSheet();
            qApp->setStyleSheet(AppTheme::current().styleSheet());
            // Runs at the end of each pass and on an early return. It is declared before the view,
            // so the view and its dialog are destroyed first and are not restyled while the old
            // look comes back.
            const auto restore = qScopeGuard([&] {
                qApp->setStyleSheet(sheet);
                AppTheme::setCurrentDark(false);
                qApp->setPalette(AppTheme::current().palette());
            });
            MeasuringPanelView view(DCCollect::family(), dcDevice(), nullptr, PageServices::fromRegistry());
            view.resize(1200, 800);
            view.show();
            view.core().acceptReading(dcReading(QStringLiteral("D4A0000001"), 1000000, 0, 0));
            MarkNoteDialog* dialog = openMarkDialog(view);
            ASSERT_NE(dialog, nullptr);
            QTRY_VERIFY(dialog->isVisible());
            QLineEdit* field = dialog->noteField();
            ASSERT_NE(field, nullptr);
            // tr_ looks the key up in the current locale, so one expectation serves the three
            // languages.
            EXPECT_EQ(field->placeholderText(), tr_("remarks")) << "the label inside the empty field";
            // Gives a widget's rectangle in the dialog's coordinates, whatever containers lie
            // between. The result indexes the grabbed image directly, so points and pixels have to
            // coincide, as they do at a device pixel ratio of 1.
            const auto at = [&](QWidget* w) { return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size()); };
            QImage shot = dialog->grab().toImage();
            const QRect f = at(field);
            // Three samples on the field's middle row, away from its corners: for a field starting
            // at x = 40 they lie at 37 (the dialog), 40 (the outline) and 43 (the field's inside).
            const QColor ground = shot.pixelColor(f.left() - 3, f.center().y());
            const QColor edge = shot.pixelColor(f.left(), f.center().y());
            const QColor inside = shot.pixelColor(f.left() + 3, f.center().y());
            // The limits are far apart on purpose: an outline must differ clearly, by more than
            // 30, while the inside may stray from the dialog's colour by up to 8 before it counts
            // as filled.
            EXPECT_GT(testsupport::colourDistance(edge, ground), 30)
                << "outlined: " << edge.name().toStdString();
            EXPECT_LE(testsupport::colourDistance(inside, ground), 8)
                << "not filled: " << inside.name().toStdString();

            field->setFocus();
            QTest::keyClicks(field, QStringLiteral("door"));
            // Lets the pending layout and paint events run, so that the label's position read
            // below is the one it has with text in the field.
            QCoreApplication::processEvents();
            auto* label = dialog->findChild<QLabel*>(QStringLiteral("remarksLabel"));
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(label->isVisible()) << "the label stays once a note is typed";
            EXPECT_EQ(label->text(), tr_("remarks"));
            // The label straddles the outline. With the field's top at 100, a label covering rows
            // 92 to 107 has its centre at 99 and passes; one lying wholly inside the field does
            // not.
            EXPECT_NEAR(at(label).center().y(), f.top(), 2) << "on the outline's top edge";
            EXPECT_GT(at(label).left(), f.left());
            // A second grab is needed because the first shows the field while it was empty. The
            // ground colour from the first one still serves as the reference.
            shot = dialog->grab().toImage();
            // Sampled one pixel in from the label's corner, to read its background rather than a
            // letter.
            EXPECT_LE(testsupport::colourDistance(
                          shot.pixelColor(at(label).left() + 1, at(label).top() + 1), ground),
                8)
                << "on the dialog's colour";
            dialog->reject();
        }
    // The loop ends in zh_TW, and the locale outlives the test.
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

// Checks the colour-screen model's width, title and tile geometry, then opens the no-display
// model's dialog to show that the title and the zero button really depend on the model.
TEST_F(PanelDialogs, TheColourScreenMultimetersGearDialogIsTitledShiftGearAndExactly500Wide)
{
    // Has to stay in scope for the whole test, since the widths and font metrics below depend on
    // the font and style sheet it applies.
    const testsupport::AppLook look; // the font and style sheet the window shows
    MultimeterGearDialog h5(Multimeter::Model::ColourScreen, QStringLiteral("H5A0000001"), 1, nullptr,
        PageServices::fromRegistry());
    h5.show();
    QCoreApplication::processEvents();
    auto* title = h5.findChild<QLabel*>(QStringLiteral("gearDialogTitle"));
    ASSERT_NE(title, nullptr);
    // Compares the end of the text, so something may stand before the words. The wording is
    // English, so the test depends on that locale.
    EXPECT_TRUE(title->text().endsWith(QStringLiteral("Shift Gear"))) << title->text().toStdString();
    EXPECT_EQ(h5.width(), 500);
    EXPECT_EQ(h5.zeroButton(), nullptr);
    // Every tile inside the dialog, none over another, each label whole (a
    // long one on two lines).
    QList<QRect> tiles;
    // Gears are numbered from 1. Each tile is compared with the tiles before it, which covers each
    // pair once: 14 tiles make 91 comparisons.
    for (int gear = 1; gear <= 14; ++gear) {
        QPushButton* tile = h5.gearButton(gear);
        ASSERT_NE(tile, nullptr) << gear;
        // A tile may sit in nested containers, so its position is mapped to the dialog before it
        // is compared with the dialog or with other tiles.
        const QRect r(tile->mapTo(&h5, QPoint(0, 0)), tile->size());
        EXPECT_TRUE(h5.rect().contains(r)) << gear;
        for (const QRect& other : tiles)
            EXPECT_FALSE(r.intersects(other)) << gear;
        tiles << r;
        // Measured in a semi-bold copy of the tile's font, so a label still has to fit if the tile
        // is drawn heavier.
        QFont heavy = tile->font();
        heavy.setWeight(QFont::DemiBold);
        // With flags of 0 the text is not word-wrapped: it breaks just at newlines it contains. A
        // two-line label therefore needs its break in the text itself, and the 1000 by 1000
        // rectangle merely gives room.
        const QRect text = QFontMetrics(heavy).boundingRect(QRect(0, 0, 1000, 1000), 0, tile->text());
        // The 8 leaves some air at the sides: a text 60 wide needs a tile of at least 68.
        EXPECT_LE(text.width() + 8, tile->width()) << tile->text().toStdString();
        EXPECT_LE(text.height(), tile->height()) << tile->text().toStdString();
    }
    auto* close = h5.findChild<QPushButton*>(QStringLiteral("closeButton"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(h5.rect().contains(QRect(close->mapTo(&h5, QPoint(0, 0)), close->size())));

    MultimeterGearDialog h4(
        Multimeter::Model::NoLcd, QStringLiteral("H4A0000001"), 1, nullptr, PageServices::fromRegistry());
    h4.show();
    auto* h4Title = h4.findChild<QLabel*>(QStringLiteral("gearDialogTitle"));
    ASSERT_NE(h4Title, nullptr);
    EXPECT_TRUE(h4Title->text().endsWith(QStringLiteral("Gear")));
    // Needed beside the check above, because "Shift Gear" also ends with "Gear".
    EXPECT_FALSE(h4Title->text().contains(QStringLiteral("Shift")));
    EXPECT_NE(h4.zeroButton(), nullptr);
}

// The no-display meter's dialog is at most 480 wide: its tiles and its close
// icon stand inside it, in both languages of long and short labels.
TEST_F(PanelDialogs, TheNoDisplayMultimetersGearDialogKeepsItsTilesAndCloseIconInside)
{
    const testsupport::AppLook look; // the font and style sheet the window shows
    for (const char* locale : { "en_US", "zh_CN" }) {
        SCOPED_TRACE(locale);
        // Set before the dialog is built, so that its labels and their widths belong to this
        // language.
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        MultimeterGearDialog h4(
            Multimeter::Model::NoLcd, QStringLiteral("H4A0000001"), 1, nullptr, PageServices::fromRegistry());
        h4.show();
        QCoreApplication::processEvents();
        EXPECT_LE(h4.width(), 480);
        auto* close = h4.findChild<QPushButton*>(QStringLiteral("closeButton"));
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(h4.rect().contains(QRect(close->mapTo(&h4, QPoint(0, 0)), close->size())));
        // Its glyph is drawn: some pixels differ from the button's corner.
        const QImage icon = close->grab().toImage();
        // Counts the pixels that differ from the top left one, each comparison adding 0 or 1. A
        // button without a drawn glyph would give a count near 0; more than 10 differing pixels
        // are taken as a visible icon.
        int drawn = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                drawn += icon.pixel(x, y) != icon.pixel(0, 0);
        EXPECT_GT(drawn, 10);
        for (QPushButton* tile : h4.findChildren<QPushButton*>()) {
            // The name prefix picks out the gear tiles; other push buttons, such as the close
            // button, are skipped.
            if (!tile->objectName().startsWith(QLatin1String("gear_")))
                continue;
            EXPECT_TRUE(h4.rect().contains(QRect(tile->mapTo(&h4, QPoint(0, 0)), tile->size())))
                << tile->text().toStdString();
        }
    }
    // Drops the explicit locale, so later tests do not inherit zh_CN from the last pass.
    AppTranslations::setLocale(std::nullopt);
}

// Runs a real save for both multimeters and compares the dialogs. The folder, the file name and
// the button to open the folder are common to both; the close icon and the size line are what the
// brief form leaves out.
TEST_F(PanelDialogs, TheColourScreenMultimetersSaveDialogHasNoCloseIconAndNoFileSize)
{
    QTemporaryDir documents;
    // Set before the save, so the exported file lands in the temporary directory, which is removed
    // together with its contents when documents goes out of scope.
    qputenv("CORVANE_DOCUMENTS_DIR", documents.path().toUtf8());
    struct Case {
        Multimeter::Model model;
        QString id;
        // The expectation, not an input: true means that neither a close icon nor a size line may
        // be there.
        bool brief;
    };
    for (const Case& c : { Case { Multimeter::Model::ColourScreen, QStringLiteral("H5A0000001"), true },
             Case { Multimeter::Model::NoLcd, QStringLiteral("H4A0000001"), false } }) {
        SCOPED_TRACE(c.id.toStdString());
        MeasuringPanelView view(Multimeter::family(c.model), dcDevice(c.id, QStringLiteral("Meter")), nullptr,
            PageServices::fromRegistry());
        // Both models are fed the same measurement type, so differences between the dialogs come
        // from the family and not from the reading.
        view.core().acceptReading(std::make_shared<MultimeterNoLcdMeasurement>(
            c.id, QDateTime::currentDateTime(), MultimeterNoLcdFields { 0, 1, 0, 1234567, 0 }));
        // Returns once the save coroutine has finished, so the dialog can be looked up straight
        // afterwards.
        testsupport::runTask(PanelExport::saveToFile(&view, view.core()));
        const QList<SaveSuccessDialog*> dialogs = view.window()->findChildren<SaveSuccessDialog*>();
        // findChildren returns every match, so this also fails if one save opened two dialogs.
        ASSERT_EQ(dialogs.size(), 1);
        SaveSuccessDialog* dialog = dialogs.first();
        EXPECT_EQ(dialog->width(), 400);
        EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("directoryLabel")), nullptr);
        EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel")), nullptr);
        EXPECT_NE(dialog->findChild<QPushButton*>(QStringLiteral("openFolderButton")), nullptr);
        // Compares presence with expectation in one step: for a brief dialog the left side must be
        // false, otherwise true.
        EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("closeButton")) != nullptr, !c.brief);
        bool sizeLine = false;
        // The size line is recognised by its English text, in whichever label it stands, so the
        // check depends on the English locale.
        for (const QLabel* l : dialog->findChildren<QLabel*>())
            sizeLine = sizeLine || l->text().startsWith(QStringLiteral("File Size"));
        EXPECT_EQ(sizeLine, !c.brief);
        dialog->close();
        // Deleting the dialog takes it out of its Qt parent's list of children, so the view does
        // not delete it a second time at the end of the pass.
        delete dialog;
    }
    qunsetenv("CORVANE_DOCUMENTS_DIR");
}

// A page closed while its file is written: the file stays and no dialog
// opens over what is shown next.
TEST_F(PanelDialogs, ASaveThatEndsAfterItsPageClosedOpensNoDialog)
{
    QTemporaryDir documents;
    qputenv("CORVANE_DOCUMENTS_DIR", documents.path().toUtf8());
    const auto reset = qScopeGuard([] { qunsetenv("CORVANE_DOCUMENTS_DIR"); });
    for (Multimeter::Model model : { Multimeter::Model::NoLcd, Multimeter::Model::ColourScreen }) {
        const QString id = Multimeter::traits(model).modelCode + QStringLiteral("A0000001");
        SCOPED_TRACE(id.toStdString());
        // Held by a unique_ptr because the test has to destroy the view while the save is still
        // under way.
        auto view = std::make_unique<MeasuringPanelView>(Multimeter::family(model),
            dcDevice(id, QStringLiteral("Meter")), nullptr, PageServices::fromRegistry());
        view->show();
        view->core().acceptReading(std::make_shared<MultimeterNoLcdMeasurement>(
            id, QDateTime::currentDateTime(), MultimeterNoLcdFields { 0, 1, 0, 1234567, 0 }));
        // A QCoro task starts running when it is called, so the save is already under way when the
        // view is destroyed on the next line. From then on the coroutine must use neither the view
        // pointer nor the reference to its core, since both are gone.
        QCoro::Task<void> saving = PanelExport::saveToFile(view.get(), view->core());
        view.reset();
        // Runs the rest of the save to its end. Without this the checks below would look before
        // the coroutine had a chance to open a dialog.
        testsupport::runTask(std::move(saving));
        // The view is gone and cannot be searched, so the application's top-level windows are gone
        // through instead.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<SaveSuccessDialog*>(w), nullptr);
        // The file lies in a folder named after the device id. QDir::Files leaves out "." and
        // "..", so the count of 1 is the exported file itself.
        EXPECT_EQ(
            QDir(documents.path() + QStringLiteral("/csv_files/") + id).entryList(QDir::Files).size(), 1);
    }
}

// The desktop save dialog of both multimeters, in every language: under
// "Storage Location:" a box that holds, one under the other, "Directory:",
// the folder, "File Name:" and the file's name, each on a line of its own.
TEST_F(PanelDialogs, TheSaveDialogStandsEachLabelOverItsValue)
{
    QTemporaryDir documents;
    qputenv("CORVANE_DOCUMENTS_DIR", documents.path().toUtf8());
    const auto reset = qScopeGuard([] {
        qunsetenv("CORVANE_DOCUMENTS_DIR");
        AppTranslations::setLocale(std::nullopt);
    });
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" })
        for (Multimeter::Model model : { Multimeter::Model::NoLcd, Multimeter::Model::ColourScreen }) {
            const QString id = Multimeter::traits(model).modelCode + QStringLiteral("A0000001");
            SCOPED_TRACE(testing::Message() << locale << " " << id.toStdString());
            AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
            MeasuringPanelView view(Multimeter::family(model), dcDevice(id, QStringLiteral("Meter")), nullptr,
                PageServices::fromRegistry());
            view.core().acceptReading(std::make_shared<MultimeterNoLcdMeasurement>(
                id, QDateTime::currentDateTime(), MultimeterNoLcdFields { 0, 1, 0, 1234567, 0 }));
            testsupport::runTask(PanelExport::saveToFile(&view, view.core()));
            const QList<SaveSuccessDialog*> dialogs = view.window()->findChildren<SaveSuccessDialog*>();
            ASSERT_EQ(dialogs.size(), 1);
            // Takes over the dialog from its Qt parent. Declared after the view, it is deleted
            // first, which also removes it from the view's children.
            std::unique_ptr<SaveSuccessDialog> dialog(dialogs.first());
            // The labels need to be shown and laid out first: the filter below asks isVisible(),
            // and the order is read from their positions.
            dialog->show();
            QCoreApplication::processEvents();
            const QString folder = dialog->directoryText();
            ASSERT_FALSE(folder.isEmpty());
            // The labels of the box, top to bottom.
            QList<QLabel*> lines;
            // Just visible labels directly inside the box count, so the title and the caption
            // above the box stay out of the list.
            for (QLabel* l : dialog->findChildren<QLabel*>())
                if (l->isVisible() && l->parentWidget()->objectName() == QStringLiteral("fileBox"))
                    lines << l;
            // findChildren follows the object tree, not the screen. Sorting by the y position in
            // the dialog turns labels at 12, 60 and 30 into 12, 30, 60.
            std::sort(lines.begin(), lines.end(), [&](QLabel* a, QLabel* b) {
                return a->mapTo(dialog.get(), QPoint()).y() < b->mapTo(dialog.get(), QPoint()).y();
            });
            // Guards the indexes 0 to 3 used below; further lines under the file name are allowed.
            ASSERT_GE(lines.size(), 4);
            // Takes out zero-width spaces (U+200B). They are invisible and let a long path or name
            // wrap, but would make an exact comparison fail.
            auto plain = [](const QLabel* l) { return QString(l->text()).remove(QChar(0x200B)); };
            EXPECT_EQ(plain(lines[0]), tr_("directory"));
            EXPECT_EQ(plain(lines[1]), folder);
            EXPECT_EQ(plain(lines[2]), tr_("file_name"));
            // Fixes the id in front and the extension at the end; what stands between them in the
            // file name is left open.
            EXPECT_TRUE(plain(lines[3]).startsWith(id + QLatin1Char('_'))) << plain(lines[3]).toStdString();
            EXPECT_TRUE(plain(lines[3]).endsWith(QStringLiteral(".csv")));
            // Each label must start at or below the bottom of the one before: after a label at y =
            // 12 with height 18, the next may start at 30 or lower. Two labels side by side would
            // fail.
            for (int i = 1; i < 4; ++i)
                EXPECT_GE(lines[i]->mapTo(dialog.get(), QPoint()).y(),
                    lines[i - 1]->mapTo(dialog.get(), QPoint()).y() + lines[i - 1]->height())
                    << i;
            dialog->close();
        }
}

// With the broker down nothing leaves, yet "Complete Settings" (and the
// reset's confirm) waits as for a silent device: its controls disabled, no
// toast at once, then the time-out's toast and the controls usable again.
TEST_F(PanelDialogs, WithTheBrokerDownEachToolWaitsOutItsTimeOutWithItsControlsDisabled)
{
    // The registry takes ownership and hands back a plain pointer. The service is put there before
    // the pages are built from the registry, and it is not connected to a broker.
    MqttMessageService* mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
    ASSERT_FALSE(mqtt->isConnected());
    // Collects the query and confirm buttons by their translated texts, and the buttons without
    // text. Other push buttons may stay usable during the wait and are left out.
    const auto buttonsOf = [](QWidget& page) {
        QList<QPushButton*> out;
        for (QPushButton* b : page.findChildren<QPushButton*>())
            if (b->text() == tr_("query_params") || b->text() == tr_("complete_settings")
                || b->text().isEmpty())
                out.append(b);
        return out;
    };
    struct Case {
        const char* name;
        // Returns a new page without a parent; the loop takes ownership of it with a unique_ptr.
        std::function<DeviceSettingPage*()> make;
        std::function<QList<QWidget*>(DeviceSettingPage&)> inputs;
    };
    const Case cases[] = {
        { "three-phase transformer",
            [] {
                return new CurrentTransformerPage(QStringLiteral("A8A0000001"),
                    CurrentTransformerSetup::threePhase(), nullptr, PageServices::fromRegistry());
            },
            [](DeviceSettingPage& p) {
                // The cast holds because this function is called just with the page that the same
                // case's make function created.
                return QList<QWidget*> { static_cast<CurrentTransformerPage&>(p).selector(0) };
            } },
        { "measurement offsets",
            [] {
                return new DCCollectMeasureOffsetPage(
                    QStringLiteral("D4A0000001"), DeviceSettings(), nullptr, PageServices::fromRegistry());
            },
            [](DeviceSettingPage& p) {
                QList<QWidget*> out;
                for (QLineEdit* e : p.findChildren<QLineEdit*>())
                    out.append(e);
                return out;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below must cover this page alone.
        toasts.toasts.clear();
        std::unique_ptr<DeviceSettingPage> page(c.make());
        // Shortens the wait and has to come before onConfirm(), which starts it.
        page->model()->setTimeoutMs(300);
        page->resize(1200, 800);
        page->show();
        QApplication::processEvents();
        const QList<QWidget*> inputs = c.inputs(*page);
        ASSERT_FALSE(inputs.isEmpty());
        // Called directly, and no event loop runs before the checks that follow, so the time-out
        // cannot have fired yet when they look for the busy state.
        page->onConfirm();
        EXPECT_TRUE(page->isSaving());
        // value(0) gives an empty pair for an empty list, whereas operator[] requires the index to
        // exist.
        EXPECT_TRUE(toasts.toasts.isEmpty()) << toasts.toasts.value(0).second.toStdString();
        for (QWidget* w : inputs)
            EXPECT_FALSE(w->isEnabled());
        for (QPushButton* b : buttonsOf(*page))
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        // Runs the event loop until the toast arrives. The 5 s are an upper bound, generous
        // against the 300 ms set above.
        QTRY_VERIFY_WITH_TIMEOUT(!toasts.toasts.isEmpty(), 5000);
        EXPECT_EQ(toasts.toasts.size(), 1);
        EXPECT_EQ(toasts.toasts[0].first, ToastUtil::Kind::Error);
        EXPECT_EQ(toasts.toasts[0].second, "Set timeout, please retry");
        EXPECT_FALSE(page->isSaving());
        // A time-out leaves the page open with its inputs enabled, so the user can confirm again.
        EXPECT_TRUE(page->isVisible());
        for (QWidget* w : inputs)
            EXPECT_TRUE(w->isEnabled());
    }

    // The three-phase energy reset: its 5 s, then "operation_timeout".
    toasts.toasts.clear();
    EnergyZeroConfirmDialog dialog(QStringLiteral("A8A0000001"), EnergyZeroConfirmDialog::kThreePhaseCommand);
    dialog.show();
    QApplication::processEvents();
    dialog.onConfirm();
    EXPECT_TRUE(dialog.isBusy());
    EXPECT_TRUE(toasts.toasts.isEmpty()) << toasts.toasts.value(0).second.toStdString();
    EXPECT_FALSE(dialog.confirmButton()->isEnabled());
    EXPECT_FALSE(dialog.cancelButton()->isEnabled());
    // The dialog's 5 s are not shortened here, hence the larger bound.
    QTRY_VERIFY_WITH_TIMEOUT(!toasts.toasts.isEmpty(), 8000);
    EXPECT_EQ(toasts.toasts.size(), 1);
    EXPECT_EQ(toasts.toasts[0].second, "Operation timeout, please retry");
    EXPECT_FALSE(dialog.isBusy());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.confirmButton()->isEnabled());
}

// The single-phase panels' save dialog, in both themes and the three
// languages, its content 400 wide: the title at 18 bold, "storage_location" at 14 medium, the box in
// the text colour at 5 % with corners of 8, its labels at 12 in the text
// colour at 70 %, the folder and the name at 13, the button on the accent.
TEST_F(PanelDialogs, TheSinglePhaseSaveDialogDrawsItsTextsInTheTextColoursTints)
{
    QTemporaryDir documents;
    qputenv("CORVANE_DOCUMENTS_DIR", documents.path().toUtf8());
    const auto reset = qScopeGuard([] {
        qunsetenv("CORVANE_DOCUMENTS_DIR");
        AppTranslations::setLocale(std::nullopt);
        AppTheme::setCurrentDark(false);
    });
    const QString id = QStringLiteral("A6A0000001");
    for (const bool dark : { false, true })
        for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
            SCOPED_TRACE(std::string(locale) + (dark ? " dark" : " light"));
            AppTheme::setCurrentDark(dark);
            AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
            // Taken after the theme is switched, so that the expected colours belong to this pass.
            const AppThemeExtension& ext = AppThemeExtension::current();
            MeasuringPanelView view(SinglePhaseACCollect::family(), dcDevice(id, QStringLiteral("Meter")),
                nullptr, PageServices::fromRegistry());
            view.core().acceptReading(
                std::make_shared<SinglePhaseACMeasurement>(id, QDateTime::currentDateTime(),
                    SinglePhaseACFields { 229800000, 1234567890, 283456, 460000, 950, 123456, 5000 }));
            testsupport::runTask(PanelExport::saveToFile(&view, view.core()));
            const QList<SaveSuccessDialog*> dialogs = view.window()->findChildren<SaveSuccessDialog*>();
            ASSERT_EQ(dialogs.size(), 1);
            std::unique_ptr<SaveSuccessDialog> dialog(dialogs.first());
            dialog->show();
            QCoreApplication::processEvents();
            // Finds a label by name and polishes it, because style sheet fonts and colours are in
            // place only after polishing. ASSERT cannot be used in a lambda that returns a value,
            // so a missing label is reported here and the callers assert the pointer.
            const auto label = [&](const char* name) {
                auto* l = dialog->findChild<QLabel*>(QLatin1String(name));
                EXPECT_NE(l, nullptr) << name;
                if (l)
                    l->ensurePolished();
                return l;
            };
            QLabel* title = label("saveTitle");
            ASSERT_NE(title, nullptr);
            // QFontInfo reports the size really used; QFont::pixelSize() gives -1 for a font set
            // in points.
            EXPECT_EQ(QFontInfo(title->font()).pixelSize(), 18);
            EXPECT_TRUE(title->font().bold());
            QLabel* location = label("storageLabel");
            ASSERT_NE(location, nullptr);
            EXPECT_EQ(QFontInfo(location->font()).pixelSize(), 14);
            EXPECT_EQ(location->font().weight(), QFont::Medium);
            QColor faint = ext.textColor;
            // An alpha of 0.7 is about 179 of 255. The comparison below uses rgba(), since rgb()
            // would drop the alpha and accept the full text colour.
            faint.setAlphaF(0.7f);
            for (const char* name : { "directoryKey", "fileNameKey", "fileSizeLabel" }) {
                QLabel* l = label(name);
                ASSERT_NE(l, nullptr);
                EXPECT_EQ(QFontInfo(l->font()).pixelSize(), 12) << name;
                EXPECT_EQ(l->palette().color(QPalette::WindowText).rgba(), faint.rgba()) << name;
            }
            for (const char* name : { "directoryLabel", "fileNameLabel" }) {
                QLabel* l = label(name);
                ASSERT_NE(l, nullptr);
                EXPECT_EQ(QFontInfo(l->font()).pixelSize(), 13) << name;
            }
            const QImage shot = dialog->grab().toImage();
            // The grabbed image is in device pixels while widget geometry is in logical ones, so
            // each coordinate is multiplied by the ratio: x = 10 is read at 20 on a ratio of 2.
            const int dpr = int(shot.devicePixelRatio());
            auto* box = dialog->findChild<QWidget*>(QStringLiteral("fileBox"));
            ASSERT_NE(box, nullptr);
            const QRect b(box->mapTo(dialog.get(), QPoint(0, 0)), box->size());
            // The dialog's own colour, read 2 units in from its left side and just above the box.
            const QColor ground = shot.pixelColor(2 * dpr, (b.top() - 2) * dpr);
            // In the box's margin, beside its lines.
            const QColor inBox = shot.pixelColor((b.left() + 3) * dpr, (b.center().y()) * dpr);
            // Blends ink over an opaque ground, channel by channel. Black at 0.05 over white gives
            // 255 * 0.95 = 242.25, rounded to 242.
            const auto over = [](QColor ink, QColor under, double a) {
                return QColor(int(std::lround(ink.red() * a + under.red() * (1 - a))),
                    int(std::lround(ink.green() * a + under.green() * (1 - a))),
                    int(std::lround(ink.blue() * a + under.blue() * (1 - a))));
            };
            const QColor want = over(ext.textColor, ground, 0.05);
            // Sums the differences of the three channels; 6 leaves about 2 per channel for
            // rounding in the painting.
            EXPECT_LE(std::abs(inBox.red() - want.red()) + std::abs(inBox.green() - want.green())
                    + std::abs(inBox.blue() - want.blue()),
                6)
                << inBox.name().toStdString() << " for " << want.name().toStdString();
            auto* open = dialog->findChild<QPushButton*>(QStringLiteral("openFolderButton"));
            ASSERT_NE(open, nullptr);
            const QRect o(open->mapTo(dialog.get(), QPoint(0, 0)), open->size());
            // Read 8 units in from the left on the middle row, clear of the corners. The match is
            // exact, so the button has to be a plain fill of the accent colour there.
            EXPECT_EQ(
                shot.pixelColor((o.left() + 8) * dpr, o.center().y() * dpr).rgb(), ext.accentColor.rgb());
            // The content 400 wide, the dialog's margins round it: the box and
            // the button across it.
            EXPECT_EQ(b.width(), 400);
            EXPECT_EQ(o.width(), 400);
            EXPECT_EQ(o.left(), b.left());
            dialog->close();
        }
}

} // namespace panel_dialogs_test
