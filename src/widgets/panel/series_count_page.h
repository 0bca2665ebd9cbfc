#pragma once

#include "controllers/page_services.h"

#include <QString>
#include <QWidget>

class SeriesCountModel;
class QLabel;
class QPushButton;
class QSlider;

// The sizes a page set gives the series-count page: the desktop's pixels or
// the phone's scaled units.
struct SeriesCountPageLook {
    QString objectName;
    int margin = 16;
    int titleGap = 16; // between the title and the slider
    int buttonGap = 24; // between the slider's label and the button
    int titlePixels = 16;
    int sliderHeight = 0; // 0: the style's
    int buttonHeight = 44;
    QString buttonStyle = {}; // empty: the theme's
};

// The series-count page of a battery pack, over the other settings: a view
// of SeriesCountModel under a bar titled "set_series_count", the count as
// "current_series_count" over a slider (1 … 32) and its "series_count_label",
// and a confirm button ("setting_progress", disabled, while the device is
// asked); the page closes once the device took the count.
class SeriesCountPage : public QWidget
{
    Q_OBJECT
public:
    SeriesCountPage(
        QString deviceId, const SeriesCountPageLook& look, QWidget* parent, PageServices services);
    ~SeriesCountPage() override;

    SeriesCountModel* model() const { return m_model; }
    int seriesCount() const;
    bool isWaiting() const;
    QString titleText() const;
    QString sliderText() const;
    QSlider* slider() const { return m_slider; }
    QPushButton* confirmButton() const { return m_confirm; }

    // The slider's value, to the nearest whole number, limited to 1 … 32.
    void onSeriesChanged(double value);
    void onConfirm();

private:
    void refresh();

    SeriesCountModel* m_model;
    QLabel* m_title;
    QSlider* m_slider;
    QLabel* m_sliderLabel;
    QPushButton* m_confirm;
};
