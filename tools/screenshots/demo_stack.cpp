/*
 * Brings up the demo peers in order of dependence, driven by one seed file: storage, the service,
 * the web host, the broker and then the simulator. The seed supplies the broker's users and access
 * rules as well as the data of the service and the simulator, so the accounts agree between them.
 * A failed step leaves its reason in m_error and returns at once; peers already created stay until
 * the destructor takes them down.
 */
#include "demo_stack.h"

#include "broker_acl.h"

#include "services/storage_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/simulator_process.h"
#include "support/temp_storage.h"

#include <nlohmann/json.hpp>

#include <fstream>

DemoStack::DemoStack(QString seedFile)
    : m_seedFile(std::move(seedFile))
{
}

// Safe to run after a start() that stopped halfway, as resetting an empty pointer does nothing.
DemoStack::~DemoStack()
{
    // The simulator before its broker; the stand-in and the store last.
    m_simulator.reset();
    m_broker.reset();
    // The variables are set only once the web host exists, so a stack that never got that far
    // leaves the process environment untouched.
    if (m_webHost) {
        qunsetenv("CORVANE_WEB_HOST");
        qunsetenv("CORVANE_WEB_CA_FILE");
    }
    m_webHost.reset();
    m_service.reset();
    m_storage.reset();
}

// 0 until start() has created the broker.
int DemoStack::brokerPort() const
{
    return m_broker ? m_broker->port() : 0;
}
int DemoStack::servicePort() const
{
    return m_service ? m_service->port() : 0;
}

bool DemoStack::start()
{
    std::ifstream in(m_seedFile.toStdString());
    // With exceptions off, a missing or malformed file yields a discarded value, which fails the
    // is_object() test below.
    const nlohmann::json seed = nlohmann::json::parse(in, nullptr, false);
    if (!seed.is_object() || !seed.contains("accounts") || seed["accounts"].empty()) {
        m_error = QStringLiteral("cannot read the seed %1").arg(m_seedFile);
        return false;
    }
    QList<testsupport::BrokerFixture::User> users;
    for (const auto& a : seed["accounts"])
        users.push_back({ QString::fromStdString(a.value("phone", "")),
            QString::fromStdString(a.value("password", "")) });
    const auto sim = seed.value("simulator", nlohmann::json::object());
    const QString simUser = QString::fromStdString(sim.value("user", "simulator"));
    const QString simPassword = QString::fromStdString(sim.value("password", "simulator"));
    // Added after the accounts, so that users.first() below is the seed's first account and not
    // the simulator. The check for empty accounts above guarantees there is one: two accounts give
    // three users.
    users.push_back({ simUser, simPassword });
    m_phone = users.first().name;
    m_password = users.first().password;

    // The store first: the service fixture's ApiService and the sign-in keep
    // their tokens there. Test mode makes the application use the stand-in.
    m_storage = std::make_unique<testsupport::TempStorage>();
    StorageService& storage = m_storage->storage();
    testsupport::runTask(storage.init());
    if (!testsupport::runTask(storage.saveTestMode(true))) {
        m_error = QStringLiteral("the private preference file cannot be written");
        return false;
    }

    testsupport::FakeServiceFixture::Options so;
    so.seedFile = m_seedFile.toStdString();
    so.imagesDir = CORVANE_DEMO_IMAGES;
    m_service = std::make_unique<testsupport::FakeServiceFixture>(so);
    // The images come from a host of their own, over HTTPS only.
    testsupport::FakeServiceFixture::Options web = so;
    // Same seed and images as the first fixture, but with TLS, and without installing an
    // ApiService, which is left to the first.
    web.tls = true;
    web.installApiService = false;
    m_webHost = std::make_unique<testsupport::FakeServiceFixture>(web);
    // Needs the running fixture, since its port and certificate file are known only from it.
    qputenv("CORVANE_WEB_HOST", QByteArray("127.0.0.1:") + QByteArray::number(m_webHost->port()));
    qputenv("CORVANE_WEB_CA_FILE", m_webHost->certificateFile().toLocal8Bit());

    m_broker = std::make_unique<testsupport::BrokerFixture>(users);
    // The rules come from the same seed as the users and are handed over before the broker starts.
    m_broker->setAcl(QString::fromStdString(fake::brokerAcl(seed)));
    if (!m_broker->start()) {
        m_error = QStringLiteral("the broker did not start: ") + m_broker->log();
        return false;
    }

    m_simulator = std::make_unique<testsupport::SimulatorProcess>();
    testsupport::SimulatorProcess::Options o;
    // The simulator connects to the broker's actual port, with the user added to the list above,
    // so it has to start last.
    o.port = quint16(m_broker->port());
    o.user = simUser;
    o.password = simPassword;
    o.seedFile = m_seedFile;
    o.rate = 5;
    if (!m_simulator->start(o)) {
        m_error = QStringLiteral("the device simulator did not start: ") + m_simulator->output();
        return false;
    }
    return true;
}

// False when there is no simulator yet; otherwise the result of passing the line on.
bool DemoStack::simulatorControl(const QString& line)
{
    return m_simulator && m_simulator->control(line.toUtf8());
}

// Does nothing before the service exists, or when the service has no account under that phone
// number. The change is made inside withState(), on the service's own state.
void DemoStack::setWechatBind(int state)
{
    if (!m_service)
        return;
    const std::string phone = m_phone.toStdString();
    m_service->service().withState([&](fake::FakeState& s) {
        auto it = s.accounts.find(phone);
        if (it != s.accounts.end())
            it->second.wechatBind = state;
        return 0;
    });
}
