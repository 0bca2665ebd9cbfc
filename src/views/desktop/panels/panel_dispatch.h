#pragma once

#include <QList>
#include <QString>

#include <functional>

class DeviceModel;
class QWidget;
struct PanelFamily;

// Which live panel a model code opens on the desktop: one row per model code
// with the page's class name, its factory and the family descriptor of the
// measuring-panel template (none for panels that do not follow it). Codes in
// no row, "UNKNOWN" included, open the fallback panel.
namespace PanelDispatch
{

struct Row {
    QString modelCode;
    QString desktopPage; // class name of the page
    const PanelFamily* family; // null: not a template panel, or not built yet
    std::function<QWidget*(const DeviceModel& device, QWidget* parent)> make;
};

const QList<Row>& table();
// The row of the code (exact comparison), else the fallback row.
const Row& resolve(const QString& deviceType);
const Row& fallback();

}
