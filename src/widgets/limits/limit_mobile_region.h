#pragma once

#include "controllers/limits/limit_family.h"
#include "models/device_model.h"
#include "widgets/limits/limit_live_rows.h"
#include "widgets/limits/limit_page_family.h"

#include <QList>

#include <functional>
#include <optional>

class LimitController;
class LimitSelect;
class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QStackedWidget;

// The phone's channel region of a family's tabs (the controller's family's,
// or as the page adjusted them): its hint lines, a row of tabs of equal
// width (none for one tab) and one panel area holding every tab's panel,
// showing only the controller's selected one. A panel holds one live upper
// and lower row per column of its tab, found by the family's tab rule. A
// tap on a tab only selects it: the rows and texts of every panel stay as
// they are, and every panel is refreshed, hidden ones included, so a late
// load fills them all. Without rows the panels are empty while hints and
// tabs stay.
class LimitMobileChannelTabs : public LimitChannelRegion
{
    Q_OBJECT
public:
    LimitMobileChannelTabs(LimitController& controller, const QList<LimitTab>& tabs, QWidget* parent);
    void refresh() override;
    // Puts `side` at the header's right, beside the hint lines.
    void placeBesideHints(QWidget* side);

    QList<QAbstractButton*> tabs() const { return m_tabs; }
    QStackedWidget* panelArea() const { return m_area; }
    // Every panel's live rows, panel by panel, column by column, upper before lower.
    QList<LimitLiveRowView*> rows() const { return m_rows; }
    QList<LimitLiveRowView*> panelRows(int panel) const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QHBoxLayout* buildTabLine(const QList<LimitTab>& tabs);
    QWidget* buildPanel(const LimitTab& tab, int panel);
    QWidget* buildColumn(const LimitTabColumn& column, int panel, QWidget* parent);
    void showSelected();
    void fitTabLabels();
    void fitHints();

    LimitController& m_controller;
    QHBoxLayout* m_header = nullptr;
    QList<QAbstractButton*> m_tabs;
    QList<QLabel*> m_hints;
    QStackedWidget* m_area = nullptr;
    QList<QWidget*> m_panelBodies;
    QList<LimitLiveRowView*> m_rows;
    QList<int> m_panelOf; // the panel of each row
    QList<int> m_columnsOf; // the columns of each panel
};

// The phone multimeters' gear section, in the channel tabs' frame and look:
// the caption "gear_selection" over a drop-down of the family's gears (its
// two gear lists, left then right, each named as its rows store it), and
// under it the panel area with the live upper and lower rows of the first
// row of the selected gear code. The list shows its hint and the panel is
// empty while no row has that code; the list offers every gear even then.
// Picking a gear only moves the selection: each gear keeps its own row and
// texts, and a save sends the gear shown.
class LimitMobileGearSection : public LimitChannelRegion
{
    Q_OBJECT
public:
    LimitMobileGearSection(LimitController& controller, QWidget* parent);
    void refresh() override;

    QLabel* caption() const { return m_caption; }
    LimitSelect* gearList() const { return m_gears; }
    QWidget* panelArea() const { return m_area; }
    // The shown gear's upper and lower row; none while the panel is empty.
    QList<LimitLiveRowView*> liveRows() const { return m_rows; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void showGear();

    LimitController& m_controller;
    QLabel* m_caption = nullptr;
    LimitSelect* m_gears = nullptr;
    QWidget* m_area = nullptr;
    QWidget* m_body = nullptr;
    int m_shownRow = -2; // the row whose editors the panel holds
    QList<LimitLiveRowView*> m_rows;
};

// The phone's channel-region factories a family's page descriptor takes.
namespace LimitMobileRegions
{
using Factory = std::function<LimitChannelRegion*(
    LimitController& controller, const std::optional<DeviceModel>& device, QWidget* parent)>;
// The family's tabs, given to `adjust` with the page's device first where it changes them.
Factory tabs(
    std::function<void(QList<LimitTab>& tabs, const std::optional<DeviceModel>& device)> adjust = {});
// The multimeters' gear list over the selected gear's two rows.
Factory gears();
}
