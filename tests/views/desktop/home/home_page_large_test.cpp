// The desktop home page over a thousand devices: only the cards near the
// view are built, and searches, filters, scrolling and focus keep to that.
#include "home_env.h"

#include "models/dc_measurements.h"
#include "models/home_card_model.h"
#include "support/closed_services.h"

#include "utils/device_type_mapping.h"
#include "views/desktop/home/device_card_desktop.h"
#include "views/desktop/home/device_list_desktop_drawer.h"
#include "views/desktop/home/home_desktop_page.h"
#include "views/desktop/home/user_menu_desktop_drawer.h"
#include "widgets/app_theme.h"
#include "widgets/device_picture.h"
#include "widgets/pull_to_refresh_area.h"
#include "widgets/reorderable_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace home_page_large_test
{

using namespace hometest;
using testsupport::runTask;
using testsupport::waitUntil;

// A thousand D4 collectors on home cards from the stored lists (the service
// and the broker on closed loopback ports: the stored lists stay), the even
// ones online; only the cards near the view are built (the page builds the
// same window whatever the count: a thousand are some fifty screens).
class AThousandCards : public ::testing::Test
{
protected:
    static constexpr int kCount = 1000;
    // Pads the number to seven digits, so idOf(42) is D4A0000042 and the ids all have the same
    // length.
    static QString idOf(int i) { return QString("D4A%1").arg(i, 7, 10, QChar('0')); }
    // The reading is given in microvolts: 7500000 is 7.5 V, which the card shows as 7.500.
    static MeasurementPtr volts(int i, qint64 microvolts)
    {
        return reading<DCVoltageCurrentMeasurement>(idOf(i), DCVoltageCurrentFields { microvolts, 0, 0 });
    }
    // The lists are stored and the closed services installed before the device controller is made,
    // because it takes its devices from that storage. The page comes last, as it picks up its
    // controllers from the registry.
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        runTask(storage.storage().init());
        QList<DeviceModel> list;
        QList<HomeCardModel> cards;
        // The loop number ties everything together: device i is called Bench i, is online when i
        // is even, starts at 1 V and has card position i.
        for (int i = 0; i < kCount; ++i) {
            DeviceModel d(idOf(i), QString("Bench %1").arg(i), "D4");
            d.deviceOnline = i % 2 == 0;
            d.lastMeasurement = volts(i, 1000000);
            list << d;
            cards << HomeCardModel(d.deviceId, i);
        }
        runTask(storage.storage().saveDeviceList(list));
        runTask(storage.storage().saveHomeCardList(cards));
        testsupport::installClosedServices();
        devices = Registry::instance().put(std::make_unique<DeviceController>());
        ASSERT_TRUE(waitUntil([&] { return devices->getDevicesForView().size() == kCount; }));
        page = std::make_unique<HomeDesktopPage>(PageServices::fromRegistry());
        page->resize(1200, 800);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        // shownDeviceIds() covers the whole list, all thousand, while builtCards() holds the card
        // widgets that exist now; the tests depend on that difference.
        ASSERT_TRUE(waitUntil([&] { return page->shownDeviceIds().size() == kCount; }));
        ASSERT_TRUE(waitUntil([&] { return !page->builtCards().isEmpty(); }));
    }
    // The page goes first, since it works with controllers that the registry reset destroys; left
    // to the fixture's destructor it would outlive them.
    void TearDown() override
    {
        page.reset();
        Registry::resetInstance();
        ApiService::resetInstance();
    }
    QStringList builtIds() const
    {
        QStringList ids;
        for (DeviceCardDesktop* card : page->builtCards())
            ids << card->deviceId();
        return ids;
    }
    QScrollBar* bar() const { return page->refreshArea()->verticalScrollBar(); }

    testsupport::TempStorage storage;
    DeviceController* devices = nullptr;
    std::unique_ptr<HomeDesktopPage> page;
};

TEST_F(AThousandCards, ASearchOrFilterShowsItsFirstCardsBuiltAndTheRestInCardOrder)
{
    // Works out the expected ids from the names alone, apart from the page. Bench 77 gives 77 and
    // 770 to 779, eleven cards. Bench 5 with the online filter gives five even numbers from 50 to
    // 59 and fifty from 500 to 599, so 55, as 5 itself is odd.
    auto named = [](const QString& part, bool onlineOnly) {
        QStringList ids;
        for (int i = 0; i < kCount; ++i)
            if (QString("Bench %1").arg(i).contains(part) && (!onlineOnly || i % 2 == 0))
                ids << idOf(i);
        return ids;
    };
    struct Case {
        const char* keyword;
        bool onlineOnly;
    };
    // From the end of the list, so that a stale first row would show.
    bar()->setValue(bar()->maximum());
    ASSERT_TRUE(waitUntil([&] { return builtIds().contains(idOf(kCount - 1)); }));
    for (const Case& c : { Case { "Bench 999", false }, Case { "Bench 77", false }, Case { "Bench 5", true },
             Case { "", true }, Case { "", false } }) {
        devices->setFilterOnlineOnly(c.onlineOnly);
        page->searchField()->setText(c.keyword);
        const QStringList expected = named(c.keyword, c.onlineOnly);
        ASSERT_TRUE(waitUntil([&] { return page->shownDeviceIds() == expected; })) << c.keyword;
        // Going to the top is explicit, so the case does not depend on where the scroll bar ends
        // up when the list changes length.
        bar()->setValue(0);
        // The cards built are the first rows' own, in card order.
        ASSERT_TRUE(waitUntil([&] {
            return !builtIds().isEmpty() && builtIds().first() == expected.first();
        })) << c.keyword;
        const QStringList built = builtIds();
        // Compared as a prefix, because the number built depends on the view, but a gap or a card
        // from the previous list must not appear. For Bench 999 it is a single card.
        EXPECT_EQ(built, expected.mid(0, built.size())) << c.keyword;
        EXPECT_LE(built.size(), 20) << c.keyword;
        // As built is a prefix of the shown list, a card's index in it is also its grid cell.
        for (DeviceCardDesktop* card : page->builtCards())
            EXPECT_TRUE(card->isVisible()
                && card->geometry() == page->grid()->cellRect(int(built.indexOf(card->deviceId()))))
                << card->deviceId().toStdString();
    }
}

TEST_F(AThousandCards, ACardScrolledIntoViewShowsItsLatestValueAndFollowsItsDevice)
{
    const int last = kCount - 1;
    ASSERT_FALSE(builtIds().contains(idOf(last)));
    // A reading that arrives while its card is not built.
    devices->updateDeviceMeasurement(idOf(last), volts(last, 7500000));
    bar()->setValue(bar()->maximum());
    ASSERT_TRUE(waitUntil([&] { return builtIds().contains(idOf(last)); }));
    DeviceCardDesktop* card = page->builtCards().last();
    ASSERT_EQ(card->deviceId(), idOf(last));
    // The card did not exist when the 7.5 V reading came in, so it has to start from the stored
    // value and cannot rely on a change signal.
    EXPECT_TRUE(waitUntil([&] { return card->section().text().contains("7.500"); }))
        << card->section().text().toStdString();
    devices->updateDeviceMeasurement(idOf(last), volts(last, 8250000));
    EXPECT_TRUE(waitUntil([&] { return card->section().text().contains("8.250"); }))
        << card->section().text().toStdString();
    // Far from the view, the first cards went; back at the top they show what came meanwhile.
    ASSERT_FALSE(builtIds().contains(idOf(0)));
    devices->updateDeviceMeasurement(idOf(0), volts(0, 3125000));
    bar()->setValue(0);
    ASSERT_TRUE(waitUntil([&] { return !builtIds().isEmpty() && builtIds().first() == idOf(0); }));
    DeviceCardDesktop* first = page->builtCards().first();
    EXPECT_TRUE(waitUntil([&] { return first->section().text().contains("3.125"); }))
        << first->section().text().toStdString();
}

TEST_F(AThousandCards, TheCardHoldingTheFocusStaysWhileTheViewScrollsAwayAndBack)
{
    // hasFocus() is true only in the active window, so the page has to be activated first.
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    // The second card is taken, so that card 0 beside it can show that ordinary cards were
    // dropped. A QPointer turns null if its widget is deleted.
    QPointer<DeviceCardDesktop> card = page->builtCards().at(1);
    QWidget* control = nullptr;
    // Takes the first child that the Tab key can reach; a control with click focus alone does not
    // have this bit.
    for (QWidget* w : card->findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus) {
            control = w;
            break;
        }
    ASSERT_TRUE(control) << "a card has a control that takes the focus";
    QPointer<QWidget> held(control);
    held->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(held->hasFocus());
    bar()->setValue(bar()->maximum());
    ASSERT_TRUE(waitUntil([&] { return builtIds().contains(idOf(kCount - 1)); }));
    ASSERT_FALSE(builtIds().contains(idOf(0))); // its neighbours went
    bar()->setValue(0);
    ASSERT_TRUE(waitUntil([&] { return !builtIds().isEmpty() && builtIds().first() == idOf(0); }));
    // Both pointers still being set means that the card and its control were kept, not destroyed
    // and built again.
    ASSERT_TRUE(card && held);
    // The kept card is back in second place, and no other card was built there for its device.
    EXPECT_EQ(page->builtCards().at(1), card.data());
    EXPECT_TRUE(held->hasFocus());
}

} // namespace home_page_large_test
