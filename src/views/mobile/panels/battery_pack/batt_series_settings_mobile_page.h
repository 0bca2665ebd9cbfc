#pragma once

#include "controllers/page_services.h"

#include <QWidget>

class SeriesCountModel;
class QLabel;
class QPushButton;
class QSlider;

// The phone's series-count page of a battery pack, over the other settings:
// a view of SeriesCountModel in sizes scaled to the screen, the count over a
// slider (1 … 32) and a confirm button tall enough for a finger; the page
// closes once the device took the count.
class BattSeriesSettingsMobilePage : public QWidget
{
    Q_OBJECT
public:
    BattSeriesSettingsMobilePage(QString deviceId, QWidget* parent, PageServices services);
    ~BattSeriesSettingsMobilePage() override;

    SeriesCountModel* model() const { return m_model; }
    QString titleText() const;
    QString sliderText() const;
    QSlider* slider() const { return m_slider; }
    QPushButton* confirmButton() const { return m_confirm; }

private:
    void refresh();

    SeriesCountModel* m_model;
    QLabel* m_title;
    QSlider* m_slider;
    QLabel* m_sliderLabel;
    QPushButton* m_confirm;
};
