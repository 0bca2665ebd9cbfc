// The desktop limit pages against the service stand-in, widgets offscreen:
// the route opened from a page with a result waiter, the load into the
// views, edits, the save and its refusals, the notification targets and
// the WeChat block; and Device Alerts from a DC panel to its cards.
#include "limit_pages_fixture.h"

namespace limit_pages_test
{

using namespace limit_pages_fixture;

// Compares each region of a freshly loaded page with the record served for this device. The only
// action, a click on the WeChat switch, comes last so that it can't disturb the readings.
TEST_F(LimitPagesTest, TheDcPageShowsTheStoredConfigurationInItsViews)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->objectName(), QStringLiteral("DcCollectSetExceedLimitsDesktopPage"));
    EXPECT_TRUE(page->saveButton()->isEnabled());
    EXPECT_FALSE(page->saveShowsSpinner());
    EXPECT_EQ(page->saveButton()->text(), QStringLiteral("Complete Settings"));
    EXPECT_FALSE(page->showsOverlay());

    // Summary: 3 of 20 sent today, 20 points.
    EXPECT_EQ(page->summaryCard()->centreText(), QStringLiteral("3/20"));
    // The slices are the sent and the remaining share of the day's quota: 3 and 20 - 3 = 17.
    EXPECT_EQ(page->summaryCard()->sliceValues(), (QList<int> { 3, 17 }));
    EXPECT_EQ(page->summaryCard()->countText(), QStringLiteral("Sent 3 notifications today"));
    // The tag ends on both sides pin the whole number: 120 points would give ">120</b>", which
    // doesn't contain ">20</b>".
    EXPECT_TRUE(page->summaryCard()->pointsText().contains(QStringLiteral(">20</b>")));
    // The device the page was opened for, named once the controller has it.
    EXPECT_FALSE(page->summaryCard()->nameText().isEmpty());
    EXPECT_EQ(page->summaryCard()->idText(), QStringLiteral("D4A1000001"));

    EXPECT_EQ(page->repeatRegion()->repeatSelector()->currentText(), QStringLiteral("1 hour"));
    EXPECT_EQ(page->repeatRegion()->repeatSelector()->count(), 5);

    // A row's key is the stored channel name plus "_upper" or "_lower", so it stays the same in
    // each display language.
    LimitRowView* upper = rowOf(page, QStringLiteral("电压_upper"));
    LimitRowView* maUpper = rowOf(page, QStringLiteral("电流mA_upper"));
    ASSERT_TRUE(upper && maUpper);
    EXPECT_EQ(upper->field()->text(), QStringLiteral("15.0"));
    EXPECT_TRUE(upper->toggle()->isChecked());
    EXPECT_TRUE(upper->field()->isEnabled());
    EXPECT_TRUE(upper->arrowIsRed());
    EXPECT_EQ(rowOf(page, QStringLiteral("电压_lower"))->field()->text(), QStringLiteral("10.0"));
    // The opposite case to the row above: with the switch off, the field is locked and the arrow
    // loses its red.
    EXPECT_FALSE(maUpper->toggle()->isChecked());
    EXPECT_FALSE(maUpper->field()->isEnabled());
    EXPECT_FALSE(maUpper->arrowIsRed());
    EXPECT_EQ(maUpper->field()->placeholderText(), QStringLiteral("0.00"));

    // The e-mail target is on the account's list; the SMS number is not and comes first.
    QComboBox* email = page->targetBlock(Kind::Email)->selector();
    EXPECT_EQ(
        page->targetBlock(Kind::Email)->entryTexts(), QStringList { QStringLiteral("demo@example.com") });
    EXPECT_EQ(email->currentIndex(), 0);
    LimitTargetBlock* sms = page->targetBlock(Kind::Sms);
    // A stored number missing from the account's list is put in front as an extra entry, so the
    // block shows two numbers where the phone-call block below shows one.
    EXPECT_EQ(
        sms->entryTexts(), (QStringList { QStringLiteral("13900000077"), QStringLiteral("13800000009") }));
    EXPECT_EQ(sms->selector()->currentIndex(), 0);
    LimitTargetBlock* phone = page->targetBlock(Kind::Phone);
    EXPECT_EQ(phone->entryTexts(), QStringList { QStringLiteral("13800000009") });
    // No phone-call target is stored, so nothing is preselected although the list has an entry,
    // and the placeholder shows instead.
    EXPECT_EQ(phone->selector()->currentIndex(), -1);
    EXPECT_EQ(phone->selector()->placeholderText(), QStringLiteral("Select"));

    // The demo account is not bound to WeChat: the switch refuses.
    LimitWechatBlock* wechat = page->wechatBlock();
    EXPECT_FALSE(wechat->showsBound());
    EXPECT_EQ(wechat->nameLabel()->text(), QStringLiteral("WeChat not bound"));
    EXPECT_EQ(wechat->avatarSource(), QStringLiteral("help"));
    // Drops earlier toasts so that errors() reports just what the next click causes.
    toasts.toasts.clear();
    // The click flips the switch first; the refusal then has to put it back and leave the
    // controller's flag off as well.
    wechat->toggle()->click();
    EXPECT_FALSE(wechat->toggle()->isChecked());
    EXPECT_FALSE(page->controller().wechatPushEnable());
    EXPECT_EQ(errors(), QStringList { QStringLiteral("Please bind WeChat first") });
}

// Edits go through the widgets and are checked again in the posted form, which covers the path
// from field to controller to request. The save then has to close the page, return true and update
// the registry.
TEST_F(LimitPagesTest, EditsAreFilteredAndTheSaveClosesWithTrue)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    LimitRowView* ma = rowOf(page, QStringLiteral("电流mA_upper"));
    // This row is stored as off, so one click turns it on and opens its field for typing.
    ma->toggle()->click();
    EXPECT_TRUE(ma->field()->isEnabled());
    EXPECT_TRUE(ma->arrowIsRed());
    // Of "1a2, b.5-" the letters, the comma and the space are dropped. The filter looks at single
    // characters, not at the shape of the number, so the trailing minus stays.
    QTest::keyClicks(ma->field(), QStringLiteral("1a2, b.5-"));
    EXPECT_EQ(ma->field()->text(), QStringLiteral("12.5-")); // only digits, points and minus signs
    ma->field()->clear();
    QTest::keyClicks(ma->field(), QStringLiteral("12.5"));
    // Switching off greys the field and keeps its text; the other channels are untouched.
    LimitRowView* a = rowOf(page, QStringLiteral("电流A_lower"));
    // The row starts off: the first click turns it on and the second turns it off again, which is
    // why the form must carry exceed_lower_b 0 for it.
    a->toggle()->click();
    a->toggle()->click();
    EXPECT_FALSE(a->field()->isEnabled());
    EXPECT_TRUE(rowOf(page, QStringLiteral("电压_upper"))->toggle()->isChecked());

    page->repeatRegion()->repeatSelector()->setCurrentIndex(0);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it by hand. Entry 0 sets the frequency to 10.
    emit page->repeatRegion()->repeatSelector()->activated(0);
    // One click turns the stored offline alert off; the form below must say "0".
    page->repeatRegion()->offlineSwitch()->click();
    EXPECT_EQ(page->controller().exceedFreq(), 10);

    // A phone-call target chosen from the list also fills its text.
    QComboBox* phone = page->targetBlock(Kind::Phone)->selector();
    emit phone->activated(0);
    EXPECT_EQ(page->controller().callPhoneText(), QStringLiteral("13800000009"));
    page->targetBlock(Kind::Phone)->toggle()->click();

    fake::Fault slow;
    slow.path = "/v2/device/modifyexceed";
    // The delay holds the post in flight while the locked button and the spinner are checked.
    slow.delayMs = 300;
    slow.times = 1;
    // Passed through to the real route after the delay.
    fake.service().addFault(slow);
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(page->saveButton()->isEnabled());
    EXPECT_TRUE(page->saveShowsSpinner());
    EXPECT_FALSE(page->showsOverlay()); // posting shows no overlay
    // A result means that the page has closed, so from here on the test reads the navigator, the
    // toasts, the form and the registry, and no longer touches page or its rows.
    ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(results, QList<QVariant> { QVariant(true) });
    EXPECT_EQ(nav.currentRoute(), QStringLiteral("/panel"));
    EXPECT_TRUE(toasts.texts().contains(QStringLiteral("Settings saved successfully")));

    const auto form = lastForm();
    EXPECT_EQ(form.at("ExceedFreq"), "10");
    EXPECT_EQ(form.at("OfflineAlertEnable"), "0");
    EXPECT_EQ(form.at("PhoneNotifyEnable"), "1");
    EXPECT_EQ(form.at("PhoneNotifyPhone"), "13800000009");
    // The number that isn't on the account's list was not edited and must still be posted as it
    // was stored.
    EXPECT_EQ(form.at("SmsNotifyPhone"), "13900000077");
    const auto channels = Json::parse(form.at("Channels"));
    // Channels are posted in row order: index 1 is 电流mA and index 2 is 电流A.
    EXPECT_EQ(channels[1]["exceed_upper_b"], 1);
    // Values travel as scaled integers: the typed 12.5 times the channel's factor of 1,000,000 is
    // 12500000.
    EXPECT_EQ(channels[1]["exceed_upper_value"], 12500000);
    EXPECT_EQ(channels[2]["exceed_lower_b"], 0);
    // Fetched anew, since deviceOf() returns copies: the save must also have reached the
    // registry's own record.
    const auto saved = deviceOf(QStringLiteral("D4A1000001")).exceedLimitV2;
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->exceedFreq, 10);
}

// Goes through three ways of not saving: a refusal by the page's own check, an error from the
// server, and leaving by the back arrow. The first two must keep the page and the typed text.
TEST_F(LimitPagesTest, RefusedAndFailedSavesKeepThePageWithTheUsersValues)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    LimitRowView* lower = rowOf(page, QStringLiteral("电压_lower"));
    // Selecting the old text first makes the typed digits replace "10.0" instead of being added to
    // it.
    lower->field()->selectAll();
    // 15 equals the stored upper limit of 15.0, which covers the edge case: equal limits are
    // refused too, as the lower one has to be strictly less.
    QTest::keyClicks(lower->field(), QStringLiteral("15"));
    toasts.toasts.clear();
    page->saveButton()->click();
    EXPECT_EQ(errors(), QStringList { QStringLiteral("电压: Lower limit must be less than upper limit") });
    // The check runs before anything is sent, so the service has seen no request and the button is
    // free again at once.
    EXPECT_TRUE(fake.requestsTo("/v2/device/modifyexceed").empty());
    EXPECT_TRUE(page->saveButton()->isEnabled());

    lower->field()->selectAll();
    // 11 lies below 15.0 and passes the page's check, so this save does reach the server and meets
    // the 500.
    QTest::keyClicks(lower->field(), QStringLiteral("11"));
    fake::Fault refused;
    refused.path = "/v2/device/modifyexceed";
    refused.status = 500;
    refused.times = 1;
    fake.service().addFault(refused);
    toasts.toasts.clear();
    page->saveButton()->click();
    // The button is locked while the post runs and released when it fails, so its return marks the
    // end of the attempt.
    ASSERT_TRUE(waitUntil([&] { return page->saveButton()->isEnabled(); }));
    // Fatal on purpose: first() on an empty list is invalid.
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().first().startsWith(QStringLiteral("Save failed: ")))
        << errors().first().toStdString();
    EXPECT_EQ(nav.currentRoute(), QStringLiteral("/set_exceed_limits"));
    EXPECT_EQ(lower->field()->text(), QStringLiteral("11"));
    EXPECT_TRUE(results.isEmpty());

    // The back arrow closes it without a result.
    page->appBar()->backButton()->click();
    EXPECT_EQ(nav.currentRoute(), QStringLiteral("/panel"));
    ASSERT_EQ(results.size(), 1);
    // An invalid value lets the opener tell leaving from saving, which returns true.
    EXPECT_FALSE(results.first().isValid());
}

// Covers both layouts of the channel region: the D9 page has a card per channel, the
// single-voltage page one section.
TEST_F(LimitPagesTest, FamilyPagesShowTheirOwnChannels)
{
    auto* d9 = open(QStringLiteral("D9A1000001"));
    ASSERT_TRUE(d9);
    EXPECT_EQ(d9->objectName(), QStringLiteral("D9SetExceedLimitsDesktopPage"));
    QStringList titles;
    // Cards are found by object name. Those without a channelName property yield an invalid
    // QVariant and are passed over, so titles holds channel cards alone, in the order found.
    for (QWidget* card : d9->channelRegion()->findChildren<QWidget*>(QStringLiteral("limitCard")))
        if (card->property("channelName").isValid())
            titles << card->property("channelName").toString();
    EXPECT_EQ(
        titles, (QStringList { QStringLiteral("电压"), QStringLiteral("电流mA"), QStringLiteral("转换值") }));
    EXPECT_EQ(rowOf(d9, QStringLiteral("转换值_upper"))->field()->text(), QStringLiteral("60.0"));
    // Each field with its unit; the converted value's is the device's own, from its readings.
    const std::pair<const char*, const char*> units[] = { { "电压_upper", "V" }, { "电流mA_lower", "mA" },
        { "转换值_upper", "MPa" }, { "转换值_lower", "MPa" } };
    for (const auto& [key, unit] : units) {
        auto* label = rowOf(d9, QString::fromUtf8(key))->findChild<QLabel*>(QStringLiteral("limitUnit"));
        ASSERT_NE(label, nullptr) << key;
        EXPECT_EQ(label->text(), QString::fromUtf8(unit)) << key;
    }
    // Closes the first page so that the second is again opened from "/panel"; d9 must not be used
    // after this.
    Router::back();

    auto* single = open(QStringLiteral("D3A1000001"));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->objectName(), QStringLiteral("SingleVoltageCollectSetExceedLimitsDesktopPage"));
    auto* section = qobject_cast<LimitChannelSection*>(single->channelRegion());
    ASSERT_TRUE(section);
    // One channel gives two rows, its upper and its lower limit.
    EXPECT_EQ(section->rows().size(), 2);
    EXPECT_TRUE(section->findChild<QLabel*>(QString(), Qt::FindChildrenRecursively) != nullptr);
    EXPECT_FALSE(rowOf(single, QStringLiteral("电压_upper"))->field()->text().isEmpty());
}

// Navigates by hand because open() returns only after the first load, and this test has to look at
// the page while the load is still running.
TEST_F(LimitPagesTest, ASlowLoadShowsTheOverlayUntilItEnds)
{
    fake::Fault slow;
    slow.path = "/v2/device/exceed";
    slow.delayMs = 600;
    slow.times = 1;
    fake.service().addFault(slow);
    Router::toNamed(
        QStringLiteral("/set_exceed_limits"), QVariant::fromValue(deviceOf(QStringLiteral("D4A1000001"))));
    auto* page = qobject_cast<SetExceedLimitsPageBase*>(
        qobject_cast<SetExceedLimitsDesktopPage*>(nav.currentPage())->page());
    ASSERT_TRUE(page);
    // Waited for, not read at once, because the page starts its load only after it has been built
    // and shown.
    ASSERT_TRUE(waitUntil([&] { return page->showsOverlay(); }));
    EXPECT_FALSE(page->controller().firstLoadEnded());
    EXPECT_FALSE(page->saveButton()->isEnabled());
    // The same page must now have dropped the overlay and put the stored values in its fields.
    ASSERT_TRUE(waitUntil([&] { return page->controller().firstLoadEnded(); }));
    EXPECT_FALSE(page->showsOverlay());
    EXPECT_EQ(rowOf(page, QStringLiteral("电压_upper"))->field()->text(), QStringLiteral("15.0"));
}

// The contacts page opens on top of the limit page, which stays alive underneath and must pick up
// the changed list when it is uncovered.
TEST_F(LimitPagesTest, ThePencilReloadsTheContactsWhenTheContactsPageCloses)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    QPointer<SetExceedLimitsPageBase> alive(page);
    page->targetBlock(Kind::Sms)->pencil()->click();
    auto* contacts = qobject_cast<NotificationContactsDesktopPage*>(nav.currentPage());
    ASSERT_TRUE(contacts);
    // The contacts page has a load of its own; adding a number before it ends would race with the
    // list's arrival.
    ASSERT_TRUE(waitUntil([&] { return !contacts->controller()->isLoading(); }));
    // The off-list SMS target joins the account's list.
    QTest::keyClicks(contacts->phoneField(), QStringLiteral("13900000077"));
    contacts->addPhoneButton()->click();
    // The account starts with one number, so two rows mean that the new one was accepted.
    ASSERT_TRUE(waitUntil([&] { return contacts->phoneRowTexts().size() == 2; }));
    contacts->appBar()->backButton()->click();
    ASSERT_TRUE(alive);
    LimitTargetBlock* sms = page->targetBlock(Kind::Sms);
    // An id of -1 marks a target that isn't on the account's list. Once the list has been
    // reloaded, the same number is matched to its new contact and takes that contact's id.
    ASSERT_TRUE(waitUntil([&] { return page->controller().selectedSmsContact()->id != -1; }));
    // The extra entry in front is gone and the account's own order applies, so the chosen number
    // moves from index 0 to index 1 while the choice itself stays the same.
    EXPECT_EQ(
        sms->entryTexts(), (QStringList { QStringLiteral("13800000009"), QStringLiteral("13900000077") }));
    EXPECT_EQ(sms->selector()->currentIndex(), 1);
    // The phone-call block lists the same numbers and keeps its own (empty) choice.
    EXPECT_EQ(page->targetBlock(Kind::Phone)->entryTexts(), sms->entryTexts());
    EXPECT_EQ(page->targetBlock(Kind::Phone)->selector()->currentIndex(), -1);
}

// Serves the account data and a real picture over local HTTPS, so the avatar takes the network
// path instead of the "help" picture that an unbound account shows.
TEST_F(LimitPagesTest, ABoundAccountShowsItsWechatNameAndAvatar)
{
    testsupport::HttpsFileServer files;
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(QColor(0xFFE91E63));
    QByteArray png;
    // The buffer writes straight into png, so the encoded picture is ready to serve without a file
    // on disk.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    files.put(QStringLiteral("/head.png"), png);
    // Has to happen before open(), since the page then fetches the picture over HTTPS from this
    // server.
    files.trustInThisProcess();
    QTemporaryDir cache;
    // A cache in a new, empty directory makes sure that the picture comes from the server and not
    // from an earlier run.
    NetworkImageCache::setInstance(std::make_unique<NetworkImageCache>(cache.path()));
    serveUserInfo({ { "WchatBind", 2 }, { "NickName", "微信用户" },
        { "HeadImgUrl", (files.baseUrl() + QStringLiteral("/head.png")).toStdString() } });

    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    LimitWechatBlock* wechat = page->wechatBlock();
    EXPECT_TRUE(wechat->showsBound());
    EXPECT_EQ(wechat->nameLabel()->text(), QStringLiteral("微信用户"));
    // The name is there when the first load ends, but the picture is a separate download and needs
    // its own wait.
    EXPECT_TRUE(waitUntil([&] { return wechat->avatarSource() == QStringLiteral("network"); }));
    // The click that an unbound account has refused is accepted here and reaches the controller.
    wechat->toggle()->click();
    EXPECT_TRUE(page->controller().wechatPushEnable());
    // The cache instance is process-wide and uses the temporary directory, so it is dropped before
    // that directory is removed at the end of the scope.
    NetworkImageCache::resetInstance();
}

// Follows a user's whole round trip: from the panel to the limit page, a changed limit, the save,
// and back to the same panel, whose cards must show the new value without being reopened.
TEST_F(LimitPagesTest, DeviceAlertsFromTheDcPanelShowTheSavedLimitsOnItsCards)
{
    Router::toNamed(
        QStringLiteral("/measurement_panel"), QVariant::fromValue(deviceOf(QStringLiteral("D4A1000001"))));
    auto* panelPage = qobject_cast<MeasurementPanelDesktopPage*>(nav.currentPage());
    ASSERT_TRUE(panelPage);
    auto* view = panelPage->findChild<MeasuringPanelView*>();
    ASSERT_TRUE(view);
    // The button is looked up by its action key, not by its visible text, so the display language
    // doesn't matter.
    QPushButton* alerts = view->actionButton(QStringLiteral("device_notification_settings"));
    ASSERT_TRUE(alerts);
    alerts->click();
    // Fatal because the casts below dereference the current page, which must be the limit
    // dispatcher.
    ASSERT_EQ(nav.currentRoute(), QStringLiteral("/set_exceed_limits"));
    auto* page = qobject_cast<SetExceedLimitsPageBase*>(
        qobject_cast<SetExceedLimitsDesktopPage*>(nav.currentPage())->page());
    ASSERT_TRUE(page);
    // Save is locked until the load has ended, and a click on a disabled button does nothing.
    ASSERT_TRUE(waitUntil([&] { return page->controller().firstLoadEnded(); }));
    LimitRowView* upper = rowOf(page, QStringLiteral("电压_upper"));
    upper->field()->selectAll();
    // 24 stays above the stored lower limit of 10.0, so the page's own check lets it through.
    QTest::keyClicks(upper->field(), QStringLiteral("24"));
    page->saveButton()->click();
    // The return to the panel's route marks a finished save; page and upper are gone after it.
    ASSERT_TRUE(waitUntil([&] { return nav.currentRoute() == QStringLiteral("/measurement_panel"); }));
    auto* cards = panelPage->findChild<DCCollectMeasurementCards*>();
    ASSERT_TRUE(cards);
    // The cards may catch up a moment after the page closes, so the text is polled, and the last
    // one seen is printed on failure.
    EXPECT_TRUE(waitUntil([&] {
        return cards->upperText(DCCollectMeasurementCards::Voltage).contains(QStringLiteral("24"));
    })) << cards->upperText(DCCollectMeasurementCards::Voltage).toStdString();
}

// Navigates by hand because open() counts a page that closes during its first load as a failure,
// and here that is the expected end.
TEST_F(LimitPagesTest, AReadBeyondItsBoundToastsAndClosesThePageWithoutAResult)
{
    fake::Fault silent;
    silent.path = "/v2/device/exceed";
    // 3000 ms is far beyond the 400 ms bound set below, so the timeout ends the load before the
    // reply can.
    silent.delayMs = 3000;
    silent.times = 1;
    fake.service().addFault(silent);
    Router::toNamed(QStringLiteral("/set_exceed_limits"),
        QVariant::fromValue(deviceOf(QStringLiteral("D4A1000001"))),
        [this](const QVariant& r) { results << r; });
    auto* page = qobject_cast<SetExceedLimitsPageBase*>(
        qobject_cast<SetExceedLimitsDesktopPage*>(nav.currentPage())->page());
    ASSERT_TRUE(page);
    page->controller().setLoadTimeout(std::chrono::milliseconds(400)); // before the page starts it
    const QString timeout = QStringLiteral("Request timeout, please check network connection");
    ASSERT_TRUE(waitUntil([&] { return toasts.texts().contains(timeout); }));
    EXPECT_EQ(nav.currentRoute(), QStringLiteral("/set_exceed_limits")); // the toast stands 500 ms first
    ASSERT_TRUE(waitUntil([&] { return nav.currentRoute() == QStringLiteral("/panel"); }));
    // The waiter is called just once, with an invalid value, so the opener doesn't take the failed
    // load for a save.
    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results.first().isValid());
}

// The refusal's sentence is translated, but it must start with the channel's stored name, 电流mA, in
// each of the three languages.
TEST_F(LimitPagesTest, TheRefusalNamesTheStoredChannelInEveryLanguage)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    LimitRowView* upper = rowOf(page, QStringLiteral("电流mA_upper"));
    LimitRowView* lower = rowOf(page, QStringLiteral("电流mA_lower"));
    upper->toggle()->click();
    lower->toggle()->click();
    // A lower limit of 20 above an upper limit of 4 makes each save in the loop fail the same
    // check.
    QTest::keyClicks(upper->field(), QStringLiteral("4"));
    QTest::keyClicks(lower->field(), QStringLiteral("20"));
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
        // The page isn't reopened between passes, so the refusal text has to be looked up at the
        // time of the click to follow the new locale.
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        toasts.toasts.clear();
        page->saveButton()->click();
        ASSERT_EQ(errors().size(), 1) << locale;
        EXPECT_TRUE(errors().first().startsWith(QStringLiteral("电流mA: ")))
            << errors().first().toStdString();
    }
    // Three clicks on Save, and none of them may have sent anything.
    EXPECT_TRUE(fake.requestsTo("/v2/device/modifyexceed").empty());
}

// A language change replaces the widgets but not the controller, which carries the typed values
// over into the new body.
TEST_F(LimitPagesTest, ALanguageChangeBuildsTheBodyAnewAndKeepsWhatWasTyped)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    LimitController* controller = &page->controller();
    // Watches a row of the old body: the pointer turning null shows that the body really was
    // replaced and not just given new texts.
    QPointer<LimitRowView> before = rowOf(page, QStringLiteral("电压_upper"));
    before->field()->selectAll();
    // Two decimals, unlike the stored "15.0", so a rebuild that reformatted or reloaded the value
    // would show.
    QTest::keyClicks(before->field(), QStringLiteral("17.25"));
    page->repeatRegion()->onlineSwitch()->click();
    // Remembers the state after the click, so the check holds whichever way the switch was stored.
    const bool online = controller->onlineAlertEnable();

    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(page, &change);
    // The old widgets may be deleted later than the event that replaces them, hence the wait.
    // before must not be dereferenced from here on.
    ASSERT_TRUE(waitUntil([&] { return before.isNull(); }));
    EXPECT_EQ(&page->controller(), controller);
    EXPECT_EQ(rowOf(page, QStringLiteral("电压_upper"))->field()->text(), QStringLiteral("17.25"));
    EXPECT_EQ(page->repeatRegion()->onlineSwitch()->isChecked(), online);
    EXPECT_EQ(page->saveButton()->text(), tr_("complete_settings"));
    // The fixed text complements the lookup above, which would agree with the button even if the
    // locale had not changed.
    EXPECT_EQ(page->saveButton()->text(), QStringLiteral("完成设置"));
}

TEST_F(LimitPagesTest, APanelOffersDeviceAlertsOnlyWhenItsDescriptorNamesTheRoute)
{
    // A copy, so clearing its route leaves the family's own descriptor as it is for the second
    // half of the test.
    PanelFamily without = DCCollect::family();
    without.limitsRoute.clear();
    const DeviceModel device = deviceOf(QStringLiteral("D4A1000001"));
    {
        // The scope ends this view before the second one is built.
        MeasuringPanelView view(without, device, nullptr, PageServices::fromRegistry());
        EXPECT_EQ(view.actionButton(QStringLiteral("device_notification_settings")), nullptr);
        // Calls the action directly, without a button: with an empty route it must do nothing, so
        // the navigator stays on "/panel".
        view.core().openNotificationSettings();
        EXPECT_EQ(nav.currentRoute(), QStringLiteral("/panel"));
    }
    // With the descriptor unchanged, the same device gets the button, and a click leads to the
    // limit page.
    MeasuringPanelView view(DCCollect::family(), device, nullptr, PageServices::fromRegistry());
    ASSERT_NE(view.actionButton(QStringLiteral("device_notification_settings")), nullptr);
    view.actionButton(QStringLiteral("device_notification_settings"))->click();
    EXPECT_EQ(nav.currentRoute(), QStringLiteral("/set_exceed_limits"));
}

// A stored address of any size is cut for display only: the list shows a short line while the
// controller keeps the full text.
TEST_F(LimitPagesTest, TargetsOfAnyLengthShowAsALineAndAreKeptWhole)
{
    // 10 * 1024 * 1024 letters plus the 12 characters of "@example.com" make 10485772 in all.
    const std::string address = std::string(10u * 1024 * 1024, 'a') + "@example.com";
    const Json record { { "device_id", "D4A1000001" }, { "exceed_freq", 60 }, { "channels", Json::array() },
        { "exceed_email", address }, { "email_push_enable", 1 } };
    fake.service().addFault({ .path = "/v2/device/exceed",
        .rawBody = Json { { "code", 0 }, { "data", record } }.dump(),
        .times = 1 });
    // Ten megabytes take their time on a busy machine: the bound is not what this is about.
    auto* page = open(QStringLiteral("D4A1000001"), std::chrono::seconds(60));
    ASSERT_TRUE(page);
    ASSERT_NE(page->targetBlock(Kind::Email), nullptr) << "the stored record did not arrive";
    const QStringList shown = page->targetBlock(Kind::Email)->entryTexts();
    ASSERT_FALSE(shown.isEmpty());
    // The entry keeps the first 256 characters, so it starts with the letters and has lost the
    // domain at the end.
    EXPECT_EQ(shown[0].size(), 256);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("aaaa")));
    // The controller's text must still have the full 10485772 characters.
    EXPECT_EQ(page->controller().exceedEmail().size(), qsizetype(address.size()));
}

} // namespace limit_pages_test
