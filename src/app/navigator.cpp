#include "app/navigator.h"

#include <QDebug>
#include <QStackedLayout>

Navigator::Navigator(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QStackedLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

Navigator::~Navigator()
{
    if (Router::backend() == this)
        Router::setBackend(nullptr);
    for (auto& e : m_stack)
        delete e.page.data();
}

QWidget* Navigator::build(const QString& name, const QVariant& argument)
{
    auto it = m_routes.constFind(name);
    if (it == m_routes.constEnd()) {
        qDebug().noquote() << "未知路由:" << name;
        return nullptr;
    }
    m_building = true;
    m_buildingArgument = argument;
    QWidget* page = (*it)();
    m_building = false;
    m_buildingArgument = QVariant();
    return page;
}

void Navigator::discard(Entry& e)
{
    if (e.page) {
        m_layout->removeWidget(e.page);
        e.page->hide();
        e.page->deleteLater();
    }
}

void Navigator::showTop()
{
    if (m_stack.isEmpty())
        return;
    QWidget* top = m_stack.last().page;
    if (top) {
        m_layout->setCurrentWidget(top);
        top->setFocus();
    }
    emit currentRouteChanged(m_stack.last().name);
}

void Navigator::push(const QString& name, const QVariant& argument, Router::ResultFn onResult)
{
    QWidget* page = build(name, argument);
    if (!page)
        return;
    m_layout->addWidget(page);
    m_stack.append(Entry { name, argument, page, std::move(onResult) });
    showTop();
}

void Navigator::pushBuilt(
    const QString& name, const QVariant& argument, const Router::PageFn& make, Router::ResultFn onResult)
{
    m_building = true;
    m_buildingArgument = argument;
    QObject* made = make ? make() : nullptr;
    m_building = false;
    m_buildingArgument = QVariant();
    auto* page = qobject_cast<QWidget*>(made);
    if (!page) {
        delete made;
        return;
    }
    m_layout->addWidget(page);
    m_stack.append(Entry { name, argument, page, std::move(onResult) });
    showTop();
}

void Navigator::replace(const QString& name, const QVariant& argument)
{
    QWidget* page = build(name, argument);
    if (!page)
        return;
    if (!m_stack.isEmpty()) {
        Entry old = m_stack.takeLast();
        discard(old);
    }
    m_layout->addWidget(page);
    m_stack.append(Entry { name, argument, page, {} });
    showTop();
}

void Navigator::replaceAll(const QString& name, const QVariant& argument)
{
    QWidget* page = build(name, argument);
    if (!page)
        return;
    while (!m_stack.isEmpty()) {
        Entry old = m_stack.takeLast();
        discard(old);
    }
    m_layout->addWidget(page);
    m_stack.append(Entry { name, argument, page, {} });
    showTop();
}

void Navigator::pop(const QVariant& result)
{
    if (m_stack.size() <= 1)
        return; // the last page stays; closing the window is the way out
    Entry top = m_stack.takeLast();
    discard(top);
    showTop();
    if (top.onResult)
        top.onResult(result);
}

QString Navigator::currentRoute() const
{
    return m_stack.isEmpty() ? QString() : m_stack.last().name;
}

QVariant Navigator::currentArguments() const
{
    if (m_building)
        return m_buildingArgument;
    return m_stack.isEmpty() ? QVariant() : m_stack.last().argument;
}

QWidget* Navigator::currentPage() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.last().page.data();
}

QStringList Navigator::routeStack() const
{
    QStringList out;
    for (const auto& e : m_stack)
        out << e.name;
    return out;
}
