#pragma once

// Sets the environment a test program's CMake entry names (one "NAME=value"
// per line, generated per test program); variables already set are kept.
#include <QByteArray>
#include <QList>
#include <QtGlobal>

const char* corvaneTestEnvironment();

namespace testsupport
{
inline void applyTestEnvironment()
{
    const QList<QByteArray> lines = QByteArray(corvaneTestEnvironment()).split('\n');
    for (const QByteArray& line : lines) {
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray name = line.left(eq);
        if (qEnvironmentVariableIsEmpty(name.constData()))
            qputenv(name.constData(), line.mid(eq + 1));
    }
}
}
