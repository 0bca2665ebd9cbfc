#pragma once

#include <QList>
#include <QString>

// Which pages a device family has, one row per family of the catalogue keyed
// by its id. The path from a model code to a page is: code → family (the
// catalogue, exact comparison) → the kind of page asked for → the factory a
// page set (desktop, mobile) registered for that kind and family. No page set
// repeats a model-code table of its own.
enum class PageKind {
    LivePanel, // the live panel of "/measurement_panel"
    History, // the cloud-history page a live panel's top bar pushes
    Limits, // the alarm-limit page of "/set_exceed_limits"
};

struct FamilyPages {
    QString familyId; // DeviceFamily::id
    QList<PageKind> kinds;
    bool has(PageKind kind) const { return kinds.contains(kind); }
};

namespace FamilyPageTable
{

// Every family of the catalogue, the fallback ("unknown") last.
const QList<FamilyPages>& rows();
// The row of a family id; null for an id outside the table.
const FamilyPages* find(const QString& familyId);
// The row of the model code's family; the fallback's row for a code outside the catalogue.
const FamilyPages& forModel(const QString& modelCode);
// The family whose page of `kind` a model code opens: its own family when it
// has that kind, else the fallback family when the fallback has it (the
// "other" live panel and the under-development limit page), else empty (no
// such page: a relay has no cloud history).
QString familyFor(const QString& modelCode, PageKind kind);
// "live_panel", "history", "limits": for test output and logs.
QString kindName(PageKind kind);

}
