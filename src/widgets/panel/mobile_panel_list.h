#pragma once

#include "controllers/panel/template/marked_measurement.h"
#include "controllers/panel/template/panel_core_family.h"
#include "models/device_model.h"
#include "models/device_settings.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPropertyAnimation;
class QStackedLayout;
class QTableView;
class ReadingTableModel;

// The phone's measurement list: the family's mobile rules give the newest
// rows listed (200), the fixed column widths (a wider list scrolls
// sideways), the header keys, the cells' suffixes and the text while there
// is no row ("no_data"). A tapped row is copied with its toast;
// scrollToLatest() eases the newest row back into view.
class MobilePanelList : public QWidget
{
    Q_OBJECT
public:
    explicit MobilePanelList(const PanelCoreFamily& family, QWidget* parent = nullptr);
    ~MobilePanelList() override;

    void refresh(const std::vector<MarkedMeasurement>& buffer, const DeviceSettings& settings,
        const std::optional<DeviceModel>& device, const MeasuringPanelBase* core = nullptr);
    void scrollToLatest();
    // A kept header takes its texts anew at the next refresh that lists rows.
    void retakeHeader();

    QTableView* table() const { return m_table; }
    ReadingTableModel* model() const { return m_model; }
    QLabel* emptyText() const { return m_empty; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void layoutColumns();
    void applyTheme();

    const PanelCoreFamily& m_family;
    ReadingTableModel* m_model;
    QStackedLayout* m_stack;
    QTableView* m_table;
    QLabel* m_empty;
    QPropertyAnimation* m_toTop;
};
