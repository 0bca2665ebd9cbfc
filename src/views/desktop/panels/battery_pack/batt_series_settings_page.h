#pragma once

#include "controllers/page_services.h"

#include <QWidget>

class SeriesCountModel;
class QLabel;
class QPushButton;
class QSlider;

// The series-count page of a battery pack, opened from the other settings: a
// view of SeriesCountModel, the count on a slider (1 … 32) under its title
// and a confirm button; the page closes once the device took the count.
class BattSeriesSettingsPage : public QWidget
{
    Q_OBJECT
public:
    explicit BattSeriesSettingsPage(QString deviceId, QWidget* parent, PageServices services);
    ~BattSeriesSettingsPage() override;

    SeriesCountModel* model() const { return m_model; }
    int seriesCount() const;
    bool isWaiting() const;
    QString titleText() const;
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
