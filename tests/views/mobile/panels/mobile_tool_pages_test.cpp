// The phone's device tools (zero dialogs, offset, shunt, range and outage
// pages, the energy reset) as real widgets on a 375 × 812 screen, against the
// device simulator on a real broker: what is typed and tapped reaches the
// device as bytes, the device's answer closes the tool with its toast, a
// silent device leaves it open with the time-out's toast, and input that
// cannot be sent is refused.
#include "controllers/page_services.h"
#include "controllers/panel/families/dc/dc_zero_model.h"
#include "controllers/panel/families/transmitter/d9_zero_model.h"
#include "models/device_model.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "services/mqtt_message_service.h"
#include "support/app_look.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "support/ui_look_check.h"
#include "translations/app_translations.h"
#include "views/mobile/panels/dc/dc_collect_measure_offset_mobile_page.h"
#include "views/mobile/panels/dc/set_dccj_samp_r_mobile_page.h"
#include "views/mobile/panels/multi_channel_dc/multi_channel_dc_energy_reset_mobile_dialog.h"
#include "views/mobile/panels/multi_channel_dc/set_voltage_current_range_mobile_page.h"
#include "views/mobile/panels/single_voltage/single_voltage_collect_panel_mobile_page.h"
#include "views/mobile/panels/single_voltage/single_voltage_outage_settings_mobile_page.h"
#include "views/mobile/panels/transmitter/d9_transmitter_measure_offset_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/busy_ring.h"
#include "widgets/panel/mobile_other_settings_page.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_setting_parts.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace mobile_tool_pages_test
{

using testsupport::waitUntil;

namespace
{

const QString kD3 = QStringLiteral("D3A1000001");
const QString kD4 = QStringLiteral("D4A1000001");
const QString kD6 = QStringLiteral("D6A1000001");
const QString kD7 = QStringLiteral("D7A1000001");
const QString kD9 = QStringLiteral("D9A1000001");
constexpr int kShortTimeoutMs = 400;

template <class W> W* child(QWidget* in, const QString& name)
{
    W* w = in->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

QPushButton* buttonWithText(QWidget* in, const QString& text)
{
    for (QPushButton* b : in->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

void tap(QAbstractButton* b)
{
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

void type(QWidget* in, const QString& field, const QString& text)
{
    auto* f = child<QLineEdit>(in, field);
    ASSERT_NE(f, nullptr);
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Backspace);
    QTest::keyClicks(f, text);
}

// Taps a sign box until it shows the wanted sign.
void sign(QWidget* in, int row, bool negative)
{
    auto* b = child<QPushButton>(in, QStringLiteral("sign%1").arg(row));
    ASSERT_NE(b, nullptr);
    const QString want = tr_(negative ? "negative_sign" : "positive_sign");
    if (b->text() != want)
        tap(b);
    EXPECT_EQ(b->text(), want);
}

void choose(QWidget* in, const QString& list, int value)
{
    auto* c = child<QComboBox>(in, list);
    ASSERT_NE(c, nullptr);
    const int at = c->findData(value);
    ASSERT_GE(at, 0) << value;
    c->setCurrentIndex(at);
    emit c->activated(at);
}

void tick(QWidget* in, const QString& box)
{
    auto* b = child<QAbstractButton>(in, box);
    ASSERT_NE(b, nullptr);
    // On the box itself: a box's row is wider than what answers a tap.
    if (!b->isChecked())
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    EXPECT_TRUE(b->isChecked()) << box.toStdString();
}

// One tool as the phone opens it: how it is built, what the user enters, the
// command and bytes that must reach the device and how the wait ends.
struct Tool {
    const char* name;
    QString device;
    std::function<QWidget*(const QString&, QWidget*, PageServices)> make;
    // The parameter answer the tool waits for before the user edits (empty:
    // none, it asks nothing on opening).
    QString answer;
    std::function<void(QWidget*)> enter;
    // The tap that sends.
    std::function<void(QWidget*)> send;
    int command;
    QByteArray bytes;
    QString successToast;
    QString timeoutToast; // empty: nothing is awaited
};

DeviceSettingModel* settingModel(QWidget* tool)
{
    if (auto* page = qobject_cast<DeviceSettingPage*>(tool))
        return page->model();
    if (auto* dialog = qobject_cast<ZeroConfirmDialog*>(tool))
        return dialog->model();
    return nullptr;
}

void completeSettings(QWidget* w)
{
    tap(buttonWithText(w, tr_("complete_settings")));
}

QList<Tool> tools()
{
    const QString saved = QStringLiteral("Settings saved successfully");
    const QString setTimeout = QStringLiteral("Set timeout, please retry");
    const QString opTimeout = QStringLiteral("Operation timeout, please retry");
    return {
        { "DC zero", kD4,
            [](const QString& id, QWidget* parent, PageServices) {
                return new MobileZeroConfirmDialog(id, DCCollect::kZeroCommands, parent);
            },
            {}, [](QWidget*) {},
            [](QWidget* w) { tap(child<QPushButton>(w, QStringLiteral("confirmZero"))); }, 0x0A07, {},
            "Zero success", opTimeout },
        { "D9 reset zero", kD9,
            [](const QString& id, QWidget* parent, PageServices) {
                return new MobileZeroConfirmDialog(id, D9Transmitter::kZeroCommands, parent);
            },
            {}, [](QWidget*) {}, [](QWidget* w) { tap(child<QPushButton>(w, QStringLiteral("resetZero"))); },
            0x1309, {}, "Reset zero success", opTimeout },
        { "DC offsets", kD4,
            [](const QString& id, QWidget* parent, PageServices s) {
                return new DCCollectMeasureOffsetMobilePage(id, DeviceSettings(), parent, s);
            },
            "measureOffset",
            [](QWidget* w) {
                type(w, "field0", "1.5");
                sign(w, 0, true);
                type(w, "field1", "0.0025");
                sign(w, 1, false);
                type(w, "field2", "2");
                sign(w, 2, true);
            },
            completeSettings, 0x0A0F, QByteArray::fromHex("03 0101 0016E360 0300 00000003 0301 001E8480"),
            saved, setTimeout },
        { "D6 shunt", kD6,
            [](const QString& id, QWidget* parent, PageServices s) {
                return new SetDccjSampRMobilePage(id, parent, s);
            },
            "sampR", [](QWidget* w) { choose(w, "shuntList", 3000); }, completeSettings, 0x0A09,
            QByteArray::fromHex("0BB8"), saved, setTimeout },
        { "D9 offsets", kD9,
            [](const QString& id, QWidget* parent, PageServices s) {
                return new D9TransmitterMeasureOffsetMobilePage(id, parent, s);
            },
            "measureOffset",
            [](QWidget* w) {
                type(w, "field0", "0.5");
                sign(w, 0, false);
                type(w, "field1", "2.5");
                sign(w, 1, true);
            },
            completeSettings, 0x130B, QByteArray::fromHex("000007A120 01000009C4"), saved, setTimeout },
        { "D7 ranges", kD7,
            [](const QString& id, QWidget* parent, PageServices s) {
                return new SetVoltageCurrentRangeMobilePage(id, parent, s);
            },
            "voltageCurrentRangeParams",
            [](QWidget* w) {
                choose(w, "range1", 1);
                choose(w, "shunt1", 3000);
                choose(w, "range2", 0);
                choose(w, "shunt2", 750);
            },
            completeSettings, 0x1101, QByteArray::fromHex("FFFF010BB8000002EE00"), "Setting successful",
            "Setting timed out, please retry" },
        { "D7 energy reset", kD7,
            [](const QString& id, QWidget* parent, PageServices) {
                return new MultiChannelDCEnergyResetMobileDialog(id, parent);
            },
            {},
            [](QWidget* w) {
                tick(w, "channel_1_forward");
                tick(w, "channel_2_reverse");
            },
            [](QWidget* w) { tap(child<QPushButton>(w, QStringLiteral("confirm"))); }, 0x1107,
            QByteArray::fromHex("00010002"), {}, {} },
        { "D3 outage", kD3,
            [](const QString& id, QWidget* parent, PageServices s) {
                return new SingleVoltageOutageSettingsMobilePage(id, parent, s);
            },
            "outageParams",
            [](QWidget* w) {
                tick(w, "outageSwitch");
                type(w, "outageVoltage", "3");
            },
            completeSettings, 0x1201, QByteArray::fromHex("FFFF0103"), saved, opTimeout },
    };
}

class MobileToolPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        testsupport::LivePeers::Options o;
        o.devices = { kD3, kD4, kD6, kD7, kD9 };
        o.deviceClient = true;
        o.simulatorRate = 2;
        ASSERT_TRUE(peers.start(o)) << peers.error();
        services.mqtt = &peers.mqtt();
    }
    void TearDown() override { Registry::resetInstance(); }

    // The tool on the phone's screen, once it has read the device's answer to
    // its opening query.
    QWidget* open(const Tool& t)
    {
        host = std::make_unique<QWidget>();
        host->resize(375, 812);
        QWidget* w = t.make(t.device, host.get(), services);
        if (qobject_cast<QDialog*>(w)) {
            w->show();
        } else {
            w->setGeometry(0, 0, 375, 812);
            host->show();
        }
        if (!t.answer.isEmpty()) {
            int answers = 0;
            Subscription heard = peers.mqtt().getParameterStream(t.device)->listen(
                [&](const QVariantMap& m) { answers += m.value("type").toString() == t.answer; });
            // The tool hears each answer before this listener, which came later.
            EXPECT_TRUE(waitUntil([&] { return answers > 0; })) << "no " << t.answer.toStdString();
        }
        return w;
    }
    bool control(const QString& verb, const QString& device, const QString& rest = {})
    {
        return peers.simulator().control(
            (verb + ' ' + device + (rest.isEmpty() ? "" : " " + rest)).toLatin1());
    }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
    PageServices services;
    std::unique_ptr<QWidget> host;
};

// How a tool tells that it closed: a page asks its stack, a dialog finishes.
std::unique_ptr<QSignalSpy> closeSpy(QWidget* w)
{
    if (auto* page = qobject_cast<DeviceSettingPage*>(w))
        return std::make_unique<QSignalSpy>(page, &DeviceSettingPage::closeRequested);
    return std::make_unique<QSignalSpy>(qobject_cast<QDialog*>(w), &QDialog::accepted);
}

}

TEST_F(MobileToolPages, WhatIsEnteredReachesTheDeviceAndItsAnswerClosesTheTool)
{
    for (const Tool& t : tools()) {
        SCOPED_TRACE(t.name);
        QWidget* w = open(t);
        const qsizetype before = peers.payloadsTo(t.device, t.command).size();
        t.enter(w);
        toasts.toasts.clear();
        std::unique_ptr<QSignalSpy> closed = closeSpy(w);
        t.send(w);
        ASSERT_TRUE(waitUntil([&] { return closed->size() == 1; }));
        if (!t.successToast.isEmpty()) {
            EXPECT_TRUE(waitUntil([&] { return toasts.texts().contains(t.successToast); }));
        }
        ASSERT_TRUE(peers.settle(t.device));
        const QList<QByteArray> sent = peers.payloadsTo(t.device, t.command);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(QString::fromLatin1(sent.last().toHex()), QString::fromLatin1(t.bytes.toHex()));
    }
}

TEST_F(MobileToolPages, ASilentDeviceLeavesTheToolOpenWithItsTimeoutToast)
{
    for (const Tool& t : tools()) {
        if (t.timeoutToast.isEmpty())
            continue;
        SCOPED_TRACE(t.name);
        QWidget* w = open(t);
        DeviceSettingModel* model = settingModel(w);
        ASSERT_NE(model, nullptr);
        model->setTimeoutMs(kShortTimeoutMs);
        t.enter(w);
        ASSERT_TRUE(control("silent", t.device, QStringLiteral("on")));
        toasts.toasts.clear();
        std::unique_ptr<QSignalSpy> closed = closeSpy(w);
        QSignalSpy failed(model, &DeviceSettingModel::failed);
        t.send(w);
        EXPECT_TRUE(model->isSaving());
        ASSERT_TRUE(failed.wait(8000));
        EXPECT_EQ(toasts.texts(), QStringList { t.timeoutToast });
        EXPECT_EQ(closed->size(), 0);
        EXPECT_TRUE(w->isVisible());
        // Usable again: the same tap sends once more, with the wait a real
        // answer gets (the short one is only for the silence above, and a
        // loaded machine may answer later than it).
        // The silent device's own payload is counted before, however late it
        // reached the recorder.
        ASSERT_TRUE(peers.settle(t.device));
        const qsizetype before = peers.payloadsTo(t.device, t.command).size();
        ASSERT_TRUE(control("silent", t.device, QStringLiteral("off")));
        model->setTimeoutMs(DeviceSettingModel::kDefaultTimeoutMs);
        t.send(w);
        ASSERT_TRUE(waitUntil([&] { return closed->size() == 1; }));
        EXPECT_EQ(peers.payloadsTo(t.device, t.command).size(), before + 1);
    }
}

TEST_F(MobileToolPages, InputThatCannotBeSentIsRefusedAndThePageStays)
{
    struct Case {
        const char* name;
        Tool tool;
        std::function<void(QWidget*)> enter;
        QString toast;
    };
    const QList<Tool> all = tools();
    auto find = [&](const char* name) {
        for (const Tool& t : all)
            if (qstrcmp(t.name, name) == 0)
                return t;
        ADD_FAILURE() << name;
        return all.first();
    };
    const QList<Case> cases {
        { "DC voltage beyond 32 bits", find("DC offsets"),
            [](QWidget* w) { type(w, "field0", "4294.967296"); },
            QStringLiteral("Out of range: Voltage Offset") },
        { "DC infinity", find("DC offsets"), [](QWidget* w) { type(w, "field1", "inf"); },
            QStringLiteral("Out of range: Current mA Offset") },
        { "D9 not a number", find("D9 offsets"), [](QWidget* w) { type(w, "field0", "nan"); },
            QStringLiteral("Out of range: Voltage Offset") },
        // The field takes no 6: it stays empty, and an empty voltage is refused.
        { "outage 6", find("D3 outage"), [](QWidget* w) { type(w, "outageVoltage", "6"); },
            QStringLiteral("Outage voltage range: 1-5V") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = open(c.tool);
        c.enter(w);
        const qsizetype before = peers.payloadsTo(c.tool.device, c.tool.command).size();
        toasts.toasts.clear();
        std::unique_ptr<QSignalSpy> closed = closeSpy(w);
        c.tool.send(w);
        EXPECT_FALSE(settingModel(w)->isSaving());
        EXPECT_EQ(toasts.texts(), QStringList { c.toast });
        ASSERT_TRUE(peers.settle(c.tool.device));
        EXPECT_EQ(peers.payloadsTo(c.tool.device, c.tool.command).size(), before);
        EXPECT_EQ(closed->size(), 0);
        EXPECT_TRUE(w->isVisible());
    }
}

TEST_F(MobileToolPages, EachToolFitsThePhoneAndReadsInBothThemes)
{
    // With CORVANE_SHOTS_DIR set, each tool's picture is kept there to look at.
    const QString shots = qEnvironmentVariable("CORVANE_SHOTS_DIR");
    const QPalette palette = QApplication::palette();
    for (const bool dark : { false, true }) {
        AppTheme::setCurrentDark(dark);
        QApplication::setPalette(AppTheme::current().palette());
        testsupport::AppLook look;
        for (const Tool& t : tools()) {
            SCOPED_TRACE(std::string(t.name) + (dark ? " dark" : " light"));
            QWidget* w = open(t);
            QWidget* window = qobject_cast<QDialog*>(w) ? w : host.get();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            QCoreApplication::processEvents();
            EXPECT_LE(window->width(), 375);
            testsupport::LookCheck check;
            // The theme's filled buttons, white on its button colour, as every page keeps them.
            check.kept.append({ Qt::white, AppThemeExtension::current().buttonBackgroundColor });
            QStringList problems = check.problems(window);
            // A button is as wide as its text and the style's padding ask.
            for (QPushButton* b : window->findChildren<QPushButton*>()) {
                if (b->isVisible() && b->sizeHint().width() > b->width())
                    problems << QStringLiteral("%1: \"%2\" cut: %3 px of %4")
                                    .arg(b->objectName(), b->text())
                                    .arg(b->width())
                                    .arg(b->sizeHint().width());
            }
            EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
            // The two buttons each with an equal free space on both sides: the
            // gap between them twice the gap at either end of the column.
            // (The outage page lays out a form of its own.)
            auto* line = w->findChild<QLabel*>(QStringLiteral("settingPageDescription"));
            if (qobject_cast<DeviceSettingPage*>(w) && line && line->isVisible()) {
                QPushButton* query = buttonWithText(w, tr_("query_params"));
                QPushButton* confirm = buttonWithText(w, tr_("complete_settings"));
                ASSERT_TRUE(line && query && confirm);
                const int left = query->mapTo(w, QPoint()).x() - line->mapTo(w, QPoint()).x();
                const int between
                    = confirm->mapTo(w, QPoint()).x() - query->mapTo(w, QPoint()).x() - query->width();
                const int right = line->mapTo(w, QPoint()).x() + line->width()
                    - (confirm->mapTo(w, QPoint()).x() + confirm->width());
                EXPECT_NEAR(left, right, 1);
                EXPECT_NEAR(between, left + right, 2) << left << " | " << between << " | " << right;
            }
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                window->grab().save(
                    QStringLiteral("%1/%2-%3.png")
                        .arg(shots, QString::fromLatin1(t.name).replace(' ', '_'), dark ? "dark" : "light"));
            }
            host.reset();
        }
    }
    AppTheme::setCurrentDark(false);
    QApplication::setPalette(palette);
}

// Each channel's labels read as words in English and run together in Chinese;
// at 375 wide one block a channel, channel 1 first, each label beside its
// list (on its line, at its left), "1000V" and 20A/75mV before any answer.
TEST_F(MobileToolPages, TheRangePageNamesEachChannelsLabelsAsTheLanguageWritesThem)
{
    struct Case {
        const char* locale;
        QStringList labels;
    } cases[] = {
        { "en_US", { "Ch1 Voltage Range", "Ch1 Shunt Current", "Ch2 Voltage Range", "Ch2 Shunt Current" } },
        { "zh_CN", { "通道1电压量程", "通道1分流器电流", "通道2电压量程", "通道2分流器电流" } },
        { "zh_TW", { "通道1電壓量程", "通道1分流器電流", "通道2電壓量程", "通道2分流器電流" } },
    };
    const char* const lists[4] = { "range1", "shunt1", "range2", "shunt2" };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(c.locale)));
        SetVoltageCurrentRangeMobilePage page(kD7, nullptr, services);
        // What the lists read before the device's answer can come in (the
        // first turn of the event loop may bring it).
        QStringList before;
        for (const char* name : lists) {
            auto* list = page.findChild<QComboBox*>(QString::fromLatin1(name));
            ASSERT_TRUE(list) << name;
            before << list->currentText();
        }
        EXPECT_EQ(before, (QStringList { "1000V", "20A/75mV", "1000V", "20A/75mV" }));
        page.resize(375, 812);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        QCoreApplication::processEvents();
        QStringList shown;
        for (QLabel* l : page.findChildren<QLabel*>())
            shown << l->text();
        int lastTop = -1;
        for (int i = 0; i < 4; ++i) {
            const QString& label = c.labels[i];
            QLabel* l = nullptr;
            for (QLabel* each : page.findChildren<QLabel*>())
                if (each->text() == label)
                    l = each;
            ASSERT_TRUE(l) << label.toStdString() << " among " << shown.join('|').toStdString();
            auto* list = page.findChild<QComboBox*>(QString::fromLatin1(lists[i]));
            ASSERT_TRUE(list) << lists[i];
            const QRect lr(l->mapTo(&page, QPoint(0, 0)), l->size());
            const QRect cr(list->mapTo(&page, QPoint(0, 0)), list->size());
            EXPECT_LE(lr.right(), cr.left()) << label.toStdString() << " beside its list";
            EXPECT_TRUE(cr.top() <= lr.center().y() && lr.center().y() <= cr.bottom())
                << label.toStdString() << " on its list's line";
            EXPECT_GT(cr.top(), lastTop) << lists[i] << ": one line after another, channel 1 first";
            EXPECT_LE(cr.right(), 375);
            lastTop = cr.top();
        }
    }
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

// The outage page at 375 wide: the three paragraphs 8 apart, 24 to the box
// and 24 from it to the buttons, a switch (not a tick box) for the event,
// the field 80 × 40 with no unit after it, and a ring 20 square in
// "Complete Settings" while the device's answer is awaited.
TEST_F(MobileToolPages, TheOutagePageKeepsItsGapsSizesAndWaitingRing)
{
    const QList<Tool> all = tools();
    const Tool& t = all.back();
    ASSERT_EQ(t.device, kD3);
    QWidget* w = open(t);
    QCoreApplication::processEvents();
    QList<QLabel*> paragraphs = w->findChildren<QLabel*>(QStringLiteral("outageDescription"));
    ASSERT_EQ(paragraphs.size(), 3);
    std::sort(paragraphs.begin(), paragraphs.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(paragraphs[i]->y() - paragraphs[i - 1]->geometry().bottom() - 1, 8) << i;
    auto* box = child<QWidget>(w, QStringLiteral("outageBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->y() - paragraphs[2]->geometry().bottom() - 1, 24);
    QPushButton* confirm = buttonWithText(w, tr_("complete_settings"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->y() - box->geometry().bottom() - 1, 24);
    EXPECT_EQ(confirm->size(), QSize(120, 36));
    EXPECT_NE(
        qobject_cast<ToggleSwitch*>(child<QAbstractButton>(w, QStringLiteral("outageSwitch"))), nullptr);
    auto* field = child<QLineEdit>(w, QStringLiteral("outageVoltage"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->size(), QSize(80, 40));
    // The box's two rows name themselves and nothing else: no unit after the field.
    QStringList texts;
    for (const QLabel* l : box->findChildren<QLabel*>())
        if (l->isVisibleTo(box))
            texts << l->text();
    EXPECT_EQ(texts, QStringList({ tr_("power_outage_event_switch"), tr_("outage_voltage_1_5_range") }));
    type(w, "outageVoltage", "3");
    tap(confirm);
    BusyRing* ring = BusyRing::of(confirm);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->size(), QSize(20, 20));
    EXPECT_TRUE(confirm->text().isEmpty());
}

// Leaving the D3 panel's other settings asks the device for its outage
// values again, as the desktop panel does, so that the card shows what the
// outage page wrote.
TEST_F(MobileToolPages, LeavingTheSingleVoltageSettingsAsksForTheOutageValuesAgain)
{
    const DeviceModel device(kD3, QStringLiteral("Bench"), QStringLiteral("D3"));
    auto page = std::make_unique<SingleVoltageCollectPanelMobilePage>(device, nullptr, services);
    page->resize(375, 812);
    page->show();
    const auto queries = [&] { return peers.payloadsTo(kD3, 0x1203).size(); };
    ASSERT_TRUE(waitUntil([&] { return queries() >= 1; })) << "the panel asks when it opens";
    const auto opened = queries();
    emit page->view()->settingsAsked();
    auto* settings = page->findChild<MobileOtherSettingsPage*>();
    ASSERT_TRUE(settings);
    QTest::keyClick(settings, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return queries() == opened + 1; })) << queries();
}

// The phone's energy-reset dialog: channel 1's boxes in the left column,
// forward above reverse, channel 2's beside them.
TEST(MobileEnergyResetDialog, TheBoxesStandInTwoColumnsByChannel)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    ScreenUtil::setScreenSize(QSize(375, 812));
    QWidget host;
    host.resize(375, 812);
    host.show();
    MultiChannelDCEnergyResetMobileDialog dialog(kD7, &host);
    dialog.show();
    dialog.layout()->activate();
    const auto at = [&](const char* name) {
        auto* b = dialog.findChild<QCheckBox*>(QString::fromLatin1(name));
        EXPECT_TRUE(b) << name;
        return b ? QRect(b->mapTo(&dialog, QPoint()), b->size()) : QRect();
    };
    const QRect f1 = at("channel_1_forward"), r1 = at("channel_1_reverse");
    const QRect f2 = at("channel_2_forward"), r2 = at("channel_2_reverse");
    EXPECT_EQ(f1.left(), r1.left());
    EXPECT_LT(f1.bottom(), r1.top());
    EXPECT_EQ(f2.left(), r2.left());
    EXPECT_LT(f2.bottom(), r2.top());
    EXPECT_GT(f2.left(), f1.right()) << "channel 2 beside channel 1";
    EXPECT_EQ(f1.top(), f2.top());
    AppTranslations::setLocale(std::nullopt);
}

} // namespace mobile_tool_pages_test
