#pragma once

#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_period_read.h"
#include "controllers/cloud_history/history_records.h"
#include "models/device_model.h"
#include "models/notification_contact.h"
#include "services/api_service.h"
#include "services/file_service.h"

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The controller side of the cloud-history template: everything one open
// history page shows or edits for one device, configured by its family.
//
// Start-up (onInit) loads the stored-data summary and the e-mail contacts side
// by side. getCloudData() queries a range; the answer is read on a worker
// thread, together with its statistics, and committed in one step (rows,
// statistics, dataVersion, then one updated()); the window's thread makes no
// pass over the rows. An answer of a query that a later query or a deletion has
// overtaken is dropped without toasts, so the range shown is always the range
// last asked for. A failure part-way through an answer keeps the previous
// result whole.
//
// No operation is guarded against a second run of itself; the pages never
// disable a button. The page owns its controller, so a controller never shows
// another device's history.
class CloudHistoryController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString storageTerm READ storageTerm NOTIFY storageTermChanged)
    Q_PROPERTY(QString totalRecords READ totalRecords NOTIFY totalRecordsChanged)
    Q_PROPERTY(QString storedPeriod READ storedPeriod NOTIFY storedPeriodChanged)
    Q_PROPERTY(QDateTime startTime READ startTime WRITE setStartTime NOTIFY startTimeChanged)
    Q_PROPERTY(QDateTime endTime READ endTime WRITE setEndTime NOTIFY endTimeChanged)
    Q_PROPERTY(bool onlyMarked READ onlyMarked WRITE setOnlyMarked NOTIFY onlyMarkedChanged)
    Q_PROPERTY(bool energyByTime READ energyByTime WRITE setEnergyByTime NOTIFY energyByTimeChanged)
    Q_PROPERTY(int selectedChannel READ selectedChannel NOTIFY selectedChannelChanged)
    Q_PROPERTY(int queryOption READ queryOption WRITE setQueryOption NOTIFY queryOptionChanged)
    Q_PROPERTY(qint64 dataVersion READ dataVersion NOTIFY dataVersionChanged)
    Q_PROPERTY(qint64 dailyStatsVersion READ dailyStatsVersion NOTIFY dailyStatsVersionChanged)
public:
    using Clock = std::function<QDateTime()>;
    // A family's desktop and phone copies, where the two differ.
    enum class Copy { Desktop, Phone };

    // The range starts as the 24 hours before now.
    CloudHistoryController(const HistoryFamily& family, DeviceModel device, QObject* parent = nullptr);
    ~CloudHistoryController() override;

    // Tests fix the clock; the default is the local wall clock.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock(); }

    // Starts the info load and the contact load without waiting for either.
    void onInit();

    const HistoryFamily& family() const { return m_family; }
    const DeviceModel& deviceModel() const { return m_device; }

    QString storageTerm() const { return m_storageTerm; }
    QString totalRecords() const { return m_totalRecords; }
    QString storedPeriod() const { return m_storedPeriod; }
    QDateTime startTime() const { return m_startTime; }
    QDateTime endTime() const { return m_endTime; }
    void setStartTime(const QDateTime& t);
    void setEndTime(const QDateTime& t);
    bool onlyMarked() const { return m_onlyMarked; }
    void setOnlyMarked(bool on);
    // The query card's "energy_by_time" box: whether a successful history
    // query (0 rows too) is followed by the family's energy query, after
    // which the energy tab is selected whatever that query's outcome.
    bool energyByTime() const { return m_energyByTime; }
    void setEnergyByTime(bool on);
    // The family's query option as picked (a multimeter's measuring
    // function; 0 without one). A pick queries nothing: it goes with the next
    // query and e-mail, while the shown result keeps the option its query
    // sent (resultContext).
    int queryOption() const { return m_queryOption; }
    void setQueryOption(int option);
    // What the shown result's texts depend on: the option its query sent and
    // its rows' decimals.
    HistoryResultContext resultContext() const { return m_result; }
    // What the headers name: the result's while it shows rows, else the
    // option as picked.
    HistoryResultContext headerContext() const;
    // The shown tab: a series, or the family's energy tab.
    int selectedChannel() const { return m_selectedChannel; }
    qint64 dataVersion() const { return m_dataVersion; }
    qint64 dailyStatsVersion() const { return m_dailyStatsVersion; }

    // Rows of the last successful query, newest first.
    const std::vector<HistoryRow>& dataList() const { return *m_rows; }
    // The same rows, shared: they stay as they are for whoever holds them
    // (work on another thread), whatever the controller commits meanwhile.
    std::shared_ptr<const std::vector<HistoryRow>> sharedDataList() const { return m_rows; }
    // The points of one series (a value column of the family), newest first;
    // rows whose value gives no point are left out.
    QList<CloudDataPoint> points(int series) const;
    // The same from any rows of the family and their result; safe on any thread.
    static QList<CloudDataPoint> pointsOf(const HistoryFamily& family, const std::vector<HistoryRow>& rows,
        int series, const HistoryResultContext& result = {});
    const std::vector<DailyStat>& dailyStats() const { return m_dailyStats; }

    // One group per series, and the copy of the selected channel's group.
    HistoryStats statistics(int series) const;
    HistoryStats selectedStatistics() const { return m_selectedStats; }
    // The pooled figures of a tab that pools its series (the three phases
    // together); the initial texts otherwise.
    HistoryStats tabStatistics(int tab) const;
    // The records of the last query, as the statistics count them: on a
    // pooling tab without any point "0", else the number of rows (the
    // energy tabs too, so the count follows every query).
    QString statCount() const;
    // Sets the shown channel (0..series-1, or the energy tab; others change
    // nothing) and copies its statistics into the selected group without
    // recomputing.
    void switchChannel(int channel);

    // Per counter of the energy tabs (HistoryFamily::energyCounters): the
    // oldest and newest readings of the rows and their difference, with its
    // tab's decimals; "0" without rows.
    struct EnergyStats {
        QString start = QStringLiteral("0");
        QString end = QStringLiteral("0");
        QString accumulated = QStringLiteral("0");
        bool operator==(const EnergyStats&) const = default;
    };
    QList<EnergyStats> energyStatistics() const { return m_energyStats; }
    // The last energy-by-time-range result: replaced as a whole by each energy
    // query (a failed one leaves an empty result); a query without the box,
    // one that finds nothing and a deletion keep it (unless the family's
    // deletion empties it).
    const HistoryEnergyResult& energyResult() const { return m_energy; }
    qint64 energyVersion() const { return m_energyVersion; }

    QList<NotificationContact> contacts() const { return m_contacts; }
    std::optional<NotificationContact> selectedContact() const { return m_selectedContact; }
    void setSelectedContact(std::optional<NotificationContact> contact);

    // ---- loads ----
    QCoro::Task<void> loadCloudDataInfo();
    QCoro::Task<void> loadContacts();

    // ---- period query ----
    // Completes when the answer has been handled (or refused before sending).
    QCoro::Task<void> getCloudData();
    // The accuracy code for a span in seconds; bounds belong to the finer step.
    static QString accuracyFor(double spanSeconds);
    // The parameters of the period query of [start, end], in the order sent.
    ApiService::Params periodQueryParams(const QDateTime& start, const QDateTime& end, bool onlyMarked) const;
    // Whether a period query (its own or a download's) awaits its answer.
    bool isQuerying() const { return m_queriesRunning > 0; }
    // The range of the device's last successful query, or none.
    std::optional<std::pair<QDateTime, QDateTime>> getLastQueryTimeRange() const;

    // ---- exports ----
    // Writes the rows of the last query into the device's CSV folder; the
    // written file, or none (its toasts shown). No rows: "no_data_to_save".
    QCoro::Task<std::optional<QFileInfo>> saveToFile();
    // Queries again, then saves only when that query succeeded: a refused or
    // failed re-query would otherwise save another range than the card shows.
    QCoro::Task<std::optional<QFileInfo>> downloadFile();
    QCoro::Task<void> sendToMail(QString email);
    QMap<QString, QString> getQueryTotalTimeAndInterval() const;
    // "zh_CN", "zh_TW" or "en_US" from the current translation locale.
    static QString emailLanguageCode();

    // ---- deletion ----
    QCoro::Task<void> deleteCloudData();

Q_SIGNALS:
    void storageTermChanged();
    void totalRecordsChanged();
    void storedPeriodChanged();
    void startTimeChanged();
    void endTimeChanged();
    void onlyMarkedChanged();
    void selectedChannelChanged();
    void queryOptionChanged();
    void energyByTimeChanged();
    void energyResultChanged();
    void queryingChanged();
    void dataVersionChanged();
    void dailyStatsVersionChanged();
    void statisticsChanged();
    void contactsChanged();
    void selectedContactChanged();
    // The listeners' notice: after each info load, each successful query and
    // each deletion; the plain lists are then current.
    void updated();

protected:
    // The channels of the family's channel group whose extremes the reading
    // thread computes with each answer's statistics, and their decimals
    // (none: no such work).
    struct ChannelExtremesRead {
        quint32 channels = 0;
        int decimals = 0;
    };
    virtual std::optional<ChannelExtremesRead> channelExtremesToRead() const { return std::nullopt; }
    // Part of the commit of the rows just read, before its notices.
    virtual void committingRead(const HistoryPeriodRead& read) { Q_UNUSED(read); }

private:
    enum class QueryOutcome { Refused, Failed, Dropped, Succeeded };
    // Ends one running query, whichever way its coroutine leaves.
    class QueryRunning
    {
    public:
        explicit QueryRunning(CloudHistoryController* owner)
            : m_owner(owner)
        {
        }
        ~QueryRunning();
        QueryRunning(const QueryRunning&) = delete;
        QueryRunning& operator=(const QueryRunning&) = delete;

    private:
        QPointer<CloudHistoryController> m_owner;
    };
    QCoro::Task<QueryOutcome> runQuery();
    // The verdict on a period answer before its rows are taken: a failed
    // request, a refusal, an unreadable table or no rows (the views emptied)
    // each say so and end the query (true).
    bool answerEndsQuery(const ApiResult& answer, const HistoryPeriodParse& parsed, int option);
    // The energy of the query's range after its rows; false when the
    // controller went or a newer query took over meanwhile.
    QCoro::Task<bool> refreshEnergy(QDateTime start, QDateTime end, quint64 generation);
    // Reads a period answer into read on the pool, with the option the query
    // sends, and the channel extremes where this page shows them.
    ApiService::BodyReader periodReader(std::shared_ptr<HistoryPeriodRead> read, int option) const;
    // notify: whether the load ends with updated() (a deletion sends its own).
    QCoro::Task<void> loadInfo(bool notify);
    // stats: one group per series of these rows, with the texts of result.
    void commitRows(std::vector<HistoryRow> rows, std::vector<HistoryStats> stats,
        const HistoryResultContext& result, const HistoryPeriodRead* read = nullptr);
    // The further parameters for the option picked now.
    void appendExtraParams(ApiService::Params& params) const;
    void updateSelectedStatistics();
    void updateEnergyStatistics();
    // The family's energy query of [start, end]; none (logged) when the
    // request fails, the service refuses it or its answer cannot be read.
    QCoro::Task<std::optional<HistoryEnergyResult>> queryEnergy(QDateTime start, QDateTime end);
    QCoro::Task<void> saveLastQueryTimeRange(QDateTime start, QDateTime end);
    void setInfo(const QString& term, const QString& total, const QString& period);

    const HistoryFamily& m_family;
    DeviceModel m_device;
    FileService m_fileService;
    Clock m_clock;

    QString m_storageTerm;
    QString m_totalRecords;
    QString m_storedPeriod;
    QDateTime m_startTime;
    QDateTime m_endTime;
    bool m_onlyMarked = false;
    bool m_energyByTime = false;
    int m_selectedChannel = 0;
    int m_queryOption = 0;
    HistoryResultContext m_result;
    QList<EnergyStats> m_energyStats;
    HistoryEnergyResult m_energy;
    qint64 m_energyVersion = 0;
    std::vector<HistoryStats> m_stats;
    HistoryStats m_selectedStats;
    std::shared_ptr<const std::vector<HistoryRow>> m_rows;
    qint64 m_dataVersion = 0;
    std::vector<DailyStat> m_dailyStats;
    qint64 m_dailyStatsVersion = 0;
    QList<NotificationContact> m_contacts;
    std::optional<NotificationContact> m_selectedContact;
    // Renewed by every query and deletion; an answer whose query is no longer
    // the latest is dropped.
    quint64 m_queryGeneration = 0;
    int m_queriesRunning = 0;
};

// The families' controllers, named as their pages expect.
class DCCollectCloudDataController : public CloudHistoryController
{
    Q_OBJECT
public:
    explicit DCCollectCloudDataController(DeviceModel device, QObject* parent = nullptr);
};

class SingleVoltageCollectCloudDataController : public CloudHistoryController
{
    Q_OBJECT
public:
    explicit SingleVoltageCollectCloudDataController(DeviceModel device, QObject* parent = nullptr);
};

class SinglePhaseACCollectCloudDataController : public CloudHistoryController
{
    Q_OBJECT
public:
    explicit SinglePhaseACCollectCloudDataController(DeviceModel device, QObject* parent = nullptr);
};

class MultiChannelDCCollectCloudDataController : public CloudHistoryController
{
    Q_OBJECT
public:
    explicit MultiChannelDCCollectCloudDataController(DeviceModel device, QObject* parent = nullptr);
};

class ThreePhaseACCollectCloudDataController : public CloudHistoryController
{
    Q_OBJECT
public:
    explicit ThreePhaseACCollectCloudDataController(DeviceModel device, QObject* parent = nullptr);
};

class ThreePhaseACA9CloudDataController : public CloudHistoryController
{
    Q_OBJECT
public:
    explicit ThreePhaseACA9CloudDataController(DeviceModel device, QObject* parent = nullptr);
};

class TempHumidityCloudDataController : public CloudHistoryController
{
    Q_OBJECT
public:
    // The desktop's copy plots and counts each reading at one decimal, the
    // phone's as it came.
    explicit TempHumidityCloudDataController(DeviceModel device, QObject* parent = nullptr);
    TempHumidityCloudDataController(DeviceModel device, Copy copy, QObject* parent = nullptr);
};

class TwoChannelTemperatureCloudDataController : public CloudHistoryController
{
    Q_OBJECT
public:
    explicit TwoChannelTemperatureCloudDataController(DeviceModel device, QObject* parent = nullptr);
    // The phone's copy lists the readings in its own narrower columns.
    TwoChannelTemperatureCloudDataController(DeviceModel device, Copy copy, QObject* parent = nullptr);
};

class MultimeterColorscreenCloudDataController : public CloudHistoryController
{
    Q_OBJECT
public:
    explicit MultimeterColorscreenCloudDataController(DeviceModel device, QObject* parent = nullptr);
};

class MultimeterNolcdCloudDataController : public CloudHistoryController
{
    Q_OBJECT
public:
    explicit MultimeterNolcdCloudDataController(DeviceModel device, QObject* parent = nullptr);
};

class D9CloudDataController : public CloudHistoryController
{
    Q_OBJECT
public:
    explicit D9CloudDataController(DeviceModel device, QObject* parent = nullptr);
};
