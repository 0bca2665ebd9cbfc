// How the phone's setting pages, sheets and dialogs look on a 375 × 812
// screen, with real widgets: the other-settings page's switches and arrows
// over the families that show them, the ring a button shows in place of its
// label while a sent command waits for its answer (on a real broker, the
// device silent), the unit beside the typed interval, the shunt card and the
// energy reset's scrolling warning.
#include "controllers/page_services.h"
#include "controllers/panel/families/ac_shared/ac_energy_zero.h"
#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"
#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "controllers/panel/families/dc/dc_zero_model.h"
#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/families/single_phase_ac/single_phase_ac_collect_panel_logic.h"
#include "controllers/panel/families/temperature/temperature_collect_panel_logic.h"
#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/sampling_interval_model.h"
#include "models/dc_measurements.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/mobile/panels/ac_shared/energy_zero_confirm_mobile_dialog.h"
#include "views/mobile/panels/dc/dc_collect_measure_offset_mobile_page.h"
#include "views/mobile/panels/dc/set_dccj_samp_r_mobile_page.h"
#include "views/mobile/panels/transmitter/d9_transmitter_measure_offset_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/busy_ring.h"
#include "widgets/panel/mark_note_dialog.h"
#include "widgets/panel/mobile_other_settings_page.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/mobile_sampling_sheet.h"
#include "widgets/panel/mobile_setting_parts.h"
#include "widgets/panel/panel_marking.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace mobile_setting_looks_test
{

namespace
{

void applyTestTheme(bool dark)
{
    AppTheme::setCurrentDark(dark);
    qApp->setPalette(AppTheme::current().palette());
    qApp->setStyleSheet(AppTheme::current().styleSheet());
}

struct Screen : QWidget {
    Screen()
    {
        setAttribute(Qt::WA_StyledBackground);
        resize(375, 812);
        show();
        QApplication::processEvents();
    }
};

// `top` drawn over the opaque `bottom`.
QColor over(const QColor& top, const QColor& bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a),
        top.greenF() * a + bottom.greenF() * (1 - a), top.blueF() * a + bottom.blueF() * (1 - a));
}

::testing::AssertionResult near(const QColor& seen, const QColor& want)
{
    const int d = std::max({ std::abs(seen.red() - want.red()), std::abs(seen.green() - want.green()),
        std::abs(seen.blue() - want.blue()) });
    if (d <= 6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "seen " << seen.name().toStdString() << ", want " << want.name().toStdString();
}

QColor faint(QColor c)
{
    c.setAlphaF(0.1);
    return c;
}

// The switch as it paints itself over the page's background.
QImage paintedOn(ToggleSwitch* sw, const QColor& background)
{
    QImage img(sw->size(), QImage::Format_ARGB32);
    img.fill(background);
    sw->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

const QString kD4 = QStringLiteral("D4A1000001");
const QString kD6 = QStringLiteral("D6A1000001");
const QString kD8 = QStringLiteral("D8A1000001");
const QString kA9 = QStringLiteral("A9A1000001");

class MobileSettingLooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        applyTestTheme(false);
    }
    void TearDown() override
    {
        applyTestTheme(false);
        Registry::resetInstance();
    }
    testsupport::ToastRecorder toasts;
};

}

// Every switch of the page drawn at 0.8 scale in 40 × 20: off, a 0xFFBDBDBD
// thumb on a track in the text colour at 10 % with an outline of the same;
// on, the accent track without an outline. Every arrow 16. In both themes,
// over the families whose page the phone shows.
TEST_F(MobileSettingLooks, TheSettingsSwitchesAreCompactAndTheArrowsSixteen)
{
    struct Case {
        const char* name;
        const PanelCoreFamily* family;
        QString device;
    };
    const QList<Case> cases {
        { "D4", &DCCollect::coreFamily(), kD4 },
        { "D8", &BattCollect::coreFamily(), kD8 },
        { "A9", &ThreePhaseACCollect::coreFamily(ThreePhaseACCollect::Model::A9), kA9 },
        { "D7", &MultiChannelDCCollect::coreFamily(), QStringLiteral("D7A1000001") },
        { "E6", &TemperatureCollect::tempHumidityCoreFamily(PanelPlatform::Mobile),
            QStringLiteral("E6A1000001") },
    };
    for (const bool dark : { false, true }) {
        applyTestTheme(dark);
        const AppThemeExtension& ext = AppThemeExtension::current();
        const QColor bg = AppTheme::current().scaffoldBackground;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dark ? " dark" : " light"));
            Screen screen;
            MeasuringPanelBase core(
                *c.family, DeviceModel(c.device, "Bench", QString()), PanelPlatform::Mobile);
            auto* page = new MobileOtherSettingsPage(core, PageServices {}, &screen);
            page->open();
            QApplication::processEvents();
            auto* back = page->findChild<QToolButton*>(QStringLiteral("subPageBack"));
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->iconSize(), QSize(25, 25)) << "the back arrow";
            int switches = 0;
            for (const QString& key : page->entryKeys()) {
                SCOPED_TRACE(key.toStdString());
                QAbstractButton* b = page->rowButton(key);
                ASSERT_NE(b, nullptr);
                auto* sw = qobject_cast<ToggleSwitch*>(b);
                if (!sw) {
                    auto* arrow = qobject_cast<QToolButton*>(b);
                    ASSERT_NE(arrow, nullptr);
                    EXPECT_EQ(arrow->iconSize(), QSize(16, 16));
                    continue;
                }
                ++switches;
                EXPECT_EQ(sw->size(), QSize(40, 20));
                // Only its look: the page's settings stay as they are.
                const QSignalBlocker quiet(sw);
                sw->setChecked(false);
                QImage off = paintedOn(sw, bg);
                EXPECT_TRUE(near(off.pixelColor(10, 10), QColor::fromRgba(0xFFBDBDBD))) << "off thumb";
                EXPECT_TRUE(near(off.pixelColor(30, 10), over(faint(ext.textColor), bg))) << "off track";
                EXPECT_TRUE(
                    near(off.pixelColor(20, 0), over(faint(ext.textColor), over(faint(ext.textColor), bg))))
                    << "off outline";
                sw->setChecked(true);
                QImage on = paintedOn(sw, bg);
                EXPECT_TRUE(near(on.pixelColor(8, 10), ext.accentColor)) << "on track";
                EXPECT_TRUE(near(on.pixelColor(20, 0), ext.accentColor)) << "no outline while on";
                EXPECT_TRUE(near(on.pixelColor(30, 10), Qt::white)) << "on thumb";
            }
            EXPECT_GE(switches, 2);
            core.close();
        }
    }
}

// The sampling sheet over the families that share it: a box 250 high on the
// card colour, the rule under the title 5 in from either side, the texts of
// the entry row at 14, and the confirm button 30 high on 0xFF49A1FF across
// the sheet's column.
TEST_F(MobileSettingLooks, TheSamplingSheetIsABoxOf250OnTheCardColour)
{
    struct Case {
        const char* name;
        const PanelCoreFamily* family;
        QString device;
    };
    const QList<Case> cases {
        { "D4", &DCCollect::coreFamily(), kD4 },
        { "D8", &BattCollect::coreFamily(), kD8 },
        { "A9", &ThreePhaseACCollect::coreFamily(ThreePhaseACCollect::Model::A9), kA9 },
    };
    for (const bool dark : { false, true }) {
        applyTestTheme(dark);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dark ? " dark" : " light"));
            Screen screen;
            MeasuringPanelBase core(
                *c.family, DeviceModel(c.device, "Bench", QString()), PanelPlatform::Mobile);
            MobileSamplingSheet* sheet = MobileSamplingSheet::openFor(c.family->sampling, core, &screen);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
            QApplication::processEvents();
            EXPECT_EQ(sheet->height(), 250);
            EXPECT_EQ(sheet->width(), 375);
            const QImage face = sheet->grab().toImage();
            EXPECT_TRUE(near(face.pixelColor(sheet->width() - 4, sheet->height() - 4),
                AppThemeExtension::current().cardBackgroundColor))
                << "the card colour";
            auto* rule = sheet->findChild<QFrame*>(QStringLiteral("samplingTitleRule"));
            ASSERT_NE(rule, nullptr);
            EXPECT_EQ(rule->height(), 1);
            EXPECT_EQ(rule->geometry().left(), 16 + 5);
            EXPECT_EQ(rule->geometry().right(), sheet->width() - 16 - 5 - 1);
            EXPECT_EQ(sheet->manualBox()->font().pixelSize(), 14);
            EXPECT_EQ(sheet->unitLabel()->font().pixelSize(), 14);
            QPushButton* confirm = sheet->confirmButton();
            EXPECT_EQ(confirm->height(), 30);
            EXPECT_EQ(confirm->width(), sheet->width() - 32);
            EXPECT_TRUE(near(confirm->grab().toImage().pixelColor(6, 15), QColor::fromRgba(0xFF49A1FF)));
            sheet->close();
            core.close();
        }
    }
}

// A tool whose button sends and waits: how it is built on the screen
// (with a short wait where it allows one; the button that sends, and
// `waiting` set), its label and the ring it shows meanwhile.
struct WaitingTool {
    const char* name;
    std::function<QPushButton*(QWidget* screen, std::function<bool()>& waiting)> open;
    QString label;
    int side;
    std::function<QColor()> colour;
    bool shortWait;
};

// The sampling sheets check the unit beside their typed interval; `core`
// holds the panel of the sheet open last.
QList<WaitingTool> waitingTools(const PageServices& services, std::unique_ptr<MeasuringPanelBase>& core)
{
    const auto sheet = [&core](const PanelCoreFamily& family, const QString& id, const QString& unit) {
        const PanelCoreFamily* f = &family;
        return [&core, f, id, unit](QWidget* screen, std::function<bool()>& waiting) -> QPushButton* {
            core = std::make_unique<MeasuringPanelBase>(
                *f, DeviceModel(id, "Bench", QString()), PanelPlatform::Mobile);
            MobileSamplingSheet* s = MobileSamplingSheet::openFor(f->sampling, *core, screen);
            if (!s)
                return nullptr;
            EXPECT_EQ(s->unitLabel()->text(), unit) << "the unit beside the typed interval";
            s->model()->setTimeoutMs(300);
            waiting = [model = QPointer<SamplingIntervalModel>(s->model())] {
                return model && model->isWaiting();
            };
            return s->confirmButton();
        };
    };
    return {
        { "D4 sampling sheet", sheet(DCCollect::coreFamily(), kD4, QStringLiteral("S")),
            tr_("complete_settings"), 16, [] { return QColor(Qt::white); }, true },
        { "D8 sampling sheet", sheet(BattCollect::coreFamily(), kD8, QStringLiteral("s")),
            tr_("complete_settings"), 16, [] { return QColor(Qt::white); }, true },
        { "A9 sampling sheet",
            sheet(ThreePhaseACCollect::coreFamily(ThreePhaseACCollect::Model::A9), kA9, QStringLiteral("S")),
            tr_("complete_settings"), 16, [] { return QColor(Qt::white); }, true },
        { "D6 shunt page",
            [services](QWidget* screen, std::function<bool()>& waiting) -> QPushButton* {
                auto* page = new SetDccjSampRMobilePage(kD6, screen, services);
                page->setGeometry(screen->rect());
                page->show();
                page->model()->setTimeoutMs(300);
                waiting
                    = [page = QPointer<SetDccjSampRMobilePage>(page)] { return page && page->isSaving(); };
                for (QPushButton* b : page->findChildren<QPushButton*>())
                    if (b->text() == tr_("complete_settings"))
                        return b;
                return nullptr;
            },
            tr_("complete_settings"), 16, [] { return QColor(Qt::white); }, true },
        { "D4 zero dialog",
            [](QWidget* screen, std::function<bool()>& waiting) -> QPushButton* {
                auto* d = new MobileZeroConfirmDialog(kD4, DCCollect::kZeroCommands, screen);
                d->show();
                d->model()->setTimeoutMs(300);
                waiting = [d = QPointer<MobileZeroConfirmDialog>(d)] { return d && d->isBusy(); };
                return d->confirmButton();
            },
            tr_("confirm_zero"), 16,
            [] {
                const AppThemeExtension& ext = AppThemeExtension::current();
                return readableOn(ext.accentColor, ext.cardBackgroundColor);
            },
            true },
        { "A9 energy reset",
            [](QWidget* screen, std::function<bool()>& waiting) -> QPushButton* {
                auto* d = new EnergyZeroConfirmMobileDialog(kA9, AcEnergyZero::kThreePhaseCommand, screen);
                d->show();
                waiting = [d = QPointer<EnergyZeroConfirmMobileDialog>(d)] { return d && d->isBusy(); };
                return d->confirmButton();
            },
            tr_("confirm_reset"), 18, [] { return AppThemeExtension::current().accentColor; }, false },
    };
}

// A command sent and awaited: the button's label gives way to a ring of
// stroke 2 (16 square on the pages and the sampling sheet, where it is white;
// 18 and in the accent colour for "confirm_reset"); the verdict brings the
// label back. The sheet's unit beside the typed interval, per family.
TEST_F(MobileSettingLooks, AButtonWaitingForItsAnswerShowsARingInPlaceOfItsLabel)
{
    testsupport::LivePeers peers;
    testsupport::LivePeers::Options o;
    o.devices = { kD4, kD6, kD8, kA9 };
    o.deviceClient = true; // records what is sent and answers nothing
    ASSERT_TRUE(peers.start(o)) << peers.error();
    PageServices services;
    services.mqtt = &peers.mqtt();

    std::unique_ptr<MeasuringPanelBase> core;
    const QList<WaitingTool> tools = waitingTools(services, core);
    for (const WaitingTool& t : tools) {
        SCOPED_TRACE(t.name);
        Screen screen;
        std::function<bool()> waiting;
        QPushButton* button = t.open(&screen, waiting);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(button->window()));
        EXPECT_EQ(button->text(), t.label);
        const int width = button->width();
        button->click();
        ASSERT_TRUE(waiting());
        QApplication::processEvents();
        EXPECT_EQ(button->width(), width) << "the button keeps its width";
        EXPECT_TRUE(button->text().isEmpty()) << "no text while waiting, not even a placeholder";
        BusyRing* ring = BusyRing::of(button);
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->isVisible());
        EXPECT_TRUE(ring->isTurning());
        EXPECT_EQ(ring->size(), QSize(t.side, t.side));
        EXPECT_LE((ring->geometry().center() - button->rect().center()).manhattanLength(), 2)
            << "in the middle of the button";
        EXPECT_EQ(ring->color(), t.colour());
        EXPECT_EQ(BusyRing::kStroke, 2.0);
        if (t.shortWait) {
            // The time-out gives the button its label back.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !waiting(); }, 5000));
            EXPECT_EQ(button->text(), t.label);
            EXPECT_FALSE(ring->isVisible());
            EXPECT_FALSE(ring->isTurning());
        }
        if (core)
            core->close();
        core.reset();
    }
}

// The shunt page's card: as wide as the page's column, "shunt_model" at its
// left and the list at its right on one line, the longest rating whole; in
// both languages.
TEST_F(MobileSettingLooks, TheShuntCardHoldsItsLabelLeftAndItsListRight)
{
    for (const char* locale : { "en_US", "zh_CN" }) {
        SCOPED_TRACE(locale);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        Screen screen;
        auto* page = new SetDccjSampRMobilePage(kD6, &screen, PageServices {});
        page->setGeometry(screen.rect());
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        QApplication::processEvents();
        auto* card = page->findChild<QFrame*>(QStringLiteral("shuntCard"));
        ASSERT_NE(card, nullptr);
        auto* label = card->findChild<QLabel*>(QStringLiteral("shuntCardLabel"));
        auto* list = card->findChild<QComboBox*>(QStringLiteral("shuntList"));
        ASSERT_NE(label, nullptr);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(label->text(), tr_("shunt_model"));
        const QRect inPage(card->mapTo(page, QPoint()), card->size());
        const int margin = page->setup().margin;
        EXPECT_EQ(inPage.left(), margin);
        EXPECT_EQ(inPage.right(), page->width() - margin - 1) << "full width";
        EXPECT_LT(label->geometry().right(), list->geometry().left()) << "label left, list right";
        EXPECT_GE(list->geometry().right(), card->width() - 12 - 1 - 1) << "the list at the card's right";
        EXPECT_TRUE(label->geometry().top() < list->geometry().bottom()
            && list->geometry().top() < label->geometry().bottom())
            << "one line";
        EXPECT_GE(list->width(), list->minimumSizeHint().width()) << "the entries whole";
        delete page;
    }
}

// Each card as wide as the page's column with its line filling it; an
// offset's magnitude takes the rest of its line, the fields lined up.
void expectCardsSpanThePage(DeviceSettingPage* page, const QStringList& cards)
{
    const int margin = page->setup().margin;
    int fieldLeft = -1;
    for (const QString& name : cards) {
        SCOPED_TRACE(name.toStdString());
        auto* card = page->findChild<QFrame*>(name);
        ASSERT_NE(card, nullptr);
        const QRect inPage(card->mapTo(page, QPoint()), card->size());
        EXPECT_EQ(inPage.left(), margin);
        EXPECT_EQ(inPage.right(), page->width() - margin - 1);
        int right = 0;
        for (QWidget* w : card->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            right = std::max(right, w->geometry().right());
        EXPECT_GE(right, card->width() - 12 - 2) << "the line fills the card";
        if (auto* field = card->findChild<QLineEdit*>()) {
            if (fieldLeft < 0)
                fieldLeft = field->geometry().left();
            EXPECT_EQ(field->geometry().left(), fieldLeft) << "the fields line up";
            for (QWidget* w : card->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (w != field)
                    EXPECT_LE(w->width(), field->width() + 40) << "the magnitude takes the rest";
        }
    }
}

// The tool pages (shunt, DC and transmitter offsets): a body that scrolls, so
// a short screen still reaches the buttons; each card as wide as the page's
// column with its line filling it (an offset's magnitude takes the rest of
// the line); buttons with round ends.
TEST_F(MobileSettingLooks, TheToolPagesScrollAndTheirCardsAndButtonsTakeTheirForm)
{
    struct Case {
        const char* name;
        std::function<DeviceSettingPage*(QWidget*)> make;
        QStringList cards;
    };
    const QList<Case> cases {
        { "D6 shunt", [](QWidget* s) { return new SetDccjSampRMobilePage(kD6, s, PageServices {}); },
            { "shuntCard" } },
        { "D4 offsets",
            [](QWidget* s) {
                return new DCCollectMeasureOffsetMobilePage(kD4, DeviceSettings(), s, PageServices {});
            },
            { "offsetCard0", "offsetCard1", "offsetCard2" } },
        { "D9 offsets",
            [](QWidget* s) {
                return new D9TransmitterMeasureOffsetMobilePage(
                    QStringLiteral("D9A1000001"), s, PageServices {});
            },
            { "offsetCard0", "offsetCard1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen;
        DeviceSettingPage* page = c.make(&screen);
        page->setGeometry(screen.rect());
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        QApplication::processEvents();
        auto* title = page->findChild<QLabel*>(QStringLiteral("pageTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
        EXPECT_LE(std::abs(title->mapTo(page, title->rect().center()).x() - page->width() / 2), 2)
            << "centred";
        expectCardsSpanThePage(page, c.cards);
        for (QPushButton* b : page->findChildren<QPushButton*>()) {
            if (b->text() != tr_("complete_settings") && b->text() != tr_("query_params"))
                continue;
            SCOPED_TRACE(b->text().toStdString());
            EXPECT_EQ(b->height(), 36);
            QImage face(b->size(), QImage::Format_ARGB32);
            face.fill(Qt::magenta);
            b->render(&face, QPoint(), QRegion(), QWidget::DrawChildren);
            EXPECT_EQ(face.pixelColor(3, 3), QColor(Qt::magenta)) << "round ends: the corner is not filled";
            EXPECT_NE(face.pixelColor(b->width() / 2, b->height() - 3), QColor(Qt::magenta));
        }
        // A short screen: the body scrolls down to the buttons.
        page->resize(375, 180);
        QApplication::processEvents();
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("settingPageScroll"));
        ASSERT_NE(scroll, nullptr);
        EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
        QPushButton* confirm = nullptr;
        for (QPushButton* b : page->findChildren<QPushButton*>())
            if (b->text() == tr_("complete_settings"))
                confirm = b;
        ASSERT_NE(confirm, nullptr);
        scroll->ensureWidgetVisible(confirm);
        QApplication::processEvents();
        EXPECT_FALSE(confirm->visibleRegion().isEmpty()) << "reached by scrolling";
        delete page;
    }
}

// The phone's zero dialog: its three instructions scroll, left-aligned, on
// the dialog's own background; its actions are text buttons.
TEST_F(MobileSettingLooks, TheZeroDialogsInstructionsScrollAndItsActionsAreTextButtons)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "zero dialog dark" : "zero dialog light");
        applyTestTheme(dark);
        auto dialog = std::make_unique<MobileZeroConfirmDialog>(kD4, DCCollect::kZeroCommands, nullptr);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        auto* scroll = dialog->findChild<QScrollArea*>(QStringLiteral("instructionsScroll"));
        ASSERT_NE(scroll, nullptr);
        QApplication::processEvents();
        const QImage face = dialog->grab().toImage();
        EXPECT_TRUE(near(face.pixelColor(scroll->mapTo(dialog.get(), QPoint(scroll->width() - 2, 2))),
            face.pixelColor(scroll->mapTo(dialog.get(), QPoint(scroll->width() - 2, -4)))))
            << "the dialog's own background behind the instructions";
        // Its three actions are text buttons: no fill of their own.
        for (QPushButton* b : { dialog->findChild<QPushButton*>(QStringLiteral("confirmZero")),
                 dialog->findChild<QPushButton*>(QStringLiteral("resetZero")) }) {
            ASSERT_NE(b, nullptr);
            QImage button(b->size(), QImage::Format_ARGB32);
            button.fill(Qt::magenta);
            b->render(&button, QPoint(), QRegion(), QWidget::DrawChildren);
            EXPECT_EQ(button.pixelColor(2, b->height() / 2), QColor(Qt::magenta))
                << b->objectName().toStdString();
        }
        for (const char* key : { "zero_instruction_1", "zero_instruction_2", "zero_instruction_3" }) {
            auto* p = scroll->widget()->findChild<QLabel*>(QLatin1String(key));
            ASSERT_NE(p, nullptr) << key;
            EXPECT_EQ(p->text(), tr_(key));
            EXPECT_TRUE(p->alignment() & Qt::AlignLeft);
        }
    }
}

// The phone list without rows: "no_data" at 14 in black at 12 %, the
// colour it is given, in both themes, over the families that share the list.
TEST_F(MobileSettingLooks, AnEmptyListSaysNoDataInBlackAtTwelvePercent)
{
    const QList<std::pair<const char*, const PanelCoreFamily*>> families {
        { "D4", &DCCollect::coreFamily() },
        { "A6", &SinglePhaseACCollect::coreFamily() },
        { "D8", &BattCollect::coreFamily() },
    };
    for (const bool dark : { false, true }) {
        applyTestTheme(dark);
        for (const auto& [name, family] : families) {
            SCOPED_TRACE(std::string(name) + (dark ? " dark" : " light"));
            Screen screen;
            MobilePanelList list(*family, &screen);
            list.refresh({}, DeviceSettings(), std::nullopt, nullptr);
            auto* empty = list.findChild<QLabel*>(QStringLiteral("mobileListEmpty"));
            ASSERT_NE(empty, nullptr);
            empty->ensurePolished();
            EXPECT_EQ(empty->text(), tr_("no_data"));
            EXPECT_EQ(empty->palette().color(QPalette::WindowText), QColor::fromRgba(0x1F000000));
            EXPECT_EQ(QFontInfo(empty->font()).pixelSize(), 14);
        }
    }
}

// The D7's note dialog on the phone: its six lines in a column that
// scrolls, 6 apart within a channel and 10 after each channel's three.
TEST_F(MobileSettingLooks, TheTwoChannelNoteDialogGroupsItsLinesByChannel)
{
    Screen screen;
    const QString id = QStringLiteral("D7A1000001");
    MeasuringPanelBase core(
        MultiChannelDCCollect::coreFamily(), DeviceModel(id, "Bench", QString()), PanelPlatform::Mobile);
    core.start();
    core.acceptReading(std::make_shared<MultiChannelDCMeasurement>(id, QDateTime::currentDateTime(),
        MultiChannelDCFields {
            .dcv1Value = 12'500, .dci1Value = 500, .dcp1Value = 62'500, .dcv2Value = 3'000 }));
    ASSERT_FALSE(core.measurements().empty());
    PanelMarking::markMeasurement(core, &screen);
    auto* dialog = screen.findChild<MarkNoteDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QApplication::processEvents();
    auto* scroll = dialog->findChild<QScrollArea*>(QStringLiteral("markLinesScroll"));
    ASSERT_NE(scroll, nullptr);
    QList<QLabel*> lines;
    for (int i = 0; i < 6; ++i) {
        auto* line = scroll->widget()->findChild<QLabel*>(QStringLiteral("markLine%1").arg(i));
        ASSERT_NE(line, nullptr) << i;
        lines << line;
    }
    for (int i = 0; i + 1 < 6; ++i)
        EXPECT_EQ(lines[i + 1]->geometry().top() - lines[i]->geometry().bottom() - 1, i == 2 ? 10 : 6) << i;
    EXPECT_FALSE(lines[5]->visibleRegion().isEmpty()) << "all six shown on the phone";
    // And 10 between the second channel's lines and the note field.
    auto* field = dialog->findChild<QWidget*>(QStringLiteral("remarksField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(
        field->mapTo(dialog, QPoint()).y() - lines[5]->mapTo(dialog, QPoint(0, lines[5]->height())).y(), 10);
    dialog->reject();
    core.close();
}

// The energy reset on the phone: the title at 18, the warning in a scroll
// view of its own, "cancel" in the text colour and "confirm_reset" in the
// accent colour.
TEST_F(MobileSettingLooks, TheEnergyResetWarningScrollsAndItsActionsAreTextButtons)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyTestTheme(dark);
        const AppThemeExtension& ext = AppThemeExtension::current();
        auto dialog
            = std::make_unique<EnergyZeroConfirmMobileDialog>(kA9, AcEnergyZero::kThreePhaseCommand, nullptr);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_LE(dialog->width(), 375);
        auto* title = dialog->findChild<QLabel*>(QStringLiteral("title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->font().pixelSize(), 18);
        auto* message = dialog->findChild<QLabel*>(QStringLiteral("message"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text(), tr_("reset_total_energy_warning"));
        auto* scroll = dialog->findChild<QScrollArea*>(QStringLiteral("messageScroll"));
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->widget(), message);
        EXPECT_EQ(dialog->cancelButton()->palette().color(QPalette::ButtonText), ext.textColor);
        EXPECT_EQ(dialog->confirmButton()->palette().color(QPalette::ButtonText), ext.accentColor);
    }
}

}
