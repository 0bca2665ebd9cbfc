#pragma once

#include "models/device_share_model.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

class ApiService;

// The lists of shared devices behind both share pages of either page set: the
// shares this account gave out (expiry and control right can change, the share
// can be cancelled) or received (the device can be removed from the account).
//
// Every change ends in one verdict, which the controller also shows in the
// titled snackbar (even when the page closed meanwhile), the service's own
// words cut to what a snackbar shows; a success reloads the list while the
// controller lives. The two page sets differ only in the texts
// of some verdicts and in what a load that gets no list does: the desktop
// empties the entries, the phone keeps them.
class SharedDevicesController : public QObject
{
    Q_OBJECT
public:
    enum class Side { Mine, Received };
    enum class PageSet { Desktop, Mobile };

    // What a change or a load came to: shown as "title" / "message".
    struct Verdict {
        bool ok = false;
        QString title;
        QString message;
        bool operator==(const Verdict&) const = default;
    };

    SharedDevicesController(Side side, PageSet set, ApiService* api, QObject* parent = nullptr);

    Side side() const { return m_side; }
    PageSet pageSet() const { return m_set; }
    bool isLoading() const { return m_loading; }
    const QList<DeviceShareModel>& entries() const { return m_entries; }

    // Loads the entries (also the pull-to-refresh action), read off the
    // window's thread. An answer that came but cannot be read (cut short,
    // nested too deep, not a list of objects) or a list with an element the
    // record refuses keeps the previous entries and gives the error verdict;
    // otherwise the verdict is ok and shows nothing.
    QCoro::Task<Verdict> load();

    QCoro::Task<Verdict> updateExpireDate(QString deviceId, QDate date);
    QCoro::Task<Verdict> updateControl(QString deviceId, bool allow);
    QCoro::Task<Verdict> cancelShare(QString deviceId);
    // Received side: takes the shared device off this account.
    QCoro::Task<Verdict> deleteDevice(QString deviceId);

    // The expiry picker's range: today to 365 days ahead (now + 31,536,000 s),
    // and the day it opens on: `selected`, or the nearest day of the range.
    static QDate firstPickableDay();
    static QDate lastPickableDay();
    static QDate pickerStartDay(const QDate& selected);

signals:
    void changed(); // the loading flag or the entries

private:
    void setLoading(bool loading);

    Side m_side;
    PageSet m_set;
    QPointer<ApiService> m_api;
    QList<DeviceShareModel> m_entries;
    bool m_loading = true;
};
