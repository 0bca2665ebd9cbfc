#pragma once

#include <QList>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>

// The change notice of a send list (the dialogs follow it).
class SendListSignals : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed();
};

// One send list of a bus terminal, kept in the preference store as a list of
// JSON texts, one per entry, in list order. Item has toJson() and a static
// fromJson(text) -> optional<Item>, and compares with ==.
//
// Loading: an absent or empty stored list gives the defaults, which are not
// written until the list changes; stored entries that cannot be decoded are
// skipped. Every change writes the whole list at once. Without a store (not
// open yet, or a key that may not be used) the list lives in memory only.
template <typename Item> class SendListStore : public SendListSignals
{
public:
    explicit SendListStore(QObject* parent = nullptr)
        : SendListSignals(parent)
    {
    }

    // `key` empty: nothing is read or written.
    void load(QSettings* store, const QString& key, const QList<Item>& defaults)
    {
        m_store = key.isEmpty() ? nullptr : store;
        m_key = key;
        m_items.clear();
        if (m_store) {
            for (const QString& text : m_store->value(m_key).toStringList())
                if (auto item = Item::fromJson(text))
                    m_items.append(*item);
        }
        if (m_items.isEmpty())
            m_items = defaults;
        emit changed();
    }

    const QList<Item>& items() const { return m_items; }
    bool contains(const Item& item) const { return m_items.contains(item); }

    // Appends an entry the list does not hold yet; false when it does.
    bool add(const Item& item)
    {
        if (contains(item))
            return false;
        m_items.append(item);
        save();
        return true;
    }
    void removeAt(int index)
    {
        if (index < 0 || index >= m_items.size())
            return;
        m_items.removeAt(index);
        save();
    }
    void clear()
    {
        m_items.clear();
        save();
    }

private:
    void save()
    {
        if (m_store) {
            QStringList texts;
            texts.reserve(m_items.size());
            for (const Item& item : m_items)
                texts << item.toJson();
            m_store->setValue(m_key, texts);
        }
        emit changed();
    }

    QSettings* m_store = nullptr;
    QString m_key;
    QList<Item> m_items;
};
