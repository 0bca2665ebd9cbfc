#pragma once

#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "controllers/panel/template/device_setting_model.h"

#include <QList>

#include <optional>

// The gear dialog's commands of a multimeter, for the pages of both sets: a
// chosen gear goes out as 0x0801 [FF, FF, gear] (the highlighted one too: the
// device decides), a confirmed zero as 0x0807 (on the phone both models zero,
// on the desktop only those whose dialog offers it). Nothing is awaited: the device's acknowledgements reach
// the panel's own listener. Both go through the live link itself, so a frame
// the link did not take is refused with its toast and reported as not sent.
class GearModel : public DeviceSettingModel
{
    Q_OBJECT
public:
    static constexpr int kCmdGear = 0x0801;
    static constexpr int kCmdZero = 0x0807;

    enum class PageSet { Desktop, Phone };

    GearModel(Multimeter::Model model, QString deviceId, std::optional<qint64> currentGear,
        QObject* parent = nullptr, PageSet set = PageSet::Desktop);

    Multimeter::Model model() const { return m_model; }
    // The gear highlighted when the dialog opened.
    std::optional<qint64> currentGear() const { return m_current; }
    // The dialog's two columns, top to bottom.
    const QList<int>& leftGears() const;
    const QList<int>& rightGears() const;
    bool offersZero() const;

    // True when the frame left.
    bool chooseGear(int gear);
    // False on a model without zeroing from the dialog (nothing sent).
    bool zero();

private:
    Multimeter::Model m_model;
    std::optional<qint64> m_current;
    PageSet m_set;
};
