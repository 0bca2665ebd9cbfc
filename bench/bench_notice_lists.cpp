// The account's long lists on an open page, from the service stand-in: the
// time from opening the page (whose first query gets an answer of 10,000
// entries) to the first paint of its rows, and lag_max_ms, the longest the
// window's event loop stood still meanwhile (the shared 5 ms probe), which is
// what a user feels as a frozen window. Each list on both page sets:
// - BM_PhoneListOfTenThousand/<page>, BM_DesktopListOfTenThousand/<page>:
//   device notices, system notices, notification contacts (10,000 e-mail
//   addresses and 10,000 phone numbers);
// - BM_PhoneLongNotices, BM_DesktopLongNotices: 40 device notices with a
//   message of 100,000 characters each.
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

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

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

// count device notices, every third read, each with a message of
// messageChars characters.
std::string deviceNotices(int count, size_t messageChars)
{
    std::string out = "[";
    char head[256];
    for (int i = 0; i < count; ++i) {
        out += i ? "," : "";
        out.append(head,
            size_t(std::snprintf(head, sizeof head,
                R"({"Id":%d,"Read":%s,"DeviceId":"D4A%07d","DeviceName":"Collector %d",)"
                R"("Date":"2026-12-01T08:%02d:%02d.000Z","Message":")",
                i + 1, i % 3 == 0 ? "true" : "false", i, i, i / 60 % 60, i % 60)));
        if (messageChars == 0)
            out += "Voltage above the upper limit on channel 1";
        for (size_t k = 0; k < messageChars; ++k)
            out += k % 7 == 6 ? ' ' : char('a' + k % 26);
        out += "\"}";
    }
    return envelope(out + "]");
}

std::string systemNotices(int count)
{
    std::string out = "[";
    char one[320];
    for (int i = 0; i < count; ++i)
        out.append(one,
            size_t(std::snprintf(one, sizeof one,
                R"(%s{"Id":%d,"Title":"Maintenance %d","Message":"The service is maintained tonight )"
                R"(from 01:00 to 03:00; live readings pause meanwhile.","Url":"%s",)"
                R"("Date":"2026-12-01T08:%02d:%02d.000Z","Read":%s})",
                i ? "," : "", i + 1, i, i % 2 ? "https://example.com/n" : "", i / 60 % 60, i % 60,
                i % 3 == 0 ? "true" : "false")));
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

// Opens the page, waits until `ready` holds, paints the page once: the time
// of all that, and the probe's lags across it and a short while after.
template <class Page, class Ready>
void openAndPaint(
    benchmark::State& state, const std::string& path, const std::string& body, QSize size, Ready ready)
{
    ListEnv env;
    QElapsedTimer clock;
    clock.start();
    benchsupport::LoopLagProbe probe(clock);
    double peak = 0;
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
        testsupport::waitUntil([] { return false; }, std::chrono::milliseconds(300));
        probe.stop();
        peak = std::max(peak, benchsupport::residentMiB());
        if (!shown)
            state.SkipWithError("the list did not reach the page");
        page.reset();
    }
    probe.report(state);
    state.counters["resident_MiB"] = peak;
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
constexpr int kCount = 10000;

void BM_PhoneListOfTenThousand_device_notices(benchmark::State& state)
{
    ScreenUtil::setScreenSize(kPhoneSize);
    openAndPaint<DeviceNoticeView>(state, "/devicenotice/query", deviceNotices(kCount, 0), kPhoneSize,
        [](DeviceNoticeView& p) { return noticesShown(p, kCount); });
}
void BM_PhoneListOfTenThousand_system_notices(benchmark::State& state)
{
    ScreenUtil::setScreenSize(kPhoneSize);
    openAndPaint<SystemNoticeView>(state, "/systemnotice/query", systemNotices(kCount), kPhoneSize,
        [](SystemNoticeView& p) { return systemShown(p, kCount); });
}
void BM_PhoneListOfTenThousand_contacts(benchmark::State& state)
{
    ScreenUtil::setScreenSize(kPhoneSize);
    openAndPaint<NotificationContactsMobilePage>(state, "/v2/alert/notification/contacts", contacts(kCount),
        kPhoneSize, [](NotificationContactsMobilePage& p) { return contactsShown(p, kCount); });
}
void BM_DesktopListOfTenThousand_device_notices(benchmark::State& state)
{
    openAndPaint<DeviceNoticeViewDesktop>(state, "/devicenotice/query", deviceNotices(kCount, 0),
        kDesktopSize, [](DeviceNoticeViewDesktop& p) { return noticesShown(p, kCount); });
}
void BM_DesktopListOfTenThousand_system_notices(benchmark::State& state)
{
    openAndPaint<SystemNoticeViewDesktop>(state, "/systemnotice/query", systemNotices(kCount), kDesktopSize,
        [](SystemNoticeViewDesktop& p) { return systemShown(p, kCount); });
}
void BM_DesktopListOfTenThousand_contacts(benchmark::State& state)
{
    openAndPaint<NotificationContactsDesktopPage>(state, "/v2/alert/notification/contacts", contacts(kCount),
        kDesktopSize, [](NotificationContactsDesktopPage& p) { return contactsShown(p, kCount); });
}
void BM_PhoneLongNotices(benchmark::State& state)
{
    ScreenUtil::setScreenSize(kPhoneSize);
    openAndPaint<DeviceNoticeView>(state, "/devicenotice/query", deviceNotices(40, 100000), kPhoneSize,
        [](DeviceNoticeView& p) { return noticesShown(p, 40); });
}
void BM_DesktopLongNotices(benchmark::State& state)
{
    openAndPaint<DeviceNoticeViewDesktop>(state, "/devicenotice/query", deviceNotices(40, 100000),
        kDesktopSize, [](DeviceNoticeViewDesktop& p) { return noticesShown(p, 40); });
}

}

BENCHMARK(BM_PhoneListOfTenThousand_device_notices)
    ->Name("BM_PhoneListOfTenThousand/device_notices")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhoneListOfTenThousand_system_notices)
    ->Name("BM_PhoneListOfTenThousand/system_notices")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhoneListOfTenThousand_contacts)
    ->Name("BM_PhoneListOfTenThousand/contacts")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopListOfTenThousand_device_notices)
    ->Name("BM_DesktopListOfTenThousand/device_notices")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopListOfTenThousand_system_notices)
    ->Name("BM_DesktopListOfTenThousand/system_notices")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopListOfTenThousand_contacts)
    ->Name("BM_DesktopListOfTenThousand/contacts")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhoneLongNotices)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopLongNotices)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
