/*
 * Answers the phone's service calls on this machine: sharing becomes a file write, brightness goes
 * through number files in a backlight folder, and status bar and feedback requests are only
 * remembered. The state sits in file-level variables with no lock around them, so callers have to
 * keep their calls from overlapping across threads. An installed share backend takes over share()
 * entirely, ahead of the name check and the folder. Brightness calls look the backlight up afresh,
 * so a new root takes effect at once.
 */
#include "platform/phone_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace PhoneServices
{

namespace
{
ShareSheet::Backend s_share;
quint32 s_statusBackground = 0;
bool s_darkIcons = true;
int s_feedback = 0;
QString s_backlightRoot = QStringLiteral("/sys/class/backlight");

// The first backlight's folder, or empty.
QString backlight()
{
    // Sorted by name so that with several backlights the same one is picked on each call; a
    // missing folder lists nothing and counts as no backlight.
    const QDir root(s_backlightRoot);
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return entries.isEmpty() ? QString() : root.filePath(entries.first());
}

std::optional<long> readNumber(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    // The trim takes off the newline that ends a sysfs value. Text that is no number clears ok and
    // gives nullopt, so it cannot pass for a real 0.
    const long v = f.readAll().trimmed().toLong(&ok);
    return ok ? std::optional<long>(v) : std::nullopt;
}
}

void ShareSheet::setBackend(Backend backend)
{
    s_share = std::move(backend);
}

QString ShareSheet::folder()
{
    const QString documents = qEnvironmentVariable("CORVANE_DOCUMENTS_DIR");
    if (!documents.isEmpty())
        return QDir(documents).filePath(QStringLiteral("shared"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Corvane/shared"));
}

Result<ShareSheet::Answer> ShareSheet::share(const Request& request)
{
    if (s_share)
        return s_share(request);
    using R = Result<Answer>;
    // Keeps what follows the last slash: "../a/b.txt" becomes "b.txt", while "a/" becomes empty
    // and is refused below together with the two directory names.
    const QString name = QFileInfo(request.fileName).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return R::failure(QStringLiteral("无效的文件名"));
    const QDir dir(folder());
    if (!dir.mkpath(QStringLiteral(".")))
        return R::failure(QStringLiteral("无法创建分享目录: ") + dir.path());
    const QString path = dir.filePath(name);
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves an earlier file of that name intact, and a successful one replaces it.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(request.bytes) != request.bytes.size() || !out.commit())
        return R::failure(QStringLiteral("无法写入分享文件: ") + path);
    return R::success(Answer { Outcome::Shared, path });
}

void StatusBar::setStyle(quint32 background, bool darkIcons)
{
    s_statusBackground = background;
    s_darkIcons = darkIcons;
}
quint32 StatusBar::background()
{
    return s_statusBackground;
}
bool StatusBar::darkIcons()
{
    return s_darkIcons;
}

void Feedback::vibrate(int)
{
    ++s_feedback;
}
void Feedback::tapSound()
{
    ++s_feedback;
}
int Feedback::requests()
{
    return s_feedback;
}
void Feedback::resetForTesting()
{
    s_feedback = 0;
}

QMargins safeAreaInsets()
{
    return {};
}

void ScreenBrightness::setBacklightRoot(const QString& folder)
{
    s_backlightRoot = folder;
}

bool ScreenBrightness::isAvailable()
{
    return !backlight().isEmpty();
}

std::optional<double> ScreenBrightness::current()
{
    const QString dir = backlight();
    if (dir.isEmpty())
        return std::nullopt;
    const auto now = readNumber(dir + QStringLiteral("/brightness"));
    const auto max = readNumber(dir + QStringLiteral("/max_brightness"));
    if (!now || !max || *max <= 0)
        return std::nullopt;
    return double(*now) / double(*max);
}

bool ScreenBrightness::set(double level)
{
    const QString dir = backlight();
    if (dir.isEmpty())
        return false;
    const auto max = readNumber(dir + QStringLiteral("/max_brightness"));
    if (!max || *max <= 0)
        return false;
    // Clamping first keeps the result within 0 and the maximum: with a maximum of 255, a level of
    // 0.5 gives 127.5, rounded to 128, and 1.7 gives 255.
    const long value = std::lround(std::clamp(level, 0.0, 1.0) * double(*max));
    QFile f(dir + QStringLiteral("/brightness"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(QByteArray::number(qlonglong(value))) > 0;
}

}
