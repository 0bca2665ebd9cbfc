#pragma once

#include "platform/broadcast.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QPushButton;
class QTimer;

// The D6 shunt rating page: the rating the device reports (query 0x0A0B on
// opening) and one of 14 shunts of 75 mV to set (0x0A09, rated amperes as a
// big-endian u16) with a 5 s wait for the acknowledgement.
class SetDccjSampRMobilePage : public QWidget {
    Q_OBJECT
public:
    static const QList<int>& ratings();

    explicit SetDccjSampRMobilePage(QString deviceId, QWidget* parent = nullptr);
    ~SetDccjSampRMobilePage() override;

    int selectedRating() const { return m_selected; }
    void selectRating(int amperes);
    bool isSaving() const { return m_saving; }
    void onQuery();
    void onConfirm();

signals:
    void closeRequested();

private:
    void onMessage(const QVariantMap& message);
    void refresh();

    QString m_deviceId;
    int m_selected = 20;
    bool m_saving = false;
    Subscription m_reply;
    QTimer* m_timeout;
    QComboBox* m_list;
    QPushButton* m_query;
    QPushButton* m_confirm;
};
