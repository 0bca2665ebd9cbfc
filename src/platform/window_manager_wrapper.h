#pragma once

#include <QSize>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// The options with which the window is first shown.
struct WindowOptions {
    QSize size;
    QSize minimumSize;
    bool center = true;
    quint32 backgroundArgb = 0; // ARGB; 0 is fully transparent
    bool skipTaskbar = false;
    bool hiddenTitleBar = true;
};

struct WindowOptionsWrapper {
    QSize size { 1200, 800 };
    QSize minimumSize { 800, 800 };
    bool center = true;
    quint32 backgroundArgb = 0x00000000; // fully transparent
    bool skipTaskbar = false;
    QString titleBarStyle; // "hidden", or "normal" on HarmonyOS PCs

    static WindowOptionsWrapper startup();
    // Off the desktop there are no options.
    std::optional<WindowOptions> toWindowOptions() const;
};

// Operations on the one desktop window. Each does nothing off the desktop; the
// UI installs the backend that acts on the real window.
class WindowManagerWrapper
{
public:
    class Backend
    {
    public:
        virtual ~Backend() = default;
        virtual void apply(const WindowOptions& options) = 0;
        virtual void show() = 0;
        virtual void focus() = 0;
        virtual void startDragging() = 0;
        virtual void minimize() = 0;
        virtual void maximize() = 0;
        virtual void restore() = 0;
        virtual bool isMaximized() const = 0;
        virtual void close() = 0;
    };
    static void setBackend(Backend* backend);

    static QCoro::Task<void> ensureInitialized();
    static QCoro::Task<void> waitUntilReadyToShow(
        std::optional<WindowOptions> options, std::function<QCoro::Task<void>()> callback);
    static QCoro::Task<void> show();
    static QCoro::Task<void> focus();
    static QCoro::Task<void> startDragging();
    static QCoro::Task<void> minimize();
    static QCoro::Task<void> maximize();
    static QCoro::Task<void> restore();
    static QCoro::Task<bool> isMaximized();
    static QCoro::Task<void> close();

private:
    static bool _isDesktop();
};
