#pragma once

#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <functional>

class QObject;

// Named routes over one page stack. Core code navigates through these statics;
// the UI installs the navigator that builds the pages (Router::Backend).
//
// Route arguments travel as a QVariant (a DeviceModel, or a JSON object as a
// QVariantMap). A page reads the argument of the route being built with
// Router::arguments() in its constructor.
class Router
{
public:
    using ResultFn = std::function<void(const QVariant& result)>;
    // Builds a page (a widget) that reads Router::arguments() as a route's page does.
    using PageFn = std::function<QObject*()>;

    class Backend
    {
    public:
        virtual ~Backend() = default;
        virtual void push(const QString& name, const QVariant& argument, ResultFn onResult) = 0;
        virtual void replace(const QString& name, const QVariant& argument) = 0;
        virtual void replaceAll(const QString& name, const QVariant& argument) = 0;
        virtual void pop(const QVariant& result) = 0;
        // A page the caller builds, shown under the route name; a backend
        // that builds no such pages pushes the named route instead.
        virtual void pushBuilt(
            const QString& name, const QVariant& argument, const PageFn& build, ResultFn onResult)
        {
            (void)build;
            push(name, argument, std::move(onResult));
        }
        virtual QString currentRoute() const = 0;
        virtual QVariant currentArguments() const = 0;
        virtual int depth() const = 0;
    };

    static void setBackend(Backend* backend);
    static Backend* backend();

    // Pushes a page; onResult runs when it is popped with back(result).
    static void toNamed(const QString& name, const QVariant& argument = {}, ResultFn onResult = {});
    // Pushes the page `build` makes, as the page of route `name`.
    static void toPage(const QString& name, const QVariant& argument, PageFn build, ResultFn onResult = {});
    // Pushes the page object `build` makes and waits until it is gone: the
    // result it was popped with (back(result)), or none when it went away
    // otherwise (replaced, the stack cleared) or could not be shown.
    static QCoro::Task<QVariant> pushPage(QString name, PageFn build);
    // Replaces the current page.
    static void offNamed(const QString& name, const QVariant& argument = {});
    // Replaces every page.
    static void offAllNamed(const QString& name, const QVariant& argument = {});
    static void back(const QVariant& result = {});
    static QString currentRoute();
    static QVariant arguments();
};
