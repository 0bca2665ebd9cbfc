#pragma once

#include "services/device_command_request.h"
#include "widgets/panel/panel_family.h"

#include <QDialog>

#include <functional>

class MeasuringPanelBase;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

// The sampling-interval sheet of every template family, built from the
// family's SamplingCommand: a slider over its range in its steps, a typed
// entry (whole seconds, or with one decimal), the family's command with the
// interval in tenths, a 5 s wait for the device's confirmation, and the
// interval handed back to the panel once confirmed.
//
// A confirmation that is refused keeps the wait going; one after the time-out
// is ignored. When the frame cannot leave (broker down) the not-sent toast
// shows at once, no time-out is reported, and the sheet is ready again.
//
// What goes back is the interval the sheet shows (its title), which the typed
// entry only changes once edited: a typed entry that was rounded for display
// (2.5 s shown as 3) and confirmed unedited sends 3 s (30 tenths) and hands
// 2.5 s back.
class SamplingIntervalSheet : public QDialog
{
    Q_OBJECT
public:
    SamplingIntervalSheet(const SamplingCommand& command, double currentFrequency, QString deviceId,
        std::function<void(double)> onFrequencyChanged, QWidget* parent = nullptr);
    ~SamplingIntervalSheet() override;

    // The sheet of an open panel, with or without the template's page: the
    // control right checked (its toast, no sheet), the payload's tail taken
    // from the panel now, and the confirmed interval handed to the panel.
    // Null when refused.
    static SamplingIntervalSheet* openFor(
        const SamplingCommand& command, MeasuringPanelBase& core, QWidget* parent);

    double frequency() const { return m_frequency; }
    bool isWaiting() const { return m_isWaiting; }
    bool isManualInput() const { return m_isManualInput; }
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
    void onReply(DeviceCommandRequest::Verdict verdict);
    void refresh();

    SamplingCommand m_command;
    QString m_deviceId;
    std::function<void(double)> m_onFrequencyChanged;
    double m_frequency;
    bool m_isManualInput = false;
    bool m_isWaiting = false;
    DeviceCommandRequest* m_request;
    QLabel* m_title;
    QSlider* m_slider;
    QCheckBox* m_manual;
    QLineEdit* m_text;
    QPushButton* m_confirm;
};
