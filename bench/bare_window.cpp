// The yardstick of the start-up bench: a bare Qt window in a program that
// links Qt Widgets alone (none of the application's libraries), shown with a
// line of text, as bench_startup --minimal does inside the application's
// binary.
//
//   bench_bare_window                 exits once the window has painted
//   bench_bare_window --idle SECONDS  prints its resident memory SECONDS after
//                                     its first frame, then exits
// With CORVANE_IDLE_MAPS=FILE the idle run also writes there what each mapped
// file and the anonymous memory add to its resident set, largest first.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace
{

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(std::function<void()> then)
        : m_then(std::move(then))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_done && event->type() == QEvent::Paint) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->isWindow() && w->isVisible()) {
                m_done = true;
                QTimer::singleShot(0, this, [this] { m_then(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_then;
    bool m_done = false;
};

QString residentMemory()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList parts;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:") || line.startsWith("RssAnon:") || line.startsWith("RssFile:"))
            parts << QString::fromLatin1(line.simplified());
    return parts.join(QStringLiteral(" "));
}

void writeMappedResidents()
{
    const QString target = qEnvironmentVariable("CORVANE_IDLE_MAPS");
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (target.isEmpty() || !smaps.open(QIODevice::ReadOnly))
        return;
    QHash<QString, qint64> rss;
    QString current;
    for (const QByteArray& raw : smaps.readAll().split('\n')) {
        const QList<QByteArray> words = raw.simplified().split(' ');
        if (words.isEmpty() || words[0].isEmpty())
            continue;
        if (!words[0].endsWith(':'))
            current = words.size() > 5 ? QString::fromUtf8(words.mid(5).join(' ')) : QStringLiteral("[anon]");
        else if (words[0] == "Rss:" && words.size() > 1)
            rss[current] += words[1].toLongLong();
    }
    QList<std::pair<qint64, QString>> rows;
    for (auto it = rss.cbegin(); it != rss.cend(); ++it)
        rows.append({ it.value(), it.key() });
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream stream(&out);
    stream << residentMemory() << "\n";
    for (const auto& [kib, name] : rows)
        stream << kib << " KiB " << name << "\n";
}

}

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    const int idleSeconds = argc > 2 && QByteArray(argv[1]) == "--idle" ? QByteArray(argv[2]).toInt() : -1;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1200, 800);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new QLabel(QStringLiteral("Corvane")));
    FirstPaint watcher([&] {
        const qint64 ms = clock.elapsed();
        if (idleSeconds < 0) {
            std::printf("first-frame-ms %lld\n", static_cast<long long>(ms));
            qApp->exit(0);
            return;
        }
        QTimer::singleShot(idleSeconds * 1000, qApp, [ms] {
            std::printf("first-frame-ms %lld %s\n", static_cast<long long>(ms),
                residentMemory().toUtf8().constData());
            writeMappedResidents();
            qApp->exit(0);
        });
    });
    app.installEventFilter(&watcher);
    window.show();
    QTimer::singleShot((std::max(idleSeconds, 0) + 10) * 1000, &app, [] {
        std::printf("first-frame-ms none\n");
        qApp->exit(1);
    });
    return app.exec();
}
