/*
 * Moves filter choices between the registry and a drawer's controls. load() fills the lists and
 * selects what the controllers hold; applyCategory and applyGroup take a picked entry back to the
 * DeviceController. An entry's item data links the two ways, and the "all" entries carry none.
 */
#include "widgets/device_filter_controls.h"

#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "translations/app_translations.h"
#include "utils/device_type_mapping.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QRadioButton>

// Any index other than 1 or 2 means no connection filter.
std::optional<ConnectionType> DeviceFilterControls::connectionAt(int index)
{
    if (index == 1)
        return ConnectionType::wifi;
    if (index == 2)
        return ConnectionType::lte4g;
    return std::nullopt;
}

void DeviceFilterControls::load(DeviceController* devices, GroupController* groups,
    const std::function<QString(const QString&)>& categoryName) const
{
    // clear() moves the current index to -1 and the first addItem to 0. A handler passing either
    // to applyCategory would drop the stored filter before it is read below.
    category->clear();
    category->addItem(tr_("all_devices"));
    for (const QString& name : DeviceTypeMapping::getCategoryNamesForFilter())
        category->addItem(categoryName(name), name);
    int selected = 0;
    if (devices && devices->useTypeFilter()) {
        const int i = category->findData(devices->filterType());
        selected = i >= 0 ? i : 0;
    }
    category->setCurrentIndex(selected);

    group->clear();
    group->addItem(tr_("all_groups"));
    if (groups)
        for (const auto& g : groups->groups())
            group->addItem(g.groupName, qint64(g.groupId));
    int groupIndex = 0;
    if (devices && devices->filterGroupId()) {
        // A group deleted elsewhere keeps the filter; the list then shows "all groups".
        const int i = group->findData(qint64(*devices->filterGroupId()));
        groupIndex = i >= 0 ? i : 0;
    }
    group->setCurrentIndex(groupIndex);

    const auto conn = devices ? devices->filterConnectionType() : std::nullopt;
    // With no filter, conn equals the empty value of index 0, so "all" is checked.
    for (int i = 0; i < 3; ++i)
        connection[i]->setChecked(conn == connectionAt(i));
    onlineOnly->setChecked(devices && devices->filterOnlineOnly());
}

void DeviceFilterControls::applyCategory(DeviceController* devices, const QComboBox* list, int index)
{
    const QVariant v = list->itemData(index);
    devices->setFilterType(v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt);
}

void DeviceFilterControls::applyGroup(DeviceController* devices, const QComboBox* list, int index)
{
    // An index of -1 also yields an invalid variant and so removes the filter.
    const QVariant v = list->itemData(index);
    devices->setFilterGroupId(v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt);
}

QString DeviceFilterControls::categoryDisplayName(const QString& category)
{
    // The static table holds translation keys, not translated words, so each call follows the
    // current language.
    static const QHash<QString, QString> keys = { { "万用表", "category_multimeter" },
        { "信号源", "category_signal_source" }, { "直流采集", "category_dc_collect" },
        { "交流采集", "category_ac_collect" }, { "温湿度采集", "category_temp_humidity_collect" },
        { "远程开关", "category_remote_switch" }, { "串口采集", "category_serial_collect" } };
    const auto it = keys.find(category);
    return it == keys.end() ? category : tr_(*it);
}
