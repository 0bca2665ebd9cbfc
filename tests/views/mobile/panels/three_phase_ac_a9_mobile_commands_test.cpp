// The A9's phone panel at 375 × 812 against real peers: the control guard,
// the energy reset's reply, time-out and late reply (the device simulator
// answers), and the transformer entry's ratios.
#include "three_phase_ac_a9_mobile_fixture.h"

#include "views/mobile/panels/ac_shared/current_transformer_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/panel/command_confirm_dialog.h"
#include "widgets/panel/mobile_other_settings_page.h"

#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace three_phase_ac_a9_mobile_commands_test
{

using namespace paneltest;
using namespace three_phase_ac_a9_mobile_fixture;
using testsupport::waitUntil;

// A device shared without the control right refuses the sheet, the alarm
// limits and the settings' device entries with the guard's toast and sends
// nothing; with the right they open.
TEST_F(A9MobilePanel, TheControlGuardHoldsUnlessControlIsAllowed)
{
    startPeers();
    const QString denied
        = QStringLiteral("This device share permission is uncontrollable, cannot perform this operation");
    struct Case {
        const char* what;
        bool shared, allowControl;
        bool refused;
    };
    for (const Case& c :
        { Case { "shared, no control", true, false, true }, Case { "shared with control", true, true, false },
            Case { "own device", false, false, false } }) {
        SCOPED_TRACE(c.what);
        auto page = open(a9Device({}, c.shared, c.allowControl));
        ASSERT_TRUE(peers.settle(kA9));
        const qsizetype sent = deviceCommands();
        toasts.toasts.clear();
        tap(page->view()->button(QStringLiteral("set_sampling_rate")));
        EXPECT_EQ(toasts.texts().contains(denied), c.refused);
        tap(page->view()->button(QStringLiteral("other_settings")));
        auto* settings = page->findChild<MobileOtherSettingsPage*>();
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(settings->entryKeys().contains("set_current_transformer"));
        toasts.toasts.clear();
        settings->activate(QStringLiteral("reset_total_energy"));
        auto* dialog = page->findChild<CommandConfirmDialog*>(QStringLiteral("energyZeroConfirmDialog"));
        EXPECT_EQ(dialog == nullptr, c.refused);
        EXPECT_EQ(toasts.texts().contains(denied), c.refused);
        if (dialog)
            dialog->reject();
        ASSERT_TRUE(peers.settle(kA9));
        if (c.refused) {
            EXPECT_EQ(deviceCommands(), sent);
        }
    }
}

// The reset sends 0x0F07 without payload; the device's answer closes the
// dialog with its toast; a silent device leaves it open with the time-out's
// toast, and an answer that comes after it still counts.
TEST_F(A9MobilePanel, TheEnergyResetTakesTheAnswerTimesOutAndTakesALateAnswer)
{
    startPeers(true);
    auto page = open(a9Device());
    const auto openReset = [&]() -> CommandConfirmDialog* {
        tap(page->view()->button(QStringLiteral("other_settings")));
        auto* settings = page->findChild<MobileOtherSettingsPage*>();
        EXPECT_NE(settings, nullptr);
        if (!settings)
            return nullptr;
        settings->activate(QStringLiteral("reset_total_energy"));
        // The one open now (an earlier one may wait for its deletion).
        for (auto* d : page->findChildren<CommandConfirmDialog*>(QStringLiteral("energyZeroConfirmDialog")))
            if (d->isVisible())
                return d;
        return nullptr;
    };
    const QString success = QStringLiteral("Energy reset successfully");
    {
        QPointer<CommandConfirmDialog> dialog = openReset();
        ASSERT_NE(dialog, nullptr);
        QSignalSpy accepted(dialog.data(), &QDialog::accepted);
        tap(dialog->findChild<QPushButton*>(QStringLiteral("confirm")));
        ASSERT_TRUE(accepted.wait(8000));
        EXPECT_TRUE(toastShown(success));
        ASSERT_TRUE(peers.settle(kA9));
        const QList<QByteArray> sent = peers.payloadsTo(kA9, 0x0F07);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_TRUE(sent[0].isEmpty());
    }
    toasts.toasts.clear();
    ASSERT_TRUE(peers.simulator().control("hold " + kA9.toLatin1()));
    QPointer<CommandConfirmDialog> dialog = openReset();
    ASSERT_NE(dialog, nullptr);
    QSignalSpy accepted(dialog.data(), &QDialog::accepted);
    tap(dialog->findChild<QPushButton*>(QStringLiteral("confirm")));
    EXPECT_TRUE(dialog->isBusy());
    ASSERT_TRUE(toastShown(QStringLiteral("Operation timeout, please retry")));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_EQ(accepted.size(), 0);
    // The answer may be taken while the release line is still being
    // acknowledged: counted, not waited for as a signal still to come.
    ASSERT_TRUE(peers.simulator().control("release " + kA9.toLatin1()));
    ASSERT_TRUE(waitUntil([&] { return accepted.size() == 1; }, std::chrono::seconds(8)));
    EXPECT_TRUE(toastShown(success));
}

// The settings' transformer entry opens the page of both selectors: what is
// picked goes in one 0x0F01, the phase ratio in bytes 2-3 and the neutral
// one in 5-6; a ratio the device reports that no rating lists shows the
// first rating and goes back as it came.
TEST_F(A9MobilePanel, TheTransformerEntrySendsThePhaseAndTheNeutralRatio)
{
    startPeers(true);
    struct Case {
        const char* what;
        QString held; // the device's phase and neutral ratio
        QStringList shown;
        QList<int> picks; // empty: none
        QByteArray bytes;
    };
    const QList<Case> cases {
        { "800 A and 100 A picked", "300 25", { "1500A/5A", "50A/5A" }, { 160, 20 },
            QByteArray::fromHex("FFFF00A0FF0014") },
        { "10000 A for both", "10 10", { "50A/5A", "50A/5A" }, { 2000, 2000 },
            QByteArray::fromHex("FFFF07D0FF07D0") },
        { "unlisted ratios sent back", "250 25", { "50A/5A", "50A/5A" }, {},
            QByteArray::fromHex("FFFF00FAFF0019") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(peers.simulator().control(("ratio " + kA9 + " " + c.held).toLatin1()));
        auto page = open(a9Device());
        tap(page->view()->button(QStringLiteral("other_settings")));
        auto* settings = page->findChild<MobileOtherSettingsPage*>();
        ASSERT_NE(settings, nullptr);
        toasts.toasts.clear();
        settings->activate(QStringLiteral("set_current_transformer"));
        auto* ct = page->findChild<CurrentTransformerMobilePage*>();
        ASSERT_NE(ct, nullptr);
        ASSERT_TRUE(toastShown(QStringLiteral("Received device response")));
        ASSERT_NE(ct->selector(1), nullptr);
        EXPECT_EQ(ct->selector(0)->currentText(), c.shown[0]);
        EXPECT_EQ(ct->selector(1)->currentText(), c.shown[1]);
        for (qsizetype i = 0; i < c.picks.size(); ++i) {
            QComboBox* list = ct->selector(int(i));
            const int at = list->findData(c.picks[i]);
            ASSERT_GE(at, 0);
            list->setCurrentIndex(at);
            emit list->activated(at);
        }
        const qsizetype before = peers.payloadsTo(kA9, 0x0F01).size();
        QSignalSpy closed(ct, &DeviceSettingPage::closeRequested);
        for (QPushButton* b : ct->findChildren<QPushButton*>())
            if (b->text() == tr_("complete_settings"))
                tap(b);
        ASSERT_TRUE(waitUntil([&] { return closed.size() == 1; }));
        EXPECT_TRUE(toastShown(QStringLiteral("Set Success")));
        ASSERT_TRUE(peers.settle(kA9));
        const QList<QByteArray> sent = peers.payloadsTo(kA9, 0x0F01);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(QString::fromLatin1(sent.last().toHex()), QString::fromLatin1(c.bytes.toHex()));
    }
}

// The A9's transformer page on the phone, in each language and theme: the
// title centred; 10 above the first description; each description at 13,
// 15 above its card where it leads the page; each card across the width on
// the card's colour, its drop-down 36 high with items at 13 at its right.
TEST_F(A9MobilePanel, TheTransformerPageShowsItsTwoDescriptionsAndCardsInTheirSizes)
{
    startPeers();
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" })
        for (const bool dark : { false, true }) {
            SCOPED_TRACE(testing::Message() << locale << (dark ? " dark" : " light"));
            AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
            AppTheme::setCurrentDark(dark);
            auto page = open(a9Device());
            tap(page->view()->button(QStringLiteral("other_settings")));
            auto* settings = page->findChild<MobileOtherSettingsPage*>();
            ASSERT_NE(settings, nullptr);
            settings->activate(QStringLiteral("set_current_transformer"));
            auto* ct = page->findChild<CurrentTransformerMobilePage*>();
            ASSERT_NE(ct, nullptr);
            QCoreApplication::processEvents();
            const auto box = [&](const QWidget* w) { return QRect(w->mapTo(ct, QPoint(0, 0)), w->size()); };
            auto* title = ct->findChild<QLabel*>(QStringLiteral("pageTitle"));
            ASSERT_NE(title, nullptr);
            EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
            EXPECT_NEAR(box(title).center().x(), ct->width() / 2, 30);
            QList<const QLabel*> descriptions;
            for (const char* key :
                { "current_transformer_description", "neutral_current_transformer_description" })
                for (const QLabel* l : ct->findChildren<QLabel*>())
                    if (l->text() == tr_(key))
                        descriptions << l;
            ASSERT_EQ(descriptions.size(), 2);
            for (const QLabel* d : descriptions)
                EXPECT_EQ(QFontInfo(d->font()).pixelSize(), 13) << d->text().toStdString();
            const QImage shot = ct->grab().toImage();
            auto* bar = title->parentWidget();
            EXPECT_EQ(box(descriptions[0]).top() - box(bar).bottom() - 1, 10);
            auto* first = ct->findChild<QFrame*>(QStringLiteral("transformerBox0"));
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(box(first).top() - box(descriptions[0]).bottom() - 1, 15);
            for (int i = 0; i < 2; ++i) {
                SCOPED_TRACE(i);
                auto* frame = ct->findChild<QFrame*>(QStringLiteral("transformerBox%1").arg(i));
                ASSERT_NE(frame, nullptr);
                const QRect f = box(frame);
                EXPECT_EQ(f.left(), 16);
                EXPECT_EQ(f.right(), 375 - 17);
                EXPECT_GT(f.top(), box(descriptions[i]).bottom());
                EXPECT_EQ(shot.pixelColor(f.center().x(), f.top() + 3),
                    AppThemeExtension::current().cardBackgroundColor);
                QComboBox* list = ct->selector(i);
                ASSERT_NE(list, nullptr);
                EXPECT_TRUE(f.contains(box(list)));
                EXPECT_EQ(list->height(), 36);
                EXPECT_EQ(QFontInfo(list->font()).pixelSize(), 13);
            }
            // The two buttons 20 under the last card, 120 × 36 each.
            const QRect last = box(ct->findChild<QFrame*>(QStringLiteral("transformerBox1")));
            for (QPushButton* b : ct->findChildren<QPushButton*>()) {
                if (b->parentWidget()->objectName() != QLatin1String("settingPageBody"))
                    continue;
                EXPECT_EQ(box(b).size(), QSize(120, 36)) << b->text().toStdString();
                EXPECT_EQ(box(b).top() - last.bottom() - 1, 20) << b->text().toStdString();
            }
        }
    AppTheme::setCurrentDark(false);
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

// The A9's other settings in each language: the bar's title, then its five
// rows top to bottom in their order and words; the system back (Esc) closes
// the page and leaves the panel.
TEST_F(A9MobilePanel, TheOtherSettingsListItsRowsInOrderInEachLanguageAndEscClosesThem)
{
    startPeers();
    struct Case {
        const char* locale;
        QStringList texts;
    } cases[] = {
        { "en_US",
            { "Other", "Set Current Transformer", "Energy Reset", "Mark without remark",
                "List show marked only", "Firmware Update" } },
        { "zh_CN",
            { "其他", "设置电流互感器", "电能清零", "标记时不填备注", "列表仅显示已标记", "固件升级" } },
        { "zh_TW",
            { "其他", "設置電流互感器", "電能清零", "標記時不填備註", "列表僅顯示已標記", "固件升級" } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.locale);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(k.locale)));
        auto page = open(a9Device());
        tap(page->view()->button(QStringLiteral("other_settings")));
        QPointer<MobileOtherSettingsPage> settings = page->findChild<MobileOtherSettingsPage*>();
        ASSERT_NE(settings, nullptr);
        QCoreApplication::processEvents();
        QList<QLabel*> labels;
        for (QLabel* l : settings->findChildren<QLabel*>())
            if (l->isVisibleTo(settings) && !l->text().trimmed().isEmpty() && l->text().length() > 1)
                labels << l;
        const auto y = [&](QLabel* l) { return l->mapTo(settings.data(), QPoint(0, 0)).y(); };
        std::sort(labels.begin(), labels.end(), [&](QLabel* a, QLabel* b) { return y(a) < y(b); });
        QStringList shown;
        for (QLabel* l : labels)
            shown << l->text();
        for (const QString& t : k.texts)
            EXPECT_TRUE(shown.contains(QString::fromUtf8(t.toUtf8()))) << t.toStdString();
        QStringList ordered;
        for (const QString& t : shown)
            if (k.texts.contains(t))
                ordered << t;
        EXPECT_EQ(ordered, k.texts) << shown.join(" | ").toStdString();
        QTest::keyClick(settings.data(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(settings.isNull() || !settings->isVisible());
        EXPECT_TRUE(page->isVisible());
    }
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

} // namespace three_phase_ac_a9_mobile_commands_test
