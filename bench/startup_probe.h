// The start-up benches' probes, shared by the application's bench and the
// bare window it is measured against (which links Qt Widgets alone, so this
// header uses Qt Widgets and nothing of the application).
#pragma once

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

namespace startup_probe
{

// The wall clock in milliseconds since the epoch: the bench takes from it the
// moment it spawned the process, which gives the whole start to the first
// frame, the loading before main() included.
inline long long wallClockMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Fires once, on the first paint of a shown top-level window.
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

// VmRSS, RssAnon and RssFile of this process in KiB.
inline QString residentMemory()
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

// With CORVANE_IDLE_MAPS=FILE: what each mapped file and the anonymous
// memory add to the resident set, largest first.
inline void writeMappedResidents()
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

// Shows `window` and runs the program until its first frame (idleSeconds < 0:
// prints the time from `clock`'s start and the wall clock then, and exits), or until idleSeconds past
// it (prints the time and the resident memory, writes the mapped files');
// "first-frame-ms none" and 1 when no frame came within ten seconds more.
inline int runToFirstFrame(QApplication& app, QWidget& window, const QElapsedTimer& clock, int idleSeconds)
{
    FirstPaint watcher([&] {
        const qint64 ms = clock.elapsed();
        if (idleSeconds < 0) {
            std::printf("first-frame-ms %lld at %lld\n", static_cast<long long>(ms), wallClockMs());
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

} // namespace startup_probe
