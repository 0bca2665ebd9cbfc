/*
 * Holds one device's history state and turns the committed rows into what the page shows: chart
 * points, statistics, energy figures and the CSV export. The rows sit in an immutable shared list
 * that commitRows() and deleteCloudData() replace by swapping the pointer, so whoever took the old
 * list can go on reading it. Coroutines that touch members after a wait hold a QPointer and test
 * it first, since the page may have closed meanwhile. Columns, tabs, extra parameters and deletion
 * behaviour come from the family given at construction, and the small classes at the end only
 * choose that family.
 */
#include "controllers/cloud_history/cloud_history_controller.h"

#include "controllers/auth_controller.h"
#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_envelope.h"
#include "controllers/cloud_history/history_parse.h"
#include "controllers/cloud_history/history_period_read.h"
#include "controllers/cloud_history/history_statistics.h"
#include "controllers/cloud_records/email_contacts.h"
#include "platform/off_thread.h"
#include "platform/registry.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "utils/cloud_query_interval_util.h"
#include "utils/dc_format_util.h"

#include <QDebug>
#include <QPointer>

#include <QCoro/QCoroTimer>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

namespace
{

// The summary of an info answer with "code" 0; none (logged) when it cannot be read.
std::optional<HistoryInfo> readHistoryInfoAnswer(const nlohmann::json& body)
{
    // Exceptions stop here. A missing "data" key is thrown rather than returned, so it shares the
    // log line of a parse failure and the caller only has to test for none.
    try {
        const auto data = body.find("data");
        if (data == body.end())
            throw JsonFormatError(std::string("no \"data\""));
        return parseHistoryInfo(*data);
    } catch (const std::exception& e) {
        qDebug().noquote() << QString::fromUtf8("加载云端数据信息失败: ") + QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

}

// The family is kept by reference and must outlive the controller. m_rows starts as an empty list,
// not a null pointer, because dataList() and the statistics dereference it without a test.
CloudHistoryController::CloudHistoryController(
    const HistoryFamily& family, DeviceModel device, QObject* parent)
    : QObject(parent)
    , m_family(family)
    , m_device(std::move(device))
    , m_clock([] { return QDateTime::currentDateTime(); })
    , m_stats(size_t(family.statisticsGroupCount()))
    , m_rows(std::make_shared<const std::vector<HistoryRow>>())
{
    // Both ends come from one clock reading, so the range is exactly 86400 seconds long.
    m_endTime = m_clock();
    m_startTime = m_endTime.addSecs(-24 * 3600);
    if (family.queryOption)
        m_queryOption = family.queryOption->initial;
    m_result.option = m_queryOption;
    // With no rows yet this lists one entry of "0" texts per energy counter, so the page has its
    // full set from the start.
    updateEnergyStatistics();
}

CloudHistoryController::~CloudHistoryController() = default;

void CloudHistoryController::onInit()
{
    // Neither task is kept: a QCoro coroutine starts at the call and runs on after its Task object
    // is gone. Each load tests for itself whether the controller still exists.
    loadCloudDataInfo();
    loadContacts();
}

void CloudHistoryController::setStartTime(const QDateTime& t)
{
    // An equal value returns before the signal, so a two-way binding settles instead of echoing.
    // The other setters follow the same rule.
    if (t == m_startTime)
        return;
    m_startTime = t;
    Q_EMIT startTimeChanged();
}

void CloudHistoryController::setEndTime(const QDateTime& t)
{
    if (t == m_endTime)
        return;
    m_endTime = t;
    Q_EMIT endTimeChanged();
}

void CloudHistoryController::setOnlyMarked(bool on)
{
    if (on == m_onlyMarked)
        return;
    m_onlyMarked = on;
    Q_EMIT onlyMarkedChanged();
}

void CloudHistoryController::setQueryOption(int option)
{
    if (option == m_queryOption)
        return;
    m_queryOption = option;
    Q_EMIT queryOptionChanged();
}

HistoryResultContext CloudHistoryController::headerContext() const
{
    // While rows are shown, a new pick must not rename them, so the context of their own query is
    // used. Without rows the pick itself counts, with 0 decimals.
    if (!m_rows->empty())
        return m_result;
    return { m_queryOption, 0 };
}

void CloudHistoryController::appendExtraParams(ApiService::Params& params) const
{
    // A family without further parameters leaves this function unset, and calling an unset one
    // would fail. The pairs go behind those already in params, in the family's order.
    if (m_family.extraQueryParams)
        for (const auto& [name, value] : m_family.extraQueryParams(m_queryOption))
            params.append({ name, value });
}

void CloudHistoryController::setEnergyByTime(bool on)
{
    if (on == m_energyByTime)
        return;
    m_energyByTime = on;
    Q_EMIT energyByTimeChanged();
}

void CloudHistoryController::updateEnergyStatistics()
{
    // The result is one flat list: the counters of the first energy tab, then those of the next,
    // with nothing marking where a tab begins. Readers must walk the tabs in the same order to
    // find their entry.
    m_energyStats.clear();
    // The bound is inclusive because an energy tab can sit one place past the ordinary tabs: with
    // 3 tabs, indexes 0 to 3 are asked.
    for (int t = 0; t <= m_family.tabCount(); ++t) {
        const HistoryEnergyTab* tab = m_family.energyTabAt(t);
        if (!tab)
            continue;
        for (const int counter : tab->counters) {
            EnergyStats e;
            if (!m_rows->empty()) {
                // Rows run newest first, so back() is the oldest reading. A counter going from
                // 12.50 to 15.75 at two decimals gives "12.50", "15.75" and "3.25". The difference
                // is taken from the raw readings, not from the formatted texts. A single row is
                // both ends and accumulates zero.
                const double oldest = m_rows->back().values[counter];
                const double newest = m_rows->front().values[counter];
                e.start = formatFixed(oldest, tab->decimals);
                e.end = formatFixed(newest, tab->decimals);
                e.accumulated = formatFixed(newest - oldest, tab->decimals);
            }
            m_energyStats.append(e);
        }
    }
}

QList<CloudDataPoint> CloudHistoryController::points(int series) const
{
    return pointsOf(m_family, *m_rows, series, m_result);
}

// Works on its arguments alone and reads no member, which is what lets a worker thread call it
// with a shared row list.
QList<CloudDataPoint> CloudHistoryController::pointsOf(const HistoryFamily& family,
    const std::vector<HistoryRow>& rows, int series, const HistoryResultContext& result)
{
    QList<CloudDataPoint> out;
    // A series outside the family gives an empty list, so the column lookup below stays in range.
    if (series < 0 || series >= family.seriesCount())
        return out;
    out.reserve(qsizetype(rows.size()));
    const HistoryValueColumn& column = family.values[series];
    // A label that depends on the query, such as on its option, is worked out once here from the
    // result context and then reused for every row.
    const QString label = column.labelOf ? column.labelOf(result) : column.seriesLabel;
    for (const HistoryRow& row : rows) {
        const double v = row.values[series];
        // NaN marks a row that has no reading for this series. Skipping it means the list can be
        // shorter than the rows, so a point's index is not a row index.
        if (std::isnan(v))
            continue;
        // A reading that names its series itself (a transmitter's channel).
        const bool own = series < row.seriesLabels.size() && !row.seriesLabels[series].isEmpty();
        // The size test on seriesLabels comes first because that list may be shorter than the
        // values. An absent or empty entry falls back to the common label.
        out.append({ row.time, column.pointValue(v), own ? row.seriesLabels[series] : label, row.isMarked });
    }
    return out;
}

HistoryStats CloudHistoryController::statistics(int series) const
{
    // An index outside the groups gives the initial texts. That includes the -1 which
    // updateSelectedStatistics() passes for a tab without series.
    if (series < 0 || size_t(series) >= m_stats.size())
        return {};
    return m_stats[size_t(series)];
}

HistoryStats CloudHistoryController::tabStatistics(int tab) const
{
    if (!m_family.poolsTabs() || tab < 0 || tab >= m_family.tabCount())
        return {};
    // The series' own groups come first in m_stats and the pooled tab groups follow: with 6
    // series, tab 1 is at index 7.
    return m_stats[size_t(m_family.seriesCount() + tab)];
}

QString CloudHistoryController::statCount() const
{
    if (m_family.statCount == HistoryFamily::StatCount::PooledPoints) {
        qint64 points = 0;
        // Counts are kept as text, so they are converted before adding: "10", "10" and "8" give
        // "28". A text that is no number adds 0.
        for (int s = 0; s < m_family.seriesCount(); ++s)
            points += statistics(s).count.toLongLong();
        return QString::number(points);
    }
    const int tab = m_selectedChannel;
    // The selected channel can be an energy tab beyond the tabs list, hence the size test before
    // indexing. Such a tab falls through to the row count.
    if (m_family.poolsTabs() && tab < int(m_family.tabs.size()) && m_family.tabs[tab].pooled > 0
        && tabStatistics(tab).count == QLatin1String("0"))
        return QStringLiteral("0");
    return QString::number(m_rows->size());
}

void CloudHistoryController::switchChannel(int channel)
{
    // With 3 tabs and an energy tab at index 3, 0 to 3 are accepted and 4 is ignored.
    if (channel < 0 || (channel >= m_family.tabCount() && channel != m_family.energyTabIndex()))
        return;
    if (channel != m_selectedChannel) {
        m_selectedChannel = channel;
        Q_EMIT selectedChannelChanged();
    }
    // Runs for a repeated tap on the same channel too, so every accepted call sends
    // statisticsChanged().
    updateSelectedStatistics();
}

void CloudHistoryController::setSelectedContact(std::optional<NotificationContact> contact)
{
    if (contact == m_selectedContact)
        return;
    m_selectedContact = std::move(contact);
    Q_EMIT selectedContactChanged();
}

void CloudHistoryController::updateSelectedStatistics()
{
    // A tab of several series copies its first one's figures.
    m_selectedStats = statistics(m_family.tabSeries(m_selectedChannel).value(0, -1));
    Q_EMIT statisticsChanged();
}

void CloudHistoryController::commitRows(std::vector<HistoryRow> rows, std::vector<HistoryStats> stats,
    const HistoryResultContext& result, const HistoryPeriodRead* read)
{
    // Anything reading m_rows from here on sees the new list. The old one is held in previous so
    // that it is not freed before the listeners have run.
    auto previous = std::exchange(m_rows, std::make_shared<const std::vector<HistoryRow>>(std::move(rows)));
    m_result = result;
    // Comes after the rows and their context are in place and before any signal, so an override
    // finds the new list and listeners find the override's work done.
    if (read)
        committingRead(*read);
    // The group count must match the family, since tabStatistics() finds its group by position.
    // Figures that do not fit are computed afresh here, on the calling thread.
    if (stats.size() != m_stats.size())
        stats = historyStatisticsOf(m_family, *m_rows, m_result);
    m_stats = std::move(stats);
    updateSelectedStatistics();
    updateEnergyStatistics();
    // The version is the commit time in milliseconds. All data members are set before this point,
    // so a listener may read any of them on the first notice.
    m_dataVersion = now().toMSecsSinceEpoch();
    Q_EMIT dataVersionChanged();
    Q_EMIT updated();
    // The views have let go of the previous rows by now; a million of them
    // take a while to free, so that happens on the pool. Whoever still holds
    // them (an export under way) keeps them.
    offthread::release(std::move(previous));
}

// Each text is compared alone, so only the properties that really changed notify.
void CloudHistoryController::setInfo(const QString& term, const QString& total, const QString& period)
{
    if (term != m_storageTerm) {
        m_storageTerm = term;
        Q_EMIT storageTermChanged();
    }
    if (total != m_totalRecords) {
        m_totalRecords = total;
        Q_EMIT totalRecordsChanged();
    }
    if (period != m_storedPeriod) {
        m_storedPeriod = period;
        Q_EMIT storedPeriodChanged();
    }
}

QCoro::Task<void> CloudHistoryController::loadCloudDataInfo()
{
    co_await loadInfo(true);
}

QCoro::Task<void> CloudHistoryController::loadInfo(bool notify)
{
    QPointer<CloudHistoryController> self(this);
    ApiService::Params params;
    params.append({ QString::fromUtf8("DeviceId"), m_device.deviceId });
    const ApiResult answer
        = co_await ApiService::instance().get(QString::fromUtf8("/v2/history/info"), params);
    if (!self)
        co_return;
    // A failed request, like a refusal or an unreadable answer below, leaves the previous summary
    // and daily figures as they were and shows no toast.
    if (!answer.ok()) {
        qDebug().noquote() << QString::fromUtf8("加载云端数据信息失败: ") + answer.error();
        co_return;
    }
    if (HistoryEnvelope::code(answer.value()) != 0)
        co_return;
    std::optional<HistoryInfo> info = readHistoryInfoAnswer(answer.value());
    if (!info)
        co_return;
    setInfo(info->storageTerm, info->totalRecords, info->storedPeriod);
    m_dailyStats = std::move(info->dailyStats);
    m_dailyStatsVersion = now().toMSecsSinceEpoch();
    // Without notify the new values are already in place but nobody has been told: the caller has
    // to send both signals, as deleteCloudData() does.
    if (notify) {
        Q_EMIT dailyStatsVersionChanged();
        Q_EMIT updated();
    }
}

QCoro::Task<void> CloudHistoryController::loadContacts()
{
    // Taken before the wait, so the loader is given the contact that was selected when the load
    // began.
    const QString remembered = m_selectedContact ? m_selectedContact->value : QString();
    QPointer<CloudHistoryController> self(this);
    const auto loaded = co_await EmailContacts::load(remembered, m_family.contactsFailureLog);
    // A failed load keeps the present contacts and selection.
    if (!self || !loaded)
        co_return;
    m_contacts = loaded->contacts;
    Q_EMIT contactsChanged();
    // Follows the list's own signal, so that a listener to the selection already finds the
    // contacts it belongs to.
    setSelectedContact(loaded->selected);
}

QCoro::Task<std::optional<QFileInfo>> CloudHistoryController::saveToFile()
{
    if (m_rows->empty()) {
        ToastUtil::showInfo(tr_("no_data_to_save"));
        co_return std::nullopt;
    }
    ToastUtil::showInfo(tr_("saving"));
    // The text of a million rows takes longer than a frame: it is written on
    // the pool from the rows of now, which a later commit leaves untouched.
    const QString name = FileService::csvFileName(m_device.deviceId, now());
    // These copies serve the code after the waits. The page may close while the file is being
    // written, so no member is used from then on and the export still finishes.
    const QString deviceId = m_device.deviceId;
    const FileService files = m_fileService;
    // The rows are captured as a shared pointer and the texts are built now, on the calling
    // thread. The family goes in by reference, which relies on it outliving the controller.
    auto write = [&family = m_family, rows = m_rows,
                     texts = historyCsvTexts(m_family, m_device, headerContext())]() mutable {
        QByteArray out = buildHistoryCsv(family, *rows, texts);
        // If a later commit has replaced these rows, this may be their last holder. Letting go
        // here frees them on the pool instead of on the window's thread.
        rows.reset();
        return out;
    };
    QCoro::Task<QByteArray> writing = offthread::run(std::move(write));
    // Read before the wait, because the family is reached through the controller.
    const bool dismiss = m_family.dismissToastsBeforeResults;
    const QByteArray text = co_await writing;
    const auto file = co_await files.saveDeviceCsvUtf8(deviceId, name, text);
    if (dismiss)
        co_await ToastUtil::cancelAllToasts();
    if (!file)
        ToastUtil::showError(tr_("save_failed"));
    co_return file;
}

QCoro::Task<std::optional<QFileInfo>> CloudHistoryController::downloadFile()
{
    QPointer<CloudHistoryController> self(this);
    const QueryOutcome outcome = co_await runQuery();
    // A dropped query ends the download as well: its range has been overtaken, and the rows now
    // held belong to another request.
    if (!self || outcome != QueryOutcome::Succeeded)
        co_return std::nullopt;
    // Lets the query's result toast be read before the save's toasts replace it.
    co_await QCoro::sleepFor(std::chrono::milliseconds(500));
    // The pause is a wait like any other, so the controller is tested again.
    if (!self)
        co_return std::nullopt;
    // The list can be empty by now, for instance after a deletion during the pause. Testing here
    // shows the download's own text before saveToFile() would show its one.
    if (m_rows->empty()) {
        ToastUtil::showInfo(tr_("no_data_to_download"));
        co_return std::nullopt;
    }
    co_return co_await saveToFile();
}

QMap<QString, QString> CloudHistoryController::getQueryTotalTimeAndInterval() const
{
    // Uses the range as edited now, which can differ from the one the shown rows were queried
    // with.
    return CloudQueryIntervalUtil::getQueryTotalTimeAndInterval(m_startTime, m_endTime);
}

QCoro::Task<void> CloudHistoryController::deleteCloudData()
{
    ToastUtil::showInfo(tr_("deleting"));
    QPointer<CloudHistoryController> self(this);
    ApiService::Params form;
    form.append({ QString::fromUtf8("DeviceId"), m_device.deviceId });
    const ApiResult answer
        = co_await ApiService::instance().postFormData(QString::fromUtf8("/history/delete"), form);
    if (!self)
        co_return;
    // Clears the "deleting" toast before the outcome is shown. This is a second wait, so the
    // controller is tested once more after it.
    co_await ToastUtil::cancelAllToasts();
    if (!self)
        co_return;
    // A request that failed and, below, a service that answered with a nonzero code both return
    // before anything local changes: the rows stay and a running query may still commit.
    if (!answer.ok()) {
        ToastUtil::showError(
            trParams(QString::fromUtf8("delete_failed"), { { QString::fromUtf8("error"), answer.error() } }));
        co_return;
    }
    if (HistoryEnvelope::code(answer.value()) != 0) {
        ToastUtil::showError(trParams(QString::fromUtf8("delete_failed"),
            { { QString::fromUtf8("error"), HistoryEnvelope::messageOr(answer.value()) } }));
        co_return;
    }
    ToastUtil::showSuccess(tr_("delete_success"));
    // A query still under way would bring the deleted readings back.
    ++m_queryGeneration;
    // The reload's notice is held back until the lists are empty too, so the
    // page rebuilds once, with everything current.
    co_await loadInfo(false);
    // The reload's own outcome is not looked at. Even if it failed, the deletion went through and
    // the lists are emptied.
    if (!self)
        co_return;
    auto previous = std::exchange(m_rows, std::make_shared<const std::vector<HistoryRow>>());
    // Computed over the empty list rather than cleared, so there is still one group per series and
    // pooled tab. It has to precede updateSelectedStatistics(), which copies from m_stats.
    m_stats = historyStatisticsOf(m_family, *m_rows, m_result);
    updateSelectedStatistics();
    updateEnergyStatistics();
    // An energy result that is already empty keeps its version and sends no signal.
    if (m_family.deletionEmptiesEnergy && !m_energy.items.empty()) {
        m_energy.items.clear();
        m_energyVersion = now().toMSecsSinceEpoch();
        Q_EMIT energyResultChanged();
    }
    if (m_family.deletionStampsResult) {
        m_dataVersion = now().toMSecsSinceEpoch();
        Q_EMIT dataVersionChanged();
    }
    // These are the two notices loadInfo(false) held back, sent once rows, statistics and energy
    // all agree.
    Q_EMIT dailyStatsVersionChanged();
    Q_EMIT updated();
    offthread::release(std::move(previous));
}

// The base keeps only a reference, so the function naming the family must return an object that
// lives on, not a temporary. The same holds for the constructors below.
DCCollectCloudDataController::DCCollectCloudDataController(DeviceModel device, QObject* parent)
    : CloudHistoryController(dcCollectHistoryFamily(), std::move(device), parent)
{
}

SingleVoltageCollectCloudDataController::SingleVoltageCollectCloudDataController(
    DeviceModel device, QObject* parent)
    : CloudHistoryController(singleVoltageHistoryFamily(), std::move(device), parent)
{
}

SinglePhaseACCollectCloudDataController::SinglePhaseACCollectCloudDataController(
    DeviceModel device, QObject* parent)
    : CloudHistoryController(singlePhaseACHistoryFamily(), std::move(device), parent)
{
}

MultiChannelDCCollectCloudDataController::MultiChannelDCCollectCloudDataController(
    DeviceModel device, QObject* parent)
    : CloudHistoryController(multiChannelDCHistoryFamily(), std::move(device), parent)
{
}

ThreePhaseACCollectCloudDataController::ThreePhaseACCollectCloudDataController(
    DeviceModel device, QObject* parent)
    : CloudHistoryController(threePhaseHistoryFamily(false), std::move(device), parent)
{
}

ThreePhaseACA9CloudDataController::ThreePhaseACA9CloudDataController(DeviceModel device, QObject* parent)
    : CloudHistoryController(threePhaseHistoryFamily(true), std::move(device), parent)
{
}

// Without a copy named, the desktop's is taken.
TempHumidityCloudDataController::TempHumidityCloudDataController(DeviceModel device, QObject* parent)
    : TempHumidityCloudDataController(std::move(device), Copy::Desktop, parent)
{
}

// The copy only selects the family here and is not stored. Whatever differs later between desktop
// and phone comes from that family.
TempHumidityCloudDataController::TempHumidityCloudDataController(
    DeviceModel device, Copy copy, QObject* parent)
    : CloudHistoryController(
        copy == Copy::Phone ? tempHumidityPhoneHistoryFamily() : tempHumidityHistoryFamily(),
        std::move(device), parent)
{
}

TwoChannelTemperatureCloudDataController::TwoChannelTemperatureCloudDataController(
    DeviceModel device, QObject* parent)
    : TwoChannelTemperatureCloudDataController(std::move(device), Copy::Desktop, parent)
{
}

TwoChannelTemperatureCloudDataController::TwoChannelTemperatureCloudDataController(
    DeviceModel device, Copy copy, QObject* parent)
    : CloudHistoryController(copy == Copy::Phone ? twoChannelTemperaturePhoneHistoryFamily()
                                                 : twoChannelTemperatureHistoryFamily(),
        std::move(device), parent)
{
}

MultimeterColorscreenCloudDataController::MultimeterColorscreenCloudDataController(
    DeviceModel device, QObject* parent)
    : CloudHistoryController(multimeterHistoryFamily(true), std::move(device), parent)
{
}

MultimeterNolcdCloudDataController::MultimeterNolcdCloudDataController(DeviceModel device, QObject* parent)
    : CloudHistoryController(multimeterHistoryFamily(false), std::move(device), parent)
{
}

D9CloudDataController::D9CloudDataController(DeviceModel device, QObject* parent)
    : CloudHistoryController(transmitterHistoryFamily(), std::move(device), parent)
{
}
