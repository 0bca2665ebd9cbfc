#include "platform/window_manager_wrapper.h"

#include "platform/platform_utils.h"

namespace
{
WindowManagerWrapper::Backend* s_backend = nullptr;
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
    s_backend = backend;
}

bool WindowManagerWrapper::_isDesktop()
{
    return !PlatformUtils::isMobile() && s_backend;
}

QCoro::Task<void> WindowManagerWrapper::ensureInitialized()
{
    co_return;
}

QCoro::Task<void> WindowManagerWrapper::waitUntilReadyToShow(
    std::optional<WindowOptions> options, std::function<QCoro::Task<void>()> callback)
{
    if (_isDesktop() && options)
        s_backend->apply(*options);
    if (callback)
        co_await callback();
}

QCoro::Task<void> WindowManagerWrapper::show()
{
    if (_isDesktop())
        s_backend->show();
    co_return;
}

QCoro::Task<void> WindowManagerWrapper::focus()
{
    if (_isDesktop())
        s_backend->focus();
    co_return;
}

QCoro::Task<void> WindowManagerWrapper::startDragging()
{
    if (_isDesktop())
        s_backend->startDragging();
    co_return;
}

QCoro::Task<void> WindowManagerWrapper::minimize()
{
    if (_isDesktop())
        s_backend->minimize();
    co_return;
}

QCoro::Task<void> WindowManagerWrapper::maximize()
{
    if (_isDesktop())
        s_backend->maximize();
    co_return;
}

QCoro::Task<void> WindowManagerWrapper::restore()
{
    if (_isDesktop())
        s_backend->restore();
    co_return;
}

QCoro::Task<bool> WindowManagerWrapper::isMaximized()
{
    co_return _isDesktop() ? s_backend->isMaximized() : false;
}

QCoro::Task<void> WindowManagerWrapper::close()
{
    if (_isDesktop())
        s_backend->close();
    co_return;
}
