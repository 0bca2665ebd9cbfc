#pragma once

#include "controllers/limits/limit_family.h"
#include "models/device_model.h"
#include "widgets/limits/limit_live_rows.h"
#include "widgets/limits/limit_page_family.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class LimitController;
class QAbstractButton;
class QStackedWidget;

// One column of a phone limit panel: the upper and the lower live row of one
// quantity, kept under keyPrefix + "_upper" / "_lower", writing the rows
// `rows` gives (the first is shown; with chips, one chip per row).
struct LimitMobileColumn {
    QString keyPrefix;
    QString unit;
    std::function<QList<int>(const LimitController&)> rows;
    QStringList chips = {};
    QString captionKey = {}; // a title over the column, for panels of two
};

// One tab of the phone's channel region and the panel it shows.
struct LimitMobilePanel {
    QString tabKey; // translation key of the tab's label
    QList<LimitMobileColumn> columns;
};

// Which rows a panel edits.
namespace LimitMobileRows
{
// The row at `position`, the first when there are fewer; none without rows.
std::function<QList<int>(const LimitController&)> atPosition(int position);
// The row of that stored name, else the row at `position` as above.
std::function<QList<int>(const LimitController&)> named(const QString& channelName, int position);
// The row named as the translated key reads now, else the row at `position`.
std::function<QList<int>(const LimitController&)> translated(const QString& titleKey, int position);
// The rows of those stored names, in order; a missing name gives -1.
std::function<QList<int>(const LimitController&)> group(const QStringList& channelNames);
// A three-phase meter's quantity groups as one panel each, chips on the phone's switches.
QList<LimitMobilePanel> groupPanels(const QList<LimitGroup>& groups);
// One panel per row, kept under the row's stored name, editing the row of
// that name else the row at its position; tab labels from `tabKeys` where
// given, else the rows' title keys.
QList<LimitMobilePanel> rowPanels(const QList<LimitRow>& rows, const QStringList& tabKeys = {});
}

// The phone's channel-region factories a family's page descriptor takes.
namespace LimitMobileRegions
{
using Factory = std::function<LimitChannelRegion*(
    LimitController& controller, const std::optional<DeviceModel>& device, QWidget* parent)>;
// Hint lines over tabs of the panels, which may depend on the page's device.
Factory tabs(
    QStringList hintKeys, std::function<QList<LimitMobilePanel>(const std::optional<DeviceModel>&)> panels);
// The multimeters' gear list over the selected gear's two rows.
Factory gears();
}

// The phone's channel region: hint lines, a row of tabs of equal width
// (none for one panel) and one panel area of fixed height holding every
// panel, showing only the selected one. A tap on a tab only selects it:
// the rows and texts of every panel stay as they are, and every panel is
// refreshed, hidden ones included, so a late load fills them all. Without
// rows the panels are empty while hints and tabs stay.
class LimitMobileChannelTabs : public LimitChannelRegion
{
    Q_OBJECT
public:
    LimitMobileChannelTabs(LimitController& controller, const QStringList& hintKeys,
        const QList<LimitMobilePanel>& panels, QWidget* parent);
    void refresh() override;

    int selectedIndex() const { return m_selected; }
    void select(int index);
    QList<QAbstractButton*> tabs() const { return m_tabs; }
    QStackedWidget* panelArea() const { return m_area; }
    // Every panel's live rows, panel by panel, upper before lower.
    QList<LimitLiveRowView*> rows() const { return m_rows; }
    QList<LimitLiveRowView*> panelRows(int panel) const;
    // The phone's look of a live row: 80 × 30 field, always editable.
    static LimitLiveRowView::Look rowLook(const QString& hint = QStringLiteral("0.000"));

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    LimitController& m_controller;
    QList<QAbstractButton*> m_tabs;
    QStackedWidget* m_area = nullptr;
    QList<QWidget*> m_panelBodies;
    QList<LimitLiveRowView*> m_rows;
    QList<int> m_panelOf; // the panel of each row
    int m_selected = 0;
};
