/*
 * Publishes the application version one event-loop turn after onInit, starts the update checks
 * without waiting for them, and keeps the open state of two independent side panels.
 */
#include "controllers/home_controller.h"

#include "controllers/exe_update.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace
{
// Shared by all instances and read in onInit, so a replacement must be set before that call.
HomeController::UpdateCheck s_updateCheck;
}

void HomeController::setUpdateCheck(UpdateCheck check)
{
    s_updateCheck = std::move(check);
}

HomeController::HomeController(QObject* parent)
    : QObject(parent)
{
}

void HomeController::onInit()
{
    // The version information arrives in a later turn, as from the platform.
    QPointer<HomeController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        const QString version = QCoreApplication::applicationVersion();
        // The stored text starts empty, so an empty application version emits nothing.
        if (version != self->m_versionName) {
            self->m_versionName = version;
            emit self->versiOnNameChanged(version);
        }
    });
    // Both checks run on by themselves, not awaited.
    if (s_updateCheck)
        s_updateCheck();
    else
        ExeUpdate::checkAndUpdate();
    HarmonyUpdate::checkAndUpdate();
}

void HomeController::setLeft(bool open)
{
    // Opening an open panel, or closing a closed one, emits nothing.
    if (m_left == open)
        return;
    m_left = open;
    emit isLeftDrawerOpenChanged(open);
}

void HomeController::setRight(bool open)
{
    if (m_right == open)
        return;
    m_right = open;
    emit isRightDrawerOpenChanged(open);
}
