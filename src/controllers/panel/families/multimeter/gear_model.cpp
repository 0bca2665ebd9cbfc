/*
 * Turns a chosen gear or a zero request into a command frame, refusing what is out of range or not
 * offered before anything is sent.
 */
#include "controllers/panel/families/multimeter/gear_model.h"

GearModel::GearModel(Multimeter::Model model, QString deviceId, std::optional<qint64> currentGear,
    QObject* parent, PageSet set)
    : DeviceSettingModel(std::move(deviceId), DeviceSettingReplies {}, parent)
    , m_model(model)
    , m_current(currentGear)
    , m_set(set)
{
}

const QList<int>& GearModel::leftGears() const
{
    return Multimeter::traits(m_model).leftGears;
}

const QList<int>& GearModel::rightGears() const
{
    return Multimeter::traits(m_model).rightGears;
}

bool GearModel::offersZero() const
{
    return m_set == PageSet::Phone || Multimeter::traits(m_model).offersZero;
}

bool GearModel::chooseGear(int gear)
{
    // Gears 1 to 14 pass, whichever columns the model lists; 0 or 15 returns false and sends
    // nothing.
    if (gear < 1 || gear > 14)
        return false;
    return sendQuery(kCmdGear, { 0xFF, 0xFF, gear });
}

bool GearModel::zero()
{
    if (!offersZero())
        return false;
    return sendQuery(kCmdZero);
}
