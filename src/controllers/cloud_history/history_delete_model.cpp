/*
 * Guards a deletion behind a timer-driven countdown. The timer starts with the model and calls
 * tick(), which lowers the remaining seconds and finally sets the ready flag; confirm() reads that
 * flag and either shows the wait text or runs the target's action. The caller has to ask
 * mayDelete() before it builds a model, since neither the constructors nor confirm() look at the
 * rights.
 */
#include "controllers/cloud_history/history_delete_model.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "models/device_model.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <QPointer>
#include <QTimer>

HistoryDeleteTexts HistoryDeleteTexts::history()
{
    return { tr_("delete_cloud_data"), tr_("device_id_label_colon"), tr_("confirm_delete_cloud_data"),
        tr_("countdown_can_delete"), tr_("can_delete_now"), tr_("wait_countdown"), tr_("cancel"),
        tr_("confirm") };
}

HistoryDeleteModel::HistoryDeleteModel(
    HistoryDeleteTarget target, HistoryDeleteTexts texts, QObject* parent, int tickMs)
    : QObject(parent)
    , m_target(std::move(target))
    , m_texts(std::move(texts))
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(tickMs);
    connect(m_timer, &QTimer::timeout, this, &HistoryDeleteModel::tick);
    m_timer->start();
}

// The action holds the controller weakly, so a confirm after the controller is gone deletes
// nothing instead of calling through a dangling pointer.
HistoryDeleteModel::HistoryDeleteModel(CloudHistoryController& controller, QObject* parent, int tickMs)
    : HistoryDeleteModel({ controller.deviceModel().deviceId,
                             [c = QPointer<CloudHistoryController>(&controller)] {
                                 if (c)
                                     c->deleteCloudData();
                             } },
        HistoryDeleteTexts::history(), parent, tickMs)
{
}

HistoryDeleteModel::~HistoryDeleteModel()
{
    stop();
}

bool HistoryDeleteModel::mayDelete(const DeviceModel& device)
{
    return mayDelete(device, tr_("device_share_permission_denied"));
}

bool HistoryDeleteModel::mayDelete(const DeviceModel& device, const QString& refusal)
{
    if (device.isShared && !device.allowControl) {
        ToastUtil::showWarning(refusal);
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
    // Sent after both fields are set, as all three properties share this signal.
    emit countdownChanged();
}

QString HistoryDeleteModel::countdownText() const
{
    if (m_remaining > 0)
        return QString(m_texts.countdown).replace(QStringLiteral("@count"), QString::number(m_remaining));
    return m_texts.ready;
}

bool HistoryDeleteModel::confirm()
{
    if (!m_ready) {
        if (m_texts.waitWarns)
            ToastUtil::showWarning(m_texts.wait);
        else
            ToastUtil::showInfo(m_texts.wait);
        return false;
    }
    // Listeners connected directly run before the deletion starts; none of them may destroy the
    // model, since m_target is read next.
    emit accepted();
    if (m_target.remove)
        m_target.remove();
    return true;
}

// Stopping early leaves m_ready false, so confirm() keeps refusing.
void HistoryDeleteModel::stop()
{
    m_timer->stop();
}
