#pragma once

#include "controllers/page_services.h"
#include "utils/families/family_pages.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

class DeviceModel;
class QWidget;
struct PanelFamily;

// What a page set builds for one page kind of one family: the page's class
// name and its factory, handed the device of the route and the services the
// page reaches (the route page takes them from the registry; a test or
// another page set hands in its own).
struct PageFactory {
    QString pageClass;
    std::function<QWidget*(const DeviceModel& device, const PageServices& services, QWidget* parent)> make;
    // The measuring-panel descriptor of a live panel on that template; null
    // for the other pages and the panels of their own.
    const PanelFamily* panelFamily = nullptr;
};

// The factories of one page set (desktop or mobile), keyed by page kind and
// family id; which family a model code's page comes from is the core's
// FamilyPageTable.
class PageSet
{
public:
    void add(PageKind kind, const QString& familyId, PageFactory factory);
    // Null when the set has no factory for the pair.
    const PageFactory* find(PageKind kind, const QString& familyId) const;
    // The factory of the page of `kind` the model code opens; null when the
    // code has no such page.
    const PageFactory* resolve(PageKind kind, const QString& modelCode) const;
    // Every (kind, family id) pair with a factory.
    QList<std::pair<PageKind, QString>> keys() const;

private:
    QHash<std::pair<int, QString>, PageFactory> m_factories;
};

namespace PageFactories
{

// A page built from the device the route carried, and the services when the
// page reaches any (a constructor taking them after its parent).
template <class Page> PageFactory devicePage(const char* pageClass, const PanelFamily* panelFamily = nullptr)
{
    return { QString::fromLatin1(pageClass),
        [](const DeviceModel& device, const PageServices& services, QWidget* parent) -> QWidget* {
            if constexpr (std::is_constructible_v<Page, const DeviceModel&, QWidget*, const PageServices&>)
                return new Page(device, parent, services);
            else
                return new Page(device, parent);
        },
        panelFamily };
}

}
