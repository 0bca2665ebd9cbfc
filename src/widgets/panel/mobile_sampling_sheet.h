#pragma once

#include "controllers/panel/template/sampling_command.h"

#include <QPointer>
#include <QWidget>

class BottomSheet;
class MeasuringPanelBase;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class SamplingIntervalModel;

// The phone's sampling-interval sheet: a bottom sheet over a host page, a
// view of the family's SamplingIntervalModel (slider, typed entry, confirm,
// the wait for the device). It closes once the device confirmed, after the
// model handed the interval back; closing it otherwise ends the wait, so a
// later reply changes nothing.
class MobileSamplingSheet : public QWidget
{
    Q_OBJECT
public:
    // Takes the model over; open() shows the sheet over `host`.
    MobileSamplingSheet(SamplingIntervalModel* model, QWidget* host);
    ~MobileSamplingSheet() override;

    // The family's sheet for an open panel, opened over `host`; null, with
    // the guard's toast, when the device may not be controlled.
    static MobileSamplingSheet* openFor(
        const SamplingCommand& command, MeasuringPanelBase& core, QWidget* host);

    void open();
    void close();
    bool isOpen() const;

    SamplingIntervalModel* model() const { return m_model; }
    QLabel* title() const { return m_title; }
    QSlider* slider() const { return m_slider; }
    QCheckBox* manualBox() const { return m_manual; }
    QLineEdit* textField() const { return m_text; }
    QLabel* unitLabel() const { return m_unit; }
    QPushButton* confirmButton() const { return m_confirm; }

signals:
    void closed();

private:
    // The check box, the typed entry and its unit.
    QHBoxLayout* buildEntryRow(const SamplingCommand& command);
    void follow();
    void refresh();

    QPointer<QWidget> m_host;
    QPointer<BottomSheet> m_sheet;
    SamplingIntervalModel* m_model;
    QLabel* m_title;
    QSlider* m_slider;
    QCheckBox* m_manual;
    QLineEdit* m_text;
    QLabel* m_unit;
    QPushButton* m_confirm;
};
