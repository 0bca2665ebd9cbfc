// The A8's phone panel's settings and files: the energy reset's answer,
// time-out and late answer, the transformer entry's one selector page, and a
// marked reading from the broker to the saved file and the file sheet.
#include "three_phase_ac_mobile_fixture.h"

namespace three_phase_ac_mobile_panel_test
{

// The energy reset from the settings page: the simulator's answer closes it
// with the success toast; a silent meter leaves it with the time-out toast,
// and the answer that comes later still closes it as a success.
TEST_F(ThreePhaseACMobilePanel, TheEnergyResetTakesTheAnswerTheTimeOutAndTheLateAnswer)
{
    startPeers(true);
    auto page = open(dcDevice(kA8, QStringLiteral("Bench A8")));
    tap(page->view()->button(QStringLiteral("other_settings")));
    auto* settings = page->findChild<MobileOtherSettingsPage*>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(
        settings->entryKeys().mid(0, 2), (QStringList { "set_current_transformer", "reset_total_energy" }));
    const auto openReset = [&]() -> CommandConfirmDialog* {
        settings->rowButton(QStringLiteral("reset_total_energy"))->click();
        auto* dialog = page->findChild<CommandConfirmDialog*>(QStringLiteral("energyZeroConfirmDialog"));
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        }
        return dialog;
    };
    struct Case {
        const char* name;
        bool silent;
    };
    for (const Case& c : { Case { "answered", false }, Case { "late", true } }) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(peers.simulator().control(
            QStringLiteral("silent %1 %2").arg(kA8, c.silent ? "on" : "off").toLatin1()));
        CommandConfirmDialog* dialog = openReset();
        ASSERT_NE(dialog, nullptr);
        EXPECT_LE(dialog->width(), 375);
        QSignalSpy accepted(dialog, &QDialog::accepted);
        toasts.toasts.clear();
        const qsizetype before = peers.payloadsTo(kA8, 0x0F07).size();
        auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("confirm"));
        tap(confirm);
        EXPECT_TRUE(dialog->isBusy());
        if (c.silent) {
            // The 5 s wait runs out: its toast, the dialog ready for another try.
            ASSERT_TRUE(waitUntil([&] { return !dialog->isBusy(); }, std::chrono::seconds(8)));
            EXPECT_EQ(toasts.texts(), QStringList { "Operation timeout, please retry" });
            EXPECT_EQ(accepted.size(), 0);
            EXPECT_TRUE(dialog->isVisible());
            // The meter's answer after the wait: still a success.
            ASSERT_TRUE(peers.reply(kA8, 0x0F08, QByteArray::fromHex("01")));
        }
        ASSERT_TRUE(waitUntil([&] { return accepted.size() == 1; }));
        EXPECT_TRUE(toasts.texts().contains("Energy reset successfully"));
        ASSERT_TRUE(peers.settle(kA8));
        const QList<QByteArray> sent = peers.payloadsTo(kA8, 0x0F07);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_TRUE(sent.last().isEmpty());
        // The dialog ends with its close.
        ASSERT_TRUE(waitUntil([&] {
            return !page->findChild<CommandConfirmDialog*>(QStringLiteral("energyZeroConfirmDialog"));
        }));
    }
}

// The transformer entry opens the AC collectors' page with the A8's one
// selector, over the settings page.
TEST_F(ThreePhaseACMobilePanel, TheTransformerEntryOpensTheOneSelectorPage)
{
    auto page = open(dcDevice(kA8, QStringLiteral("Bench A8")));
    tap(page->view()->button(QStringLiteral("other_settings")));
    auto* settings = page->findChild<MobileOtherSettingsPage*>();
    ASSERT_NE(settings, nullptr);
    settings->rowButton(QStringLiteral("set_current_transformer"))->click();
    auto* ct = page->findChild<CurrentTransformerMobilePage*>();
    ASSERT_NE(ct, nullptr);
    EXPECT_TRUE(ct->isVisible());
    ASSERT_NE(ct->selector(0), nullptr);
    EXPECT_EQ(ct->selector(0)->count(), 19);
    EXPECT_EQ(ct->selector(1), nullptr);
}

} // namespace three_phase_ac_mobile_panel_test

namespace three_phase_ac_mobile_panel_test
{

namespace
{

template <typename Dialog> Dialog* shownDialog()
{
    Dialog* found = nullptr;
    testsupport::waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible())
                found = d;
        return found != nullptr;
    });
    return found;
}

QPushButton* buttonWithText(QWidget* in, const QString& text)
{
    for (QPushButton* b : in->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

}

// What the phone does with a reading from the broker, as the user goes: the
// note dialog's four lines, the sign record posted with the note as typed,
// the saved file's bytes (a name holding a comma quoted as the note is, so
// that no field shifts), and the file sheet that lists the file and reopens without it
// once it is deleted.
TEST_F(ThreePhaseACMobilePanel, AMarkedReadingIsPostedSavedAndListedAsTheUserSeesIt)
{
    QTemporaryDir documents;
    qputenv("CORVANE_DOCUMENTS_DIR", documents.path().toUtf8());
    const auto reset = qScopeGuard([] { qunsetenv("CORVANE_DOCUMENTS_DIR"); });
    startPeers(false, true);
    auto page = open(dcDevice(kA8, QStringLiteral("Roof, east")));
    ASSERT_TRUE(peers.reply(kA8, 0x0F05, Frame {}.payload()));
    ASSERT_TRUE(waitUntil([&] { return !page->core()->measurements().empty(); }));

    tap(page->view()->button(QStringLiteral("mark_measurement")));
    MarkNoteDialog* note = shownDialog<MarkNoteDialog>();
    ASSERT_NE(note, nullptr);
    QStringList lines;
    for (int i = 0; i < 4; ++i)
        if (auto* l = note->findChild<QLabel*>(QStringLiteral("markLine%1").arg(i)))
            lines << l->text();
    EXPECT_EQ(lines,
        (QStringList { "Phase A - Voltage: 230.1 V  Current: 1.500 A",
            "Phase B - Voltage: 230.1 V  Current: 2.000 A", "Phase C - Voltage: 230.1 V  Current: 2.000 A",
            "Total Active Power: 999.9 W  Freq: 50.00 Hz" }))
        << lines.join('|').toStdString();
    ASSERT_NE(note->noteField(), nullptr);
    note->noteField()->setText(QStringLiteral(" left, \"hot\""));
    QPushButton* confirm = buttonWithText(note, tr_("confirm"));
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return peers.fake().lastRequest("/v2/accj-3ph/sign").has_value(); }));
    const auto sent = *peers.fake().lastRequest("/v2/accj-3ph/sign");
    ASSERT_EQ(sent.json.size(), 28u);
    EXPECT_EQ(sent.json.begin().key(), "device_id");
    EXPECT_EQ(sent.json["device_id"], kA8.toStdString());
    EXPECT_EQ(sent.json["acav"], 2301);
    EXPECT_EQ(sent.json["acpl"], 5000);
    EXPECT_EQ(sent.json["sign"], " left, \"hot\"");
    EXPECT_TRUE(toasts.texts().contains("Marked"));

    tap(page->view()->button(QStringLiteral("save_to_file")));
    MobileSaveDialog* saved = shownDialog<MobileSaveDialog>();
    ASSERT_NE(saved, nullptr);
    QFile file(saved->file().absoluteFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFTime,VA(V),"));
    EXPECT_FALSE(bytes.mid(3).contains("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_TRUE(
        bytes.endsWith(",50.00,0.985,0.985,0.985,123.450,12.500,12.500,135.960,2.000,0.300,0.300,2.340,"
                       "A8A1000001,\"Roof, east\",Yes,\" left, \"\"hot\"\"\"\n"))
        << bytes.toStdString();
    const QString name = saved->file().fileName();
    const QString path = saved->file().absoluteFilePath();
    EXPECT_TRUE(name.startsWith(kA8 + QLatin1Char('_')) && name.endsWith(QLatin1String(".csv")))
        << name.toStdString();
    saved->close();

    emit page->view()->filesAsked();
    auto* sheet = page->findChild<MobileFileSheet*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitUntil([&] { return sheet->state() == MobileFileSheet::State::Listed; }));
    EXPECT_EQ(sheet->listedNames(), QStringList { name });
    auto* remove = sheet->sheet()->findChild<QPushButton*>(QStringLiteral("deleteButton"));
    ASSERT_NE(remove, nullptr);
    toasts.toasts.clear();
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet->state() == MobileFileSheet::State::Empty; }));
    EXPECT_EQ(toasts.texts(), QStringList { "File deleted" });
    EXPECT_EQ(sheet->messageText(), "No files");
    EXPECT_FALSE(QFileInfo::exists(path));
    sheet->close();
}

}
