#pragma once

#include "models/device_model.h"
#include "widgets/limits/limit_notify_blocks.h"
#include "widgets/limits/limit_page_family.h"

#include <QWidget>

#include <memory>
#include <optional>

class LimitController;
class LimitChannelRegion;
class LimitRepeatRegion;
class LimitSpinner;
class LimitSummaryCard;
class LimitWechatBlock;
class PageAppBar;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The desktop limit page of every family: app bar, summary card beside the
// repeat and notice column, the family's channel region, the four
// notification blocks and the save button, with the loading overlay over
// the body. The page owns its controller (started once the page is shown
// as the route's page) and is a view of it: every region reads and writes
// the controller's fields and shows them again when it announces a change.
// A change of theme or language builds the body anew from the same
// controller, so nothing typed is lost.
class SetExceedLimitsPageBase : public QWidget
{
    Q_OBJECT
public:
    SetExceedLimitsPageBase(const LimitPageFamily& family, QWidget* parent = nullptr);
    ~SetExceedLimitsPageBase() override;

    LimitController& controller() const { return *m_controller; }
    const std::optional<DeviceModel>& device() const { return m_device; }
    PageAppBar* appBar() const { return m_appBar; }
    LimitSummaryCard* summaryCard() const { return m_summary; }
    LimitRepeatRegion* repeatRegion() const { return m_repeat; }
    LimitChannelRegion* channelRegion() const { return m_region; }
    LimitTargetBlock* targetBlock(LimitTargetBlock::Kind kind) const;
    LimitWechatBlock* wechatBlock() const { return m_wechat; }
    QPushButton* saveButton() const { return m_save; }
    bool showsOverlay() const;
    bool saveShowsSpinner() const;

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildBody();
    QWidget* buildSaveRow(QWidget* parent);
    void refreshAll();
    void refreshSaveButton();

    const LimitPageFamily& m_family;
    std::shared_ptr<LimitController> m_controller;
    std::optional<DeviceModel> m_device;
    int m_appliedTheme = -1; // which theme the body was built for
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
