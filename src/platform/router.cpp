#include "platform/router.h"

#include <QDebug>
#include <QObject>

#include <coroutine>
#include <memory>

namespace
{
Router::Backend* s_backend = nullptr;
}

void Router::setBackend(Backend* backend)
{
    s_backend = backend;
}
Router::Backend* Router::backend()
{
    return s_backend;
}

void Router::toNamed(const QString& name, const QVariant& argument, ResultFn onResult)
{
    if (!s_backend) {
        qDebug().noquote() << "Router: no navigator for" << name;
        return;
    }
    s_backend->push(name, argument, std::move(onResult));
}

void Router::toPage(const QString& name, const QVariant& argument, PageFn build, ResultFn onResult)
{
    if (!s_backend) {
        qDebug().noquote() << "Router: no navigator for" << name;
        return;
    }
    s_backend->pushBuilt(name, argument, build, std::move(onResult));
}

namespace
{
// The outcome of one pushed page, awaited by its opener.
struct PageOutcome {
    bool made = false;
    bool done = false;
    QVariant result;
    std::coroutine_handle<> waiting;
    void finish(const QVariant& r)
    {
        if (done)
            return;
        done = true;
        result = r;
        if (auto h = std::exchange(waiting, {}))
            h.resume();
    }
};

struct PageOutcomeAwaiter {
    std::shared_ptr<PageOutcome> outcome;
    bool await_ready() const { return outcome->done; }
    void await_suspend(std::coroutine_handle<> h) { outcome->waiting = h; }
    QVariant await_resume() const { return outcome->result; }
};
} // namespace

QCoro::Task<QVariant> Router::pushPage(QString name, PageFn build)
{
    if (!s_backend) {
        qDebug().noquote() << "Router: no navigator for" << name;
        co_return QVariant();
    }
    auto outcome = std::make_shared<PageOutcome>();
    s_backend->pushBuilt(
        name, QVariant(),
        [build, outcome]() -> QObject* {
            QObject* page = build ? build() : nullptr;
            outcome->made = page != nullptr;
            // A page that goes without a result still ends the wait.
            if (page)
                QObject::connect(page, &QObject::destroyed, [outcome] { outcome->finish(QVariant()); });
            return page;
        },
        [outcome](const QVariant& result) { outcome->finish(result); });
    if (!outcome->made)
        co_return QVariant();
    PageOutcomeAwaiter wait { outcome };
    QVariant result = co_await wait;
    co_return result;
}

void Router::offNamed(const QString& name, const QVariant& argument)
{
    if (s_backend)
        s_backend->replace(name, argument);
}

void Router::offAllNamed(const QString& name, const QVariant& argument)
{
    if (s_backend)
        s_backend->replaceAll(name, argument);
}

void Router::back(const QVariant& result)
{
    if (s_backend)
        s_backend->pop(result);
}

QString Router::currentRoute()
{
    return s_backend ? s_backend->currentRoute() : QString();
}
QVariant Router::arguments()
{
    return s_backend ? s_backend->currentArguments() : QVariant();
}
