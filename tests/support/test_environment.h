#pragma once

// The environment a test program starts in, set first thing in its main().

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

// The variables the program's CMake entry names, one "NAME=value" per line
// (generated per test program).
const char* corvaneTestEnvironment();

namespace testsupport
{

namespace detail
{

inline void set(const char* name, const QString& value)
{
    qputenv(name, QFile::encodeName(value));
}

}

// Sets the variables of the CMake entry (those already set are kept) and gives
// the program a home of its own: a temporary folder made here and removed when
// the program ends. HOME, the XDG folders, the documents folder and the
// settings file point into it whatever the outer environment says, so nothing
// a user or a demo left on the machine changes a result, and nothing a test
// writes through the application's own paths lands outside it. What the outer
// session provides stays: the D-Bus session (the keyring), DISPLAY and
// XAUTHORITY (the X server), XDG_RUNTIME_DIR. Processes the tests start
// inherit the same home.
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

    // The system's own zone, named: with TZ unset the C library looks at
    // /etc/localtime again (a stat) on every mktime(), which Qt calls for
    // each local time it makes, and a test reading a hundred thousand times
    // spends a good part of its time there. ":/etc/localtime" is the same
    // zone (Qt reads it as the system's), loaded once.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");

    // Made before any other lazily built object of the program, so it is
    // removed after them: a store that writes its file when it goes (settings)
    // still writes into this home, not into a new folder of the same name.
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/corvane-test-home-XXXXXX"));
    if (!home.isValid()) {
        std::fprintf(stderr, "test environment: no temporary home: %s\n", qPrintable(home.errorString()));
        std::exit(1);
    }
    const QString root = home.path();
    // An X client looks for its cookie under HOME unless XAUTHORITY names the file.
    if (qEnvironmentVariableIsEmpty("XAUTHORITY") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        const QString cookies = QFile::decodeName(qgetenv("HOME")) + QStringLiteral("/.Xauthority");
        if (QFile::exists(cookies))
            detail::set("XAUTHORITY", cookies);
    }
    const QString documents = root + QStringLiteral("/Documents");
    const QString config = root + QStringLiteral("/.config");
    detail::set("HOME", root);
    detail::set("XDG_CONFIG_HOME", config);
    detail::set("XDG_DATA_HOME", root + QStringLiteral("/.local/share"));
    detail::set("XDG_STATE_HOME", root + QStringLiteral("/.local/state"));
    detail::set("XDG_CACHE_HOME", root + QStringLiteral("/.cache"));
    detail::set("XDG_DOCUMENTS_DIR", documents);
    detail::set("CORVANE_DOCUMENTS_DIR", documents);
    // Where the application keeps its settings when no file is named.
    detail::set("CORVANE_SETTINGS_FILE", config + QStringLiteral("/Corvane/Corvane.conf"));
    QDir().mkpath(documents);
    QDir().mkpath(config);
}

}
