// The phone's home page against the stand-in: the seeded account's home
// cards built as they scroll into view, search and count, reordering by long
// press with the edge auto-scroll, the scroll buttons, the clipboard's share
// texts, the carousel per theme and opening a panel.
#include "../../desktop/home/home_env.h"

#include "controllers/auth_controller.h"
#include "controllers/theme_controller.h"
#include "models/home_card_model.h"
#include "services/image_service.h"
#include "support/log_capture.h"
#include "views/mobile/home/device_card_mobile.h"
#include "views/mobile/home/home_mobile_page.h"
#include "views/mobile/home/image_carousel.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/pull_to_refresh_area.h"
#include "widgets/reorderable_grid.h"
#include "widgets/speech_bubble.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace home_mobile_page_test
{

using namespace hometest;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

const QString kPhrase = QStringLiteral("复制后在CorvaneAPP打开即可获取分享设备");
// The seed's pending share of the second account's D4.
const QString kPendingShare = QStringLiteral("D4A1000002,TARN-DEMO2SHARE0000001,") + kPhrase;

class HomeMobile : public HomeEnv
{
protected:
    void SetUp() override
    {
        HomeEnv::SetUp();
        QGuiApplication::clipboard()->clear();
        page = std::make_unique<HomeMobilePage>(PageServices::fromRegistry());
        page->resize(375, 812);
        page->show();
        ASSERT_TRUE(waitUntil([&] { return !page->builtCards().isEmpty(); }));
    }
    void TearDown() override
    {
        page.reset();
        AppTheme::setCurrentDark(false);
        HomeEnv::TearDown();
    }
    QScrollBar* bar() const { return page->refreshArea()->verticalScrollBar(); }
    QStringList homeOrder() const
    {
        QStringList ids;
        for (const auto& d : devices->getHomeCardDevices())
            ids << d.deviceId;
        return ids;
    }
    // Presses a card long enough for the grid to pick it up.
    bool pickUp(DeviceCardMobile* card, QPoint at)
    {
        QSignalSpy started(page->grid(), &ReorderableGrid::dragStarted);
        QTest::mousePress(card, Qt::LeftButton, {}, at);
        return started.wait(3000);
    }
    ConfirmDialog* shareDialog() { return qobject_cast<ConfirmDialog*>(waitDialog("ConfirmDialog")); }

    std::unique_ptr<HomeMobilePage> page;
};

TEST_F(HomeMobile, CardsAreBuiltAsTheyScrollIntoView)
{
    const QStringList ids = homeOrder();
    ASSERT_EQ(ids.size(), seededDevices);
    EXPECT_EQ(page->gridKey(), QString("device_cards_%1_").arg(seededDevices) + ids.join(','));
    EXPECT_EQ(page->countText(), QString("%1/%2").arg(devices->onlineDeviceCount()).arg(seededDevices));
    EXPECT_LT(page->builtCards().size(), seededDevices);
    EXPECT_FALSE(page->cardFor(ids.last()));
    bar()->setValue(bar()->maximum());
    ASSERT_TRUE(waitUntil([&] { return page->cardFor(ids.last()) != nullptr; }));
    EXPECT_EQ(page->cardFor(ids.last())->height(), HomeMobilePage::kCardHeight);
    // A card follows its device; the count follows the registry.
    EXPECT_EQ(page->cardFor(ids.last())->record().deviceId, ids.last());
}

// Each card casts a soft shadow on the grid: darker just under it, fading
// out before the middle of the gap to the next card, in both themes.
TEST_F(HomeMobile, EachCardCastsASoftShadowUnderIt)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        page->update();
        QCoreApplication::processEvents();
        ReorderableGrid* grid = page->grid();
        const QList<QWidget*> built = grid->builtItems();
        ASSERT_GE(built.size(), 2);
        const QImage shot = grid->grab().toImage();
        const qreal dpr = grid->devicePixelRatioF();
        const QRect card = built.first()->geometry();
        const auto at = [&](int y) { return shot.pixelColor(QPoint(card.center().x(), y) * dpr); };
        const QColor under = at(card.bottom() + 2), clear = at(card.bottom() + 9);
        EXPECT_LT(under.lightness(), clear.lightness()) << under.name().toStdString();
        EXPECT_LT(at(card.bottom() + 5).lightness(), clear.lightness()) << "blurred over a few pixels";
        EXPECT_GE(at(card.bottom() + 5).lightness(), under.lightness());
    }
}

// A long list holds widgets only for the cells near the view: those scrolled
// far away are let go, and come back when the view returns to them.
TEST_F(HomeMobile, OnlyTheCellsNearTheViewHaveWidgets)
{
    const QStringList ids = homeOrder();
    auto cells = [&] {
        int shown = 0;
        for (QWidget* w : page->grid()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            shown += w->isVisible() && page->grid()->rect().intersects(w->geometry());
        return shown;
    };
    const int atTop = cells();
    EXPECT_GT(atTop, 0);
    EXPECT_LT(atTop, seededDevices / 2);
    bar()->setValue(bar()->maximum());
    ASSERT_TRUE(waitUntil([&] { return page->cardFor(ids.last()) != nullptr; }));
    EXPECT_FALSE(page->cardFor(ids.first()));
    EXPECT_LT(cells(), seededDevices / 2);
    bar()->setValue(0);
    ASSERT_TRUE(waitUntil([&] { return page->cardFor(ids.first()) != nullptr; }));
    EXPECT_FALSE(page->cardFor(ids.last()));
}

TEST_F(HomeMobile, SearchNarrowsTheCardsAndAnEmptyListSaysSo)
{
    QTest::keyClicks(page->searchField(), "d4a1");
    ASSERT_TRUE(waitUntil([&] { return page->shownDeviceIds() == QStringList { "D4A1000001" }; }));
    EXPECT_TRUE(page->grid()->isVisible());
    page->searchField()->setText("nothing-like-this");
    ASSERT_TRUE(waitUntil([&] { return page->shownDeviceIds().isEmpty(); }));
    EXPECT_TRUE(page->emptyLabel()->isVisible());
    EXPECT_EQ(page->emptyLabel()->text(), "No device cards");
    page->searchField()->clear();
    ASSERT_TRUE(waitUntil([&] { return page->shownDeviceIds().size() == seededDevices; }));
}

TEST_F(HomeMobile, TypingIntoASearchThatShrinksAScrolledListKeepsTheFocus)
{
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    bar()->setValue(bar()->maximum());
    ASSERT_GT(bar()->value(), 0);
    page->searchField()->setFocus();
    ASSERT_TRUE(page->searchField()->hasFocus());
    // Typed where the focus is: the list narrows under the scroll position,
    // which is pulled back to its new end, and the next keys still arrive.
    const int bottom = bar()->value();
    QTest::keyClicks(QApplication::focusWidget(), "d4");
    ASSERT_TRUE(waitUntil([&] { return bar()->value() < bottom; }));
    EXPECT_TRUE(page->searchField()->hasFocus());
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), "a1");
    EXPECT_EQ(page->searchField()->text(), "d4a1");
    ASSERT_TRUE(waitUntil([&] { return page->shownDeviceIds() == QStringList { "D4A1000001" }; }));
    EXPECT_TRUE(page->searchField()->hasFocus());
    // A scroll of the user's still puts the keyboard away.
    page->searchField()->clear();
    ASSERT_TRUE(waitUntil([&] { return bar()->maximum() > 0; }));
    page->searchField()->setFocus();
    bar()->setValue(bar()->maximum() / 2);
    EXPECT_FALSE(page->searchField()->hasFocus());
}

TEST_F(HomeMobile, AMouseDragDownAtTheTopRefreshesOnce)
{
    PullToRefreshArea* area = page->refreshArea();
    ASSERT_EQ(bar()->value(), 0);
    QSignalSpy started(area, &PullToRefreshArea::refreshStarted);
    QSignalSpy finished(area, &PullToRefreshArea::refreshFinished);
    ASSERT_TRUE(waitUntil([&] { return page->carousel() != nullptr; }));
    DeviceCardMobile* first = page->cardFor(homeOrder()[0]);
    ASSERT_TRUE(first);
    // The drag starts on what the top of the list shows: the carousel or a card.
    for (QWidget* on : { static_cast<QWidget*>(page->carousel()), static_cast<QWidget*>(first) }) {
        const int before = started.count();
        const QPoint from(150, 40);
        QTest::mousePress(on, Qt::LeftButton, {}, from);
        for (int dy = 20; dy <= 120; dy += 20)
            QTest::mouseMove(on, from + QPoint(0, dy));
        QTest::mouseRelease(on, Qt::LeftButton, {}, from + QPoint(0, 120));
        EXPECT_EQ(started.count(), before + 1) << on->metaObject()->className();
        ASSERT_TRUE(finished.count() > before || finished.wait(10000));
    }
    EXPECT_EQ(started.count(), 2);
    EXPECT_TRUE(router.pushed.isEmpty()); // the drag on the card was not a tap
    // A short drag is no pull.
    QTest::mousePress(first, Qt::LeftButton, {}, QPoint(150, 40));
    QTest::mouseMove(first, QPoint(150, 70));
    QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(150, 70));
    EXPECT_EQ(started.count(), 2);
    // Nor is a card carried down after a long press.
    ASSERT_TRUE(pickUp(first, QPoint(150, 40)));
    QTest::mouseMove(first, QPoint(150, 160));
    QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(150, 160));
    EXPECT_EQ(started.count(), 2);
}

TEST_F(HomeMobile, TheScrollButtonsKeepOffTheCardHeaders)
{
    const QStringList ids = homeOrder();
    DeviceCardMobile* first = page->cardFor(ids[0]);
    ASSERT_TRUE(first);
    QWidget* main = page->toTopButton()->parentWidget();
    // Scrolled so that the first card's header lies under the to-top button.
    const int headerInMain = first->mapTo(main, QPoint(0, 0)).y();
    bar()->setValue(bar()->value() + headerInMain - 90);
    ASSERT_TRUE(page->scrollButtonsShown());
    for (DeviceCardMobile* card : page->builtCards()) {
        const QRect header(
            card->mapTo(main, QPoint(0, 0)), QSize(card->width(), DeviceCardMobile::kHeaderHeight));
        const QRect menu(card->menuButton()->mapTo(main, QPoint(0, 0)), card->menuButton()->size());
        for (QToolButton* b : { page->toTopButton(), page->toBottomButton() }) {
            EXPECT_FALSE(b->geometry().intersects(menu)) << card->deviceId().toStdString();
            EXPECT_FALSE(b->geometry().intersects(header)) << card->deviceId().toStdString();
        }
    }
}

// Wherever the list stands, in both themes and with every card's alarm
// bubbles shown (a column full of values, chips and bubbles, where no spot is
// free), the scroll buttons keep off every header in view: its bell, menu
// and time.
TEST_F(HomeMobile, TheScrollButtonsNeverHideAHeaderWhereverTheListStands)
{
    QWidget* main = page->toTopButton()->parentWidget();
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        for (int value = 0; value <= bar()->maximum(); value += 23) {
            bar()->setValue(value);
            // The cells near the view are made and sized in later passes.
            ASSERT_TRUE(waitUntil([&] {
                const QList<DeviceCardMobile*> cards = page->builtCards();
                return !cards.isEmpty()
                    && std::all_of(cards.begin(), cards.end(), [](auto* c) { return c->width() > 0; });
            }));
            for (DeviceCardMobile* card : page->builtCards())
                if (!card->exceedInfos().isEmpty())
                    card->_toggleExceedHint(true);
            bar()->setValue(value + 1); // the buttons look again, the bubbles standing
            QCoreApplication::processEvents();
            ASSERT_TRUE(page->scrollButtonsShown());
            for (DeviceCardMobile* card : page->builtCards()) {
                const QRect header(
                    card->mapTo(main, QPoint(0, 0)), QSize(card->width(), DeviceCardMobile::kHeaderHeight));
                for (QToolButton* b : { page->toTopButton(), page->toBottomButton() })
                    EXPECT_FALSE(b->geometry().intersects(header))
                        << b->objectName().toStdString() << " over " << card->deviceId().toStdString()
                        << " at " << value;
            }
        }
    }
}

TEST_F(HomeMobile, AtTheListsEndTheScrollButtonsCoverNoCardValue)
{
    // The list closes with the three-phase meter, whose powers end at the
    // card's right edge, under the buttons' column.
    const QStringList ids = homeOrder();
    const int a9 = int(ids.indexOf(QStringLiteral("A9A1000001")));
    ASSERT_GT(a9, 10);
    for (int i = a9 + 1; i < ids.size(); ++i)
        devices->removeFromHomeCards(ids[i]);
    ASSERT_TRUE(waitUntil([&] { return page->shownDeviceIds().size() == a9 + 1; }));
    bar()->setValue(bar()->maximum());
    ASSERT_TRUE(waitUntil([&] { return page->scrollButtonsShown(); }));
    // The alarm bubbles of every card in view that has them, shown.
    QWidget* main = page->toTopButton()->parentWidget();
    const QRect view = main->rect();
    for (DeviceCardMobile* card : page->builtCards())
        if (card->chipVisible() && view.contains(QRect(card->mapTo(main, QPoint(0, 0)), card->size())))
            QTest::mouseClick(card->chip(), Qt::LeftButton);
    bar()->setValue(bar()->maximum() - 1);
    bar()->setValue(bar()->maximum());
    ASSERT_TRUE(page->scrollButtonsShown());
    // The cards of the list's end are built and laid out in a later pass
    // than the scroll: wait until one of their areas stands in view.
    const auto areasInView = [&] {
        int n = 0;
        for (DeviceCardMobile* card : page->builtCards()) {
            const QPoint at = card->mapTo(main, QPoint(0, 0));
            for (const QRect& area : card->shownAreas())
                n += view.intersects(area.translated(at)) ? 1 : 0;
        }
        return n;
    };
    ASSERT_TRUE(waitUntil([&] { return areasInView() > 0; }));
    int checked = 0;
    for (DeviceCardMobile* card : page->builtCards()) {
        const QPoint at = card->mapTo(main, QPoint(0, 0));
        for (const QRect& area : card->shownAreas()) {
            const QRect inMain = area.translated(at);
            if (!view.intersects(inMain))
                continue;
            ++checked;
            for (QToolButton* b : { page->toTopButton(), page->toBottomButton() })
                EXPECT_FALSE(b->geometry().intersects(inMain))
                    << card->deviceId().toStdString() << " " << b->objectName().toStdString() << " over "
                    << inMain.x() << "," << inMain.y() << " " << inMain.width() << "x" << inMain.height()
                    << " button " << b->x() << "," << b->y() << " view " << view.width() << "x"
                    << view.height() << " bar " << bar()->value() << "/" << bar()->maximum();
        }
    }
    EXPECT_GT(checked, 0);
    EXPECT_FALSE(page->toTopButton()->geometry().intersects(page->toBottomButton()->geometry()));
}

// A card's alarm bubbles belong to the list, not to the card: nothing of the
// card clips them, and scrolling the list takes them along with their card.
TEST_F(HomeMobile, AlarmBubblesScrollWithTheirCardAndAreDrawnWhereTheyStand)
{
    QWidget* main = page->toTopButton()->parentWidget();
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        bar()->setValue(0);
        DeviceCardMobile* card = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (DeviceCardMobile* c : page->builtCards())
                if (c->width() > 0 && c->chipVisible() && c->mapTo(main, QPoint(0, 0)).y() > 60
                    && c->mapTo(main, QPoint(0, c->height())).y() < main->height() - 60)
                    card = c;
            return card != nullptr;
        }));
        QTest::mouseClick(card->chip(), Qt::LeftButton);
        QCoreApplication::processEvents();
        const QList<SpeechBubble*> shown = card->bubbles();
        ASSERT_FALSE(shown.isEmpty()) << card->deviceId().toStdString();
        SpeechBubble* b = shown.first();
        EXPECT_NE(b->parentWidget(), card);
        // Padded 8 round its text, its tip 4 over what it names.
        const QRect painted = b->paintedRect();
        const QRect text = QFontMetrics(b->font()).boundingRect(
            QRect(0, 0, painted.width() - 16, 1000), Qt::AlignCenter | Qt::TextWordWrap, b->text());
        EXPECT_EQ(painted.height() - 2 - SpeechBubble::kPointerHeight, text.height() + 16);
        const QString anchor = b->property("anchor").toString();
        const QRect target = anchor.isEmpty() ? card->chip()->geometry() : card->anchorRect(anchor);
        EXPECT_EQ(painted.bottom() - 2 + 1, card->mapTo(b->parentWidget(), target.topLeft()).y() - 4);
        const auto offset = [&] { return b->mapTo(main, QPoint(0, 0)) - card->mapTo(main, QPoint(0, 0)); };
        const QPoint before = offset();
        const QPoint at = b->mapTo(main, QPoint(0, 0));
        const int step = std::min(40, bar()->maximum() - bar()->value());
        ASSERT_GT(step, 0);
        bar()->setValue(bar()->value() + step);
        QCoreApplication::processEvents();
        EXPECT_EQ(offset(), before);
        EXPECT_EQ(b->mapTo(main, QPoint(0, 0)), at - QPoint(0, step));
        // Its amber, seen in the page where it now stands.
        const QRect body = b->paintedRect().translated(b->mapTo(main, QPoint(0, 0)) - b->pos());
        const QPoint inside = main->mapTo(page.get(), QPoint(body.left() + 3, body.top() + 6));
        EXPECT_EQ(page->grab().toImage().pixel(inside), 0xFFFFA000u) << card->deviceId().toStdString();
        b = nullptr;
    }
}

TEST_F(HomeMobile, ALongPressDragsACardAndTheOrderIsSaved)
{
    const QStringList before = homeOrder();
    DeviceCardMobile* first = page->cardFor(before[0]);
    ASSERT_TRUE(first);
    ASSERT_TRUE(pickUp(first, QPoint(100, 90)));
    // Two cells down (180 + 16 each), released there; the card follows the
    // pointer, so the spot is fixed on the screen.
    const QPoint target = first->mapToGlobal(QPoint(100, 90 + 2 * 196));
    QTest::mouseMove(first, first->mapFromGlobal(target));
    QTest::mouseRelease(first, Qt::LeftButton, {}, first->mapFromGlobal(target));
    QStringList expected = before;
    expected.insert(2, expected.takeAt(0));
    ASSERT_TRUE(waitUntil([&] { return homeOrder() == expected; }));
    // Saved: the stored card list holds the new order.
    ASSERT_TRUE(waitUntil([&] {
        QList<HomeCardModel> stored = storage.storage().getHomeCardList();
        std::stable_sort(stored.begin(), stored.end(),
            [](const HomeCardModel& a, const HomeCardModel& b) { return a.position < b.position; });
        QStringList ids;
        for (const auto& c : stored)
            ids << c.deviceId;
        return ids == expected;
    }));

    // The column is built anew in the new order.
    ASSERT_TRUE(waitUntil([&] {
        return page->gridKey() == HomeMobilePage::gridKeyFor(expected)
            && page->cardFor(expected[1]) != nullptr;
    }));
    EXPECT_EQ(page->grid()->cellRect(1).topLeft(),
        page->cardFor(expected[1])->parentWidget()->geometry().topLeft());

    // Dropped where it was picked up: the shown cards are renumbered 0 … n − 1.
    DeviceCardMobile* second = page->cardFor(expected[1]);
    ASSERT_TRUE(pickUp(second, QPoint(60, 60)));
    QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(60, 60));
    ASSERT_TRUE(waitUntil([&] {
        QList<qint64> positions;
        for (const auto& card : devices->homeCards())
            positions << card.position;
        std::sort(positions.begin(), positions.end());
        QList<qint64> want;
        for (qint64 i = 0; i < seededDevices; ++i)
            want << i;
        return positions == want;
    }));
    EXPECT_EQ(homeOrder(), expected);
}

TEST_F(HomeMobile, ADraggedCardNearTheTopScrollsUpUntilThePointerRests)
{
    qint64 now = 0;
    page->grid()->setClock([&] { return now; });
    bar()->setValue(50);
    ASSERT_TRUE(waitUntil([&] { return !page->builtCards().isEmpty(); }));
    DeviceCardMobile* card = nullptr;
    for (auto* c : page->builtCards())
        if (c->visibleRegion().boundingRect().height() == HomeMobilePage::kCardHeight) {
            card = c;
            break;
        }
    ASSERT_TRUE(card);
    ASSERT_TRUE(pickUp(card, QPoint(100, 90)));
    // No move reported yet: nothing scrolls.
    page->grid()->autoScrollTick();
    EXPECT_EQ(bar()->value(), 50);
    // The pointer within 120 px of the window's top.
    const QPoint nearTop = card->mapFrom(card->window(), QPoint(100, 60));
    QTest::mouseMove(card, nearTop);
    for (int expected : { 30, 10, 0, 0 }) {
        page->grid()->autoScrollTick();
        EXPECT_EQ(bar()->value(), expected);
    }
    // Held still for more than 200 ms: the auto-scroll ends.
    now += 201;
    page->grid()->autoScrollTick();
    EXPECT_FALSE(page->grid()->isAutoScrolling());
    QTest::mouseRelease(card, Qt::LeftButton, {}, nearTop);
}

TEST_F(HomeMobile, ScrollButtonsShowWhileALongListScrolls)
{
    EXPECT_FALSE(page->scrollButtonsShown());
    bar()->setValue(300);
    EXPECT_TRUE(page->scrollButtonsShown());
    // 2 s after the last scroll event they go.
    ASSERT_TRUE(waitUntil([&] { return !page->scrollButtonsShown(); }, std::chrono::seconds(5)));

    // Ten cards are not a long list.
    const QStringList ids = homeOrder();
    for (int i = 10; i < ids.size(); ++i)
        devices->removeFromHomeCards(ids[i]);
    ASSERT_TRUE(waitUntil([&] { return page->shownDeviceIds().size() == 10; }));
    bar()->setValue(200);
    EXPECT_FALSE(page->scrollButtonsShown());
}

TEST_F(HomeMobile, ACardTapOpensItsPanel)
{
    const QString id = homeOrder()[0];
    DeviceCardMobile* card = page->cardFor(id);
    ASSERT_TRUE(card);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(150, 100));
    ASSERT_TRUE(waitUntil([&] { return router.pushed.contains("/measurement_panel"); }));
    EXPECT_EQ(router.pushedArguments.last().value<DeviceModel>().deviceId, id);
}

TEST_F(HomeMobile, AShareTextOnTheClipboardIsOfferedAndAccepted)
{
    QGuiApplication::clipboard()->setText("  " + kPendingShare + "  \n");
    page->checkClipboard();
    ConfirmDialog* d = shareDialog();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->findChild<QLabel*>("message")->text().contains("Device ID: D4A1000002"));
    d->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return homeOrder().contains("D4A1000002"); }, std::chrono::seconds(10)));
    const auto sent = fake.lastRequest("/v2/bind/share/accept");
    ASSERT_TRUE(sent);
    EXPECT_EQ(QString::fromStdString(sent->fields.at(0).second), kPendingShare); // the whole text, trimmed
    EXPECT_TRUE(toasts.snackbars.size() >= 1);
    EXPECT_EQ(toasts.snackbars.last().second, "Success: Share accepted successfully");

    // The same text again, on the next return to the foreground: no dialog.
    QSignalSpy checked(page.get(), &HomeMobilePage::clipboardChecked);
    page->onApplicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(checked.count() > 0 || checked.wait(3000));
    EXPECT_FALSE(dialog("ConfirmDialog"));
}

TEST_F(HomeMobile, OnlyShareTextsAreOfferedAndARefusalIsTold)
{
    struct Case {
        QString text;
        bool offered;
    };
    const Case cases[] = {
        { "", false },
        { "D4A1000002,TARN-ABC", false }, // no phrase
        { "D4A1000002,ABC," + kPhrase, false }, // no "TARN-"
        { "TARN-ABC " + kPhrase, false }, // no ","
        { "TARN-D4A1000002,ABC," + kPhrase, false }, // "TARN-" only in the first part
        { ",TARN-ABC," + kPhrase, false }, // no device id
        // 20 MB in the shape of a share text: ignored before it is read.
        { QString(20 * 1024 * 1024, 'D') + ",TARN-ABC," + kPhrase, false },
        { "D4A1000002,TARN-UNKNOWN0000001," + kPhrase, true },
    };
    for (const auto& c : cases) {
        QGuiApplication::clipboard()->setText(c.text);
        QSignalSpy checked(page.get(), &HomeMobilePage::clipboardChecked);
        page->onApplicationStateChanged(Qt::ApplicationActive);
        if (!c.offered) {
            ASSERT_TRUE(checked.count() > 0 || checked.wait(3000)) << c.text.toStdString();
            EXPECT_FALSE(dialog("ConfirmDialog")) << c.text.toStdString();
            continue;
        }
        ConfirmDialog* d = shareDialog();
        ASSERT_TRUE(d) << c.text.toStdString();
        // While the dialog is open a second check does nothing.
        page->checkClipboard();
        d->confirmButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !toasts.snackbars.isEmpty(); }));
        EXPECT_EQ(toasts.snackbars.last().second, "Tips: Share record not found, it may be canceled");
    }
    EXPECT_EQ(fake.requestsTo("/v2/bind/share/accept").size(), 1u);

    // A declined text is not offered again; another one is.
    QGuiApplication::clipboard()->setText(kPendingShare);
    page->onApplicationStateChanged(Qt::ApplicationActive);
    ConfirmDialog* d = shareDialog();
    ASSERT_TRUE(d);
    d->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !dialog("ConfirmDialog") && !page->isCheckingClipboard(); }));
    page->onApplicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(page->isCheckingClipboard());
    EXPECT_FALSE(dialog("ConfirmDialog"));
    EXPECT_EQ(fake.requestsTo("/v2/bind/share/accept").size(), 1u);
}

TEST_F(HomeMobile, AFailedPullToRefreshIsToldAndTheCardsStay)
{
    const QStringList before = page->shownDeviceIds();
    using Body = fake::Fault::Body;
    const fake::Fault faults[] = {
        { .path = "/v2/bind/query", .status = 500, .times = 1 },
        { .path = "/v2/bind/query", .body = Body::Malformed, .times = 1 },
    };
    for (const auto& fault : faults) {
        toasts.toasts.clear();
        fake.service().addFault(fault);
        QSignalSpy done(page->refreshArea(), &PullToRefreshArea::refreshFinished);
        page->refreshArea()->triggerRefresh();
        ASSERT_TRUE(done.wait(10000));
        ASSERT_TRUE(toastShown(tr_("request_error")));
        EXPECT_EQ(toasts.toasts.last().first, ToastUtil::Kind::Error);
        EXPECT_EQ(page->shownDeviceIds(), before);
    }
    // A refresh that works says nothing of a failure.
    toasts.toasts.clear();
    QSignalSpy done(page->refreshArea(), &PullToRefreshArea::refreshFinished);
    page->refreshArea()->triggerRefresh();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_FALSE(toasts.texts().contains(tr_("request_error")));
}

TEST_F(HomeMobile, AFailedUserInfoRequestIsLoggedWithItsError)
{
    LogCapture log;
    fake.service().addFault({ .path = "/user/info-v2", .status = 500, .times = 1 });
    auto* auth = Registry::instance().put(std::make_unique<AuthController>());
    ASSERT_EQ(auth->userPhone(), kPhone);
    const auto before = fake.requestsTo("/user/info-v2").size();
    HomeMobilePage second(PageServices::fromRegistry());
    second.resize(375, 812);
    second.show();
    ASSERT_TRUE(waitUntil([&] { return log.containsPart(QStringLiteral("加载用户信息失败: ")); }));
    EXPECT_EQ(fake.requestsTo("/user/info-v2").size(), before + 1);
}

TEST_F(HomeMobile, TheCarouselFollowsTheThemeAndFallsBackToPackagedImages)
{
    ASSERT_TRUE(waitUntil([&] { return page->carousel() != nullptr; }));
    EXPECT_EQ(page->carouselRequests(), 1);
    // No downloaded images: the packaged ones of the light theme.
    EXPECT_EQ(page->carousel()->images(),
        (QStringList { "assets/images/carousel_light_1.png", "assets/images/carousel_light_2.png",
            "assets/images/carousel_light_3.png" }));
    EXPECT_FALSE(page->carousel()->isPlaceholder(0));
    // A rebuild without a change of theme asks for nothing.
    QEvent same(QEvent::StyleChange);
    QCoreApplication::sendEvent(page.get(), &same);
    EXPECT_EQ(page->carouselRequests(), 1);
    // The dark theme: a new request.
    AppTheme::setCurrentDark(true);
    QEvent changed(QEvent::StyleChange);
    QCoreApplication::sendEvent(page.get(), &changed);
    EXPECT_EQ(page->carouselRequests(), 2);
    EXPECT_TRUE(page->carouselKey().contains("_dark_"));
}

} // namespace

} // namespace home_mobile_page_test
