/*
 * Collects the URL path of each reply the API service's network manager finishes while the watch
 * lives, and lets a test run the event loop until a given path is among them.
 */
#include "support/api_reply_watch.h"

#include "services/api_service.h"
#include "support/coro.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <stdexcept>

namespace testsupport
{

ApiReplyWatch::ApiReplyWatch()
{
    auto* http = ApiService::instance().findChild<QNetworkAccessManager*>();
    if (!http)
        throw std::logic_error("the API service has no network manager yet: init() it first");
    m_connection = QObject::connect(http, &QNetworkAccessManager::finished,
        [this](QNetworkReply* reply) { m_paths << reply->url().path(); });
}

ApiReplyWatch::~ApiReplyWatch()
{
    // The connected lambda holds this without a receiver object, so nothing else would end the
    // connection if the manager outlives the watch.
    QObject::disconnect(m_connection);
}

bool ApiReplyWatch::waitFor(const QString& path, std::chrono::milliseconds bound)
{
    // Checked between event-loop turns, so after the whole report, the
    // caller's resumption included.
    return waitUntil([&] { return m_paths.contains(path); }, bound);
}

}
