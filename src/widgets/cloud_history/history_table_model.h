#pragma once

#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_records.h"
#include "models/device_model.h"

#include <QAbstractTableModel>

#include <vector>

// The rows of a history query as a table: the family's columns over the
// controller's rows in their order (newest first), with no row cap. Cells
// are made when shown; the background is the marked colour of the theme for
// a marked row, else a stripe by position. A cell shows at most
// kShownCellChars characters of its text (a remark can run to megabytes,
// which the table would lay out whole at every paint of its row); the rows
// and the CSV keep it whole.
class HistoryTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role { MarkedRole = Qt::UserRole + 1 };
    // Far more than the widest column shows before it elides.
    static constexpr qsizetype kShownCellChars = 300;

    HistoryTableModel(const HistoryFamily& family, DeviceModel device, QObject* parent = nullptr);

    // Takes the rows as they are now, in one reset, with the result they
    // belong to and what the headers name.
    void reset(const std::vector<HistoryRow>* rows, const HistoryResultContext& result = {},
        const HistoryResultContext& headers = {});
    // The headers name another option (one picked while no rows show).
    void setHeaderContext(const HistoryResultContext& headers);
    // The phone's form: its stripes, and its own key of the last header
    // (empty: the column's).
    void setPhoneForm(std::pair<double, double> stripes, const QString& lastKey);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The background of a row in the theme in force.
    static QColor rowBackground(bool marked, int row, bool dark, const QColor& text,
        double evenOpacity = 0.05, double oddOpacity = 0.10);

private:
    const HistoryFamily& m_family;
    DeviceModel m_device;
    const std::vector<HistoryRow>* m_rows = nullptr;
    HistoryResultContext m_result;
    HistoryResultContext m_headers;
    std::pair<double, double> m_stripes;
    bool m_phone = false;
    QString m_lastKey;
};
