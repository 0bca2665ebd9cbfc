#pragma once

#include "controllers/cloud_records/cloud_record_controller.h"

#include <QList>
#include <QString>

// How a column of the frame table sets its cells apart: the direction in
// the receive colour and bold, the frame id and the data in a fixed-width
// face (the id semi-bold). The phone's table shows every cell plain.
enum class CanCellLook { Receive, Plain, MonoSemiBold, Mono };

// One stored CAN frame as the record page lists it.
struct CanCloudDataRow {
    static constexpr int kColumns = 5;

    QString direction; // always "接收"
    QString time; // the record's time of day
    QString frameType; // from the extended and remote flags
    QString frameId;
    QString data;

    // The row as the clipboard takes it (the direction left out).
    QString copyText() const;
    // The cell of a column, left to right: "接收", time, frame type, frame
    // id, data; "" beyond the last column.
    QString cellText(int column) const;
    static QString columnTitle(int column);
    static CanCellLook columnLook(int column);
    bool operator==(const CanCloudDataRow&) const = default;
};

// The CAN record page's controller: the stored frames of a span, filtered by
// frame format ("can_extd") and frame type ("can_rtr"), each 255 for all,
// 0 for standard / data frames, 1 for extended / remote frames. The rows are
// the newest frame first.
class CloudCanDataController : public CloudRecordController
{
    Q_OBJECT
    Q_PROPERTY(int frameFormat READ frameFormat WRITE setFrameFormat NOTIFY filtersChanged)
    Q_PROPERTY(int frameType READ frameType WRITE setFrameType NOTIFY filtersChanged)
public:
    static constexpr int kAll = 255;

    explicit CloudCanDataController(DeviceModel device, QObject* parent = nullptr);

    int frameFormat() const { return m_frameFormat; }
    int frameType() const { return m_frameType; }
    void setFrameFormat(int value);
    void setFrameType(int value);
    const QList<CanCloudDataRow>& rows() const { return m_rows; }

    // The frame-type text of a pair of flags ("未知" beyond 0 and 1).
    static QString frameTypeText(qint64 extended, qint64 remote);
    // The rows of a records answer's "values", newest first; none when a
    // record cannot be read (a flag that is neither a flag, an integer nor
    // absent, a record that is not a list, values that are not a list).
    static std::optional<QList<CanCloudDataRow>> rowsOf(const nlohmann::json* values);

Q_SIGNALS:
    void filtersChanged();
    void rowsChanged();

protected:
    ApiService::Params queryFilters() const override;
    ApiService::Params emailParamsBeforeSpan() const override { return {}; }
    ApiService::Params emailParamsAfterSpan() const override { return queryFilters(); }
    ReadRecords recordReader() override;

private:
    int m_frameFormat = kAll;
    int m_frameType = kAll;
    QList<CanCloudDataRow> m_rows;
};
