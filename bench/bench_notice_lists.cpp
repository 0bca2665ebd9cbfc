// The account's long lists on an open page, from the service stand-in: the
// time from opening the page (whose first query gets an answer of 10,000 or
// 100,000 entries) to the first paint of its rows, and lag_max_ms, the
// longest the window's event loop stood still meanwhile and while the list
// is then scrolled from top to bottom a screen at a time (the shared 5 ms
// probe), which is what a user feels as a frozen window. Each list on both
// page sets:
// - BM_PhoneListOf{TenThousand,HundredThousand}/<page>, the same with
//   BM_Desktop...: device notices, system notices, notification contacts
//   (that many e-mail addresses and as many phone numbers);
// - BM_PhoneLongNotices, BM_DesktopLongNotices: 40 device notices with a
//   message of 100,000 characters each;
// - BM_PhoneLongDates/<page>, BM_DesktopLongDates/<page>: 40 device or
//   system notices whose "Date" is 1 MB of text that reads as no date.
#include "bench_support.h"
#include "controllers/auth_controller.h"
#include "controllers/device_notice_controller.h"
#include "controllers/notification_contacts_controller.h"
#include "controllers/system_notice_controller.h"
#include "controllers/user_menu_controller.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"
#include "views/desktop/contacts/notification_contacts_desktop.h"
#include "views/desktop/notification/device_notice_view_desktop.h"
#include "views/desktop/notification/system_notice_view_desktop.h"
#include "views/mobile/contacts/notification_contacts_mobile.h"
#include "views/mobile/notification/device_notice_view.h"
#include "views/mobile/notification/system_notice_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace
{

const QString kPhone = QStringLiteral("13800000001");

// A private store, the stand-in with the account signed in, and the
// registry's account and user-menu controllers.
struct ListEnv {
    ListEnv()
    {
        testsupport::runTask(temp.storage().init());
        fake.signIn(kPhone);
        Registry::resetInstance();
        auto& r = Registry::instance();
        r.put(std::make_unique<MqttMessageService>());
        r.put(std::make_unique<AuthController>())->setLoginStatus(kPhone);
        r.put(std::make_unique<UserMenuController>());
    }
    ~ListEnv() { Registry::resetInstance(); }
    void answerOnce(const std::string& path, std::string body)
    {
        fake.service().addFault({ .path = path, .rawBody = std::move(body), .times = 1 });
    }
    testsupport::TempStorage temp;
    testsupport::FakeServiceFixture fake;
};

std::string envelope(const std::string& data)
{
    return R"({"code":0,"msg":"success","data":)" + data + "}";
}

// The "Date" of notice i: a time, or dateChars characters that read as none.
std::string dateOf(int i, size_t dateChars)
{
    if (dateChars > 0)
        return std::string(dateChars, char('0' + i % 10));
    char date[32];
    return std::string(
        date, size_t(std::snprintf(date, sizeof date, "2026-12-01T08:%02d:%02d.000Z", i / 60 % 60, i % 60)));
}

// count device notices, every third read, each with a message of
// messageChars characters.
std::string deviceNotices(int count, size_t messageChars, size_t dateChars = 0)
{
    std::string out = "[";
    char head[256];
    for (int i = 0; i < count; ++i) {
        out += i ? "," : "";
        out.append(head,
            size_t(std::snprintf(head, sizeof head,
                R"({"Id":%d,"Read":%s,"DeviceId":"D4A%07d","DeviceName":"Collector %d","Date":")", i + 1,
                i % 3 == 0 ? "true" : "false", i, i)));
        out += dateOf(i, dateChars) + R"(","Message":")";
        if (messageChars == 0)
            out += "Voltage above the upper limit on channel 1";
        for (size_t k = 0; k < messageChars; ++k)
            out += k % 7 == 6 ? ' ' : char('a' + k % 26);
        out += "\"}";
    }
    return envelope(out + "]");
}

std::string systemNotices(int count, size_t dateChars = 0)
{
    std::string out = "[";
    char one[320];
    for (int i = 0; i < count; ++i) {
        out.append(one,
            size_t(std::snprintf(one, sizeof one,
                R"(%s{"Id":%d,"Title":"Maintenance %d","Message":"The service is maintained tonight )"
                R"(from 01:00 to 03:00; live readings pause meanwhile.","Url":"%s","Read":%s,"Date":")",
                i ? "," : "", i + 1, i, i % 2 ? "https://example.com/n" : "",
                i % 3 == 0 ? "true" : "false")));
        out += dateOf(i, dateChars) + "\"}";
    }
    return envelope(out + "]");
}

std::string contacts(int count)
{
    std::string emails = "[", phones = "[";
    char one[96];
    for (int i = 0; i < count; ++i) {
        emails.append(one,
            size_t(std::snprintf(
                one, sizeof one, R"(%s{"id":%d,"value":"user%d@example.com"})", i ? "," : "", i + 1, i)));
        phones.append(one,
            size_t(std::snprintf(
                one, sizeof one, R"(%s{"id":%d,"value":"139%08d"})", i ? "," : "", count + i + 1, i)));
    }
    return envelope(R"({"emails":)" + emails + R"(],"phone_numbers":)" + phones + "]}");
}

// Scrolls the page's longest list down a screen at a time, painting after
// each step (at most kScrollScreens steps, then to the end): the time taken.
constexpr int kScrollScreens = 40;
double scrollThrough(QWidget& page, const QElapsedTimer& clock)
{
    QScrollBar* bar = nullptr;
    for (QScrollArea* area : page.findChildren<QScrollArea*>())
        if (!bar || area->verticalScrollBar()->maximum() > bar->maximum())
            bar = area->verticalScrollBar();
    const qint64 start = clock.nsecsElapsed();
    if (!bar)
        return 0;
    for (int step = 0; step <= kScrollScreens && bar->value() < bar->maximum(); ++step) {
        bar->setValue(step == kScrollScreens ? bar->maximum() : bar->value() + bar->pageStep());
        QCoreApplication::processEvents();
        const QPixmap painted = page.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
    return double(clock.nsecsElapsed() - start) / 1e6;
}

// Opens the page, waits until `ready` holds, paints the page once: the time
// of all that; then scrolls it through. The probe's lags across both and a
// short while after.
template <class Page, class Ready>
void openAndPaint(
    benchmark::State& state, const std::string& path, const std::string& body, QSize size, Ready ready)
{
    ListEnv env;
    QElapsedTimer clock;
    clock.start();
    benchsupport::LoopLagProbe probe(clock);
    double peak = 0, scrolled = 0;
    for (auto _ : state) {
        env.answerOnce(path, body);
        testsupport::waitUntil([] { return false; }, std::chrono::milliseconds(100));
        probe.start();
        const qint64 start = clock.nsecsElapsed();
        auto page = std::make_unique<Page>();
        page->resize(size);
        page->show();
        const bool shown = testsupport::waitUntil([&] { return ready(*page); }, std::chrono::minutes(10));
        const QPixmap painted = page->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
        state.SetIterationTime(double(clock.nsecsElapsed() - start) / 1e9);
        scrolled = std::max(scrolled, scrollThrough(*page, clock));
        testsupport::waitUntil([] { return false; }, std::chrono::milliseconds(300));
        probe.stop();
        peak = std::max(peak, benchsupport::residentMiB());
        if (!shown)
            state.SkipWithError("the list did not reach the page");
        page.reset();
    }
    probe.report(state);
    state.counters["resident_MiB"] = peak;
    state.counters["scroll_ms"] = scrolled;
}

template <class Page> bool noticesShown(Page& page, int count)
{
    return !page.controller()->isLoading() && page.state() == ListPageFrame::State::List
        && int(page.controller()->shownList().size()) == count;
}

template <class Page> bool systemShown(Page& page, int count)
{
    return !page.controller()->isLoading() && page.state() == ListPageFrame::State::List
        && int(page.controller()->notices().size()) == count;
}

template <class Page> bool contactsShown(Page& page, int count)
{
    return !page.controller()->isLoading() && int(page.controller()->emails().size()) == count
        && int(page.controller()->phoneNumbers().size()) == count;
}

const QSize kPhoneSize(375, 812);
const QSize kDesktopSize(1280, 860);
constexpr size_t kLongDate = 1024 * 1024;

// The phone's page and the desktop's page of each list, opened on an answer
// of `count` entries (notices whose "Date" is dateChars of text when given).
struct Lists {
    int count;
    size_t dateChars = 0;
    void phoneDeviceNotices(benchmark::State& state) const
    {
        ScreenUtil::setScreenSize(kPhoneSize);
        openAndPaint<DeviceNoticeView>(state, "/devicenotice/query", deviceNotices(count, 0, dateChars),
            kPhoneSize, [n = count](DeviceNoticeView& p) { return noticesShown(p, n); });
    }
    void phoneSystemNotices(benchmark::State& state) const
    {
        ScreenUtil::setScreenSize(kPhoneSize);
        openAndPaint<SystemNoticeView>(state, "/systemnotice/query", systemNotices(count, dateChars),
            kPhoneSize, [n = count](SystemNoticeView& p) { return systemShown(p, n); });
    }
    void phoneContacts(benchmark::State& state) const
    {
        ScreenUtil::setScreenSize(kPhoneSize);
        openAndPaint<NotificationContactsMobilePage>(state, "/v2/alert/notification/contacts",
            contacts(count), kPhoneSize,
            [n = count](NotificationContactsMobilePage& p) { return contactsShown(p, n); });
    }
    void desktopDeviceNotices(benchmark::State& state) const
    {
        openAndPaint<DeviceNoticeViewDesktop>(state, "/devicenotice/query",
            deviceNotices(count, 0, dateChars), kDesktopSize,
            [n = count](DeviceNoticeViewDesktop& p) { return noticesShown(p, n); });
    }
    void desktopSystemNotices(benchmark::State& state) const
    {
        openAndPaint<SystemNoticeViewDesktop>(state, "/systemnotice/query", systemNotices(count, dateChars),
            kDesktopSize, [n = count](SystemNoticeViewDesktop& p) { return systemShown(p, n); });
    }
    void desktopContacts(benchmark::State& state) const
    {
        openAndPaint<NotificationContactsDesktopPage>(state, "/v2/alert/notification/contacts",
            contacts(count), kDesktopSize,
            [n = count](NotificationContactsDesktopPage& p) { return contactsShown(p, n); });
    }
};

void add(const std::string& name, std::function<void(benchmark::State&)> run)
{
    benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State& state) { run(state); })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

void registerAll()
{
    using namespace std::placeholders;
    for (const auto& [count, name] :
        { std::pair(10000, "TenThousand"), std::pair(100000, "HundredThousand") }) {
        const Lists lists { count };
        const std::string phone = std::string("BM_PhoneListOf") + name + "/";
        const std::string desktop = std::string("BM_DesktopListOf") + name + "/";
        add(phone + "device_notices", std::bind(&Lists::phoneDeviceNotices, lists, _1));
        add(phone + "system_notices", std::bind(&Lists::phoneSystemNotices, lists, _1));
        add(phone + "contacts", std::bind(&Lists::phoneContacts, lists, _1));
        add(desktop + "device_notices", std::bind(&Lists::desktopDeviceNotices, lists, _1));
        add(desktop + "system_notices", std::bind(&Lists::desktopSystemNotices, lists, _1));
        add(desktop + "contacts", std::bind(&Lists::desktopContacts, lists, _1));
    }
    add("BM_PhoneLongNotices", [](benchmark::State& state) {
        ScreenUtil::setScreenSize(kPhoneSize);
        openAndPaint<DeviceNoticeView>(state, "/devicenotice/query", deviceNotices(40, 100000), kPhoneSize,
            [](DeviceNoticeView& p) { return noticesShown(p, 40); });
    });
    add("BM_DesktopLongNotices", [](benchmark::State& state) {
        openAndPaint<DeviceNoticeViewDesktop>(state, "/devicenotice/query", deviceNotices(40, 100000),
            kDesktopSize, [](DeviceNoticeViewDesktop& p) { return noticesShown(p, 40); });
    });
    const Lists longDates { 40, kLongDate };
    add("BM_PhoneLongDates/device_notices", std::bind(&Lists::phoneDeviceNotices, longDates, _1));
    add("BM_PhoneLongDates/system_notices", std::bind(&Lists::phoneSystemNotices, longDates, _1));
    add("BM_DesktopLongDates/device_notices", std::bind(&Lists::desktopDeviceNotices, longDates, _1));
    add("BM_DesktopLongDates/system_notices", std::bind(&Lists::desktopSystemNotices, longDates, _1));
}

const int kRegistered = (registerAll(), 0);

}
