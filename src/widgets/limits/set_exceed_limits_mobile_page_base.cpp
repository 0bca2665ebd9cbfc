#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

#include "controllers/limits/limit_controller.h"
#include "widgets/elided_label.h"
#include "widgets/limits/limit_mobile_region.h"
#include "widgets/limits/limit_repeat_region.h"
#include "widgets/limits/limit_summary_card.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
constexpr int kToastRoom = 140; // a toast of two lines, 32 above the foot

// Two regions sharing a line in equal halves, the shorter one centred against
// the taller; a region that fills takes the line's height instead, so two
// that fill stand as one block.
QHBoxLayout* halves(QWidget* left, QWidget* right, bool rightFills = false, bool leftFills = false)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->setObjectName(QStringLiteral("limitHalves"));
    line->addWidget(left, 1, leftFills ? Qt::Alignment() : Qt::AlignVCenter);
    line->addWidget(right, 1, rightFills ? Qt::Alignment() : Qt::AlignVCenter);
    return line;
}

// The phone's column is as wide as the screen: texts wrap at their words,
// selectors give up their longest entry's width (they elide it) and the
// cards tighten their margins and gaps, so no region asks for more than its
// share of the line.
void fitToPhoneWidth(QWidget* content)
{
    for (QLabel* label : content->findChildren<QLabel*>())
        if (!qobject_cast<ElidedLabel*>(label))
            label->setWordWrap(true);
    for (QWidget* card : content->findChildren<QWidget*>(QStringLiteral("limitCard")))
        if (card->layout())
            card->layout()->setContentsMargins(10, 10, 10, 10);
    for (QHBoxLayout* line : content->findChildren<QHBoxLayout*>())
        line->setSpacing(std::min(line->spacing(), 6));
    for (QComboBox* box : content->findChildren<QComboBox*>()) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(4);
        // Its hint ("Please select email") must not widen the card either.
        box->setSizePolicy(QSizePolicy::Ignored, box->sizePolicy().verticalPolicy());
    }
}
}

SetExceedLimitsMobilePageBase::SetExceedLimitsMobilePageBase(const LimitPageFamily& family, QWidget* parent)
    : SetExceedLimitsPageBase(family, Layout::Phone, parent)
{
}

void SetExceedLimitsPageBase::buildPhoneColumn(QWidget* content)
{
    auto* column = new QVBoxLayout(content);
    // Room under the save pill for a toast at the window's foot, so a
    // refused save's message never stands over the pill.
    column->setContentsMargins(8, 8, 8, kToastRoom);
    column->setSpacing(10);
    m_summary = new LimitSummaryCard(*m_controller, LimitSummaryCard::Layout::Phone, content);
    column->addWidget(m_summary);
    const auto& makeRegion
        = m_family.makeMobileRegion ? m_family.makeMobileRegion : m_family.makeChannelRegion;
    m_region = makeRegion(*m_controller, m_device, content);
    auto* tabs = qobject_cast<LimitMobileChannelTabs*>(m_region);
    const bool split = m_family.mobileRepeatInRegionHeader && tabs;
    using RepeatLayout = LimitRepeatRegion::Layout;
    m_repeat = new LimitRepeatRegion(
        *m_controller, split ? RepeatLayout::PhoneSplit : RepeatLayout::Phone, content);
    if (split)
        tabs->placeBesideHints(m_repeat->repeatCard());
    if (m_family.mobileRegionFullWidth || split) {
        column->addWidget(m_region);
        column->addWidget(m_repeat);
        // Under a full-width section the repeat region is a block of the
        // family's height of its own, its notice card taking the rest.
        if (!split)
            m_repeat->setFixedHeight(
                std::max(m_controller->family().sizes.block, m_repeat->minimumSizeHint().height()));
    } else {
        // The repeat region is a block of the channel section's height, its
        // notice card taking what the repeat card leaves; the channel tabs
        // (or the gear section) and the repeat region stand as one block of a height.
        const bool sectionFills = tabs || qobject_cast<LimitMobileGearSection*>(m_region);
        // Equal halves whatever their contents ask for: texts wrap and
        // selectors elide within them.
        for (QWidget* half : { static_cast<QWidget*>(m_region), static_cast<QWidget*>(m_repeat) })
            half->setSizePolicy(QSizePolicy::Ignored, half->sizePolicy().verticalPolicy());
        column->addLayout(halves(m_region, m_repeat, true, sectionFills));
    }
    buildBlocks(content);
    column->addLayout(halves(m_targets[0], m_wechat));
    column->addLayout(halves(m_targets[1], m_targets[2]));
    const auto& frame = m_family.phoneFrame;
    const bool fixedGaps = frame && frame->fixedGaps;
    if (fixedGaps)
        column->addSpacing(frame->save - frame->gap);
    QWidget* save = buildSaveRow(content);
    column->addWidget(save);
    column->addStretch(1);
    fitToPhoneWidth(content);
    if (fixedGaps) {
        column->setContentsMargins(frame->gap, frame->gap, frame->gap, std::max(kToastRoom, frame->save));
        column->setSpacing(frame->gap);
        save->layout()->setContentsMargins(0, 0, 0, 0);
        for (QHBoxLayout* line : content->findChildren<QHBoxLayout*>(QStringLiteral("limitHalves")))
            line->setSpacing(frame->gap);
    }
}
