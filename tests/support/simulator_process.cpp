/*
 * Runs the device simulator as a child process and steers it by text lines on its standard input.
 * Starting waits for the ready message, and each control line then waits for its own answer. Both
 * search one output buffer, which grows while the process runs and stays readable after it stops.
 */
#include "support/simulator_process.h"

#include "support/coro.h"

#include <QProcess>

namespace testsupport
{

SimulatorProcess::SimulatorProcess() = default;

SimulatorProcess::~SimulatorProcess()
{
    stop();
}

QString SimulatorProcess::program()
{
    return QStringLiteral(CORVANE_TEST_BINARY_DIR "/tools/device_simulator/device_simulator");
}

bool SimulatorProcess::start(const Options& options, std::chrono::milliseconds bound)
{
    stop();
    m_output.clear();
    m_process = std::make_unique<QProcess>();
    QStringList args { QStringLiteral("--host"), options.host, QStringLiteral("--port"),
        QString::number(options.port), QStringLiteral("--rate"), QString::number(options.rate) };
    // Empty options are left out of the command line, not passed as empty values.
    if (!options.user.isEmpty())
        args << QStringLiteral("--user") << options.user;
    if (!options.password.isEmpty())
        args << QStringLiteral("--password") << options.password;
    if (!options.seedFile.isEmpty())
        args << QStringLiteral("--seed") << options.seedFile;
    args << options.extraArguments;
    m_process->setProgram(program());
    m_process->setArguments(args);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start();
    if (!m_process->waitForStarted(5000)) {
        m_output = m_process->errorString().toUtf8();
        return false;
    }
    // An exit also ends the wait, so the process must still be running for success. After a
    // timeout it is left running until stop().
    return waitUntil([&] { return output().contains(QStringLiteral("READY")) || !isRunning(); }, bound)
        && isRunning();
}

void SimulatorProcess::stop()
{
    if (!m_process)
        return;
    if (m_process->state() == QProcess::Running) {
        m_process->write("quit\n");
        if (!m_process->waitForFinished(3000))
            m_process->kill();
        m_process->waitForFinished(3000);
    }
    m_output += m_process->readAll();
    m_process.reset();
}

bool SimulatorProcess::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

bool SimulatorProcess::control(const QByteArray& line, std::chrono::milliseconds bound)
{
    const QByteArray text = line.trimmed();
    // An inner newline would send two control lines under one answer; one at the end is already
    // trimmed off.
    if (!isRunning() || text.isEmpty() || text.contains('\n'))
        return false;
    output();
    // Everything received so far lies before this offset, so an earlier "DONE" for the same line
    // is not taken for this one.
    const qsizetype from = m_output.size();
    m_process->write(text + '\n');
    // The simulator handles its lines in order and answers each on a line of
    // its own: the acknowledgement of this line, or the rejection on stderr.
    const QByteArray done = "DONE " + text + '\n';
    // The closing newline makes the match exact: "DONE offline D4A1" is not found in "DONE offline
    // D4A12".
    const QByteArray rejected = "unknown control line: " + text + '\n';
    bool acknowledged = false;
    waitUntil(
        [&] {
            output();
            const QByteArray answer = m_output.mid(from);
            acknowledged = answer.contains(done);
            return acknowledged || answer.contains(rejected) || !isRunning();
        },
        bound);
    // The wait also ends on a rejection or an exit, so its own result is not the answer.
    return acknowledged;
}

QString SimulatorProcess::output()
{
    if (m_process)
        m_output += m_process->readAll();
    return QString::fromUtf8(m_output);
}

} // namespace testsupport
