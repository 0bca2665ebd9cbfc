#pragma once

#include "views/desktop/cloud_records/cloud_record_desktop_page.h"

class CloudSerialDataController;
class DeviceModel;
class QLabel;
class QStackedWidget;
class QTextEdit;
class ToggleSwitch;

// The desktop page of one device's stored serial (UART/RS485) data: a span
// read back as one text stream, in hex or as characters, with or without each
// record's time; e-mail export and deletion of the stored data. The switches
// take effect with the next query.
class CloudSerialDataDesktopPage : public CloudRecordDesktopPage
{
    Q_OBJECT
public:
    CloudSerialDataDesktopPage(
        const DeviceModel& device, LanguageController* language, QWidget* parent = nullptr);

    CloudSerialDataController& serialController() const { return *m_serial; }
    ToggleSwitch* hexSwitch() const { return m_hex; }
    ToggleSwitch* timeSwitch() const { return m_time; }
    QTextEdit* textView() const { return m_text; }
    QLabel* emptyHint() const { return m_empty; }
    QStackedWidget* dataStack() const { return m_stack; }

private:
    ToggleSwitch* switchRow(const QString& label);
    void refreshText();

    CloudSerialDataController* m_serial;
    ToggleSwitch* m_hex = nullptr;
    ToggleSwitch* m_time = nullptr;
    QTextEdit* m_text = nullptr;
    QLabel* m_empty = nullptr;
    QStackedWidget* m_stack = nullptr;
};
