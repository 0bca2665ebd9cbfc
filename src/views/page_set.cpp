/*
 * Keeps page factories in a hash keyed by page kind and family id, and finds them by family or,
 * through FamilyPageTable, by model code.
 */
#include "views/page_set.h"

void PageSet::add(PageKind kind, const QString& familyId, PageFactory factory)
{
    // Adding the same pair again replaces its factory.
    m_factories.insert({ int(kind), familyId }, std::move(factory));
}

const PageFactory* PageSet::find(PageKind kind, const QString& familyId) const
{
    const auto it = m_factories.constFind({ int(kind), familyId });
    // The pointer aims into the hash, so a later add may invalidate it.
    return it == m_factories.constEnd() ? nullptr : &it.value();
}

const PageFactory* PageSet::resolve(PageKind kind, const QString& modelCode) const
{
    const QString familyId = FamilyPageTable::familyFor(modelCode, kind);
    return familyId.isEmpty() ? nullptr : find(kind, familyId);
}

QList<std::pair<PageKind, QString>> PageSet::keys() const
{
    QList<std::pair<PageKind, QString>> out;
    for (auto it = m_factories.constBegin(); it != m_factories.constEnd(); ++it)
        out.append({ PageKind(it.key().first), it.key().second });
    return out;
}
