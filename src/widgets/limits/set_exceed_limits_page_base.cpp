/*
 * Puts a limit page together around one controller, in a desktop or a phone arrangement chosen at
 * construction. The app bar and the body area last as long as the page, while buildBody() discards
 * and rebuilds what lies between them on a change of theme or language. The controller outlives
 * these rebuilds, so the new widgets are filled from its state by refreshAll(), which its updated
 * signal also triggers. Input goes the other way, as with the save button calling the controller.
 * An event filter on the scrolled content paints the shadows and ends the editing of fields.
 */
#include "widgets/limits/set_exceed_limits_page_base.h"

#include "controllers/limits/limit_controller.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/light_shadow.h"
#include "widgets/limits/limit_badge.h"
#include "widgets/limits/limit_page_style.h"
#include "widgets/limits/limit_repeat_region.h"
#include "widgets/limits/limit_summary_card.h"
#include "widgets/page_app_bar.h"
#include "widgets/touch_idioms.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Style = LimitPageStyle;

SetExceedLimitsPageBase::SetExceedLimitsPageBase(const LimitPageFamily& family, QWidget* parent)
    : SetExceedLimitsPageBase(family, Layout::Desktop, parent)
{
}

// The family's core is dereferenced in the initialiser list, so it must be set. The body is built
// and refreshed once before the controller starts, so the regions must cope with a controller that
// has no device yet.
SetExceedLimitsPageBase::SetExceedLimitsPageBase(
    const LimitPageFamily& family, Layout layout, QWidget* parent)
    : QWidget(parent)
    , m_family(family)
    , m_layout(layout)
    , m_controller(std::make_shared<LimitController>(*family.core))
{
    setObjectName(family.pageClass);
    setAttribute(Qt::WA_StyledBackground);
    // The type has to match exactly: an argument of another type, or none, leaves m_device as it
    // was constructed, and onInit() receives it that way.
    const QVariant argument = Router::arguments();
    if (argument.metaType() == QMetaType::fromType<DeviceModel>())
        m_device = argument.value<DeviceModel>();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new PageAppBar(tr_("device_notification_settings"), true, this);
    if (m_layout == Layout::Phone) {
        // As every phone page: the title centred on the header colours.
        m_appBar->setHeaderLook(int(ScreenUtil::sp(18)));
        m_appBar->handleBackKeysOf(this);
    }
    outer->addWidget(m_appBar);
    m_bodyArea = new QWidget(this);
    // buildBody() casts this layout back to QGridLayout, so its type must stay the same.
    new QGridLayout(m_bodyArea);
    m_bodyArea->layout()->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_bodyArea, 1);
    buildBody();

    // Connected here and not in buildBody(), where each rebuild would add another connection. The
    // slots look up the current widgets through the members, so they keep working after a rebuild.
    connect(m_controller.get(), &LimitController::updated, this, &SetExceedLimitsPageBase::refreshAll);
    connect(m_controller.get(), &LimitController::channelsChanged, this, [this] {
        if (m_region)
            m_region->refresh();
    });
    // Started once this is the route's page, so that a start that closes the
    // page (no device, a model the family refuses) closes this one.
    QMetaObject::invokeMethod(
        this, [this] { m_controller->onInit(m_device); }, Qt::QueuedConnection);
}

// The controller is closed while the child widgets still exist, as QWidget's destructor deletes
// them later. If the page goes before the event loop reaches the queued onInit(), Qt drops that
// call and onClose() runs alone.
SetExceedLimitsPageBase::~SetExceedLimitsPageBase()
{
    m_controller->onClose();
}

// Deleting the old body deletes its blocks and regions too, so the list of targets is cleared and
// the other pointers are overwritten further down. Nothing may refresh the page between the delete
// and the refreshAll() at the end.
void SetExceedLimitsPageBase::buildBody()
{
    delete m_body;
    m_targets.clear();
    // Recorded before setStyleSheet(), whose style change comes back through changeEvent(). With
    // the old value still here, that event would queue one more rebuild.
    m_appliedTheme = int(AppTheme::currentIsDark());
    const bool phone = m_layout == Layout::Phone;
    // The phone's overlay is lighter: black at 30 %.
    setStyleSheet(Style::styleSheet()
        + (phone ? QStringLiteral("#limitOverlay { background: rgba(0,0,0,77); }") : QString()));
    // The app bar survives the rebuild, so its title has to be translated again here.
    m_appBar->setTitle(tr_("device_notification_settings"));

    m_body = new QWidget(m_bodyArea);
    auto* bodyLayout = new QGridLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    // eventFilter() recognises the content by this name before it paints shadows.
    content->setObjectName(QStringLiteral("page"));
    content->installEventFilter(this);
    if (phone) {
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A phone shows no scroll bar: the column is as wide as the screen and
        // follows a drag (and the wheel).
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        (new TouchIdioms(scroll))->setScrolls(scroll);
        buildPhoneColumn(content);
    } else {
        buildDesktopColumn(content);
    }
    // The content already has its layout by now; QScrollArea needs it in place before the widget
    // is set.
    scroll->setWidget(content);
    bodyLayout->addWidget(scroll, 0, 0);

    m_overlay = Style::card(m_body, QStringLiteral("limitOverlay"));
    // The phone's spinner is 50, the text 16 below it.
    auto* overlayColumn = new QVBoxLayout(m_overlay);
    overlayColumn->addStretch(1);
    auto* spinner = new LimitSpinner(phone ? 50 : 40, LimitSpinner::Kind::FadingCircle, m_overlay);
    spinner->setObjectName(QStringLiteral("limitOverlaySpinner"));
    overlayColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    // With the layout's spacing at 0, the gap between spinner and text is exactly the 16 added
    // here.
    if (phone) {
        overlayColumn->setSpacing(0);
        overlayColumn->addSpacing(16);
    }
    auto* loading = new QLabel(tr_("loading_config"), m_overlay);
    loading->setObjectName(QStringLiteral("limitOverlayText"));
    overlayColumn->addWidget(loading, 0, Qt::AlignHCenter);
    overlayColumn->addStretch(1);
    // The same cell as the scroll area, so the overlay covers the whole column.
    bodyLayout->addWidget(m_overlay, 0, 0);

    static_cast<QGridLayout*>(m_bodyArea->layout())->addWidget(m_body, 0, 0);
    // A rebuild comes without a signal from the controller, so the new widgets are filled here.
    refreshAll();
}

// The targets are appended as e-mail, phone, SMS, and both columns pick them by index 0, 1 and 2.
// The list must be empty on entry, or the indices would point at older blocks.
void SetExceedLimitsPageBase::buildBlocks(QWidget* parent)
{
    using Kind = LimitTargetBlock::Kind;
    m_targets << new LimitTargetBlock(m_controller, Kind::Email, parent);
    m_wechat = new LimitWechatBlock(*m_controller, parent);
    m_targets << new LimitTargetBlock(m_controller, Kind::Phone, parent)
              << new LimitTargetBlock(m_controller, Kind::Sms, parent);
    // The SMS block was appended last, so last() is its block.
    if (m_family.blockLook.smsOnPageBackground)
        m_targets.last()->selector()->setProperty("tone", QStringLiteral("page"));
    m_wechat->setPlainGreyUnbound(m_family.blockLook.plainGreyUnbound);
}

void SetExceedLimitsPageBase::buildDesktopColumn(QWidget* content)
{
    auto* centre = new QHBoxLayout(content);
    // 30 under the save button at the column's end.
    centre->setContentsMargins(20, 16, 20, 30);
    auto* columnWidget = new QWidget(content);
    // The column takes nearly all the width up to this bound, by its stretch of 100 against 1 on
    // each side. In a page 2000 wide the margins leave 1960; the column stops at 1400 and the
    // other 560 become 280 on each side.
    columnWidget->setMaximumWidth(1400);
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    m_summary = new LimitSummaryCard(*m_controller, columnWidget);
    m_repeat = new LimitRepeatRegion(*m_controller, columnWidget);
    top->addWidget(m_summary, 3);
    top->addWidget(m_repeat, 2);
    column->addLayout(top);

    m_region = m_family.makeChannelRegion(*m_controller, m_device, columnWidget);
    column->addWidget(m_region);

    auto* blocks = new LimitWrapRow(240, columnWidget);
    blocks->setObjectName(QStringLiteral("limitBlocks"));
    buildBlocks(blocks);
    // The desktop's binding line is at 14.
    QFont nameFont = m_wechat->nameLabel()->font();
    nameFont.setPixelSize(14);
    m_wechat->nameLabel()->setFont(nameFont);
    // The WeChat block is not in the list of targets, so it is slotted in by hand after the e-mail
    // block.
    blocks->addPiece(m_targets[0]);
    blocks->addPiece(m_wechat);
    blocks->addPiece(m_targets[1]);
    blocks->addPiece(m_targets[2]);
    column->addWidget(blocks);
    // The layout's own 16 counts towards the 40, so 24 is added.
    column->addSpacing(40 - column->spacing()); // the save button stands 40 below the blocks
    column->addWidget(buildSaveRow(columnWidget));
    column->addStretch(1);

    centre->addStretch(1);
    centre->addWidget(columnWidget, 100);
    centre->addStretch(1);
}

QWidget* SetExceedLimitsPageBase::buildSaveRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    // The phone's pill spans the column less a margin on each side.
    const bool phone = m_layout == Layout::Phone;
    layout->setContentsMargins(phone ? 6 : 0, phone ? 6 : 0, phone ? 6 : 0, 0);
    // On the desktop the stretch pushes the button to the row's end; on the phone the button's own
    // stretch factor makes it fill the row.
    if (!phone)
        layout->addStretch(1);
    m_save = new QPushButton(tr_("complete_settings"), row);
    m_save->setObjectName(QStringLiteral("limitSaveButton"));
    m_save->setFixedHeight(44);
    m_save->setMinimumWidth(phone ? 0 : 180);
    m_save->setCursor(Qt::PointingHandCursor);
    // A layout inside the button centres the spinner where the text stands; refreshSaveButton()
    // shows one or the other.
    auto* inner = new QHBoxLayout(m_save);
    inner->setContentsMargins(0, 0, 0, 0);
    m_saveSpinner = new LimitSpinner(20, m_save);
    inner->addWidget(m_saveSpinner, 0, Qt::AlignCenter);
    layout->addWidget(m_save, phone ? 1 : 0);
    connect(m_save, &QPushButton::clicked, this, [this] { m_controller->saveSettings(); });
    return row;
}

// Null if no block has this kind. The pointer holds only until the next buildBody(), which deletes
// the blocks.
LimitTargetBlock* SetExceedLimitsPageBase::targetBlock(LimitTargetBlock::Kind kind) const
{
    for (LimitTargetBlock* b : m_targets)
        if (b->kind() == kind)
            return b;
    return nullptr;
}

// Asks for the overlay's own hidden flag and not isVisible(), which would also be false while the
// page itself is not on screen.
bool SetExceedLimitsPageBase::showsOverlay() const
{
    return m_overlay && !m_overlay->isHidden();
}

bool SetExceedLimitsPageBase::saveShowsSpinner() const
{
    return m_saveSpinner && !m_saveSpinner->isHidden();
}

// While a save waits, the button is disabled so that a second click cannot start another one.
void SetExceedLimitsPageBase::refreshSaveButton()
{
    const bool busy = m_controller->saveWaits();
    m_save->setEnabled(!busy);
    m_save->setText(busy ? QString() : tr_("complete_settings"));
    m_saveSpinner->setVisible(busy);
}

// Needs a fully built body, as apart from the loop over the targets it uses the members unchecked.
void SetExceedLimitsPageBase::refreshAll()
{
    m_overlay->setVisible(m_controller->showLoadingOverlay());
    // False while the page is not shown yet; the overlay is on top even then, having been created
    // after the scroll area.
    if (m_overlay->isVisible())
        m_overlay->raise();
    m_summary->refresh();
    m_repeat->refresh();
    m_region->refresh();
    for (LimitTargetBlock* b : m_targets)
        b->refresh();
    m_wechat->refresh();
    refreshSaveButton();
}

// A palette or style change counts only if it flips between dark and light; a change of language
// always counts. One switch can send several such events, and the pending flag folds them into one
// rebuild. The rebuild is queued because it deletes widgets that may still be handling the event.
void SetExceedLimitsPageBase::changeEvent(QEvent* e)
{
    const bool themeChanged = (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        && m_appliedTheme != int(AppTheme::currentIsDark());
    if (m_body && !m_rebuildPending && (themeChanged || e->type() == QEvent::LanguageChange)) {
        m_rebuildPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before building, so that a change arriving during the build can queue
                // the next one.
                m_rebuildPending = false;
                buildBody();
            },
            Qt::QueuedConnection);
    }
    QWidget::changeEvent(e);
}

void SetExceedLimitsPageBase::paintBlockShadows(QWidget* content)
{
    QPainter p(content);
    // Blocks sit at different depths, so their positions are mapped to the content, which must be
    // an ancestor of each. A null or hidden block casts no shadow.
    const auto shadow = [&](QWidget* block, double radius, int blur) {
        if (block && block->isVisible())
            paintLightShadow(
                p, QRectF(QPointF(block->mapTo(content, QPoint())), QSizeF(block->size())), radius, blur);
    };
    shadow(m_summary, 12, 2);
    shadow(m_region, m_family.core->sizes.blockRadius, 4);
    // Direct children only: a card nested deeper, or handed over to another region, gets no shadow
    // from this loop.
    for (QWidget* card :
        m_repeat->findChildren<QWidget*>(QStringLiteral("limitCard"), Qt::FindDirectChildrenOnly))
        shadow(card, 12, 4);
    for (LimitTargetBlock* b : m_targets)
        shadow(b, 12, 4);
    shadow(m_wechat, 12, 4);
}

// The filter sees the paint event before the content does, and child widgets are painted after
// their parent, so what is drawn here ends up beneath them.
bool SetExceedLimitsPageBase::eventFilter(QObject* watched, QEvent* e)
{
    // The blocks' shadows lie on the column, under the blocks.
    if (e->type() == QEvent::Paint && m_layout == Layout::Phone && m_family.phoneFrame
        && m_family.phoneFrame->shadows && watched->objectName() == QStringLiteral("page"))
        paintBlockShadows(static_cast<QWidget*>(watched));
    // The desktop's channel cards lie on a light shadow.
    if (e->type() == QEvent::Paint && m_layout == Layout::Desktop && m_region
        && watched->objectName() == QStringLiteral("page")) {
        auto* content = static_cast<QWidget*>(watched);
        QPainter p(content);
        // Searches at any depth, since a region may nest its cards in widgets of its own.
        for (QWidget* card : m_region->findChildren<QWidget*>(QStringLiteral("limitCard")))
            if (card->isVisible())
                paintLightShadow(
                    p, QRectF(QPointF(card->mapTo(content, QPoint())), QSizeF(card->size())), 12, 4);
    }
    // A click on the page where no control takes it ends the editing of a field.
    if (e->type() == QEvent::MouseButtonPress)
        if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
            focused->clearFocus();
    // The base returns false, so the content still receives the event after the work above.
    return QWidget::eventFilter(watched, e);
}
