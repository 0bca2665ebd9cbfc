#pragma once

#include <QAbstractTableModel>

class CloudCanDataController;
class QComboBox;

// The frames of the last query as the CAN record pages' tables show them,
// newest first: direction, time, frame type, frame ID and data. The desktop's
// table sets the direction and the frame's bytes apart; the phone's shows
// every cell plain.
class CanRecordTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Look { Desktop, Phone };

    explicit CanRecordTableModel(
        CloudCanDataController& controller, Look look = Look::Desktop, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A tap on a row: its text to the clipboard and the copied toast.
    static void copyRow(const CloudCanDataController& controller, int row);
    // Fills the two filter lists with their options ("全部" 255, then 0 and 1)
    // and keeps them and the controller's filters alike both ways; a choice
    // starts no query.
    static void bindFilters(QComboBox* format, QComboBox* type, CloudCanDataController& controller);

private:
    CloudCanDataController& m_controller;
    Look m_look;
};
