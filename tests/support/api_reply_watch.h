#pragma once

#include <QMetaObject>
#include <QStringList>

#include <chrono>

class QNetworkAccessManager;

namespace testsupport
{

// Records the paths of the service API's replies as the client takes them in:
// the API's network manager reports each reply it has finished. A reply's
// caller resumes within that same report (small bodies are decoded at once),
// so once a path shows here, whatever its caller did with the answer is done
// and what it must not have done can be checked at once.
class ApiReplyWatch
{
public:
    // Watches the installed API service, which must be initialised.
    ApiReplyWatch();
    ~ApiReplyWatch();
    ApiReplyWatch(const ApiReplyWatch&) = delete;
    ApiReplyWatch& operator=(const ApiReplyWatch&) = delete;

    // True once a reply to the path (the URL's path, no query) was taken in
    // within the bound.
    bool waitFor(const QString& path, std::chrono::milliseconds bound = std::chrono::seconds(10));
    const QStringList& paths() const { return m_paths; }

private:
    QStringList m_paths;
    QMetaObject::Connection m_connection;
};

}
