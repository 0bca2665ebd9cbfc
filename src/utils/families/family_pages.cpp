#include "utils/families/family_pages.h"

#include "utils/families/family_catalogue.h"

namespace FamilyPageTable
{

namespace
{

QList<FamilyPages> makeRows()
{
    const QList<PageKind> all { PageKind::LivePanel, PageKind::History, PageKind::Limits };
    // Panels of their own without a stored history or limits: the signal
    // source and the relay are driven, not measured; the serial module's
    // records are reached from its own panel.
    const QList<PageKind> panelOnly { PageKind::LivePanel };
    return {
        { QStringLiteral("multimeter_no_lcd"), all },
        { QStringLiteral("multimeter_colour_screen"), all },
        { QStringLiteral("multi_channel_dc"), all },
        { QStringLiteral("single_voltage_d3"), all },
        { QStringLiteral("single_voltage_a3"), all },
        { QStringLiteral("dc"), all },
        { QStringLiteral("transmitter"), all },
        { QStringLiteral("battery_pack"), all },
        { QStringLiteral("single_phase_ac"), all },
        { QStringLiteral("three_phase_ac"), all },
        { QStringLiteral("three_phase_ac_a9"), all },
        { QStringLiteral("temperature_two_channel"), all },
        { QStringLiteral("temperature_humidity"), all },
        { QStringLiteral("signal_source"), panelOnly },
        { QStringLiteral("relay"), panelOnly },
        { QStringLiteral("serial"), panelOnly },
        // Any other code: the "other" panel, and a limit page saying the
        // code's limits are still to come.
        { QStringLiteral("unknown"), { PageKind::LivePanel, PageKind::Limits } },
    };
}

}

const QList<FamilyPages>& rows()
{
    static const QList<FamilyPages> r = makeRows();
    return r;
}

const FamilyPages* find(const QString& familyId)
{
    for (const FamilyPages& row : rows())
        if (row.familyId == familyId)
            return &row;
    return nullptr;
}

const FamilyPages& forModel(const QString& modelCode)
{
    if (const FamilyPages* row = find(FamilyCatalogue::forModel(modelCode).id))
        return *row;
    return *find(FamilyCatalogue::fallback().id);
}

QString familyFor(const QString& modelCode, PageKind kind)
{
    const FamilyPages& own = forModel(modelCode);
    if (own.has(kind))
        return own.familyId;
    const FamilyPages* fallback = find(FamilyCatalogue::fallback().id);
    return fallback->has(kind) ? fallback->familyId : QString();
}

QString kindName(PageKind kind)
{
    switch (kind) {
    case PageKind::LivePanel:
        return QStringLiteral("live_panel");
    case PageKind::History:
        return QStringLiteral("history");
    case PageKind::Limits:
        return QStringLiteral("limits");
    }
    return QString();
}

}
