#pragma once

#include <QWidget>

class CloudSerialDataController;
class DeviceModel;
class LanguageController;
class MobileRecordFrame;
class QPlainTextEdit;
class ToggleSwitch;

// The phone page of one device's stored serial bytes: the record frame with
// the hex and time switches and the 5000-record note in its panel, and the
// text of the last query as selectable monospace text in its data box (empty
// until a query: no hint).
class CloudSerialDataMobilePage : public QWidget
{
    Q_OBJECT
public:
    CloudSerialDataMobilePage(
        const DeviceModel& device, LanguageController* language, QWidget* parent = nullptr);

    MobileRecordFrame* frame() const { return m_frame; }
    CloudSerialDataController& serialController() const { return *m_serial; }
    ToggleSwitch* hexSwitch() const { return m_hex; }
    ToggleSwitch* timeSwitch() const { return m_time; }
    QPlainTextEdit* text() const { return m_text; }

private:
    ToggleSwitch* switchRow(const QString& label, const char* name);
    void refreshText();

    MobileRecordFrame* m_frame;
    CloudSerialDataController* m_serial;
    ToggleSwitch* m_hex = nullptr;
    ToggleSwitch* m_time = nullptr;
    QPlainTextEdit* m_text = nullptr;
};
