#pragma once

#include <QList>
#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

// Process-wide registry of long-lived controllers and services, keyed by type.
//
// put() runs the instance's onInit() (when it has one) before it returns, so the
// order of registration is the order in which onInit hooks run. remove() runs
// onClose() and destroys the instance. Tests install a fresh registry with
// Registry::resetInstance().
class Registry
{
public:
    Registry() = default;
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    static Registry& instance();
    // Replaces the process registry by an empty one (the old one is cleared first).
    static void resetInstance();

    template <class T> T* put(std::unique_ptr<T> object)
    {
        T* raw = object.get();
        remove<T>();
        Entry e;
        e.type = std::type_index(typeid(T));
        e.typeName = typeid(T).name();
        e.object = raw;
        e.destroy = [p = object.release()]() { delete p; };
        if constexpr (requires(T & t) { t.onClose(); })
            e.close = [raw]() { raw->onClose(); };
        m_entries.push_back(std::move(e));
        if constexpr (requires(T & t) { t.onInit(); })
            raw->onInit();
        return raw;
    }

    template <class T> T* find() const
    {
        for (const auto& e : m_entries)
            if (e.type == std::type_index(typeid(T)))
                return static_cast<T*>(e.object);
        return nullptr;
    }

    template <class T> bool isRegistered() const { return find<T>() != nullptr; }

    template <class T> bool remove()
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->type == std::type_index(typeid(T))) {
                Entry e = std::move(*it);
                m_entries.erase(it);
                if (e.close)
                    e.close();
                e.destroy();
                return true;
            }
        }
        return false;
    }

    // Removes every instance, the latest registered first.
    void clear();
    int size() const { return int(m_entries.size()); }
    // Mangled type names in registration order (for diagnostics and tests).
    QList<QString> typeNames() const;

private:
    struct Entry {
        std::type_index type = std::type_index(typeid(void));
        QString typeName;
        void* object = nullptr;
        std::function<void()> close;
        std::function<void()> destroy;
    };
    std::vector<Entry> m_entries;
};
