#include "shot_taker.h"

#include "platform/toast_util.h"
#include "support/coro.h"
#include "widgets/toast_layer.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdio>

namespace
{
constexpr int kSettleMs = 450;
}

ShotTaker::ShotTaker(QWidget* window, ToastLayer* toasts, const QDir& folder, const QString& suffix)
    : m_window(window)
    , m_toasts(toasts)
    , m_folder(folder)
    , m_suffix(suffix)
{
}

void ShotTaker::settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

bool ShotTaker::take(const QString& name)
{
    // A step may raise its toast while the picture settles (the sign-in toast
    // comes after the home page is up), so settle until none is left.
    auto quiet = [&] {
        return !m_toasts || (m_toasts->currentToastText().isEmpty() && m_toasts->queuedToastCount() == 0);
    };
    if (m_inspect) {
        ToastUtil::cancelAllToasts();
        testsupport::waitUntil(quiet, std::chrono::seconds(10));
        testsupport::waitUntil(
            [] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    for (const QAbstractAnimation* a : top->findChildren<QAbstractAnimation*>())
                        if (a->state() == QAbstractAnimation::Running)
                            return false;
                return true;
            },
            std::chrono::seconds(5));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        m_inspect(name);
        m_written << name;
        return true;
    }
    // A chart drawing its lines in is shot once they are whole.
    testsupport::waitUntil(
        [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                for (const QAbstractAnimation* a :
                    top->findChildren<QAbstractAnimation*>(QStringLiteral("chartEntry")))
                    if (a->state() == QAbstractAnimation::Running)
                        return false;
            return true;
        },
        std::chrono::seconds(5));
    bool calm = false;
    for (int attempt = 0; attempt < 4 && !calm; ++attempt) {
        ToastUtil::cancelAllToasts();
        testsupport::waitUntil(quiet, std::chrono::seconds(10));
        settle(kSettleMs);
        calm = quiet();
    }
    if (!calm)
        std::fprintf(stderr, "screenshots: %s: a toast is still shown\n", qPrintable(name));
    return grab(name);
}

bool ShotTaker::takeWithToast(const QString& name)
{
    if (m_inspect || !m_toasts)
        return take(name);
    auto shown = [&] { return !m_toasts->currentToastText().isEmpty(); };
    auto fading = [&] {
        for (const QAbstractAnimation* a : m_toasts->findChildren<QAbstractAnimation*>())
            if (a->state() == QAbstractAnimation::Running)
                return true;
        return false;
    };
    testsupport::waitUntil([&] { return shown() && !fading(); }, std::chrono::seconds(5));
    settle(kSettleMs);
    // The toast stays kShowMs: far longer than the fade and the settle.
    if (!shown()) {
        m_failed << name;
        std::fprintf(stderr, "screenshots: %s: no toast is shown\n", qPrintable(name));
        return false;
    }
    return grab(name);
}

bool ShotTaker::grab(const QString& name)
{
    // What the X server shows where the window stands, as a user sees it:
    // the dialogs over it (windows of their own) with the backdrop they dim
    // the page with, each drawn only as far as the window system draws it.
    const QRect at = m_window->frameGeometry();
    QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    const QPixmap shot = screen->grabWindow(0, at.x(), at.y(), at.width(), at.height());
    const QString file = m_folder.filePath(name + m_suffix + QStringLiteral(".png"));
    if (!shot.save(file, "PNG")) {
        m_failed << name;
        std::fprintf(stderr, "screenshots: could not write %s\n", qPrintable(file));
        return false;
    }
    m_written << file;
    std::printf("screenshots: %s\n", qPrintable(file));
    std::fflush(stdout);
    return true;
}
