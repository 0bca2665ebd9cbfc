#pragma once

#include "controllers/panel/template/marked_measurement.h"
#include "controllers/panel/template/panel_core_family.h"
#include "models/device_model.h"
#include "models/device_settings.h"

#include <QAbstractTableModel>
#include <QColor>

#include <optional>
#include <vector>

// The measurement list of a live panel as a table model: the newest entries
// of the buffer (only the marked ones when the settings say so), newest
// first, at most the family's row limit; columns from the family by the view
// settings, the rows listed and the panel's family state (or, for a family
// that keeps them, those of the first refresh that listed rows).
//
// refresh() takes the buffer as it is and tells the views in one batch: a
// changed column set resets the model; otherwise at most one insert or one
// remove for the change in row count and one dataChanged over the rows that
// were already there.
class ReadingTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role { MarkedRole = Qt::UserRole + 1 };

    // The platform's rules give the row limit, the header keys, the cells'
    // suffixes, the rows' banding and the copied line's note label.
    explicit ReadingTableModel(const PanelCoreFamily& family, PanelPlatform platform = PanelPlatform::Desktop,
        QObject* parent = nullptr);

    void refresh(const std::vector<MarkedMeasurement>& buffer, const DeviceSettings& settings,
        const std::optional<DeviceModel>& device, const MeasuringPanelBase* core = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QList<PanelListColumn>& columns() const { return m_columns; }
    QStringList columnKeys() const;
    const MarkedMeasurement& entry(int row) const { return m_rows[size_t(row)]; }
    // The clipboard text of a row and the toast after copying it.
    QString copyText(int row) const;
    QString copyToastKey() const;
    const PanelPlatformRules& rules() const { return m_rules; }
    // With a kept header: its texts are taken anew at the next refresh that
    // lists rows.
    void retakeHeader();

private:
    QString headerText(int section) const;
    void keepHeader();
    // A row's band: the marked colour, else the text colour faintly.
    QColor rowBackground(int row, bool marked) const;
    const PanelCoreFamily& m_family;
    PanelPlatform m_platform;
    PanelPlatformRules m_rules;
    QList<PanelListColumn> m_columns;
    std::vector<MarkedMeasurement> m_rows;
    DeviceSettings m_settings;
    std::optional<DeviceModel> m_device;
    bool m_columnsKept = false;
    QStringList m_keptHeader;
};
