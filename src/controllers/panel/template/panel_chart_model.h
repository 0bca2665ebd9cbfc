#pragma once

#include "controllers/panel/template/chart_data_point.h"
#include "controllers/panel/template/marked_measurement.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_series_cache.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class MeasuringPanelBase;

// The chart of a live panel without its widgets: which quantity is drawn,
// the series cache, the time window and when the chart starts afresh. A view
// draws the frame this hands it and resets its zoom, pan and trackball on
// windowReset(); a desktop chart widget and a mobile one bind alike.
//
//   layout     charts                         quantity drawn
//   Toggle     one                            the selected one, or the first shown
//                                             one when the settings hide it (then the
//                                             family's chartQuantity rule)
//   Stacked    one per quantity               each its own
//   Combined   one, every quantity's series   all
//
// The window spans the first series of the drawn quantity, or of the one the
// family names (its points only; without any, the last minute before now).
// The cache is rebuilt at a throttled redraw that follows a reading or a trim,
// and whenever a frame is asked of a cache that no longer matches the buffer.
class PanelChartModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int selectedChannel READ selectedChannel NOTIFY selectedChannelChanged)
public:
    enum class Layout { Toggle, Stacked, Combined };

    // One drawn series: the label its points were made with, its colour.
    struct Series {
        QString name;
        quint32 argb = 0;
        QList<ChartDataPoint> points;
    };
    // What the charts show at one refresh.
    struct Frame {
        // No reading buffered: each chart shows its empty state, and the
        // charts after the first are hidden.
        bool hasReadings = false;
        // False: leave the charts as they are (nothing to draw from yet).
        bool draws = false;
        int channel = 0; // the quantity the toggle chart draws; 0 for the others
        QDateTime start;
        QDateTime end;
        // One list per chart, in chart order.
        QList<QList<Series>> charts;
    };

    // The phone's charts: one per quantity the settings show that has points
    // (two channels each on a D7: three charts of two series), each with its
    // own value range, from the newest mobileRecords entries, not thinned.
    struct MobileChart {
        int quantity = 0;
        QList<Series> series;
        PanelChartValues values;
        // The value axis (valueWindow of the points); none: the chart's own
        // automatic range.
        std::optional<std::pair<double, double>> valueRange;
        // The family's own axis: valueRange stands as it is whatever part of
        // the window is shown (a window follows the points drawn).
        bool fixedAxis = false;
        // A legend under a chart of one series too.
        bool legend = false;
        // The trackball's time line first for one series too.
        bool timeFirst = false;
        // Drawn per pixel column (PanelPlatformRules::chartThinsToWidth).
        bool thinsToWidth = false;
        // The fixed axis's label steps: about its span ÷ this.
        int valueIntervals = 4;
        // Shows the newest this many seconds; 0: the whole.
        int trailingSeconds = 0;
    };
    struct MobileFrame {
        bool hasReadings = false;
        // The oldest and the newest drawn entry's time.
        QDateTime start;
        QDateTime end;
        QList<MobileChart> charts;
        bool straight = false; // the family's rule: straight segments only
        int tooltipInset = 0; // the family's trackball inset; 0: the chart's own
    };
    static constexpr int mobileRecords = 2000;

    // windowQuantity: the quantity whose first series spans the window
    // whatever is drawn; none: the drawn one.
    PanelChartModel(MeasuringPanelBase& core, Layout layout, std::optional<int> windowQuantity = std::nullopt,
        QObject* parent = nullptr);
    ~PanelChartModel() override;

    Layout layout() const { return m_layout; }
    int selectedChannel() const { return m_selectedChannel; }
    // Chooses the quantity; true when it changed (the chart starts afresh
    // then, its hidden series shown again).
    bool selectChannel(int channel);
    // The quantity drawn (see the table above).
    int effectiveChannel() const;
    // The quantities the toggle offers: the shown ones, else the first.
    QList<int> toggleChannels() const;
    // The entry of toggleChannels() that shows as chosen.
    int highlightedToggle() const;

    const PanelSeriesCache& cache() const { return m_cache; }
    // A throttled redraw: the cache is rebuilt when a reading was taken or
    // the buffer was trimmed since it was made.
    void noteRedraw();
    // Any other change of the page's state: a trim makes the cache stale.
    void noteStateChanged();
    // The charts' content now (rebuilding a stale cache).
    Frame frame();
    // The phone's charts now (nothing is cached between builds).
    MobileFrame mobileFrame() const;
    static MobileFrame mobileFrame(const PanelCoreFamily& family,
        const std::vector<MarkedMeasurement>& buffer, const DeviceSettings& settings);
    // The value axis of one chart's values from lo to hi: 10 % of the span
    // beyond both ends, or, when the span is below max(0.5, 2 % of |mid|),
    // that least span centred on the mid; (0, 1) without values.
    static std::pair<double, double> valueWindow(double lo, double hi);
    // A value axis out to the multiples of 8 around lo and hi; when both
    // fall on one multiple of 8, 8 further both ways, so the axis keeps a span.
    static std::pair<double, double> multiplesOf8(double lo, double hi);

    // The chart starts afresh (a refresh button): zoom, pan and trackball
    // reset; the buffer stays.
    void startAfresh();

signals:
    void selectedChannelChanged();
    // Zoom, pan and trackball go back to the whole window: the buffer was
    // emptied by the family's reset key, or startAfresh() ran.
    void windowReset();

private:
    void rebuild();
    QList<Series> seriesOf(int quantity, bool numberedNames) const;

    MeasuringPanelBase& m_core;
    Layout m_layout;
    std::optional<int> m_windowQuantity;
    PanelSeriesCache m_cache;
    int m_selectedChannel = 0;
    qint64 m_cachedCount = -1; // readings taken when the cache was made
};
