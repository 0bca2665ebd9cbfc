#pragma once

#include "controllers/cloud_records/record_history_client.h"
#include "models/device_model.h"
#include "models/notification_contact.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <utility>

// What the CAN and the serial record controllers share: one device's stored
// records of one kind through the older history requests, the summary of what
// is stored, the span of a query, the e-mail contacts, the export and the
// deletion. A kind reads the records of an answer (readRecords) and shows them.
//
// A query's records are read whole before anything changes: an answer that
// fails, that the service refuses or whose records cannot be read ends in
// "request_error" and keeps what is shown; an answer of a query that a later
// one has overtaken is dropped, so the records shown are those of the span
// last asked for. A deletion keeps the records shown until the next query.
class CloudRecordController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString storageTerm READ storageTerm NOTIFY infoChanged)
    Q_PROPERTY(QString totalCount READ totalCount NOTIFY infoChanged)
    Q_PROPERTY(QString storedPeriod READ storedPeriod NOTIFY infoChanged)
    Q_PROPERTY(QDateTime startTime READ startTime WRITE setStartTime NOTIFY startTimeChanged)
    Q_PROPERTY(QDateTime endTime READ endTime WRITE setEndTime NOTIFY endTimeChanged)
public:
    using Range = std::pair<QDateTime, QDateTime>;

    ~CloudRecordController() override;

    const DeviceModel& device() const { return m_device; }
    RecordKind kind() const { return m_kind; }

    QString storageTerm() const { return m_storageTerm; }
    QString totalCount() const { return m_totalCount; }
    QString storedPeriod() const { return m_storedPeriod; }
    QDateTime startTime() const { return m_startTime; }
    QDateTime endTime() const { return m_endTime; }
    void setStartTime(const QDateTime& t);
    void setEndTime(const QDateTime& t);

    // The pages' texts of the summary and the span: "保存期限：" with the
    // term in months; the desktop's one line with the stored period after
    // it; the phone's own line of the period; a time as the time boxes show
    // it (local "yyyy-MM-dd HH:mm:ss").
    QString storageTermLine() const;
    QString summaryLine() const;
    QString periodLine() const;
    static QString timeText(const QDateTime& t);
    QString startTimeText() const { return timeText(m_startTime); }
    QString endTimeText() const { return timeText(m_endTime); }

    QList<NotificationContact> contacts() const { return m_contacts; }
    std::optional<NotificationContact> selectedContact() const { return m_selectedContact; }
    void setSelectedContact(std::optional<NotificationContact> contact);

    // Loads the stored-data summary (the page loads the contacts itself).
    QCoro::Task<void> onInit();
    QCoro::Task<void> loadHistoryInfo();
    QCoro::Task<void> loadContacts();

    // Queries the span; completes when its answer has been handled.
    QCoro::Task<void> getCloudData();
    // Stores the span as the device's last queried span, only for a device
    // that already has stored settings; the pages call it before every query.
    void saveLastQueryTimeRange();
    std::optional<Range> getLastQueryTimeRange() const;

    QCoro::Task<void> sendToMail(QString address);
    QCoro::Task<void> deleteCloudData();

Q_SIGNALS:
    void infoChanged();
    void startTimeChanged();
    void endTimeChanged();
    void contactsChanged();
    void selectedContactChanged();

protected:
    CloudRecordController(RecordKind kind, DeviceModel device, QObject* parent);

    // The extra parameters of the records request, after the span.
    virtual ApiService::Params queryFilters() const = 0;
    // The export's parameters before and after the span.
    virtual ApiService::Params emailParamsBeforeSpan() const = 0;
    virtual ApiService::Params emailParamsAfterSpan() const = 0;
    // What shows the records read, run on the window's thread.
    using ShowRecords = std::function<void()>;
    // Reads the records of an answer ("values", or none for no records):
    // made on the window's thread, taking by value what it needs of the
    // controller (its switches), and run on the pool, since a hundred
    // thousand records take longer than a frame. It hands back what shows
    // them, or none when they cannot be read: nothing shown changes.
    using ReadRecords = std::function<std::optional<ShowRecords>(const nlohmann::json* values)>;
    virtual ReadRecords recordReader() = 0;

private:
    bool spanIsValid() const;

    RecordKind m_kind;
    DeviceModel m_device;
    QString m_storageTerm;
    QString m_totalCount;
    QString m_storedPeriod;
    QDateTime m_startTime;
    QDateTime m_endTime;
    QList<NotificationContact> m_contacts;
    std::optional<NotificationContact> m_selectedContact;
    quint64 m_queryGeneration = 0;
};
