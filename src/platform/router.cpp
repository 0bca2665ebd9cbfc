#include "platform/router.h"

#include <QDebug>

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
