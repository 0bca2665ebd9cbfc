#pragma once

#include "views/desktop/cloud_records/cloud_record_desktop_page.h"

#include <QAbstractTableModel>

class CloudCanDataController;
class DeviceModel;
class QComboBox;
class QStackedWidget;
class QTableView;

// The frames of the last query as the CAN record page's table shows them,
// newest first: direction, time, frame type, frame ID and data.
class CanRecordTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CanRecordTableModel(CloudCanDataController& controller, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    CloudCanDataController& m_controller;
};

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
    QComboBox* filterList(const QString& title, const QList<std::pair<QString, int>>& options);

    CloudCanDataController* m_can;
    QComboBox* m_format = nullptr;
    QComboBox* m_type = nullptr;
    QTableView* m_table = nullptr;
    QStackedWidget* m_stack = nullptr;
};
