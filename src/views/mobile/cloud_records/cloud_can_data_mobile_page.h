#pragma once

#include <QWidget>

class CloudCanDataController;
class DeviceModel;
class LanguageController;
class MobileRecordFrame;
class QComboBox;
class QLabel;
class QStackedWidget;
class QTableView;

// The phone page of one device's stored CAN frames: the record frame with the
// two filter lists in its panel and the frames as a plain table in its data
// box (a tap on any cell of a row copies the row; the heading copies nothing).
class CloudCanDataMobilePage : public QWidget
{
    Q_OBJECT
public:
    CloudCanDataMobilePage(
        const DeviceModel& device, LanguageController* language, QWidget* parent = nullptr);

    MobileRecordFrame* frame() const { return m_frame; }
    CloudCanDataController& canController() const { return *m_can; }
    QComboBox* frameFormatList() const { return m_format; }
    QComboBox* frameTypeList() const { return m_type; }
    QTableView* table() const { return m_table; }
    QStackedWidget* dataStack() const { return m_stack; }
    void copyRow(int row);

private:
    QComboBox* filterList(const char* name);

    MobileRecordFrame* m_frame;
    CloudCanDataController* m_can;
    QComboBox* m_format = nullptr;
    QComboBox* m_type = nullptr;
    QTableView* m_table = nullptr;
    QStackedWidget* m_stack = nullptr;
};
