#pragma once

#include "widgets/panel/panel_family.h"

#include <QDialog>

#include <functional>

class MeasuringPanelBase;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;
class SamplingIntervalModel;

// The sampling-interval sheet of every template family: a view of its
// SamplingIntervalModel, which holds the flow (the slider and typed rules,
// the payload, the wait and the verdict). Each editor writes its field to the
// model and is updated from the model's change under a QSignalBlocker; the
// sheet closes once the model is accepted, and closing it stops the wait.
class SamplingIntervalSheet : public QDialog
{
    Q_OBJECT
public:
    // Takes the model over.
    explicit SamplingIntervalSheet(SamplingIntervalModel* model, QWidget* parent = nullptr);
    SamplingIntervalSheet(const SamplingCommand& command, double currentFrequency, QString deviceId,
        std::function<void(double)> onFrequencyChanged, QWidget* parent = nullptr);
    ~SamplingIntervalSheet() override;

    // The sheet of an open panel, with or without the template's page (see
    // SamplingIntervalModel::forPanel). Null when refused.
    static SamplingIntervalSheet* openFor(
        const SamplingCommand& command, MeasuringPanelBase& core, QWidget* parent);

    SamplingIntervalModel* model() const { return m_model; }
    double frequency() const;
    bool isWaiting() const;
    bool isManualInput() const;
    QString titleText() const;
    QString typedText() const;

    void onSliderChanged(double seconds);
    void setManualInput(bool manual);
    void onTextChanged(const QString& text);
    void onConfirm();

    QSlider* slider() const { return m_slider; }
    QLineEdit* textField() const { return m_text; }
    QPushButton* confirmButton() const { return m_confirm; }

private:
    // The constructor's steps, top to bottom, then the editors following the model.
    void addTitle(QVBoxLayout* column);
    void addSlider(QVBoxLayout* column);
    void addTypedRow(QVBoxLayout* column);
    void addButtons(QVBoxLayout* column);
    void followModel();
    void refresh();

    SamplingIntervalModel* m_model;
    QLabel* m_title;
    QWidget* m_sliderGap = nullptr;
    QSlider* m_slider;
    QCheckBox* m_manual;
    QLineEdit* m_text;
    QPushButton* m_confirm;
};
