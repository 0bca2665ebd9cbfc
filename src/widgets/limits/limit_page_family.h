#pragma once

#include <QString>
#include <QWidget>

#include <functional>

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
    std::function<LimitChannelRegion*(LimitController& controller, QWidget* parent)> makeChannelRegion;
    // Looks of the notification blocks a family changes: the SMS selector on
    // the page's background with a stronger border, the WeChat block's "not
    // bound" in plain grey.
    struct BlockLook {
        bool smsOnPageBackground = false;
        bool plainGreyUnbound = false;
    } blockLook = {};
};
