#include "controllers/cloud_history/history_delete_model.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "models/device_model.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <QTimer>

HistoryDeleteModel::HistoryDeleteModel(CloudHistoryController& controller, QObject* parent, int tickMs)
    : QObject(parent)
    , m_controller(controller)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(tickMs);
    connect(m_timer, &QTimer::timeout, this, &HistoryDeleteModel::tick);
    m_timer->start();
}

HistoryDeleteModel::~HistoryDeleteModel()
{
    stop();
}

bool HistoryDeleteModel::mayDelete(const DeviceModel& device)
{
    if (device.isShared && !device.allowControl) {
        ToastUtil::showWarning(tr_("device_share_permission_denied"));
        return false;
    }
    return true;
}

void HistoryDeleteModel::tick()
{
    if (m_remaining <= 1) {
        m_remaining = 0;
        m_ready = true;
        m_timer->stop();
    } else {
        --m_remaining;
    }
    emit countdownChanged();
}

QString HistoryDeleteModel::countdownText() const
{
    if (m_remaining > 0)
        return tr_("countdown_can_delete").replace(QStringLiteral("@count"), QString::number(m_remaining));
    return tr_("can_delete_now");
}

bool HistoryDeleteModel::confirm()
{
    if (!m_ready) {
        ToastUtil::showInfo(tr_("wait_countdown"));
        return false;
    }
    emit accepted();
    m_controller.deleteCloudData();
    return true;
}

void HistoryDeleteModel::stop()
{
    m_timer->stop();
}
