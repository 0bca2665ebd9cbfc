#include "support/test_environment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace testsupport
{

namespace
{

void set(const char* name, const QString& value)
{
    qputenv(name, QFile::encodeName(value));
}

}

void applyTestEnvironment()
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
            set("XAUTHORITY", cookies);
    }
    const QString documents = root + QStringLiteral("/Documents");
    const QString config = root + QStringLiteral("/.config");
    set("HOME", root);
    set("XDG_CONFIG_HOME", config);
    set("XDG_DATA_HOME", root + QStringLiteral("/.local/share"));
    set("XDG_STATE_HOME", root + QStringLiteral("/.local/state"));
    set("XDG_CACHE_HOME", root + QStringLiteral("/.cache"));
    set("XDG_DOCUMENTS_DIR", documents);
    set("CORVANE_DOCUMENTS_DIR", documents);
    // Where the application keeps its settings when no file is named.
    set("CORVANE_SETTINGS_FILE", config + QStringLiteral("/Corvane/Corvane.conf"));
    QDir().mkpath(documents);
    QDir().mkpath(config);
}

}
