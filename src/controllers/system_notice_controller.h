#pragma once

#include "controllers/notice_list_model.h"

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
class SystemNoticeController : public NoticeListModel
{
    Q_OBJECT
public:
    explicit SystemNoticeController(ApiService* api = nullptr);

    void onInit() { }
    void onClose() { }
    QCoro::Task<void> onReady(); // the first query, after the page's first frame

    const QList<NoticeRecord>& notices() const { return m_notices; }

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

    // The platform's URL opener: the URI as one argument, no shell; false
    // when it could not open it.
    using UrlOpener = std::function<bool(const QUrl&)>;
    // Opens http and https addresses only; anything else, or an address the
    // opener will not open, shows "cannot_open_link". Unparsable: nothing.
    static void _launchURL(const QString& link, const UrlOpener& open);
    // A tap on a notice: marks it read, then opens its link when it has one.
    void activate(int position, const UrlOpener& open);

signals:
    void queryFailed();

private:
    QList<NoticeRecord> m_notices;
};
