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

    // How the body is arranged: the desktop's columns, or the phone's one
    // column (set_exceed_limits_mobile_page_base.h).
    enum class Layout { Desktop, Phone };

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
    SetExceedLimitsPageBase(const LimitPageFamily& family, Layout layout, QWidget* parent);
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildBody();
    // The regions in the desktop's arrangement, or the phone's (defined
    // with the phone page, set_exceed_limits_mobile_page_base.cpp).
    void buildDesktopColumn(QWidget* content);
    void buildPhoneColumn(QWidget* content);
    void paintBlockShadows(QWidget* content);
    void buildBlocks(QWidget* parent); // the four notification blocks
    QWidget* buildSaveRow(QWidget* parent);
    void refreshAll();
    void refreshSaveButton();

    const LimitPageFamily& m_family;
    const Layout m_layout;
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
