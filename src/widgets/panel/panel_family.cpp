/*
 * Pairs each settings item with what it opens, matched by text key.
 */
#include "widgets/panel/panel_family.h"

QList<PanelSettingsEntry> withEntryActions(
    const QList<PanelSettingsItem>& items, const QList<PanelEntryAction>& actions)
{
    QList<PanelSettingsEntry> entries;
    for (const PanelSettingsItem& item : items) {
        PanelSettingsEntry entry { item, {} };
        // The search runs to the end, so of two actions with one key the later wins.
        for (const PanelEntryAction& a : actions)
            if (a.textKey == item.textKey)
                entry.activate = a.activate;
        // Checked in debug builds only.
        Q_ASSERT_X(entry.activate, "withEntryActions", qPrintable(item.textKey));
        entries << entry;
    }
    return entries;
}
