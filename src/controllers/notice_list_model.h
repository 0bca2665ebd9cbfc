#pragma once

#include "utils/notice_list_util.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <utility>

class ApiService;

// What the two notice lists (device and system notices) share: the service
// client, the loading flag, the change announcement that redraws a page's list
// area, the delete confirmer a page installs, and the query of a list.
class NoticeListModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    using Confirmer = std::function<QCoro::Task<bool>(QString question)>;

    // Deletes ask first through the confirmer (the page's dialog); without
    // one nothing is deleted.
    void setConfirmer(Confirmer confirmer) { m_confirm = std::move(confirmer); }
    bool isLoading() const { return m_isLoading; }

signals:
    void changed();
    void isLoadingChanged(bool loading);

protected:
    // None: the ApiService installed at that moment.
    explicit NoticeListModel(ApiService* api);

    // The end of a list query. `notices` holds the service's list in reverse
    // order (its last entry first) when it answered with code 0; a refusal
    // has shown "msg" (or "fetch_data_failed") and gives none; a failed
    // request or an unreadable answer has logged "请求错误: " with the error,
    // shown "server_communication_failed" and sets `failed`.
    struct Fetched {
        std::optional<QList<NoticeRecord>> notices;
        bool failed = false;
    };
    // The model may go while the request runs: callers check it afterwards.
    static QCoro::Task<Fetched> fetchNotices(
        ApiService& api, QString path, QList<std::pair<QString, QVariant>> query);

    void setLoading(bool loading);
    // False without a confirmer.
    QCoro::Task<bool> confirm(QString question) const;

    ApiService& m_api;

private:
    Confirmer m_confirm;
    bool m_isLoading = false;
};
