// A large service answer on its way to the caller: how long the event loop
// stands still at most (max_stall_ms, the longest gap between two ticks of a
// 2 ms timer) while ApiService receives and decodes it, and how long the call
// takes. The answer is a history-like list of records, served once per
// iteration from a plain socket on a thread of its own. Sizes in MB: 5, 50.
#include "services/api_service.h"
#include "support/coro.h"
#include "support/temp_storage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

namespace
{

std::string recordsBody(size_t megabytes)
{
    std::string out = R"({"code":0,"data":[)";
    for (int i = 0; out.size() < megabytes * 1024 * 1024; ++i) {
        if (i)
            out += ',';
        out += R"({"time":")" + std::to_string(1700000000 + i) + R"(","value":)" + std::to_string(i * 0.25)
            + R"(,"marked":0})";
    }
    return out + "]}";
}

// Answers exactly one HTTP request on a free loopback port with `body`.
class OneShotServer
{
public:
    explicit OneShotServer(const std::string& body)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at {};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(m_listener, 1);
        socklen_t len = sizeof at;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&at), &len);
        m_port = ntohs(at.sin_port);
        m_thread = std::thread([this, body] {
            const int peer = ::accept(m_listener, nullptr, nullptr);
            char buffer[4096];
            (void)::read(peer, buffer, sizeof buffer); // the request: one small GET
            const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
            (void)::write(peer, head.data(), head.size());
            for (size_t sent = 0; sent < body.size();) {
                const ssize_t n = ::write(peer, body.data() + sent, body.size() - sent);
                if (n <= 0)
                    break;
                sent += size_t(n);
            }
            ::close(peer);
        });
    }
    ~OneShotServer()
    {
        m_thread.join();
        ::close(m_listener);
    }
    int port() const { return m_port; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

void BM_LargeAnswerKeepsTheLoopLive(benchmark::State& state)
{
    const std::string body = recordsBody(size_t(state.range(0)));
    testsupport::TempStorage storage;
    testsupport::runTask(storage.storage().init());
    double worstStall = 0;
    for (auto _ : state) {
        OneShotServer server(body);
        ApiService::Options options;
        options.testBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        options.productionBaseUrl = options.testBaseUrl;
        options.receiveTimeoutMs = 120000;
        ApiService api(options);
        api.init();

        QElapsedTimer sinceTick;
        sinceTick.start();
        qint64 stall = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { stall = std::max(stall, sinceTick.restart()); });
        tick.start(2);
        const ApiResult r
            = testsupport::runTask(api.get(QStringLiteral("/history")), std::chrono::minutes(2));
        tick.stop();
        stall = std::max(stall, sinceTick.elapsed());
        if (!r.ok())
            state.SkipWithError(r.error().toStdString().c_str());
        worstStall = std::max(worstStall, double(stall));
        benchmark::DoNotOptimize(r);
    }
    state.counters["max_stall_ms"] = worstStall;
    state.SetBytesProcessed(state.iterations() * qint64(body.size()));
}
BENCHMARK(BM_LargeAnswerKeepsTheLoopLive)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
