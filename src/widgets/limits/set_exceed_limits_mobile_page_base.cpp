#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

#include "controllers/limits/limit_controller.h"
#include "platform/router.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/limits/limit_badge.h"
#include "widgets/limits/limit_page_style.h"
#include "widgets/limits/limit_repeat_region.h"
#include "widgets/limits/limit_summary_card.h"
#include "widgets/page_app_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace Style = LimitPageStyle;

namespace
{
// Two regions sharing a line in equal halves, the shorter one centred against the taller.
QHBoxLayout* halves(QWidget* left, QWidget* right)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(left, 1, Qt::AlignVCenter);
    line->addWidget(right, 1, Qt::AlignVCenter);
    return line;
}

// The phone's column is as wide as the screen: texts wrap at their words and
// selectors give up their longest entry's width (they elide it), so no
// region asks for more than its share of the line.
void fitToPhoneWidth(QWidget* content)
{
    for (QLabel* label : content->findChildren<QLabel*>())
        label->setWordWrap(true);
    // The cards' inner margins and the gaps of their lines, tightened for a half of the screen.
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
    : QWidget(parent)
    , m_family(family)
    , m_controller(std::make_shared<LimitController>(*family.core))
{
    setObjectName(family.pageClass);
    setAttribute(Qt::WA_StyledBackground);
    const QVariant argument = Router::arguments();
    if (argument.metaType() == QMetaType::fromType<DeviceModel>())
        m_device = argument.value<DeviceModel>();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new PageAppBar(tr_("device_notification_settings"), true, this);
    m_appBar->handleBackKeysOf(this);
    outer->addWidget(m_appBar);
    m_bodyArea = new QWidget(this);
    new QGridLayout(m_bodyArea);
    m_bodyArea->layout()->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_bodyArea, 1);
    buildBody();

    connect(m_controller.get(), &LimitController::updated, this, &SetExceedLimitsMobilePageBase::refreshAll);
    connect(m_controller.get(), &LimitController::channelsChanged, this, [this] {
        if (m_region)
            m_region->refresh();
    });
    connect(m_controller.get(), &LimitController::gearChanged, this, [this] {
        if (m_region)
            m_region->refresh();
    });
    // Started once this is the route's page, so that a start that closes the
    // page (no device, a model the family refuses) closes this one.
    QMetaObject::invokeMethod(
        this, [this] { m_controller->onInit(m_device); }, Qt::QueuedConnection);
}

SetExceedLimitsMobilePageBase::~SetExceedLimitsMobilePageBase()
{
    m_controller->onClose();
}

void SetExceedLimitsMobilePageBase::buildBody()
{
    delete m_body;
    m_targets.clear();
    m_appliedTheme = int(AppTheme::currentIsDark());
    setStyleSheet(Style::styleSheet()
        + QStringLiteral("#limitPhoneOverlay { background: rgba(0,0,0,77); }"
                         "QPushButton#limitSavePill { background: %1; color: white; font-weight: 600;"
                         " font-size: 15px; border: none; border-radius: 22px; }")
              .arg(QColor::fromRgba(Style::kBlue).name()));
    m_appBar->setTitle(tr_("device_notification_settings"));

    m_body = new QWidget(m_bodyArea);
    auto* bodyLayout = new QGridLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("page"));
    content->installEventFilter(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 16);
    column->setSpacing(10);

    m_summary = new LimitSummaryCard(*m_controller, LimitSummaryCard::Layout::Phone, content);
    column->addWidget(m_summary);
    const auto makeRegion
        = m_family.makeMobileRegion ? m_family.makeMobileRegion : m_family.makeChannelRegion;
    m_region = makeRegion(*m_controller, m_device, content);
    m_repeat = new LimitRepeatRegion(*m_controller, content);
    if (m_family.mobileRegionFullWidth) {
        column->addWidget(m_region);
        column->addWidget(m_repeat);
    } else {
        column->addLayout(halves(m_region, m_repeat));
    }

    using Kind = LimitTargetBlock::Kind;
    m_targets << new LimitTargetBlock(m_controller, Kind::Email, content);
    m_wechat = new LimitWechatBlock(*m_controller, content);
    m_targets << new LimitTargetBlock(m_controller, Kind::Phone, content)
              << new LimitTargetBlock(m_controller, Kind::Sms, content);
    if (m_family.blockLook.smsOnPageBackground)
        m_targets.last()->selector()->setProperty("tone", QStringLiteral("page"));
    m_wechat->setPlainGreyUnbound(m_family.blockLook.plainGreyUnbound);
    column->addLayout(halves(m_targets[0], m_wechat));
    column->addLayout(halves(m_targets[1], m_targets[2]));
    column->addWidget(buildSavePill(content));
    column->addStretch(1);
    fitToPhoneWidth(content);
    scroll->setWidget(content);
    bodyLayout->addWidget(scroll, 0, 0);

    // A plain widget over the body: presses on it go to it and its parent,
    // never to the controls beneath.
    m_overlay = new QWidget(m_body);
    m_overlay->setObjectName(QStringLiteral("limitPhoneOverlay"));
    m_overlay->setAttribute(Qt::WA_StyledBackground);
    auto* overlayColumn = new QVBoxLayout(m_overlay);
    overlayColumn->addStretch(1);
    overlayColumn->addWidget(new LimitSpinner(40, m_overlay), 0, Qt::AlignHCenter);
    auto* loading = new QLabel(tr_("loading_config"), m_overlay);
    loading->setObjectName(QStringLiteral("limitOverlayText"));
    overlayColumn->addWidget(loading, 0, Qt::AlignHCenter);
    overlayColumn->addStretch(1);
    bodyLayout->addWidget(m_overlay, 0, 0);

    static_cast<QGridLayout*>(m_bodyArea->layout())->addWidget(m_body, 0, 0);
    refreshAll();
}

QWidget* SetExceedLimitsMobilePageBase::buildSavePill(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 6, 6, 0);
    m_save = new QPushButton(tr_("complete_settings"), row);
    m_save->setObjectName(QStringLiteral("limitSavePill"));
    m_save->setFixedHeight(44);
    auto* inner = new QHBoxLayout(m_save);
    inner->setContentsMargins(0, 0, 0, 0);
    m_saveSpinner = new LimitSpinner(20, m_save);
    inner->addWidget(m_saveSpinner, 0, Qt::AlignCenter);
    layout->addWidget(m_save, 1);
    connect(m_save, &QPushButton::clicked, this, [c = m_controller] { c->saveSettings(); });
    return row;
}

LimitTargetBlock* SetExceedLimitsMobilePageBase::targetBlock(LimitTargetBlock::Kind kind) const
{
    for (LimitTargetBlock* b : m_targets)
        if (b->kind() == kind)
            return b;
    return nullptr;
}

bool SetExceedLimitsMobilePageBase::showsOverlay() const
{
    return m_overlay && !m_overlay->isHidden();
}

bool SetExceedLimitsMobilePageBase::saveShowsSpinner() const
{
    return m_saveSpinner && !m_saveSpinner->isHidden();
}

void SetExceedLimitsMobilePageBase::refreshAll()
{
    m_overlay->setVisible(m_controller->showLoadingOverlay());
    if (m_overlay->isVisible())
        m_overlay->raise();
    m_summary->refresh();
    m_repeat->refresh();
    m_region->refresh();
    for (LimitTargetBlock* b : m_targets)
        b->refresh();
    m_wechat->refresh();
    // Busy covers loads and saves; before the first load has ended nothing may
    // post the starting values over the stored ones.
    const bool busy = m_controller->isBusy() || !m_controller->firstLoadEnded();
    m_save->setEnabled(!busy);
    m_save->setText(busy ? QString() : tr_("complete_settings"));
    m_saveSpinner->setVisible(busy);
}

void SetExceedLimitsMobilePageBase::changeEvent(QEvent* e)
{
    const bool themeChanged = (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        && m_appliedTheme != int(AppTheme::currentIsDark());
    if (m_body && !m_rebuildPending && (themeChanged || e->type() == QEvent::LanguageChange)) {
        m_rebuildPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_rebuildPending = false;
                buildBody();
            },
            Qt::QueuedConnection);
    }
    QWidget::changeEvent(e);
}

bool SetExceedLimitsMobilePageBase::eventFilter(QObject* watched, QEvent* e)
{
    // A tap on the page where no control takes it ends the editing of a field.
    if (e->type() == QEvent::MouseButtonPress)
        if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
            focused->clearFocus();
    return QWidget::eventFilter(watched, e);
}
