#pragma once

// The running test program copied into a folder of its own, outside the build
// tree, with chosen files beside it, and run there on one of its cases: the
// module loader of that copy finds only what stands beside it.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>

namespace testsupport
{

struct CopyRun {
    bool finished = false; // within the bound
    bool passed = false; // a normal exit, code 0, the one case passed
    QByteArray output;
};

// The one case `testName` of a copy of this program, files named as given
// beside it, with `env` added to this process's environment.
inline CopyRun runCopyOfThisProgram(const QString& testName,
    const QList<std::pair<QString, QByteArray>>& besideIt, const QList<std::pair<QString, QString>>& env)
{
    CopyRun result;
    QTemporaryDir dir;
    const QString copy = dir.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (!dir.isValid() || !QFile::copy(QCoreApplication::applicationFilePath(), copy))
        return result;
    for (const auto& [name, bytes] : besideIt) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return result;
    }
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [key, value] : env)
        environment.insert(key, value);
    run.setProcessEnvironment(environment);
    run.start(copy, { QStringLiteral("--gtest_filter=") + testName });
    result.finished = run.waitForFinished(60000);
    result.output = run.readAll();
    result.passed = result.finished && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0
        && result.output.contains("[  PASSED  ] 1 test");
    return result;
}

// The bytes of the first file named `fileName` in `folders`; empty when none.
inline QByteArray firstFileNamed(const QString& fileName, const QStringList& folders)
{
    for (const QString& folder : folders) {
        QFile file(QDir(folder).filePath(fileName));
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return {};
}

}
