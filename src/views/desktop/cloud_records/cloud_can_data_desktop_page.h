#pragma once

#include "views/desktop/cloud_records/cloud_record_desktop_page.h"

class CloudCanDataController;
class DeviceModel;
class QComboBox;
class QStackedWidget;
class QTableView;

// The desktop page of one device's stored CAN frames: a span filtered by
// frame format and frame type, the frames as a table (a click copies one),
// e-mail export and deletion of the stored frames.
class CloudCanDataDesktopPage : public CloudRecordDesktopPage
{
    Q_OBJECT
public:
    CloudCanDataDesktopPage(
        const DeviceModel& device, LanguageController* language, QWidget* parent = nullptr);

    CloudCanDataController& canController() const { return *m_can; }
    QComboBox* frameFormatList() const { return m_format; }
    QComboBox* frameTypeList() const { return m_type; }
    QTableView* table() const { return m_table; }
    QStackedWidget* dataStack() const { return m_stack; }
    // A click on a row: the row's text to the clipboard.
    void copyRow(int row);

private:
    QComboBox* filterList(const QString& title);

    CloudCanDataController* m_can;
    QComboBox* m_format = nullptr;
    QComboBox* m_type = nullptr;
    QTableView* m_table = nullptr;
    QStackedWidget* m_stack = nullptr;
};
