#include "platform/registry.h"

namespace
{
std::unique_ptr<Registry> s_registry;
}

Registry::~Registry()
{
    clear();
}

Registry& Registry::instance()
{
    if (!s_registry)
        s_registry = std::make_unique<Registry>();
    return *s_registry;
}

void Registry::resetInstance()
{
    if (s_registry)
        s_registry->clear();
    s_registry = std::make_unique<Registry>();
}

void Registry::clear()
{
    while (!m_entries.empty()) {
        Entry e = std::move(m_entries.back());
        m_entries.pop_back();
        if (e.close)
            e.close();
        e.destroy();
    }
}

QList<QString> Registry::typeNames() const
{
    QList<QString> names;
    for (const auto& e : m_entries)
        names << e.typeName;
    return names;
}
