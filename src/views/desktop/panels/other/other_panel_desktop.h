#pragma once

#include "models/measurement_model.h"

#include <QFrame>

class QLabel;

// The card of the fallback panel's last record: "最后测量值:", the record's
// cache form as one line of JSON in a monospace face (scrollable), and
// "时间: " with the record's time.
class OtherPanelDesktop : public QFrame
{
    Q_OBJECT
public:
    explicit OtherPanelDesktop(QWidget* parent = nullptr);
    void setMeasurement(const MeasurementPtr& measurement);

    QString jsonText() const;
    QString timeText() const;
    // 2024-03-05 07:08:09: the year as its plain number, the rest two digits.
    static QString formatDateTime(const QDateTime& time);

private:
    QLabel* m_json;
    QLabel* m_time;
};
