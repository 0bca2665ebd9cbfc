#include "platform/window_manager_wrapper.h"

#include "platform/platform_utils.h"

namespace
{
WindowManagerWrapper::Backend* s_windowBackend = nullptr;
}

WindowOptionsWrapper WindowOptionsWrapper::startup()
{
    WindowOptionsWrapper w;
    w.titleBarStyle = PlatformUtils::isHarmonyOSPC() ? QStringLiteral("normal") : QStringLiteral("hidden");
    return w;
}

std::optional<WindowOptions> WindowOptionsWrapper::toWindowOptions() const
{
    if (PlatformUtils::isMobile())
        return std::nullopt;
    WindowOptions o;
    o.size = size;
    o.minimumSize = minimumSize;
    o.center = center;
    o.backgroundArgb = backgroundArgb;
    o.skipTaskbar = skipTaskbar;
    o.hiddenTitleBar = titleBarStyle == QLatin1String("hidden");
    return o;
}

void WindowManagerWrapper::setBackend(Backend* backend)
{
    s_windowBackend = backend;
}

bool WindowManagerWrapper::_isDesktop()
{
    return !PlatformUtils::isMobile() && s_windowBackend;
}

QCoro::Task<void> WindowManagerWrapper::ensureInitialized()
{
    co_return;
}

QCoro::Task<void> WindowManagerWrapper::waitUntilReadyToShow(
    std::optional<WindowOptions> options, std::function<QCoro::Task<void>()> callback)
{
    if (_isDesktop() && options)
        s_windowBackend->apply(*options);
    if (callback)
        co_await callback();
}

QCoro::Task<void> WindowManagerWrapper::show()
{
    if (_isDesktop())
        s_windowBackend->show();
    co_return;
}

QCoro::Task<void> WindowManagerWrapper::focus()
{
    if (_isDesktop())
        s_windowBackend->focus();
    co_return;
}

QCoro::Task<void> WindowManagerWrapper::startDragging()
{
    if (_isDesktop())
        s_windowBackend->startDragging();
    co_return;
}

QCoro::Task<void> WindowManagerWrapper::minimize()
{
    if (_isDesktop())
        s_windowBackend->minimize();
    co_return;
}

QCoro::Task<void> WindowManagerWrapper::maximize()
{
    if (_isDesktop())
        s_windowBackend->maximize();
    co_return;
}

QCoro::Task<void> WindowManagerWrapper::restore()
{
    if (_isDesktop())
        s_windowBackend->restore();
    co_return;
}

QCoro::Task<bool> WindowManagerWrapper::isMaximized()
{
    co_return _isDesktop() ? s_windowBackend->isMaximized() : false;
}

QCoro::Task<void> WindowManagerWrapper::close()
{
    if (_isDesktop())
        s_windowBackend->close();
    co_return;
}
