#pragma once

#include "models/device_model.h"
#include "widgets/limits/limit_notify_blocks.h"
#include "widgets/limits/limit_page_family.h"

#include <QWidget>

#include <memory>
#include <optional>

class LimitChannelRegion;
class LimitController;
class LimitRepeatRegion;
class LimitSpinner;
class LimitSummaryCard;
class LimitWechatBlock;
class PageAppBar;
class QPushButton;

// The phone's limit page of every family: app bar, then one scrolling
// column of the summary card, the family's channel region beside the repeat
// and notice cards, the e-mail and WeChat blocks, the phone-call and SMS
// blocks, and the save pill. The page owns its controller (started once the
// page is the route's page) and is a view of it, as the desktop page is.
// The loading overlay, black at 30 % over the body, takes every touch meant
// for the page beneath it; a tap where no control takes it ends the editing
// of a field. A change of theme or language builds the body anew from the
// same controller.
class SetExceedLimitsMobilePageBase : public QWidget
{
    Q_OBJECT
public:
    SetExceedLimitsMobilePageBase(const LimitPageFamily& family, QWidget* parent = nullptr);
    ~SetExceedLimitsMobilePageBase() override;

    LimitController& controller() const { return *m_controller; }
    const std::optional<DeviceModel>& device() const { return m_device; }
    PageAppBar* appBar() const { return m_appBar; }
    LimitSummaryCard* summaryCard() const { return m_summary; }
    LimitRepeatRegion* repeatRegion() const { return m_repeat; }
    LimitChannelRegion* channelRegion() const { return m_region; }
    LimitTargetBlock* targetBlock(LimitTargetBlock::Kind kind) const;
    LimitWechatBlock* wechatBlock() const { return m_wechat; }
    QPushButton* saveButton() const { return m_save; }
    QWidget* overlay() const { return m_overlay; }
    bool showsOverlay() const;
    bool saveShowsSpinner() const;

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildBody();
    QWidget* buildSavePill(QWidget* parent);
    void refreshAll();

    const LimitPageFamily& m_family;
    std::shared_ptr<LimitController> m_controller;
    std::optional<DeviceModel> m_device;
    int m_appliedTheme = -1;
    bool m_rebuildPending = false;
    PageAppBar* m_appBar = nullptr;
    QWidget* m_bodyArea = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_overlay = nullptr;
    LimitSummaryCard* m_summary = nullptr;
    LimitRepeatRegion* m_repeat = nullptr;
    LimitChannelRegion* m_region = nullptr;
    QList<LimitTargetBlock*> m_targets;
    LimitWechatBlock* m_wechat = nullptr;
    QPushButton* m_save = nullptr;
    LimitSpinner* m_saveSpinner = nullptr;
};
