#pragma once

#include "models/device_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class DeviceController;

// The home cards as either home page shows them: the registry's home-card
// devices in card order (filters and search applied), read again once per
// turn however many list-level notices arrive in it; a card moved by a drag;
// what a card opens; and a reload the user asked for, with its verdict.
//
// It owns no device data: it reads DeviceController. A card follows its own
// device; only the list, its order and its counts pass through here.
class HomeCardsModel : public QObject
{
    Q_OBJECT
public:
    // Reads the cards at once: the page builds its first grid from them.
    explicit HomeCardsModel(QPointer<DeviceController> devices, QObject* parent = nullptr);

    const QList<DeviceModel>& devices() const { return m_devices; }
    const QStringList& ids() const { return m_ids; }
    // A rebuild at the end of this turn (one, however often it is asked).
    void scheduleRebuild();
    bool rebuildPending() const { return m_rebuildPending; }
    // The card at `from` of the cards last read goes to `to`, and the new
    // order is saved. False (nothing sent) when either index is out of range.
    bool move(int from, int to);
    // What the live panel of a device is opened with.
    QVariant panelArgument(const QString& deviceId) const;
    // The refresh button or a pull: reloads the device list; a failed load is
    // told (the cards keep what they showed). True when the load worked.
    QCoro::Task<bool> refreshAskedByUser();

signals:
    // The cards were read again (their set or order may be unchanged).
    void cardsChanged();
    // The registry's counts may have changed (its version moved on).
    void countsChanged();

private:
    void rebuild();

    QPointer<DeviceController> m_controller;
    QList<DeviceModel> m_devices;
    QStringList m_ids;
    bool m_rebuildPending = false;
};
