// The H5's phone page at 375 × 812 on a real broker: the tabs' bytes, the
// device's "currentFunction" moving them, their reach by drag or wheel, the
// gear sheet's zero and the guard; the signal-source and PWM tabs at the
// ends of their ranges, the PWM status line and the signal-source header.
#include "multimeter_mobile_fixture.h"

#include "controllers/panel/families/multimeter/gear_model.h"
#include "controllers/panel/families/multimeter/h5_tabs_model.h"
#include "controllers/panel/families/multimeter/multimeter_cards.h"
#include "controllers/panel/pwm/pwm_controller.h"
#include "controllers/panel/signal_source/signal_source_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/temp_storage.h"
#include "translations/app_translations.h"
#include "views/mobile/mobile_page_set.h"
#include "views/mobile/panels/multimeter/multimeter_colorscreen_panel_mobile_page.h"
#include "views/mobile/panels/multimeter/multimeter_gear_mobile_sheet.h"
#include "views/mobile/panels/multimeter/multimeter_pwm_mobile_tab.h"
#include "views/mobile/panels/signal_source/signal_source_panel_mobile_page.h"
#include "views/mobile/panels/signal_source/signal_source_step_mobile_sheet.h"
#include "views/placeholder_page.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/panel/mobile_panel_cards.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace multimeter_colorscreen_mobile_page_test
{

using namespace paneltest;
using namespace multimeter_mobile_fixture;
using testsupport::waitUntil;
using Output = PwmController::Output;

TEST_F(ColourScreenMobilePage, ATappedTabSwitchesTheFunctionAndTheDeviceMovesThePage)
{
    const PageFactory& row = *MobilePageSet::pages().resolve(PageKind::LivePanel, QStringLiteral("H5"));
    EXPECT_EQ(row.pageClass, QStringLiteral("MultimeterColorscreenPanelMobilePage"));
    DeviceModel grouped = dcDevice(kH5);
    grouped.groupName = QStringLiteral("Bench");
    std::unique_ptr<QWidget> made(row.make(grouped, PageServices::fromRegistry(), nullptr));
    auto* page = qobject_cast<MultimeterColorscreenPanelMobilePage*>(made.get());
    ASSERT_NE(page, nullptr);
    showPhone(*page);
    ASSERT_TRUE(waitUntil([&] { return page->core()->measurements().size() >= 3; }));
    EXPECT_EQ(page->view()->deviceNameText(), QStringLiteral("Color Screen Multimeter"));
    // The fixed title in the device name's style: 18, bold, on one line,
    // cut with an ellipsis where the room between the back and cloud
    // buttons ends, as the other tabs' titles stand.
    auto* title = page->view()->findChild<ElidedLabel*>(QStringLiteral("deviceName"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->fullText(), QStringLiteral("Color Screen Multimeter"));
    EXPECT_FALSE(title->text().contains(QLatin1Char('\n'))) << title->text().toStdString();
    EXPECT_TRUE(title->text() == title->fullText() || title->text().endsWith(QChar(0x2026)))
        << title->text().toStdString();
    EXPECT_EQ(title->font().pixelSize(), ScreenUtil::spPx(18));
    EXPECT_TRUE(title->font().bold());
    EXPECT_LE(title->height(), 2 * title->fontMetrics().height() - 1) << "one line high";
    ASSERT_NE(page->view()->button(QStringLiteral("shift_gear")), nullptr);
    // The group chip as wide as its name, with no address beside it.
    auto* chip = page->view()->findChild<QLabel*>(QStringLiteral("groupChip"));
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->isVisible());
    EXPECT_LE(chip->width(), chip->sizeHint().width() + 1) << chip->text().toStdString();
    EXPECT_LE(chip->x(), 2) << "at the row's start";
    // One value card, 250 × 120, centred on the page.
    MobilePanelCard* card = cardsOf(*page->view())->cards()->card(0, 0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->size(), QSize(ScreenUtil::wPx(250), ScreenUtil::hPx(120)));
    const int cardCentre = card->mapTo(page, card->rect().center()).x();
    EXPECT_NEAR(cardCentre, page->width() / 2, 3);
    ASSERT_TRUE(mark());
    EXPECT_EQ(peers.commandsTo(kH5).size(), 1) << "opening sends nothing";

    struct Step {
        int tab;
        QStringList frames;
    } steps[] = {
        { 4, { "0801:ffff13", "0e07:" } },
        { 4, {} },
        // A bus tab's terminal asks the device itself as well, as on the desktop.
        { 2, { "0801:ffff11", "0d03:", "0d03:" } },
        { 3, { "0801:ffff12", "0907:" } },
        { 1, { "0801:ffff0f", "0c03:", "0c03:" } },
        { 0, { "0801:ffff01", "0803:", "0806:" } },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tab);
        ASSERT_TRUE(mark());
        page->tabButton(s.tab)->click();
        EXPECT_EQ(page->tabs().current(), s.tab);
        for (int t = 0; t < H5TabsModel::kTabCount; ++t)
            EXPECT_EQ(page->tabButton(t)->property("selectedTab").toBool(), t == s.tab) << t;
        ASSERT_TRUE(drained());
        EXPECT_EQ(sentSinceMark(), s.frames) << sentSinceMark().join(' ').toStdString();
    }
    EXPECT_EQ(page->currentBody(), page->view());

    // Switched on the device: its report moves the page and sends no switch.
    ASSERT_TRUE(mark());
    ASSERT_TRUE(control("function " + kH5.toLatin1() + " 18"));
    ASSERT_TRUE(waitUntil([&] { return page->tabs().current() == 3; }));
    EXPECT_EQ(page->currentBody(), page->signalSourceTab());
    ASSERT_TRUE(control("function " + kH5.toLatin1() + " 15"));
    ASSERT_TRUE(waitUntil([&] { return page->tabs().current() == 1; }));
    QWidget* body = page->currentBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->objectName() == QLatin1String("UartRs485PanelMobilePage")
        || body->findChild<QWidget*>(QStringLiteral("UartRs485PanelMobilePage")));
    // Only the serial terminal the tab made asks for its settings.
    ASSERT_TRUE(drained());
    EXPECT_EQ(sentSinceMark(), QStringList { "0c03:" }) << sentSinceMark().join(' ').toStdString();
}

// The five titles run past a 375-wide phone in every language: a drag or the
// wheel brings the last one into view, and it is then a tap away; a drag
// that starts on a title switches nothing.
TEST_F(ColourScreenMobilePage, EveryTabIsReachableByDragOrWheelInEveryLanguage)
{
    const PageFactory& row = *MobilePageSet::pages().resolve(PageKind::LivePanel, QStringLiteral("H5"));
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
        SCOPED_TRACE(locale);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        std::unique_ptr<QWidget> made(row.make(dcDevice(kH5), PageServices::fromRegistry(), nullptr));
        auto* page = qobject_cast<MultimeterColorscreenPanelMobilePage*>(made.get());
        ASSERT_NE(page, nullptr);
        showPhone(*page);
        QPushButton* first = page->tabButton(0);
        QPushButton* last = page->tabButton(H5TabsModel::kTabCount - 1);
        auto* strip = qobject_cast<QScrollArea*>(first->parentWidget()->parentWidget()->parentWidget());
        ASSERT_NE(strip, nullptr);
        const auto lastInView = [&] {
            const QRect at(last->mapTo(strip->viewport(), QPoint(0, 0)), last->size());
            return strip->viewport()->rect().contains(at);
        };
        if (qstrcmp(locale, "en_US") == 0)
            ASSERT_FALSE(lastInView()) << "the English titles run past the phone";
        if (lastInView())
            continue; // this language's titles fit the phone
        const int span = strip->horizontalScrollBar()->maximum();
        ASSERT_GT(span, 0);

        // A drag from the first title to the left, as far as the strip goes.
        const QPoint from = first->rect().center();
        QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, from);
        const QPoint to = from - QPoint(span + 40, 0);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), first->mapToGlobal(QPointF(to)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(first, &move);
        QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, to);
        EXPECT_TRUE(lastInView());
        EXPECT_EQ(page->tabs().current(), 0) << "a drag is no tap";

        // Back by the wheel, then forth again.
        strip->horizontalScrollBar()->setValue(0);
        QWheelEvent wheel(QPointF(10, 10), strip->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
            QPoint(0, -2 * (span + 40)), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip->viewport(), &wheel);
        EXPECT_TRUE(lastInView());

        QTest::mouseClick(last, Qt::LeftButton);
        EXPECT_EQ(page->tabs().current(), H5TabsModel::kTabCount - 1);
    }
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

// The H5's phone sheet zeroes too (its desktop dialog does not): "cancel"
// keeps the sheet and sends nothing, "confirm" sends 0x0807 without payload
// and closes the sheet.
TEST_F(ColourScreenMobilePage, TheGearSheetZeroesBehindItsConfirmation)
{
    MultimeterColorscreenPanelMobilePage page(dcDevice(kH5), nullptr, PageServices::fromRegistry());
    showPhone(page);
    ASSERT_TRUE(waitUntil([&] { return !page.core()->measurements().empty(); }));
    page.view()->button(QStringLiteral("shift_gear"))->click();
    auto* sheet = page.findChild<MultimeterGearMobileSheet*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->zeroButton(), nullptr);
    EXPECT_TRUE(sheet->zeroButton()->text().endsWith(QStringLiteral("Zero Confirm")));
    // Under a divider, a text button at the right end of its row, not a bar
    // across the sheet.
    ASSERT_TRUE(waitUntil([&] { return sheet->zeroButton()->isVisible(); }));
    QFrame* divider = sheet->findChild<QFrame*>(QStringLiteral("zeroDivider"));
    ASSERT_NE(divider, nullptr);
    EXPECT_LE(divider->height(), 2);
    const QRect zeroAt(sheet->zeroButton()->mapTo(sheet, QPoint(0, 0)), sheet->zeroButton()->size());
    EXPECT_GT(zeroAt.top(), divider->mapTo(sheet, QPoint(0, 0)).y());
    EXPECT_TRUE(sheet->zeroButton()->isFlat());
    EXPECT_LT(zeroAt.width(), sheet->width() / 2);
    EXPECT_GE(zeroAt.right(), divider->mapTo(sheet, QPoint(divider->width(), 0)).x() - 2);
    ASSERT_TRUE(mark());

    sheet->zeroButton()->click();
    ASSERT_NE(sheet->zeroConfirmation(), nullptr);
    QStringList texts;
    for (const QLabel* l : sheet->zeroConfirmation()->findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Confirm Zero?"))) << texts.join('|').toStdString();
    // A refresh mark over the title and the description; "cancel" a text button.
    EXPECT_NE(sheet->zeroConfirmation()->findChild<QLabel*>(QStringLiteral("zeroMark")), nullptr);
    EXPECT_TRUE(texts.contains(QStringLiteral("Please ensure probes are shorted")))
        << texts.join('|').toStdString();
    EXPECT_TRUE(sheet->zeroConfirmation()->cancelButton()->isFlat());
    sheet->zeroConfirmation()->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return sheet->zeroConfirmation() == nullptr; }));
    EXPECT_TRUE(sheet->isOpen());
    ASSERT_TRUE(drained());
    EXPECT_TRUE(sentSinceMark().isEmpty()) << sentSinceMark().join(' ').toStdString();

    sheet->zeroButton()->click();
    ASSERT_NE(sheet->zeroConfirmation(), nullptr);
    sheet->zeroConfirmation()->confirmButton()->click();
    ASSERT_TRUE(drained());
    EXPECT_EQ(sentSinceMark(), QStringList { "0807:" }) << sentSinceMark().join(' ').toStdString();
    EXPECT_FALSE(sheet->isOpen());

    // The head's cross closes a sheet and sends nothing.
    page.view()->button(QStringLiteral("shift_gear"))->click();
    QPointer<MultimeterGearMobileSheet> again;
    for (auto* s : page.findChildren<MultimeterGearMobileSheet*>())
        if (s->isOpen())
            again = s;
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->closeButton(), nullptr);
    ASSERT_TRUE(mark());
    again->closeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !again || !again->isOpen(); }));
    ASSERT_TRUE(drained());
    EXPECT_TRUE(sentSinceMark().isEmpty()) << sentSinceMark().join(' ').toStdString();
}

TEST_F(ColourScreenMobilePage, AReadOnlyDeviceRefusesATapAndSendsNothing)
{
    DeviceModel shared = dcDevice(kH5);
    shared.isShared = true;
    shared.allowControl = false;
    MultimeterColorscreenPanelMobilePage page(shared, nullptr, PageServices::fromRegistry());
    showPhone(page);
    ASSERT_TRUE(mark());
    page.tabButton(4)->click();
    EXPECT_EQ(page.tabs().current(), 0);
    EXPECT_TRUE(page.tabButton(0)->property("selectedTab").toBool());
    EXPECT_TRUE(toastShown(tr_("device_share_permission_denied")));
    ASSERT_TRUE(drained());
    EXPECT_TRUE(sentSinceMark().isEmpty()) << sentSinceMark().join(' ').toStdString();
}

// The PWM and signal-source tabs at the ends of their ranges: a ±1 or ±0.1
// step that would leave the range does nothing; a slider's release sends
// only what it set.
TEST_F(ColourScreenMobileTabs, PwmAndSignalSourceStayInsideTheirRanges)
{
    ASSERT_TRUE(startPeers());
    phoneScreen();
    MultimeterColorscreenPanelMobilePage page(dcDevice(kH5), nullptr, PageServices::fromRegistry());
    showPhone(page);
    MultimeterPwmMobileTab& pwm = *page.pwmTab();
    EXPECT_EQ(pwm.headingText(Output::Frequency), QStringLiteral("Frequency: 0 Hz"));
    EXPECT_EQ(pwm.slider(Output::Frequency)->maximum(), 9000);
    EXPECT_EQ(pwm.slider(Output::Duty1)->maximum(), 100);

    struct Case {
        const char* button;
        const char* frame; // null: nothing sent
    } cases[] = {
        { "frequency-", nullptr },
        { "duty1-", nullptr },
        { "frequency+", "0001ffffff" },
        { "duty2+", "ffffff01ff" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const int before = framesOf(PwmController::kCmdSet).size();
        pwm.button(QString::fromLatin1(c.button))->click();
        ASSERT_TRUE(peers.settle(kH5));
        const auto frames = framesOf(PwmController::kCmdSet);
        if (!c.frame) {
            EXPECT_EQ(frames.size(), before);
            continue;
        }
        ASSERT_EQ(frames.size(), before + 1);
        EXPECT_EQ(frames.last().toHex(), QByteArray(c.frame));
    }
    // A release at the top, then a step above it: nothing more.
    QSlider* frequency = pwm.slider(Output::Frequency);
    frequency->setSliderDown(true);
    frequency->setValue(9000);
    frequency->setSliderDown(false);
    ASSERT_TRUE(peers.settle(kH5));
    EXPECT_EQ(framesOf(PwmController::kCmdSet).last().toHex(), QByteArray("2328ffffff"));
    EXPECT_EQ(pwm.headingText(Output::Frequency), QStringLiteral("Frequency: 9000 Hz"));
    const int atTop = framesOf(PwmController::kCmdSet).size();
    pwm.button(QStringLiteral("frequency+"))->click();
    ASSERT_TRUE(peers.settle(kH5));
    EXPECT_EQ(framesOf(PwmController::kCmdSet).size(), atTop);

    // The signal-source tab over the page's controller: "voltage-0.1" at 0
    // sends nothing, "+0.1" sends the tenth.
    SignalSourcePanelMobilePage& signal = *page.signalSourceTab();
    EXPECT_EQ(signal.button(QStringLiteral("other_settings")), nullptr);
    const int sets = framesOf(SignalSourceController::kCmdSetOutput).size();
    signal.button(QStringLiteral("voltage-0.1"))->click();
    ASSERT_TRUE(peers.settle(kH5));
    EXPECT_EQ(framesOf(SignalSourceController::kCmdSetOutput).size(), sets);
    signal.button(QStringLiteral("voltage+0.1"))->click();
    ASSERT_TRUE(peers.settle(kH5));
    ASSERT_EQ(framesOf(SignalSourceController::kCmdSetOutput).size(), sets + 1);
    EXPECT_DOUBLE_EQ(page.tabs().signalSource().voltage(), 0.1);
    EXPECT_EQ(framesOf(SignalSourceController::kCmdSetOutput).last().left(2).toHex(), QByteArray("0001"));
}

// The PWM tab's status line: the link's icon beside its text, struck
// through while the meter is offline (the middle of the Wi-Fi picture is
// empty unless the stroke crosses it).
TEST_F(ColourScreenMobileTabs, ThePwmStatusIconStandsBesideItsTextStruckThroughOffline)
{
    ASSERT_TRUE(startPeers());
    phoneScreen();
    MultimeterColorscreenPanelMobilePage page(dcDevice(kH5), nullptr, PageServices::fromRegistry());
    showPhone(page);
    MultimeterPwmMobileTab& pwm = *page.pwmTab();
    auto* glyph = pwm.findChild<QLabel*>(QStringLiteral("statusGlyph0"));
    auto* text = pwm.findChild<QLabel*>(QStringLiteral("statusItem0"));
    ASSERT_NE(glyph, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), tr_("pwm_signal_source"));
    // The tab is not the one shown, so its row is read from its layout.
    auto* row = qobject_cast<QHBoxLayout*>(glyph->parentWidget()->layout());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(text->parentWidget(), glyph->parentWidget());
    EXPECT_LT(row->indexOf(glyph), row->indexOf(text));
    const QPixmap pm = glyph->pixmap();
    ASSERT_FALSE(pm.isNull());
    const QImage image = pm.toImage();
    EXPECT_GT(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 0);
}

// The signal-source tab's header is the top bar, the group line, the
// controls and the status band (no share line, even for a shared meter), and
// its history's first column is "time" where the G4's page says "datetime".
TEST_F(ColourScreenMobileTabs, TheSignalSourceTabHasNoShareLineAndATimeColumn)
{
    ASSERT_TRUE(startPeers());
    phoneScreen();
    DeviceModel meter = dcDevice(kH5);
    meter.isShared = true;
    meter.allowControl = true;
    meter.expireDate = QDateTime(QDate(2027, 1, 2), QTime(8, 0));
    MultimeterColorscreenPanelMobilePage page(meter, nullptr, PageServices::fromRegistry());
    showPhone(page);
    SignalSourcePanelMobilePage& signal = *page.signalSourceTab();
    EXPECT_EQ(signal.expiryText(), QString());
    signal.button(QStringLiteral("voltage+0.1"))->click();
    ASSERT_TRUE(peers.settle(kH5));
    ASSERT_FALSE(signal.showsNoHistory());
    EXPECT_EQ(signal.historyTable()->model()->headerData(0, Qt::Horizontal).toString(), tr_("time"));
}

// The middle of the ink a label draws (its own grab, without the ground
// under it), or -1 when it draws none.
double inkCentre(QLabel& label)
{
    const QImage image = label.grab().toImage();
    int left = -1;
    int right = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y).alpha() > 128) {
                left = left < 0 ? x : left;
                right = x;
                break;
            }
        }
    }
    return left < 0 ? -1 : (left + right) / 2.0;
}

// The signal-source and PWM tabs as the phone draws them, in both themes: the
// small step buttons 28 high; the signal-source tab's group line at 12, its
// status band with a power mark and no network link, its step sheet titled
// "Set Step" over the bare step; the PWM tab's name and "PWM" centred in the
// room beside the back button.
TEST_F(ColourScreenMobileTabs, TheStepButtonsStatusBandAndPwmTitleStandAsDrawn)
{
    ASSERT_TRUE(startPeers());
    phoneScreen();
    for (bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        DeviceModel meter = dcDevice(kH5);
        meter.deviceName = QStringLiteral("Bench meter");
        meter.groupName = QStringLiteral("Lab");
        meter.address = QStringLiteral("Room 4");
        MultimeterColorscreenPanelMobilePage page(meter, nullptr, PageServices::fromRegistry());
        showPhone(page);

        SignalSourcePanelMobilePage& signal = *page.signalSourceTab();
        page.tabs().select(3);
        ASSERT_TRUE(waitUntil([&] { return signal.isVisible(); }));
        for (const char* name : { "groupChip", "address" }) {
            SCOPED_TRACE(name);
            auto* label = signal.findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(label->isVisible());
            EXPECT_EQ(label->font().pixelSize(), 12);
        }
        for (const char* key : { "voltage-0.1", "voltage+0.1", "current-0.1", "current+0.1" }) {
            SCOPED_TRACE(key);
            EXPECT_EQ(signal.button(QString::fromLatin1(key))->height(), 28);
        }
        auto* power = signal.findChild<QLabel*>(QStringLiteral("statusGlyph1"));
        ASSERT_NE(power, nullptr);
        EXPECT_EQ(power->text(), QStringLiteral("⚡"));
        auto* badge = signal.findChild<QWidget*>(QStringLiteral("connectionBadge"));
        ASSERT_NE(badge, nullptr);
        EXPECT_FALSE(badge->isVisible());
        EXPECT_FALSE(signal.statusText().contains(QStringLiteral("MAC IP")))
            << signal.statusText().toStdString();
        // The step sheet's title follows its slider as "Set Step: 2.5", the
        // number bare beside the slider.
        SignalSourceStepMobileSheet* sheet = signal.showSetStepBottomSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->title()->text(), QStringLiteral("Set Step: 0.1"));
        sheet->slider()->setValue(25);
        EXPECT_EQ(sheet->title()->text(), QStringLiteral("Set Step: 2.5"));
        EXPECT_EQ(sheet->valueLabel()->text(), QStringLiteral("2.5"));
        sheet->close();

        MultimeterPwmMobileTab& pwm = *page.pwmTab();
        page.tabs().select(4);
        ASSERT_TRUE(waitUntil([&] { return pwm.isVisible(); }));
        for (const char* key : { "frequency-", "frequency+", "duty1-", "duty1+", "duty2-", "duty2+" }) {
            SCOPED_TRACE(key);
            EXPECT_EQ(pwm.button(QString::fromLatin1(key))->height(), 28);
        }
        for (const char* name : { "deviceName", "deviceId" }) {
            SCOPED_TRACE(name);
            auto* label = pwm.findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(label, nullptr);
            EXPECT_NEAR(inkCentre(*label), label->width() / 2.0, 3.0);
        }
    }
    AppTheme::setCurrentDark(false);
}

} // namespace multimeter_colorscreen_mobile_page_test
