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
#include <QTest>

namespace notification_contacts_test
{

using testsupport::waitUntil;

namespace
{

class ContactsPageTest : public listpages::ListPagesTest
{
protected:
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
    page->phoneField()->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(" 9-8 ");
    page->phoneField()->paste();
    EXPECT_EQ(page->phoneField()->text(), "19823");
    EXPECT_EQ(page->phoneField()->cursorPosition(), 3);
    EXPECT_EQ(page->controller()->phoneText(), "19823");
    QGuiApplication::clipboard()->setText("+86 (138) 0000-0001");
    page->phoneField()->selectAll();
    page->phoneField()->paste();
    EXPECT_EQ(page->phoneField()->text(), "8613800000001");
}

TEST_F(ContactsPageTest, ListsAddsThroughTheFieldsAndDeletesAfterConfirmation)
{
    auto page = open();
    EXPECT_FALSE(page->showsSpinner());
    EXPECT_EQ(page->emailRowTexts(), QStringList { "demo@example.com" });
    EXPECT_EQ(page->phoneRowTexts(), QStringList { "13800000009" });

    QTest::keyClicks(page->phoneField(), "13a9x00-0");
    EXPECT_EQ(page->phoneField()->text(), "139000");
    fake.service().addFault({ .path = "/v2/alert/notification/contact/add", .delayMs = 300, .times = 1 });
    page->addPhoneButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !page->addEmailButton()->isEnabled(); }));
    EXPECT_FALSE(page->showsSpinner()); // the lists still hold entries
    for (auto* b : page->deleteButtons())
        EXPECT_FALSE(b->isEnabled());
    ASSERT_TRUE(
        waitUntil([&] { return page->phoneRowTexts().size() == 2 && !page->controller()->isLoading(); }));
    EXPECT_EQ(page->phoneField()->text(), "");
    EXPECT_TRUE(page->addEmailButton()->isEnabled());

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
    ASSERT_TRUE(waitUntil([&] { return page->emailRowTexts() == QStringList { "No emails" }; }));
    EXPECT_EQ(toasts.texts().last(), "Deleted successfully");
}

TEST_F(ContactsPageTest, EachOpeningHasItsOwnControllerAndLoad)
{
    auto page = open();
    page->emailField()->setText("typed@example.org");
    auto* first = page->controller();
    EXPECT_EQ(Registry::instance().find<NotificationContactsController>(), first);
    page.reset();
    EXPECT_FALSE(Registry::instance().isRegistered<NotificationContactsController>());
    page = open();
    EXPECT_EQ(page->emailField()->text(), "");
    EXPECT_EQ(fake.requestsTo("/v2/alert/notification/contacts").size(), 2u);
}

}

} // namespace notification_contacts_test
