#pragma once

#include "platform/router.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;

// The root navigator: one stack of pages built from the route table. It is the
// Router backend of the application. Pages are made anew each time their route
// is pushed; a page reads its argument with Router::arguments() while it is
// being built.
class Navigator : public QWidget, public Router::Backend
{
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget*()>;

    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    void setRoutes(QHash<QString, PageFactory> routes) { m_routes = std::move(routes); }
    bool hasRoute(const QString& name) const { return m_routes.contains(name); }

    // Router::Backend
    void push(const QString& name, const QVariant& argument, Router::ResultFn onResult) override;
    void replace(const QString& name, const QVariant& argument) override;
    void replaceAll(const QString& name, const QVariant& argument) override;
    void pop(const QVariant& result) override;
    void pushBuilt(const QString& name, const QVariant& argument, const Router::PageFn& build,
        Router::ResultFn onResult) override;
    QString currentRoute() const override;
    QVariant currentArguments() const override;
    int depth() const override { return int(m_stack.size()); }

    QWidget* currentPage() const;
    QStringList routeStack() const;

signals:
    void currentRouteChanged(const QString& name);

private:
    struct Entry {
        QString name;
        QVariant argument;
        QPointer<QWidget> page;
        Router::ResultFn onResult;
    };
    QWidget* build(const QString& name, const QVariant& argument);
    void discard(Entry& e);
    void showTop();

    QHash<QString, PageFactory> m_routes;
    QList<Entry> m_stack;
    QStackedLayout* m_layout;
    bool m_building = false;
    QVariant m_buildingArgument;
};
