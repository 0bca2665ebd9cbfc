#pragma once

#include "controllers/panel/template/panel_chart_model.h"

#include <QList>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class TimeSeriesChart;

// The phone's live charts: one chart per chart of the model's mobile frame,
// stacked, each in a shadowed box an equal share of 0.95 of the height, the
// room round the boxes and the family's gaps between them besides (the
// column scrolls where they outgrow it). Every draw is a new build: the
// charts take the frame's points (a straight line under two points, a
// monotonic curve from two unless the family draws straight segments) and
// their zoom and pan start over; startAfresh() makes the charts themselves
// anew (the trackball goes too). Without readings the whole area shows
// "no_data".
class MobilePanelChart : public QWidget
{
    Q_OBJECT
public:
    explicit MobilePanelChart(QWidget* parent = nullptr);
    ~MobilePanelChart() override;

    void draw(const PanelChartModel::MobileFrame& frame);
    void startAfresh();
    // The text without readings (empty: "no_data"), the bounds of a
    // chart's height (max 0: none) and the text's size in design units (0:
    // 16).
    void setLook(const QString& emptyKey, int minHeight, int maxHeight, int emptyTextSize = 0);
    // The text of one chart that has readings but no point to draw (empty:
    // "no_data"); from the next draw.
    void setNoPointsKey(const QString& key);
    // The charts' room round their axes (-1: the chart's own); from the next draw.
    void setChartMargin(int margin);
    // The room between two charts' frames in design units (0 at first).
    void setGap(int gap);

    const QList<TimeSeriesChart*>& charts() const { return m_charts; }
    QLabel* emptyText() const { return m_empty; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void fitHeights();
    void applyTheme();

    QVBoxLayout* m_column;
    QScrollArea* m_scroll;
    QLabel* m_empty;
    QList<TimeSeriesChart*> m_charts;
    // What each chart's options were made for; options change only with it.
    QList<QString> m_made;
    QString m_emptyKey = QStringLiteral("no_data");
    QString m_noPointsKey;
    int m_chartMargin = -1;
    int m_minHeight = 80;
    int m_maxHeight = 0;
    int m_emptyTextSize = 0;
};
