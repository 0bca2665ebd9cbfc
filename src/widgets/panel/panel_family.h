#pragma once

#include "controllers/panel/template/panel_core_family.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/icons.h"

#include <QHash>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DeviceModel;
struct PageServices;
class MeasuringPanelBase;
class MeasuringPanelView;
class OtherSettingsPage;
class QWidget;

// The family's measurement cards under the top bar; redrawn from the core at
// every page redraw.
class PanelCardsView;

// What one device family changes in the measuring-panel template. A family
// panel is this descriptor plus its own few views (cards, device tools): the
// logic half (PanelCoreFamily) drives the live core, list, marking, CSV, the
// sampling command and the other-settings items; this view half adds what
// only the widgets need: what the settings items open, the cards, the chart
// options, the frame and the pages the top bar pushes.

// A family entry at the top of the other-settings list: the core's item
// with what it opens. The page takes the rows, their guards and warnings from
// the core's settingsItems (PanelSettingsModel) and only what they open from here.
struct PanelSettingsEntry : PanelSettingsItem {
    std::function<void(OtherSettingsPage& page)> activate;
};

// What a settings item opens, by the item's text key.
struct PanelEntryAction {
    QString textKey;
    std::function<void(OtherSettingsPage& page)> activate;
};

// The family's settings items, in their order, each with its action (every
// item needs one).
QList<PanelSettingsEntry> withEntryActions(
    const QList<PanelSettingsItem>& items, const QList<PanelEntryAction>& actions);

// How the chart panel shows the quantities. Toggle: one chart of the
// quantity chosen in the header. Stacked: one chart per quantity, one above
// the other; Combined: one chart with every quantity's series. Stacked and
// Combined charts stand in a vertical scroll area under a static legend
// header, each chart heightFactor × B high, B being 1.1 × the height the
// area has (420 before it has one).
struct PanelChartLayout {
    enum class Kind { Toggle, Stacked, Combined };
    Kind kind = Kind::Toggle;
    double heightFactor = 0.45;
};

struct PanelFamily : PanelCoreFamily {
    // How the chart of a quantity looks, given the open panel (the trackball
    // of a family may follow the newest reading); empty: the chart's defaults.
    // The chart takes new options when the quantity, the trackball's unit or
    // its decimals, or the value labels' unit change. A combined chart takes the options of quantity 0.
    std::function<ChartOptions(int quantity, const MeasuringPanelBase& core)> chartOptions;
    // What the toggle chart's values are multiplied by before they are drawn
    // (a multimeter's mV readings drawn in the V its card shows); empty: 1.
    std::function<double(const MeasuringPanelBase& core)> chartValueScale;
    PanelChartLayout chartLayout;
    // The quantity whose first series spans the chart's time window (the
    // battery pack's total voltage, whichever quantity is drawn); none: the
    // drawn one.
    std::optional<int> windowQuantity;

    // Other-settings page: the core's settingsItems with their actions.
    QList<PanelSettingsEntry> settingsEntries;
    // Runs when the user leaves the other-settings page and the panel is
    // still open (a family that queries the device again then).
    std::function<void(MeasuringPanelBase& core)> onOtherSettingsClosed;

    // Views of the family: the measurement cards and the cloud-history page
    // that the top bar pushes.
    std::function<PanelCardsView*(QWidget* parent)> makeCards;
    std::function<QWidget*(const DeviceModel& device, const PageServices& services, QWidget* parent)>
        makeCloudDataPage;
    // The chart panel's header of a family with one quantity ("waveform_chart
    // - DC Voltage"), shown without the quantity toggle; empty: the
    // "waveform_chart" title and the toggle.
    std::function<QString()> chartTitle;
    // The quantity toggle's icon before a segment's name, by quantity key,
    // drawn in the segment's text colour; a quantity without one has none.
    QHash<QString, Icons::Kind> toggleIcons;
    // The least width of a toggle segment (a longer name widens it).
    int toggleMinWidth = 80;
    // The one chart's share of the height under its header (the rest
    // blank); 1: all of it.
    double chartShare = 1.0;
    // A "refresh" button beside the chart's title that starts the chart
    // afresh (zoom, pan and trackball reset; the buffer stays).
    bool chartRefreshButton = false;
    // A thin line between the chart's header and the chart, as the
    // template's header strip draws it; a family whose header stands
    // otherwise turns it off.
    bool chartHeaderDivider = true;
    // The room round the chart's text while no reading is buffered, in place
    // of the template's 32 (that text at 16; readings that give no point
    // keep the chart's own 14).
    int chartNoReadingsPadding = 0;
    // The least height of the chart: a family whose cards are tall in a
    // narrow window lets the chart give way to them at the smallest window.
    int chartMinimumHeight = 200;
    // A frame of the family's own in place of the template's top bar, cards,
    // share-expiry line and button row: made once with the panel, it is
    // handed the row holding the chart and the list, lays it out with its
    // own header and controls, and is attached and refreshed as the cards
    // are. Empty: the template's frame.
    std::function<PanelCardsView*(MeasuringPanelView& panel, QWidget* chartAndList)> makeFrame;
    // The chart and the list with their header lines (title, quantity
    // toggle, refresh, quick-to-top); without, each is its bare view.
    bool chartListHeaders = true;
    // The top bar's network item for a connection of an unknown type: the
    // Wi-Fi one (router, "MAC IP"), or, without, none.
    bool unknownConnectionAsWifi = false;
    // The network item stands among the top bar's status items, before the
    // reading's time, rather than after the device's name.
    bool networkAmongStatusItems = false;
    // The list's cell texts in this many pixels, each cell wrapped within its
    // column and each row as high as its lines (a list that fits its width
    // keeps them on one line); 0: the application's type on one line.
    int listCellPixels = 0;
    // Above 0: the list's cells and headers stand this far in from their
    // column's left edge and each fixed column is its width and this gap
    // (the last one the gap after it too), so the table's sides and the
    // columns' contents stand the gap apart (12 for every live panel's
    // list); 0: the style's own margins.
    int listColumnGap = 12;
    // The list's box stands this far in from its card's left and right
    // sides (8 above and below whatever the family).
    int listSideMargin = 8;
};
