// The phone's "/measurement_panel": every code of the catalogue opens its
// family's mobile panel, codes outside it (a one-character id's "UNKNOWN"
// included) the no-display multimeter's, and a route without a device the
// error page, with no live core behind it.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/relay/relay_panel_core.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/terminal/uart_terminal.h"
#include "utils/families/family_catalogue.h"
#include "utils/families/family_pages.h"
#include "views/mobile/mobile_page_set.h"
#include "views/mobile/panels/bus_terminal/uart_rs485_panel_mobile_page.h"
#include "views/mobile/panels/measurement_panel_mobile_page.h"
#include "views/mobile/panels/mobile_panel_page.h"
#include "views/mobile/panels/relay/relay_panel_mobile_page.h"
#include "views/mobile/panels/signal_source/signal_source_panel_mobile_page.h"
#include "views/placeholder_page.h"
#include "widgets/bottom_sheet.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/mobile_file_sheet.h"
#include "widgets/panel/mobile_other_settings_page.h"
#include "widgets/panel/mobile_panel_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QHash>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace mobile_page_set_test
{

using namespace paneltest;

namespace
{

// The mobile page of each model code.
const QHash<QString, QString>& mobilePanels()
{
    // Built on the first call and shared by reference afterwards. The keys are bare two-character
    // codes, and several may name one page, as D4, D5 and D6 do. A code new to the catalogue needs
    // a row here, or the first test stops at it.
    static const QHash<QString, QString> pages {
        { "H4", "MultimeterNolcdPanelMobilePage" },
        { "H5", "MultimeterColorscreenPanelMobilePage" },
        { "D7", "MultiChannelDCCollectPanelMobilePage" },
        { "D3", "SingleVoltageCollectPanelMobilePage" },
        { "A3", "SingleVoltageCollectPanelMobilePage" },
        { "D4", "DCCollectPanelMobilePage" },
        { "D5", "DCCollectPanelMobilePage" },
        { "D6", "DCCollectPanelMobilePage" },
        { "D9", "D9TransmitterPanelMobilePage" },
        { "D8", "BattCollectPanelMobilePage" },
        { "A6", "SinglePhaseACCollectPanelMobilePage" },
        { "A7", "SinglePhaseACCollectPanelMobilePage" },
        { "A8", "ThreePhaseACCollectPanelMobilePage" },
        { "A9", "ThreePhaseACA9CollectPanelMobilePage" },
        { "E5", "TwoChannelTemperaturePanelMobilePage" },
        { "E6", "TempHumidityPanelMobilePage" },
        { "G4", "SignalSourcePanelMobilePage" },
        { "R5", "RelayPanelMobilePage" },
        { "U4", "UartRs485PanelMobilePage" },
    };
    return pages;
}

// The phone panels on the template (the G4, U4 and R5 pages stand off it).
const QStringList kBuilt { "DCCollectPanelMobilePage", "MultiChannelDCCollectPanelMobilePage",
    "D9TransmitterPanelMobilePage", "SingleVoltageCollectPanelMobilePage",
    "SinglePhaseACCollectPanelMobilePage", "TwoChannelTemperaturePanelMobilePage",
    "TempHumidityPanelMobilePage", "ThreePhaseACCollectPanelMobilePage",
    "ThreePhaseACA9CollectPanelMobilePage", "BattCollectPanelMobilePage", "MultimeterNolcdPanelMobilePage",
    "MultimeterColorscreenPanelMobilePage" };

class MobilePageSetTest : public OfflinePanelTest
{
protected:
    // The way in and out of each test: argument is set before a page is constructed, since the
    // constructor is handed no device, and pops tells how many back steps left the panel.
    RecordingRouter router;
};

}

TEST_F(MobilePageSetTest, EveryCodeOpensItsFamilysPanelAndOtherCodesTheMultimeters)
{
    struct Case {
        // The full device id, not only the code, because the page has to work the code out by
        // itself.
        QString id;
        QString page;
    };
    QList<Case> cases;
    for (const QString& code : FamilyCatalogue::modelCodes()) {
        ASSERT_TRUE(mobilePanels().contains(code)) << "a code without a mobile page: " << code.toStdString();
        // The code becomes a full id by a fixed tail, so "D7" is opened as "D7A0000001".
        cases.append({ code + QStringLiteral("A0000001"), mobilePanels().value(code) });
    }
    // The loop has shown that each catalogue code is in the table; equal sizes then show that the
    // table holds no code the catalogue lacks.
    ASSERT_EQ(cases.size(), mobilePanels().size());
    // The code is the id's first two characters upper-cased; shorter ids read "UNKNOWN".
    cases.append({ QStringLiteral("d4a0000001"), QStringLiteral("DCCollectPanelMobilePage") });
    cases.append({ QStringLiteral("D"), QStringLiteral("MultimeterNolcdPanelMobilePage") });
    // "Z1" has the normal length but is in no family, so this takes the fallback by an unlisted
    // code and not by a short id.
    cases.append({ QStringLiteral("Z1A0000001"), QStringLiteral("MultimeterNolcdPanelMobilePage") });
    // Only the first two characters count, so this id reads as the code "UN", which is also
    // unlisted; the word itself has no special effect here.
    cases.append({ QStringLiteral("UNKNOWN001"), QStringLiteral("MultimeterNolcdPanelMobilePage") });
    for (const Case& c : cases) {
        const DeviceModel device = dcDevice(c.id, QStringLiteral("Bench ") + c.id);
        SCOPED_TRACE((c.id + QLatin1Char('/') + device.deviceType).toStdString());
        // Has to come before the page below is constructed, as the content is already checked
        // right after the constructor.
        router.argument = QVariant::fromValue(device);
        MeasurementPanelMobilePage page(PageServices {});
        EXPECT_EQ(page.panelName(), c.page);
        QWidget* content = page.content();
        ASSERT_NE(content, nullptr);
        // The content is a direct child of the route's page, so Qt's ownership deletes it with the
        // page at the end of each round.
        EXPECT_EQ(content->parentWidget(), &page);
        if (c.page == QLatin1String("SignalSourcePanelMobilePage")) {
            // Off the template: the page is its controller's view.
            auto* source = qobject_cast<SignalSourcePanelMobilePage*>(content);
            ASSERT_NE(source, nullptr) << content->metaObject()->className();
            // Fatal on purpose: the next line dereferences the optional, which is undefined when
            // it is empty.
            ASSERT_TRUE(source->controller().device().has_value());
            EXPECT_EQ(source->controller().device()->deviceId, c.id);
        } else if (c.page == QLatin1String("UartRs485PanelMobilePage")) {
            auto* terminal = qobject_cast<UartRs485PanelMobilePage*>(content);
            ASSERT_NE(terminal, nullptr) << content->metaObject()->className();
            EXPECT_EQ(terminal->terminal().deviceId(), c.id);
        } else if (c.page == QLatin1String("RelayPanelMobilePage")) {
            auto* relay = qobject_cast<RelayPanelMobilePage*>(content);
            ASSERT_NE(relay, nullptr) << content->metaObject()->className();
            EXPECT_EQ(relay->core().device()->deviceId, c.id);
        } else if (kBuilt.contains(c.page)) {
            // The exact class name is compared, because the cast below accepts any subclass of
            // MobilePanelPage and would not notice one family's panel standing in for another's.
            EXPECT_EQ(QString::fromLatin1(content->metaObject()->className()), c.page);
            auto* panel = qobject_cast<MobilePanelPage*>(content);
            ASSERT_NE(panel, nullptr);
            ASSERT_TRUE(panel->core()->device().has_value());
            EXPECT_EQ(panel->core()->device()->deviceId, c.id);
            EXPECT_EQ(panel->bar()->title(), device.deviceName);
        } else {
            // Reached when mobilePanels() names a page that is neither in kBuilt nor one of the
            // three handled above. A new phone panel therefore needs an entry in kBuilt or a
            // branch of its own.
            ADD_FAILURE() << "a page the table does not know: " << content->metaObject()->className();
        }
        // Every family has its phone panel: no placeholder is left.
        EXPECT_EQ(qobject_cast<PlaceholderPage*>(content), nullptr) << content->metaObject()->className();
    }
    // Asks the page set directly with the word a too short id reads as, without building a page.
    EXPECT_EQ(MobilePageSet::pages().resolve(PageKind::LivePanel, QStringLiteral("UNKNOWN"))->pageClass,
        QStringLiteral("MultimeterNolcdPanelMobilePage"));
}

TEST_F(MobilePageSetTest, WithoutADeviceTheRouteShowsTheErrorPageAndNoPanel)
{
    // No argument, a value of the wrong type, and a string that looks like a valid id: the last
    // shows that the route wants a DeviceModel and does not look a device up by its id.
    for (const QVariant& argument : { QVariant(), QVariant(42), QVariant(QStringLiteral("D4A0000001")) }) {
        // An invalid QVariant has no type name, so the trace needs a word of its own for it.
        SCOPED_TRACE(argument.typeName() ? argument.typeName() : "none");
        router.argument = argument;
        MeasurementPanelMobilePage page(PageServices {});
        EXPECT_EQ(page.panelName(), QStringLiteral("DeviceArgumentErrorPage"));
        auto* error = qobject_cast<DeviceArgumentErrorPage*>(page.content());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->titleKey(), QStringLiteral("measurement_panel"));
        // findChildren searches the whole tree below the page, so a core or panel left anywhere
        // under it would be found, not only one shown as content.
        EXPECT_TRUE(page.findChildren<MeasuringPanelBase*>().isEmpty());
        EXPECT_TRUE(page.findChildren<MobilePanelPage*>().isEmpty());
    }
}

TEST_F(MobilePageSetTest, TheSetHasALivePanelForEveryFamilyOfTheTable)
{
    for (const FamilyPages& row : FamilyPageTable::rows()) {
        SCOPED_TRACE(row.familyId.toStdString());
        const PageFactory* f = MobilePageSet::pages().find(PageKind::LivePanel, row.familyId);
        ASSERT_NE(f, nullptr);
        // Only tests that the factory holds something to call; nothing is built here.
        EXPECT_TRUE(bool(f->make));
    }
}

// The settings page's family entries open that family's device tool over the
// panel: the pages on the panel's stack, the dialogs over the page.
TEST_F(MobilePageSetTest, EachFamilysSettingsEntryOpensItsTool)
{
    // The key alone does not decide the tool: "set_measure_offset" opens one page for D4 and
    // another for D9, and "reset_total_energy" one dialog for D7 and another for A6, while
    // "measurement_zero" shares its dialog.
    const struct {
        const char* id;
        const char* key;
        const char* tool;
    } cases[] = {
        { "D6A0000001", "set_shunt", "SetDccjSampRMobilePage" },
        { "D4A0000001", "measurement_zero", "MobileZeroConfirmDialog" },
        { "D4A0000001", "set_measure_offset", "DCCollectMeasureOffsetMobilePage" },
        { "D7A0000001", "set_voltage_current_range", "SetVoltageCurrentRangeMobilePage" },
        { "D7A0000001", "reset_total_energy", "MultiChannelDCEnergyResetMobileDialog" },
        { "D9A0000001", "measurement_zero", "MobileZeroConfirmDialog" },
        { "D9A0000001", "set_measure_offset", "D9TransmitterMeasureOffsetMobilePage" },
        { "D3A0000001", "set_outage_report", "SingleVoltageOutageSettingsMobilePage" },
        { "A7A0000001", "set_current_transformer", "CurrentTransformerMobilePage" },
        { "A6A0000001", "reset_total_energy", "EnergyZeroConfirmMobileDialog" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + ' ' + c.key);
        router.argument = QVariant::fromValue(dcDevice(QString::fromLatin1(c.id), QStringLiteral("Bench")));
        MeasurementPanelMobilePage page(PageServices {});
        auto* panel = qobject_cast<MobilePanelPage*>(page.content());
        ASSERT_NE(panel, nullptr);
        // The view's signal stands in for a tap on its settings button. The page is looked up on
        // the next line without an event loop in between, so the panel must create it while the
        // signal is being handled.
        emit panel->view()->settingsAsked();
        auto* settings = panel->findChild<MobileOtherSettingsPage*>();
        ASSERT_NE(settings, nullptr);
        QAbstractButton* entry = settings->rowButton(QString::fromLatin1(c.key));
        ASSERT_NE(entry, nullptr);
        // The tool is searched for as soon as click() returns, so it must open without blocking; a
        // dialog run by exec() would hold the test here.
        entry->click();
        const QList<QWidget*> opened = panel->findChildren<QWidget*>();
        // Comparing class names lets one check serve pages and dialogs alike, wherever they hang
        // below the panel, without a header for each tool.
        const bool found = std::any_of(opened.begin(), opened.end(),
            [&](QWidget* w) { return QString::fromLatin1(w->metaObject()->className()) == c.tool; });
        EXPECT_TRUE(found);
    }
}

// A back step closes one layer: the other-settings page (by its arrow or a
// back key) and the file sheet each close alone and leave the panel with its
// core; only a back step on the bare panel leaves it.
TEST_F(MobilePageSetTest, ABackStepClosesTheTopLayerOnlyAndLeavesThePanelLast)
{
    for (const char* id :
        { "D4A0000001", "D6A0000001", "A9A0000001", "E6A0000001", "D8A0000001", "H5A0000001" }) {
        SCOPED_TRACE(id);
        // The router outlives the rounds of this loop, so the pop left by the previous id has to
        // be cleared.
        router.pops = 0;
        router.argument = QVariant::fromValue(dcDevice(QString::fromLatin1(id), QStringLiteral("Bench")));
        MeasurementPanelMobilePage page(PageServices {});
        auto* panel = qobject_cast<MobilePanelPage*>(page.content());
        ASSERT_NE(panel, nullptr);
        // A QPointer turns null when its object is deleted, so it can tell later whether closing a
        // layer took the core along.
        QPointer<MeasuringPanelBase> core(panel->core());

        // The second round also shows that the settings page opens again after it was closed by
        // its arrow.
        for (bool byKey : { false, true }) {
            emit panel->view()->settingsAsked();
            QPointer<MobileOtherSettingsPage> settings = panel->findChild<MobileOtherSettingsPage*>();
            ASSERT_NE(settings, nullptr);
            if (byKey) {
                // The key is sent to the settings page itself, whichever widget has the focus.
                QTest::keyClick(settings, Qt::Key_Escape);
            } else {
                auto* bar = settings->findChild<PageAppBar*>();
                ASSERT_NE(bar, nullptr);
                bar->backButton()->click();
            }
            // An object released with deleteLater() lives until its deferred delete event is
            // handled, and no event loop runs here. Delivering those events now lets the pointer
            // turn null, and keeps the next findChild from returning the closed page.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(settings.isNull());
            EXPECT_EQ(router.pops, 0);
            EXPECT_FALSE(core.isNull());
        }

        emit panel->view()->filesAsked();
        auto* files = panel->findChild<MobileFileSheet*>();
        ASSERT_NE(files, nullptr);
        // Held by a QPointer because closing may delete the sheet; the check after the key accepts
        // a sheet that is gone as well as one that is merely closed, and tests for null first.
        QPointer<BottomSheet> sheet = files->sheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->isOpen());
        // Sent to the panel and not to the sheet: the panel has to see that a layer is open above
        // it and close that one instead of leaving.
        QTest::keyClick(panel, Qt::Key_Escape);
        EXPECT_TRUE(sheet.isNull() || !sheet->isOpen());
        EXPECT_EQ(router.pops, 0);

        // The same key on the same widget, now with nothing on top, so this time the step reaches
        // the router, exactly once.
        QTest::keyClick(panel, Qt::Key_Escape);
        EXPECT_EQ(router.pops, 1);
    }
}

// An entry is one tap target: a tap on its text does what its control does
// (a switch moves, an arrow entry opens its tool); the title stands centred
// on the header colours.
TEST_F(MobilePageSetTest, AnEntrysTextIsPartOfItsTapTarget)
{
    router.argument = QVariant::fromValue(dcDevice(QStringLiteral("D4A0000001"), QStringLiteral("Bench")));
    MeasurementPanelMobilePage page(PageServices {});
    auto* panel = qobject_cast<MobilePanelPage*>(page.content());
    ASSERT_NE(panel, nullptr);
    emit panel->view()->settingsAsked();
    auto* settings = panel->findChild<MobileOtherSettingsPage*>();
    ASSERT_NE(settings, nullptr);
    auto* bar = settings->findChild<PageAppBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->hasHeaderLook());

    // Only a change from this state is checked, so the test does not depend on the switch's
    // default.
    const bool before = settings->switchState(QStringLiteral("mark_no_remark"));
    // The entry's key is also the object name of its text, which is how the text is found apart
    // from the control.
    auto* markText = settings->findChild<QWidget*>(QStringLiteral("mark_no_remark"));
    ASSERT_NE(markText, nullptr);
    // Without a position, mouseClick hits the middle of the widget, so the tap lands on the text
    // itself.
    QTest::mouseClick(markText, Qt::LeftButton);
    EXPECT_NE(settings->switchState(QStringLiteral("mark_no_remark")), before);

    auto* zeroText = settings->findChild<QWidget*>(QStringLiteral("measurement_zero"));
    ASSERT_NE(zeroText, nullptr);
    // The tool test above clicks the entry's button; here the text alone must lead to the same
    // dialog.
    QTest::mouseClick(zeroText, Qt::LeftButton);
    const QList<QWidget*> opened = panel->findChildren<QWidget*>();
    EXPECT_TRUE(std::any_of(opened.begin(), opened.end(), [](QWidget* w) {
        return QString::fromLatin1(w->metaObject()->className()) == QLatin1String("MobileZeroConfirmDialog");
    }));
}

}
