// The controller's queries of the service: the period query with its
// verdict, the energy per time range, the e-mailed export, and the range of
// the last query kept with the device's settings.
#include "controllers/cloud_history/cloud_history_controller.h"

#include "controllers/cloud_history/history_envelope.h"
#include "controllers/cloud_history/history_period_read.h"
#include "models/device_settings.h"
#include "platform/off_thread.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"
#include "utils/cloud_query_interval_util.h"

#include <QDebug>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <memory>
#include <string_view>

namespace
{

const QString kHistoryRangePattern = QString::fromUtf8("yyyy-MM-dd HH:mm:ss");

double historySpanSeconds(const QDateTime& start, const QDateTime& end)
{
    return double(end.toMSecsSinceEpoch()) / 1000.0 - double(start.toMSecsSinceEpoch()) / 1000.0;
}

QString historyIsoText(const QDateTime& t)
{
    return t.toString(QString::fromUtf8("yyyy-MM-ddTHH:mm:ss.zzz"));
}

}

QCoro::Task<std::optional<HistoryEnergyResult>> CloudHistoryController::queryEnergy(
    QDateTime start, QDateTime end)
{
    const HistoryEnergyQuery query = *m_family.energyQuery;
    const ApiService::Params params { { QString::fromUtf8("DeviceId"), m_device.deviceId },
        { QString::fromUtf8("StartTime"), start.toString(kHistoryRangePattern) },
        { QString::fromUtf8("EndTime"), end.toString(kHistoryRangePattern) } };
    const QString failed = QString::fromUtf8("查询各时间段电能数据失败: ");
    // Nothing of the controller is touched past this wait.
    const ApiResult answer = co_await ApiService::instance().get(query.path, params);
    if (!answer.ok()) {
        qDebug().noquote() << failed + answer.error();
        co_return std::nullopt;
    }
    if (HistoryEnvelope::code(answer.value()) != 0) {
        const auto message = answer.value().find("message");
        qDebug().noquote() << failed
                + (message != answer.value().end() && message->is_string()
                        ? QString::fromStdString(message->get<std::string>())
                        : QString::fromUtf8("未知错误"));
        co_return std::nullopt;
    }
    const auto data = answer.value().find("data");
    QString error;
    std::optional<HistoryEnergyResult> parsed
        = parseEnergyByTimeRange(query, data == answer.value().end() ? nlohmann::json() : *data, &error);
    if (!parsed) {
        qDebug().noquote() << failed + error;
        co_return std::nullopt;
    }
    co_return parsed;
}

QString CloudHistoryController::accuracyFor(double spanSeconds)
{
    return CloudQueryIntervalUtil::intervalCode(spanSeconds);
}

ApiService::Params CloudHistoryController::periodQueryParams(
    const QDateTime& start, const QDateTime& end, bool onlyMarked) const
{
    ApiService::Params params { { QString::fromUtf8("DeviceId"), m_device.deviceId } };
    appendExtraParams(params);
    params.append({ QString::fromUtf8("start_time"), start.toString(kHistoryRangePattern) });
    params.append({ QString::fromUtf8("end_time"), end.toString(kHistoryRangePattern) });
    params.append({ QString::fromUtf8("accuracy"), accuracyFor(historySpanSeconds(start, end)) });
    params.append({ QString::fromUtf8("only_sign"),
        onlyMarked ? QString::fromUtf8("true") : QString::fromUtf8("false") });
    return params;
}

CloudHistoryController::QueryRunning::~QueryRunning()
{
    if (m_owner) {
        --m_owner->m_queriesRunning;
        Q_EMIT m_owner->queryingChanged();
    }
}

QCoro::Task<void> CloudHistoryController::getCloudData()
{
    co_await runQuery();
}

QCoro::Task<CloudHistoryController::QueryOutcome> CloudHistoryController::runQuery()
{
    const QDateTime start = m_startTime;
    const QDateTime end = m_endTime;
    const double span = historySpanSeconds(start, end);
    if (!(span > 0)) {
        ToastUtil::showError(tr_("end_time_must_be_greater"));
        co_return QueryOutcome::Refused;
    }
    const quint64 generation = ++m_queryGeneration;
    ToastUtil::showInfo(tr_("querying"));
    const ApiService::Params params = periodQueryParams(start, end, m_onlyMarked);
    ++m_queriesRunning;
    Q_EMIT queryingChanged();
    const QueryRunning running(this);

    QPointer<CloudHistoryController> self(this);
    auto read = std::make_shared<HistoryPeriodRead>();
    // The answer is read, and its result keeps, the option this query sends.
    const int option = m_queryOption;
    ApiResult answer = co_await ApiService::instance().get(
        QString::fromUtf8("/v2/history/period"), params, periodReader(read, option));
    if (!self || generation != m_queryGeneration) {
        offthread::release(std::move(read));
        co_return QueryOutcome::Dropped;
    }
    co_await ToastUtil::cancelAllToasts();
    if (!self) {
        offthread::release(std::move(read));
        co_return QueryOutcome::Dropped;
    }
    if (answerEndsQuery(answer, read->parse, option))
        co_return QueryOutcome::Failed;
    HistoryPeriodParse* parsed = &read->parse;
    // The rows go in a turn of their own, not in the answer's, where a paint
    // waiting would run right after them: the commit and the views' first
    // paint of the rows then stall the window one at a time. A newer query or
    // a deletion meanwhile wins.
    co_await offthread::nextTurn();
    if (!self || generation != m_queryGeneration) {
        offthread::release(std::move(read));
        co_return QueryOutcome::Dropped;
    }
    commitRows(std::move(parsed->rows), std::move(read->stats), read->result, read.get());
    saveLastQueryTimeRange(start, end);
    if (m_energyByTime && m_family.energyQuery) {
        QCoro::Task<bool> energy = refreshEnergy(start, end, generation);
        const bool kept = co_await std::move(energy);
        if (!kept || !self)
            co_return QueryOutcome::Dropped;
    }
    ToastUtil::showSuccess(trParams(QString::fromUtf8("query_success_with_count"),
        { { QString::fromUtf8("count"), QString::number(m_rows->size()) } }));
    co_return QueryOutcome::Succeeded;
}

bool CloudHistoryController::answerEndsQuery(
    const ApiResult& answer, const HistoryPeriodParse& parsed, int option)
{
    if (!answer.ok()) {
        ToastUtil::showError(
            trParams(QString::fromUtf8("query_failed"), { { QString::fromUtf8("error"), answer.error() } }));
        return true;
    }
    if (HistoryEnvelope::code(answer.value()) != 0) {
        ToastUtil::showError(trParams(QString::fromUtf8("query_failed"),
            { { QString::fromUtf8("error"), HistoryEnvelope::messageOr(answer.value()) } }));
        return true;
    }
    switch (parsed.kind) {
    case HistoryPeriodParse::Kind::Failed:
        ToastUtil::showError(
            trParams(QString::fromUtf8("query_failed"), { { QString::fromUtf8("error"), parsed.error } }));
        return true;
    case HistoryPeriodParse::Kind::NoData:
        // The views follow the emptied lists at once, not at some later rebuild.
        commitRows({}, {}, { option, 0 });
        ToastUtil::showInfo(tr_("no_data_found"));
        return true;
    case HistoryPeriodParse::Kind::Rows:
        break;
    }
    return false;
}

QCoro::Task<bool> CloudHistoryController::refreshEnergy(QDateTime start, QDateTime end, quint64 generation)
{
    QPointer<CloudHistoryController> self(this);
    // Read into a new result and committed once; a failed request (its
    // log line says why) keeps the columns the chart already shows.
    std::optional<HistoryEnergyResult> energy = co_await queryEnergy(start, end);
    if (!self || generation != m_queryGeneration)
        co_return false;
    if (energy) {
        m_energy = std::move(*energy);
        m_energyVersion = now().toMSecsSinceEpoch();
        Q_EMIT energyResultChanged();
    }
    if (m_family.energyQuerySelectsTab)
        switchChannel(m_family.energyTabIndex());
    Q_EMIT updated();
    co_return true;
}

ApiService::BodyReader CloudHistoryController::periodReader(
    std::shared_ptr<HistoryPeriodRead> read, int option) const
{
    const HistoryFamily& family = m_family;
    const std::optional<ChannelExtremesRead> extremes = channelExtremesToRead();
    return [&family, read = std::move(read), option, extremes](std::string_view text) {
        auto body = readHistoryPeriodAnswer(family, text, *read, option);
        if (extremes && read->parse.kind == HistoryPeriodParse::Kind::Rows) {
            read->extremesOf = extremes->channels;
            read->channelExtremes = computeHistoryChannelExtremes(read->parse.rows, int(family.values.size()),
                family.channelCount(), extremes->channels, extremes->decimals);
        }
        return body;
    };
}

QCoro::Task<void> CloudHistoryController::saveLastQueryTimeRange(QDateTime start, QDateTime end)
{
    StorageService& storage = StorageService::instance();
    const QString id = m_device.deviceId;
    const QString failureLine = m_family.rangeSaveFailureLog;
    const DeviceSettings settings = storage.getDeviceSettingsOrDefault(id).copyWith(
        { .lastQueryStartTime = historyIsoText(start), .lastQueryEndTime = historyIsoText(end) });
    if (!co_await storage.saveDeviceSettings(id, settings))
        qDebug().noquote() << failureLine + QString::fromUtf8("the store refused it");
}

std::optional<std::pair<QDateTime, QDateTime>> CloudHistoryController::getLastQueryTimeRange() const
{
    return HistoryEnvelope::lastQueryRange(m_device.deviceId, m_family.rangeReadFailureLog);
}

QString CloudHistoryController::emailLanguageCode()
{
    const auto locale = AppTranslations::locale();
    if (!locale)
        return QString::fromUtf8("zh_CN");
    if (locale->language() == QLocale::English)
        return QString::fromUtf8("en_US");
    if (locale->language() == QLocale::Chinese) {
        const auto territory = locale->territory();
        if (territory == QLocale::Taiwan || territory == QLocale::HongKong)
            return QString::fromUtf8("zh_TW");
    }
    return QString::fromUtf8("zh_CN");
}

QCoro::Task<void> CloudHistoryController::sendToMail(QString email)
{
    const double span = historySpanSeconds(m_startTime, m_endTime);
    if (!(span > 0)) {
        ToastUtil::showError(tr_("end_time_must_be_greater"));
        co_return;
    }
    ApiService::Params params { { QString::fromUtf8("DeviceId"), m_device.deviceId },
        { QString::fromUtf8("DeviceName"), m_device.deviceName } };
    appendExtraParams(params);
    params.append({ QString::fromUtf8("start_time"), m_startTime.toString(kHistoryRangePattern) });
    params.append({ QString::fromUtf8("end_time"), m_endTime.toString(kHistoryRangePattern) });
    params.append({ QString::fromUtf8("accuracy"), accuracyFor(span) });
    params.append({ QString::fromUtf8("only_sign"),
        m_onlyMarked ? QString::fromUtf8("true") : QString::fromUtf8("false") });
    params.append({ QString::fromUtf8("email"), email });
    params.append({ QString::fromUtf8("translations"), emailLanguageCode() });
    const HistoryEmailTexts texts = m_family.email;
    ToastUtil::showInfo(tr_(texts.sendingKey));
    const bool dismiss = m_family.dismissToastsBeforeResults;
    const ApiResult answer
        = co_await ApiService::instance().get(QString::fromUtf8("/v2/history/email"), params);
    if (!answer.ok()) {
        if (texts.logRequestError)
            qDebug().noquote() << QString::fromUtf8("请求错误: ") + answer.error();
        if (dismiss)
            co_await ToastUtil::cancelAllToasts();
        ToastUtil::showError(
            trParams(QString::fromUtf8("send_failed"), { { QString::fromUtf8("error"), answer.error() } }));
        co_return;
    }
    co_await ToastUtil::cancelAllToasts();
    HistoryEnvelope::showEmailAnswer(HistoryEnvelope::code(answer.value()), answer.value(), texts);
}
