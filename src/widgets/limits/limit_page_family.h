#pragma once

#include "models/device_model.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class LimitController;
struct LimitFamily;

// The channel region of a desktop limit page: the family's own view of its
// rows. It reads and writes the controller's rows and limit texts and shows
// them again on refresh() (after a load, a toggle, a rebuild).
class LimitChannelRegion : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void refresh() = 0;
};

// What one family changes in the desktop limit page: the core descriptor
// (rows, gate, matching, factors, label rule) and the channel region. The
// summary card, repeat and notice rows, notification blocks and the save
// button are the frame's, the same for every family.
struct LimitPageFamily {
    const LimitFamily* core = nullptr;
    QString pageClass; // the page's object name ("DcCollectSetExceedLimitsDesktopPage")
    // Given the page's device (units that only the device knows, as a
    // transmitter's converted value's).
    std::function<LimitChannelRegion*(
        LimitController& controller, const std::optional<DeviceModel>& device, QWidget* parent)>
        makeChannelRegion;
    // Looks of the notification blocks a family changes: the SMS selector on
    // the page's background with a stronger border, the WeChat block's "not
    // bound" in plain grey.
    struct BlockLook {
        bool smsOnPageBackground = false;
        bool plainGreyUnbound = false;
    } blockLook = {};
    // The phone's channel region of the same family (tabs, phase chips or
    // the gear list), built by the mobile frame with the same arguments.
    std::function<LimitChannelRegion*(
        LimitController& controller, const std::optional<DeviceModel>& device, QWidget* parent)>
        makeMobileRegion = {};
    // The phone's region takes the whole width instead of sharing its line
    // with the repeat and notice cards (wide tab rows, chips, gear lists).
    bool mobileRegionFullWidth = false;
    // The phone's repeat chooser in the header of the family's tabs, and the
    // online and offline notices as two cards side by side under them.
    bool mobileRepeatInRegionHeader = false;
    // The phone column where a family fixes its measures: the gap above the
    // top card, between the regions and the halves of a line, the column's
    // inset at each side, the room above and below the save button, and the
    // blocks' light shadows (2 down; the top card's blur 2, the others' 4).
    // Unset, the template's tighter gaps and no shadows; a family that keeps
    // the template's gaps but casts the shadows clears fixedGaps.
    struct PhoneFrame {
        int gap = 12;
        int save = 30;
        bool shadows = true;
        bool fixedGaps = true;
    };
    std::optional<PhoneFrame> phoneFrame = {};
};
