#include "controllers/theme_controller.h"

#include "platform/frame_callbacks.h"
#include "platform/registry.h"
#include "services/storage_service.h"

#include <QDebug>
#include <QPointer>

namespace
{
ThemeController::TitleBarChannel s_channel;
}

ThemeController::ThemeController(StorageService& storage, QString initial)
    : m_storage(storage)
    , m_themeMode(std::move(initial))
{
}

void ThemeController::setTitleBarChannel(TitleBarChannel channel)
{
    s_channel = std::move(channel);
}

ThemeController::Mode ThemeController::modeOf(const QString& text)
{
    if (text == QLatin1String("light"))
        return Mode::Light;
    if (text == QLatin1String("dark"))
        return Mode::Dark;
    return Mode::System;
}

ThemeController::Mode ThemeController::themeModeValue() const
{
    return modeOf(m_themeMode);
}

void ThemeController::onInit()
{
    // A stored "system" does not survive a restart: the application starts light.
    if (const auto stored = m_storage.getThemeMode()) {
        m_themeMode = *stored == QLatin1String("system") ? QStringLiteral("light") : *stored;
        emit themeModeChanged(m_themeMode);
    }
    QPointer<ThemeController> self(this);
    FrameCallbacks::addPostFrameCallback([self] {
        if (self)
            self->_syncWindowsTitleBar();
    });
}

QCoro::Task<void> ThemeController::setThemeMode(QString mode)
{
    QPointer<ThemeController> self(this);
    m_themeMode = mode;
    emit themeModeChanged(m_themeMode);
    co_await m_storage.saveThemeMode(mode);
    if (!self)
        co_return;
    emit themeModeApplied(themeModeValue());
    _syncWindowsTitleBar();
}

void ThemeController::_syncWindowsTitleBar()
{
    if (!s_channel)
        return;
    try {
        s_channel(QStringLiteral("setDarkMode"), m_themeMode == QLatin1String("dark"));
    } catch (const std::exception& e) {
        // The native frame keeps its colour; the theme inside the window still changes.
        qDebug().noquote() << QStringLiteral("标题栏深色模式设置失败: ")
                + QString::fromUtf8(e.what()).left(300);
    }
}

std::optional<QString> ThemeController::registeredThemeMode()
{
    const auto* theme = Registry::instance().find<ThemeController>();
    return theme ? std::optional<QString>(theme->themeMode()) : std::nullopt;
}
