// The notification contacts page against the service stand-in, widgets offscreen.
#include "widgets/lists/list_pages_env.h"

#include "controllers/notification_contacts_controller.h"
#include "views/desktop/contacts/notification_contacts_desktop.h"
#include "widgets/confirm_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

namespace notification_contacts_test
{

using testsupport::waitUntil;

namespace
{

// Every test here gets its page from open(), while the fake service, the toast recorder and the
// dialog lookup are used through the base fixture.
class ContactsPageTest : public listpages::ListPagesTest
{
protected:
    // Returns a page whose first load has finished, so a reply meant to shape that load has to be
    // set before the call. The checks are EXPECT because ASSERT cannot be used in a function that
    // returns a value; after a timeout the page is still returned and the test goes on.
    std::unique_ptr<NotificationContactsDesktopPage> open()
    {
        auto page = std::make_unique<NotificationContactsDesktopPage>();
        page->resize(1000, 800);
        page->show();
        EXPECT_TRUE(page->showsSpinner()); // both lists empty while the first load runs
        EXPECT_TRUE(waitUntil([&] { return !page->controller()->isLoading(); }));
        return page;
    }
};

TEST_F(ContactsPageTest, APasteIntoThePhoneFieldKeepsItsDigits)
{
    auto page = open();
    // The digits stay, in their order, wherever the cursor is; the rest goes.
    QGuiApplication::clipboard()->setText("abc123");
    page->phoneField()->paste();
    EXPECT_EQ(page->phoneField()->text(), "123");
    // With the cursor after the 1 of "123", the pasted "98" lands between 1 and 2, giving "19823",
    // and the cursor moves on by the two kept digits to 3.
    page->phoneField()->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(" 9-8 ");
    page->phoneField()->paste();
    EXPECT_EQ(page->phoneField()->text(), "19823");
    EXPECT_EQ(page->phoneField()->cursorPosition(), 3);
    EXPECT_EQ(page->controller()->phoneText(), "19823");
    // Selecting everything first makes the paste replace the old text, so the 13 digits stand
    // alone.
    QGuiApplication::clipboard()->setText("+86 (138) 0000-0001");
    page->phoneField()->selectAll();
    page->phoneField()->paste();
    EXPECT_EQ(page->phoneField()->text(), "8613800000001");
}

// Input method hints only advise an on-screen keyboard and filter nothing. The comparison is
// exact, so an additional hint would fail it too.
TEST_F(ContactsPageTest, EachFieldAsksForTheKeyboardOfWhatItTakes)
{
    auto page = open();
    EXPECT_EQ(page->emailField()->inputMethodHints(), Qt::ImhEmailCharactersOnly);
    EXPECT_EQ(page->phoneField()->inputMethodHints(), Qt::ImhDialableCharactersOnly);
}

TEST_F(ContactsPageTest, ListsAddsThroughTheFieldsAndDeletesAfterConfirmation)
{
    auto page = open();
    EXPECT_FALSE(page->showsSpinner());
    EXPECT_EQ(page->emailRowTexts(), QStringList { "demo@example.com" });
    EXPECT_EQ(page->phoneRowTexts(), QStringList { "13800000009" });

    QTest::keyClicks(page->phoneField(), "13a9x00-0");
    EXPECT_EQ(page->phoneField()->text(), "139000");
    // The delay holds the add in flight long enough to observe the disabled buttons, so it has to
    // be in place before the click.
    fake.service().addFault({ .path = "/v2/alert/notification/contact/add", .delayMs = 300, .times = 1 });
    page->addPhoneButton()->click();
    // The phone add is watched through the e-mail button, which shows that one running operation
    // locks both lists.
    ASSERT_TRUE(waitUntil([&] { return !page->addEmailButton()->isEnabled(); }));
    EXPECT_FALSE(page->showsSpinner()); // the lists still hold entries
    for (auto* b : page->deleteButtons())
        EXPECT_FALSE(b->isEnabled());
    // The new row alone is not enough: the buttons are checked next, and they need the loading to
    // be over as well.
    ASSERT_TRUE(
        waitUntil([&] { return page->phoneRowTexts().size() == 2 && !page->controller()->isLoading(); }));
    EXPECT_EQ(page->phoneField()->text(), "");
    EXPECT_TRUE(page->addEmailButton()->isEnabled());

    // Delete buttons are listed with those of the e-mail rows first, an order the large-list test
    // also uses to index them.
    page->deleteButtons().first()->click(); // the e-mail row
    auto* confirm = dialogOf<ConfirmDialog>(page.get());
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->findChild<QLabel*>("message")->text(), "Are you sure to delete this email?");
    confirm->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !confirm->isVisible(); }));
    EXPECT_TRUE(fake.requestsTo("/v2/alert/notification/contact/delete").empty());

    page->deleteButtons().first()->click();
    confirm = dialogOf<ConfirmDialog>(page.get());
    ASSERT_TRUE(confirm);
    confirm->confirmButton()->click();
    // An emptied list yields its placeholder as a single row text, so emailRowTexts() is not empty
    // here.
    ASSERT_TRUE(waitUntil([&] { return page->emailRowTexts() == QStringList { "No emails" }; }));
    EXPECT_EQ(toasts.texts().last(), "Deleted successfully");
}

TEST_F(ContactsPageTest, ThousandsOfContactsBuildOnlyTheRowsInReach)
{
    nlohmann::ordered_json emails = nlohmann::ordered_json::array();
    nlohmann::ordered_json phones = nlohmann::ordered_json::array();
    // E-mail ids run from 1 to 3000 and phone ids from 5000 to 7999. They never overlap, so an id
    // in a delete request tells which list it came from.
    for (int i = 0; i < 3000; ++i) {
        emails.push_back({ { "id", i + 1 }, { "value", "user" + std::to_string(i) + "@example.com" } });
        phones.push_back({ { "id", 5000 + i }, { "value", "139" + std::to_string(10000000 + i) } });
    }
    answer("/v2/alert/notification/contacts",
        { { "code", 0 }, { "data", { { "emails", emails }, { "phone_numbers", phones } } } });
    auto page = open();
    ASSERT_EQ(page->controller()->emails().size(), 3000);
    ASSERT_FALSE(page->emailRowTexts().isEmpty());
    // The limits are loose bounds, not exact row counts: under 100 of 3000 e-mail rows, and under
    // 200 delete buttons for the two lists together.
    EXPECT_LT(page->emailRowTexts().size(), 100);
    EXPECT_LT(page->deleteButtons().size(), 200);
    EXPECT_EQ(page->emailRowTexts().first(), "user0@example.com");
    EXPECT_EQ(page->phoneRowTexts().first(), "13910000000");

    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QCoreApplication::processEvents(); // the layout takes the rows' height
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_LT(page->emailRowTexts().size(), 100);
    EXPECT_EQ(page->emailRowTexts().last(), "user2999@example.com");
    EXPECT_EQ(page->phoneRowTexts().last(), "13910002999");
    // The last e-mail row's delete button deletes that contact.
    page->deleteButtons()[page->emailRowTexts().size() - 1]->click();
    auto* confirm = dialogOf<ConfirmDialog>(page.get());
    ASSERT_TRUE(confirm);
    confirm->confirmButton()->click();
    // The request goes out some time after the click, and the optional must hold a value before it
    // is dereferenced below.
    ASSERT_TRUE(
        waitUntil([&] { return fake.lastRequest("/v2/alert/notification/contact/delete").has_value(); }));
    // A named copy gives begin() and end() the same container to work on.
    const fake::Fields sent = fake.lastRequest("/v2/alert/notification/contact/delete")->fields;
    // The last address, user2999, was built with i = 2999 and so has id 3000, compared here as
    // text.
    EXPECT_NE(
        std::find(sent.begin(), sent.end(), std::pair<std::string, std::string>("id", "3000")), sent.end());
}

TEST_F(ContactsPageTest, EachOpeningHasItsOwnControllerAndLoad)
{
    auto page = open();
    page->emailField()->setText("typed@example.org");
    auto* first = page->controller();
    EXPECT_EQ(Registry::instance().find<NotificationContactsController>(), first);
    // The old page has to go before the next open(): assignment evaluates its right side first, so
    // both pages would otherwise be alive at once.
    page.reset();
    EXPECT_FALSE(Registry::instance().isRegistered<NotificationContactsController>());
    page = open();
    EXPECT_EQ(page->emailField()->text(), "");
    // One load for each opening, so neither closing the page nor typing into it caused another.
    EXPECT_EQ(fake.requestsTo("/v2/alert/notification/contacts").size(), 2u);
}

}

} // namespace notification_contacts_test
