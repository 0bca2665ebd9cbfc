// The serial and CAN terminal pages as a user sees them, without a broker (a
// live-link service that never connected): sends that cannot leave, the CAN
// page's table, filter and guard, the CAN list at its bound and at every
// width, the counters' repaints and colours, the bars, and the send list.
#include "bus_terminal_fixture.h"

#include "controllers/terminal/can_terminal.h"
#include "services/device_frame.h"
#include "support/app_look.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/device_client.h"
#include "support/event_count.h"
#include "support/fake_service_fixture.h"
#include "support/simulator_process.h"
#include "translations/app_translations.h"
#include "utils/terminal_codec.h"
#include "views/desktop/panels/bus_terminal/can_panel_desktop_page.h"
#include "views/desktop/panels/bus_terminal/uart_rs485_panel_desktop_page.h"
#include "widgets/frame_coalescer.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/terminal/can_frame_table_model.h"
#include "widgets/terminal/can_frame_table_view.h"
#include "widgets/terminal/can_settings_page.h"
#include "widgets/terminal/send_list_dialog.h"
#include "widgets/terminal/uart_rs485_settings_page.h"
#include "widgets/toggle_switch.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>

namespace bus_terminal_controls_test
{

using namespace paneltest;
using namespace bus_terminal_fixture;
using testsupport::waitUntil;

TEST_F(BusTerminalPage, SendsThatCannotLeaveShowWhyAndCountNothing)
{
    UartRs485PanelDesktopPage uart(busDevice(kU4), nullptr, PageServices::fromRegistry());
    uart.show();
    uart.sendField()->setPlainText(QStringLiteral("hello"));
    uart.button("send_now")->click();
    EXPECT_TRUE(toasts.texts().contains("Send failed: Not connected"));
    EXPECT_EQ(uart.txText(), "0 B");
    EXPECT_TRUE(uart.terminal().historyList().items().isEmpty());

    CanPanelDesktopPage can(busDevice(kH5), nullptr, PageServices::fromRegistry());
    can.show();
    toasts.toasts.clear();
    can.button("send_now")->click();
    EXPECT_EQ(toasts.texts(), QStringList { "Send failed: Not connected" });
    EXPECT_TRUE(can.countersText().contains("Sent: 0 frames")) << can.countersText().toStdString();
    EXPECT_EQ(can.frameModel()->rowCount(), 0);
}

TEST_F(BusTerminalPage, CanPageTableFilterAndGuard)
{
    CanPanelDesktopPage page(busDevice(kH5), nullptr, PageServices::fromRegistry());
    page.show();
    EXPECT_EQ(page.field("frameId")->text(), "000000AA");
    EXPECT_EQ(page.field("filterId")->text(), "000000CC");
    deliver(kH5,
        { { "type", "canParams" }, { "baudRate", 13 }, { "filterId", 0x7E8 }, { "maskId", 0x7FF },
            { "filterEnabled", true } });
    EXPECT_EQ(page.field("filterId")->text(), "000007E8");
    EXPECT_EQ(page.field("maskId")->text(), "000007FF");
    EXPECT_TRUE(page.filterSwitch()->isChecked());
    EXPECT_FALSE(page.field("filterId")->isEnabled());
    EXPECT_EQ(page.baudSelector()->currentText(), "1M");

    // A burst reaches the table as one change per frame tick; newest on top.
    for (int i = 0; i < 520; ++i)
        mqtt->getParameterStream(kH5)->add(
            { { "type", "canRxData" }, { "frameId", i }, { "data", QVariantList { i & 0xFF } } });
    ASSERT_TRUE(waitUntil([&] { return page.terminal().rxCount() == 520; }));
    page.frameModel()->flush();
    EXPECT_EQ(page.frameModel()->rowCount(), 500);
    EXPECT_EQ(page.frameModel()->index(0, 3).data().toString(), TerminalCodec::canIdText(519));
    EXPECT_EQ(page.frameModel()->index(499, 3).data().toString(), TerminalCodec::canIdText(20));
    EXPECT_EQ(page.frameModel()->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "Data");
    page.copyRow(0);
    EXPECT_TRUE(toasts.texts().contains(tr_("copied_to_clipboard")));

    page.button("toggle_filter")->click();
    EXPECT_FALSE(page.filterRow()->isVisible());
    EXPECT_TRUE(page.button("toggle_filter")->text().contains("Show Filter"));

    // A view-only share: the switch and the rate stay, the warning shows.
    CanPanelDesktopPage shared(busDevice(kH5, true), nullptr, PageServices::fromRegistry());
    shared.show();
    toasts.toasts.clear();
    shared.filterSwitch()->click();
    EXPECT_FALSE(shared.filterSwitch()->isChecked());
    shared.baudSelector()->setCurrentIndex(9);
    emit shared.baudSelector()->activated(9);
    EXPECT_EQ(shared.baudSelector()->currentText(), "100k");
    EXPECT_EQ(toasts.texts(),
        QStringList(2,
            QStringLiteral("Shared device permissions are not controllable, this operation is not allowed")));
    shared.openOtherSettings();
    auto* settings = qobject_cast<CanSettingsPage*>(shared.stack()->currentSubPage());
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->controlDenied());
}

// At its bound the list moves the rows on screen and paints only the new
// ones: what the window then shows is what a full repaint draws (rows,
// stripes, grid), whatever the number of new rows; scrolled down, it draws
// the usual way.
TEST_F(BusTerminalPage, CanListAtItsBoundShowsWhatAFullRepaintShows)
{
    CanPanelDesktopPage page(busDevice(kH5), nullptr, PageServices::fromRegistry());
    page.resize(1200, 800);
    page.show();
    auto* view = qobject_cast<CanFrameTableView*>(page.frameTable());
    ASSERT_NE(view, nullptr);
    int next = 0;
    auto burst = [&](int frames) {
        const qint64 target = page.terminal().rxCount() + frames;
        for (int i = 0; i < frames; ++i, ++next)
            mqtt->getParameterStream(kH5)->add(
                { { "type", "canRxData" }, { "frameId", next }, { "data", QVariantList { next & 0xFF } } });
        ASSERT_TRUE(waitUntil([&] { return page.terminal().rxCount() == target; }));
        page.frameModel()->flush();
    };
    auto onScreen = [&] { return shownPixels(view->viewport()); };
    burst(500);
    ASSERT_EQ(page.frameModel()->rowCount(), 500);

    struct Case {
        const char* what;
        int scrolledTo;
        int frames;
        bool moved;
    };
    for (const Case& c : { Case { "three new rows", 0, 3, true }, Case { "one new row", 0, 1, true },
             Case { "scrolled down", 10, 2, false } }) {
        SCOPED_TRACE(c.what);
        view->verticalScrollBar()->setValue(c.scrolledTo);
        const QImage before = onScreen();
        const qint64 moved = view->movedShifts();
        burst(c.frames);
        const QImage shifted = onScreen();
        if (c.moved)
            EXPECT_GT(view->movedShifts(), moved);
        else
            EXPECT_EQ(view->movedShifts(), moved);
        EXPECT_NE(shifted, before);
        view->viewport()->repaint();
        EXPECT_TRUE(shifted == onScreen());
        EXPECT_EQ(page.frameModel()->index(0, 3).data().toString(), TerminalCodec::canIdText(next - 1));
    }
}

// A new count repaints the counter alone, not the card or bar beneath it,
// and its pixels are those of a see-through label on them, in both themes.
TEST_F(BusTerminalPage, CountersRepaintAloneWithTheLookOfASeeThroughLabel)
{
    struct Case {
        const char* page;
        bool dark;
    };
    for (const Case& c :
        { Case { "serial", false }, Case { "serial", true }, Case { "can", false }, Case { "can", true } }) {
        SCOPED_TRACE(std::string(c.page) + (c.dark ? " dark" : " light"));
        const testsupport::ThemedLook look(c.dark);
        const bool serial = std::string(c.page) == "serial";
        std::unique_ptr<QWidget> page;
        std::function<void()> newCount;
        if (serial) {
            auto* p = new UartRs485PanelDesktopPage(busDevice(kU4), nullptr, PageServices::fromRegistry());
            page.reset(p);
            newCount = [this, p] {
                const qint64 target = p->terminal().rxCount() + 3;
                deliver(kU4, serialData("ab\n"));
                ASSERT_TRUE(waitUntil([&] { return p->terminal().rxCount() == target; }));
            };
        } else {
            auto* p = new CanPanelDesktopPage(busDevice(kH5), nullptr, PageServices::fromRegistry());
            page.reset(p);
            newCount = [this, p] {
                const qint64 target = p->terminal().rxCount() + 1;
                deliver(kH5, { { "type", "canRxData" }, { "frameId", 7 }, { "data", QVariantList { 1 } } });
                ASSERT_TRUE(waitUntil([&] { return p->terminal().rxCount() == target; }));
            };
        }
        CounterLabel* counter = shownRxCounter(page.get(), serial);
        ASSERT_NE(counter, nullptr);
        QLabel* label = counter->label();
        ASSERT_TRUE(counter->backdrop().isValid());
        shownPixels(page.get());
        const testsupport::EventCount beneath(counter->parentWidget(), QEvent::Paint);
        const testsupport::EventCount own(label, QEvent::Paint);
        for (int i = 0; i < 2; ++i) {
            const QString before = counter->text();
            newCount();
            FrameCoalescer::shared().flush();
            EXPECT_NE(counter->text(), before);
            shownPixels(page.get());
        }
        EXPECT_GE(own.count, 2);
        EXPECT_EQ(beneath.count, 0) << "the widgets beneath were painted again";
        const QColor backdrop = counter->backdrop();
        // As it stands, then with a look of another background: what lies
        // beneath the text follows the new look.
        for (const char* sheet : { "", "background: rgba(255,0,0,60); border-radius: 5px;" }) {
            SCOPED_TRACE(sheet);
            if (*sheet)
                label->setStyleSheet(label->styleSheet() + QString::fromLatin1(sheet));
            shownPixels(page.get());
            const QRect at(counter->mapTo(page.get(), QPoint(0, 0)), counter->size());
            page->repaint();
            const QImage opaque = shownPixels(page.get()).copy(at);
            counter->setBackdrop(QColor());
            page->repaint();
            EXPECT_TRUE(opaque == shownPixels(page.get()).copy(at))
                << "it looks other than a see-through label";
            counter->setBackdrop(backdrop);
            shownPixels(page.get());
        }
    }
}

// A theme chosen while a page is open: its counters take their card's colour
// in the new theme, and the old one back again.
TEST_F(BusTerminalPage, CountersTakeTheirCardsColourInEachTheme)
{
    const testsupport::ThemedLook light(false);
    const QColor lightCard = AppThemeExtension::current().cardBackgroundColor;
    for (const char* which : { "serial", "can" }) {
        SCOPED_TRACE(which);
        const bool serial = std::string(which) == "serial";
        std::unique_ptr<QWidget> page;
        if (serial)
            page.reset(new UartRs485PanelDesktopPage(busDevice(kU4), nullptr, PageServices::fromRegistry()));
        else
            page.reset(new CanPanelDesktopPage(busDevice(kH5), nullptr, PageServices::fromRegistry()));
        CounterLabel* counter = shownRxCounter(page.get(), serial);
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->backdrop(), lightCard);
        {
            const testsupport::ThemedLook dark(true);
            const QColor darkCard = AppThemeExtension::current().cardBackgroundColor;
            ASSERT_NE(darkCard, lightCard);
            EXPECT_EQ(counter->backdrop(), darkCard);
        }
        const testsupport::ThemedLook back(false);
        EXPECT_EQ(counter->backdrop(), lightCard);
    }
}

// The frame list's rows alternate between two shades in either theme.
TEST_F(BusTerminalPage, CanListRowsAlternateTwoShadesInBothThemes)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const testsupport::ThemedLook look(dark);
        CanPanelDesktopPage page(busDevice(kH5), nullptr, PageServices::fromRegistry());
        page.resize(1200, 760);
        page.show();
        for (int i = 0; i < 3; ++i)
            mqtt->getParameterStream(kH5)->add({ { "type", "canRxData" }, { "frameId", 0x10 + i },
                { "data", QVariantList { 1, 2, 3, 4, 5, 6, 7, 8 } } });
        ASSERT_TRUE(waitUntil([&] { return page.terminal().rxCount() == 3; }));
        page.frameModel()->flush();
        QCoreApplication::processEvents();
        auto* table = page.findChild<QTableView*>(QStringLiteral("frameTable"));
        ASSERT_NE(table, nullptr);
        const QImage shot = table->viewport()->grab().toImage();
        // The blank end of each row's time cell.
        const int x = table->columnViewportPosition(1) + table->columnWidth(1) - 4;
        QList<QRgb> shades;
        for (int row = 0; row < 3; ++row)
            shades << shot.pixel(x, table->rowViewportPosition(row) + table->rowHeight(row) / 2);
        EXPECT_NE(shades[0], shades[1]);
        EXPECT_EQ(shades[0], shades[2]);
    }
}

// Shifts that come faster than paints: each moves the rows on screen, the
// earlier shifts' unpainted rows with them, and one paint then shows what a
// full repaint shows.
TEST_F(BusTerminalPage, CanListShiftsTwiceBeforeAPaintAndShowsTheSame)
{
    std::function<void(const QVariantMap&)> feed;
    CanTerminal terminal(busDevice(kH5),
        { [&](const QString&, std::function<void(const QVariantMap&)> fn) {
             feed = std::move(fn);
             return Subscription([&] { feed = nullptr; });
         },
            [](const QString&, int, const QList<int>&) { return true; } });
    terminal.start();
    ASSERT_TRUE(feed);
    CanFrameTableModel model(terminal);
    CanFrameTableView view;
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.verticalHeader()->setDefaultSectionSize(24);
    view.resize(500, 400);
    view.show();
    int next = 0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i, ++next)
            feed({ { "type", "canRxData" }, { "frameId", next }, { "data", QVariantList { next & 0xFF } } });
        model.flush();
    };
    frames(500);
    shownPixels(view.viewport());
    const qint64 moved = view.movedShifts();
    frames(3);
    frames(1);
    EXPECT_EQ(view.movedShifts(), moved + 2);
    const QImage shifted = shownPixels(view.viewport());
    view.viewport()->repaint();
    EXPECT_TRUE(shifted == shownPixels(view.viewport()));
    EXPECT_EQ(model.index(0, 3).data().toString(), TerminalCodec::canIdText(next - 1));
}

// The send pane 450 wide beside the receive pane (at 800 it gives the
// receive pane the room it needs, down to 340, the two side by side, neither
// over the other); the filter's parts of one
// width; the frame list's columns 60, 80, 100 and 90 wide with the data in
// the rest, the list never narrower than 650: where its pane is narrower it
// scrolls sideways with its bar in sight.
TEST_F(BusTerminalPage, CanPanesAndListKeepTheirWidthsAndTheListScrollsSideways)
{
    const testsupport::AppLook look;
    // On the window's page area, as the navigator places it.
    QWidget window;
    auto* page_ = new CanPanelDesktopPage(busDevice(kH5), &window, PageServices::fromRegistry());
    CanPanelDesktopPage& page = *page_;
    window.resize(800, 760);
    page.setGeometry(0, 0, 800, 760);
    window.show();
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i)
        mqtt->getParameterStream(kH5)->add(
            { { "type", "canRxData" }, { "frameId", 0x1ABC + i }, { "frameFormat", 1 },
                { "data", QVariantList { 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88 } } });
    ASSERT_TRUE(waitUntil([&] { return page.terminal().rxCount() == 3; }));
    page.frameModel()->flush();
    auto* table = page.findChild<QTableView*>(QStringLiteral("frameTable"));
    ASSERT_NE(table, nullptr);
    QWidget* sendPane = page.field(QStringLiteral("period"))->parentWidget()->parentWidget();
    const struct {
        QSize size;
        bool scrolls;
    } cases[] = { { QSize(1200, 760), false }, { QSize(800, 760), true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        window.resize(c.size);
        page.setGeometry(QRect(QPoint(0, 0), c.size));
        window.show();
        QCoreApplication::processEvents();
        if (c.size.width() == 1200)
            EXPECT_EQ(sendPane->width(), 450);
        else
            EXPECT_GE(sendPane->width(), 340);
        QWidget* receivePane = table->parentWidget();
        EXPECT_LE(sendPane->mapTo(&page, QPoint(sendPane->width(), 0)).x(),
            receivePane->mapTo(&page, QPoint()).x());
        EXPECT_LE(receivePane->mapTo(&page, QPoint(receivePane->width(), 0)).x(), c.size.width());
        EXPECT_GE(sendPane->width(), sendPane->minimumSizeHint().width()) << "its fields whole";
        const QHeaderView* h = table->horizontalHeader();
        const int widths[] = { 60, 80, 100, 90 };
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(h->sectionSize(col), widths[col]) << "column " << col;
        EXPECT_GE(h->length(), 650);
        EXPECT_EQ(table->horizontalScrollBar()->isVisible(), c.scrolls);
        if (!c.scrolls)
            EXPECT_EQ(h->length(), table->viewport()->width()) << "the data fills the rest";
        // The four parts of the filter row, one width each.
        QList<int> parts;
        for (QWidget* part : page.filterRow()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            parts << part->width();
        ASSERT_EQ(parts.size(), 4);
        for (int w : parts)
            EXPECT_NEAR(w, parts.first(), 1);
        for (const char* key : { "filterId", "maskId" }) {
            QLineEdit* f = page.field(QString::fromLatin1(key));
            EXPECT_GE(f->width(), f->fontMetrics().horizontalAdvance(f->text()) + 16) << key << " whole";
        }
    }
    // Sideways, the data comes into view whole.
    table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QHeaderView* h = table->horizontalHeader();
    EXPECT_LE(h->sectionViewportPosition(4) + h->sectionSize(4), table->viewport()->width());
}

// The terminals' top bar and their settings page's bar run from edge to edge
// of the page, as on every live panel of the measuring template.
TEST_F(BusTerminalPage, TheTopBarAndTheSettingsBarSpanThePage)
{
    CanPanelDesktopPage can(busDevice(kH5), nullptr, PageServices::fromRegistry());
    UartRs485PanelDesktopPage uart(busDevice(kU4), nullptr, PageServices::fromRegistry());
    const struct {
        QWidget* page;
        QWidget* topBar;
        SubPageStack* stack;
        std::function<void()> openSettings;
    } cases[] = {
        { &can, can.topBar(), can.stack(), [&] { can.openOtherSettings(); } },
        { &uart, uart.topBar(), uart.stack(), [&] { uart.openOtherSettings(); } },
    };
    auto spans = [](const QWidget* bar, const QWidget* page) {
        return QRect(bar->mapTo(page, QPoint(0, 0)), bar->size())
            == QRect(0, 0, page->width(), bar->height());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page->objectName().toStdString());
        c.page->resize(1000, 700);
        c.page->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(spans(c.topBar, c.page));
        c.openSettings();
        QWidget* settings = c.stack->currentSubPage();
        ASSERT_NE(settings, nullptr);
        QCoreApplication::processEvents();
        auto* bar = settings->findChild<PageAppBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(spans(bar, c.page));
    }
}

TEST_F(BusTerminalPage, SendListDialogSendsAddsAndDeletes)
{
    CanPanelDesktopPage page(busDevice(kH5), nullptr, PageServices::fromRegistry());
    page.show();
    SendListDialog* dialog = page.showSendListDialog();
    EXPECT_EQ(dialog->rowTexts(false).size(), 2);
    EXPECT_TRUE(dialog->rowTexts(true).isEmpty());
    // "add_common" takes the fields as they stand; twice is one entry.
    page.field("frameId")->setText(QStringLiteral("7ff"));
    page.field("data")->setText(QStringLiteral("abc"));
    dialog->findChild<QPushButton*>("addCommon")->click();
    dialog->findChild<QPushButton*>("addCommon")->click();
    EXPECT_EQ(dialog->rowTexts(false).last(), "ID: 000007FF\nData: AB C");
    EXPECT_TRUE(toasts.texts().contains("Record already exists"));
    EXPECT_EQ(storage.storage().preferences()->value("can_common_list_H5A1000001").toStringList().size(), 3);
    page.terminal().commonList().removeAt(2);
    EXPECT_EQ(dialog->rowTexts(false).size(), 2);
    dialog->activateRow(false, 0);
    EXPECT_EQ(page.field("frameId")->text(), "00000011");
    EXPECT_EQ(page.field("data")->text(), "354587895A1B25DE");
}

} // namespace bus_terminal_controls_test
