#pragma once

#include "utils/notice_list_util.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>

class ApiService;

// The system notices of the signed-in account: query, read marks and deletes,
// and the user menu's system-notice count (set after every query, lowered by
// one after every delete, never below 0; reading leaves it). One per opening
// of the notice page; a result that arrives after the page closed changes
// nothing.
//
// notices() holds the service's list in reverse order (its last entry first).
// changed() tells the list area to redraw; queryFailed() that a query failed
// or could not be read (the page then closes).
class SystemNoticeController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    using Confirmer = std::function<QCoro::Task<bool>(QString question)>;

    explicit SystemNoticeController(ApiService* api = nullptr);

    void onInit() { }
    void onClose() { }
    QCoro::Task<void> onReady(); // the first query, after the page's first frame

    void setConfirmer(Confirmer confirmer) { m_confirm = std::move(confirmer); }

    const QList<NoticeRecord>& notices() const { return m_notices; }
    bool isLoading() const { return m_isLoading; }

    QCoro::Task<void> querySystemNotices();
    void readSystemNotice(int position);
    // Asks through the installed confirmer first; without one nothing is deleted.
    QCoro::Task<void> deleteSystemNotice(int position);

    // The notice's "Url" trimmed; empty when it has none.
    static QString linkOf(const QVariantMap& notice);
    // Only web addresses are opened: http or https with a host. Any other
    // scheme (file:, a custom handler, javascript:) could start local programs
    // or open local files from a text the service sent.
    static bool isOpenableLink(const QUrl& url);

signals:
    void changed();
    void isLoadingChanged(bool loading);
    void queryFailed();

private:
    void setLoading(bool loading);

    ApiService& m_api;
    Confirmer m_confirm;
    QList<NoticeRecord> m_notices;
    bool m_isLoading = false;
};
