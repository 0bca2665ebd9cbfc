#include "controllers/cloud_records/cloud_record_controller.h"

#include "controllers/cloud_history/history_envelope.h"
#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_records/email_contacts.h"
#include "models/device_settings.h"
#include "platform/off_thread.h"
#include "platform/toast_util.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"

#include <QDebug>
#include <QPointer>

#include <nlohmann/json.hpp>

namespace
{
void logRequestError(const QString& error)
{
    qDebug().noquote() << QString::fromUtf8("请求错误: ") + error;
}

QString isoText(const QDateTime& t)
{
    return t.toString(QString::fromUtf8("yyyy-MM-ddTHH:mm:ss.zzz"));
}
}

CloudRecordController::CloudRecordController(RecordKind kind, DeviceModel device, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
    , m_device(std::move(device))
    , m_startTime(QDateTime::currentDateTime())
    , m_endTime(m_startTime)
{
}

CloudRecordController::~CloudRecordController() = default;

void CloudRecordController::setStartTime(const QDateTime& t)
{
    if (t == m_startTime)
        return;
    m_startTime = t;
    Q_EMIT startTimeChanged();
}

void CloudRecordController::setEndTime(const QDateTime& t)
{
    if (t == m_endTime)
        return;
    m_endTime = t;
    Q_EMIT endTimeChanged();
}

QString CloudRecordController::storageTermLine() const
{
    return QString::fromUtf8("保存期限：") + m_storageTerm + QString::fromUtf8("个月");
}

QString CloudRecordController::summaryLine() const
{
    return storageTermLine() + QString::fromUtf8("    |    当前查询范围：") + m_storedPeriod;
}

QString CloudRecordController::periodLine() const
{
    return QString::fromUtf8("时间范围：") + m_storedPeriod;
}

QString CloudRecordController::timeText(const QDateTime& t)
{
    return RecordHistoryClient::timeText(t);
}

void CloudRecordController::setSelectedContact(std::optional<NotificationContact> contact)
{
    if (contact == m_selectedContact)
        return;
    m_selectedContact = std::move(contact);
    Q_EMIT selectedContactChanged();
}

QCoro::Task<void> CloudRecordController::onInit()
{
    co_await loadHistoryInfo();
}

QCoro::Task<void> CloudRecordController::loadHistoryInfo()
{
    QPointer<CloudRecordController> self(this);
    const ApiResult answer = co_await RecordHistoryClient::info(m_device.deviceId, m_kind);
    if (!self)
        co_return;
    if (!answer.ok()) {
        logRequestError(answer.error());
        co_return;
    }
    const nlohmann::json& body = answer.value();
    const auto data = body.find("data");
    if (RecordHistoryClient::code(body) != 0 || data == body.end() || !data->is_object())
        co_return;
    auto text = [&](const char* name) {
        const auto it = data->find(name);
        return RecordHistoryClient::cellText(it == data->end() ? nullptr : &*it);
    };
    m_storageTerm = text("term");
    m_totalCount = text("total");
    m_storedPeriod = text("period");
    Q_EMIT infoChanged();
}

QCoro::Task<void> CloudRecordController::loadContacts()
{
    QPointer<CloudRecordController> self(this);
    // A named value: GCC mishandles a conditional's temporary inside co_await.
    const QString remembered = m_selectedContact ? m_selectedContact->value : QString();
    const auto loaded = co_await EmailContacts::load(remembered);
    if (!self || !loaded)
        co_return;
    m_contacts = loaded->contacts;
    Q_EMIT contactsChanged();
    setSelectedContact(loaded->selected);
}

bool CloudRecordController::spanIsValid() const
{
    if (m_startTime.toMSecsSinceEpoch() < m_endTime.toMSecsSinceEpoch())
        return true;
    ToastUtil::showError(tr_("end_time_must_be_greater"));
    return false;
}

QCoro::Task<void> CloudRecordController::getCloudData()
{
    if (!spanIsValid())
        co_return;
    const quint64 generation = ++m_queryGeneration;
    ToastUtil::showInfo(tr_("downloading_data"));
    QPointer<CloudRecordController> self(this);
    ApiResult answer = co_await RecordHistoryClient::period(
        m_device.deviceId, m_kind, m_startTime, m_endTime, queryFilters());
    if (!self || generation != m_queryGeneration)
        co_return;
    co_await ToastUtil::cancelAllToasts();
    if (!self || generation != m_queryGeneration)
        co_return;
    if (!answer.ok()) {
        logRequestError(answer.error());
        ToastUtil::showError(tr_("request_error"));
        co_return;
    }
    nlohmann::json body = std::move(answer).value();
    // A refused query is reported, not silently dropped: what is shown
    // would otherwise pass for the answer to this span.
    if (RecordHistoryClient::code(body) != 0) {
        ToastUtil::showError(tr_("request_error"));
        co_return;
    }
    const auto data = body.find("data");
    if (data == body.end() || !data->is_array() || data->empty() || !(*data)[0].is_object()
        || !(*data)[0].contains("Series")) {
        ToastUtil::showInfo(tr_("no_data_found"));
        if (const std::optional<ShowRecords> show = recordReader()(nullptr))
            (*show)();
        co_return;
    }
    nlohmann::json& series = (*data)[0]["Series"];
    if (!series.is_array() || series.empty() || !series[0].is_object()) {
        ToastUtil::showError(tr_("request_error"));
        co_return;
    }
    const auto values = series[0].find("values");
    const bool none = values == series[0].end() || values->is_null();
    // The records leave the answer (no copy) for the pool, where they are
    // read and, after that, freed. Named values, no temporaries: GCC
    // mishandles a conditional's temporary inside co_await.
    nlohmann::json records;
    if (!none)
        records = std::move(*values);
    auto read = [reader = recordReader(), records = std::move(records), none]() {
        return reader(none ? nullptr : &records);
    };
    std::optional<ShowRecords> show = co_await offthread::run(std::move(read));
    if (!self || generation != m_queryGeneration)
        co_return;
    if (show)
        (*show)();
    else
        ToastUtil::showError(tr_("request_error"));
}

void CloudRecordController::saveLastQueryTimeRange()
{
    StorageService& storage = StorageService::instance();
    const auto settings = storage.getDeviceSettings(m_device.deviceId);
    if (!settings)
        return;
    storage.saveDeviceSettings(m_device.deviceId,
        settings->copyWith(
            { .lastQueryStartTime = isoText(m_startTime), .lastQueryEndTime = isoText(m_endTime) }));
}

std::optional<CloudRecordController::Range> CloudRecordController::getLastQueryTimeRange() const
{
    return HistoryEnvelope::lastQueryRange(
        m_device.deviceId, QString::fromUtf8("获取上次查询时间范围失败: "));
}

QCoro::Task<void> CloudRecordController::sendToMail(QString address)
{
    if (!spanIsValid())
        co_return;
    ToastUtil::showInfo(tr_("exporting"));
    QPointer<CloudRecordController> self(this);
    const ApiResult answer = co_await RecordHistoryClient::email(m_device.deviceId, m_kind,
        emailParamsBeforeSpan(), m_startTime, m_endTime, emailParamsAfterSpan(), address);
    co_await ToastUtil::cancelAllToasts();
    if (!self)
        co_return;
    if (!answer.ok()) {
        logRequestError(answer.error());
        ToastUtil::showError(
            trParams(QString::fromUtf8("send_failed"), { { QString::fromUtf8("error"), answer.error() } }));
        co_return;
    }
    HistoryEnvelope::showEmailAnswer(RecordHistoryClient::code(answer.value()), answer.value(), {});
}

QCoro::Task<void> CloudRecordController::deleteCloudData()
{
    QPointer<CloudRecordController> self(this);
    const ApiResult answer = co_await RecordHistoryClient::remove(m_device.deviceId, m_kind);
    if (!self)
        co_return;
    if (!answer.ok()) {
        ToastUtil::showError(
            trParams(QString::fromUtf8("delete_failed"), { { QString::fromUtf8("error"), answer.error() } }));
        co_return;
    }
    if (RecordHistoryClient::code(answer.value()) != 0) {
        // The service's reason, so a refusal never reads as an empty error.
        ToastUtil::showError(trParams(QString::fromUtf8("delete_failed"),
            { { QString::fromUtf8("error"), RecordHistoryClient::messageOr(answer.value()) } }));
        co_return;
    }
    ToastUtil::showSuccess(tr_("delete_success"));
    co_await loadHistoryInfo();
}
