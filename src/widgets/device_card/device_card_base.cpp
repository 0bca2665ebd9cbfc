/*
 * Carries a home card from device data to the screen. A change in the DeviceRx marks the card
 * dirty at the coalescer, whose onFrame either runs build() or, for a card scrolled out of view,
 * only sets m_stale; fresh() then builds on the next read. build() copies the record, derives the
 * alarm list and value section from it, updates the buttons and chip and lets the subclass place
 * them. A tap on the chip starts the alarm bubbles, which last until m_hintsUntil on m_clock. Menu
 * choices go from openMenu through _handleMenuSelection to the page set's DeviceCardActions.
 */
#include "widgets/device_card/device_card_base.h"

#include "controllers/device_actions_model.h"
#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "platform/router.h"
#include "translations/app_translations.h"
#include "utils/device_card/device_card_header.h"
#include "utils/device_card/device_card_rules.h"
#include "utils/families/family_catalogue.h"
#include "widgets/app_theme.h"
#include "widgets/device_card/device_card_actions.h"
#include "widgets/home/home_icons.h"
#include "widgets/speech_bubble.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVariantMap>

#include <algorithm>

namespace
{

const QColor kGrey600(0xFF757575);

// Without a controller the card gets a DeviceRx of its own, made from the device handed in.
std::shared_ptr<DeviceRx> rxOf(const DeviceModel& device, const PageServices& services)
{
    if (DeviceController* c = services.devices)
        return c->getDeviceRx(device.deviceId);
    return std::make_shared<DeviceRx>(device);
}

} // namespace

// m_rx is declared before m_services, so rxOf reads `services` before it is moved from. Members
// are initialised in the order of the class, whatever the order written here.
DeviceCardBase::DeviceCardBase(const DeviceModel& device, PageServices services, const Look& look,
    std::function<void()> onTap, QWidget* parent, FrameCoalescer* coalescer)
    : QWidget(parent)
    , m_rx(rxOf(device, services))
    , m_deviceId(device.deviceId)
    , m_services(std::move(services))
    , m_look(look)
{
    init(std::move(onTap), coalescer);
}

// `rx` must not be null. The id is read through m_rx because the parameter has been moved from by
// then.
DeviceCardBase::DeviceCardBase(std::shared_ptr<DeviceRx> rx, const Look& look, std::function<void()> onTap,
    QWidget* parent, FrameCoalescer* coalescer)
    : QWidget(parent)
    , m_rx(std::move(rx))
    , m_deviceId(m_rx->value().deviceId)
    , m_look(look)
{
    init(std::move(onTap), coalescer);
}

// Does not call build(): that needs placeChildren and refreshBubbles, which are pure virtual until
// the subclass's constructor runs.
void DeviceCardBase::init(std::function<void()> onTap, FrameCoalescer* coalescer)
{
    setObjectName(m_look.objectName);
    if (m_look.hover) {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }
    setMinimumSize(m_look.minimumSize);
    m_onTap = std::move(onTap);
    m_coalescer = coalescer ? coalescer : &FrameCoalescer::shared();
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    m_clock = [steady] { return steady->elapsed(); };

    auto button = [this](const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setAutoRaise(true);
        b->setIconSize(QSize(21, 21));
        b->resize(m_look.buttonSize, m_look.buttonSize);
        return b;
    };
    m_bell = button("bell");
    connect(m_bell, &QToolButton::clicked, this, &DeviceCardBase::openNotices);
    m_menu = button("moreOperations");
    connect(m_menu, &QToolButton::clicked, this,
        [this] { openMenu(menuRecord(true), m_menu->mapToGlobal(QPoint(0, m_menu->height()))); });
    // exceedInfos() goes through fresh(), so a stale card is rebuilt before the tap is judged by
    // its alarm list.
    m_chip = new CardChip(
        m_look.chip, [this] { _toggleExceedHint(!exceedInfos().isEmpty()); }, this);
    m_chip->hide();

    m_exceedHintTimer.setSingleShot(true);
    connect(&m_exceedHintTimer, &QTimer::timeout, this, &DeviceCardBase::hintClockTick);
    // A card shows no firmware version: a change of it alone leaves the card as it is.
    connect(m_rx.get(), &DeviceRx::changed, this, [this](DeviceChanges what) {
        // Firmware together with another change still leaves a bit set and marks the card.
        if (what & ~DeviceChanges(DeviceChange::Firmware))
            m_coalescer->markDirty(this);
    });
}

DeviceCardBase::~DeviceCardBase()
{
    // A card still marked dirty must leave the coalescer, or a later frame would call onFrame on a
    // destroyed object.
    m_coalescer->forget(this);
    // The bubbles are usually children of another widget and would outlast the card.
    clearBubbles();
}

void DeviceCardBase::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void DeviceCardBase::setBubbleHost(QWidget* host)
{
    m_bubbleHost = host;
    if (m_showExceedHints)
        refreshBubbles();
}

void DeviceCardBase::onFrame()
{
    // Off-screen cards (scrolled away in the grid) only note that they are
    // stale: with a thousand live cards most of them are out of view.
    if (m_look.deferOutOfView && parentWidget() && isVisible() && visibleRegion().isEmpty()
        && !m_showExceedHints) {
        // A card with its bubbles on never gets here: they may be in view on the host while the
        // card itself is not.
        m_stale = true;
        return;
    }
    build();
}

// Reading may therefore rebuild the card, with all that build() does, including the rebuilt
// signal.
const DeviceCardBase& DeviceCardBase::fresh() const
{
    if (m_stale)
        const_cast<DeviceCardBase*>(this)->build();
    return *this;
}

void DeviceCardBase::build()
{
    // Cleared first, because placeChildren, refreshBubbles or a receiver of rebuilt may read
    // through fresh(), which would otherwise start build() again without end.
    m_stale = false;
    ++m_builds;
    // The record comes first: the alarm list, the section and viewSettings() all work from
    // m_record.
    m_record = m_rx->value();
    m_exceed = DeviceCardExceed::_computeExceedInfos(m_record);
    m_section = DeviceCardSection::_buildMeasurementSection(m_record, m_exceed, viewSettings());
    const QColor iconColor = headerTextColor(kGrey600);
    m_bell->setVisible(DeviceCardRules::hasBell(m_record));
    m_bell->setIcon(
        HomeIcons::icon(HomeIcons::Kind::Bell, m_exceed.isEmpty() ? iconColor : QColor(0xFFFF9800), 21));
    m_bell->setToolTip(tr_("device_notification"));
    m_menu->setIcon(HomeIcons::icon(HomeIcons::Kind::MoreVert, iconColor, 21));
    m_menu->setToolTip(tr_("more_operations"));
    // relabel() resizes the chip, so it has to run before placeChildren() positions it.
    m_chip->relabel();
    m_chip->setVisible(!m_exceed.isEmpty());
    placeChildren();
    // While the bubbles are on they follow the newest list: gone with an
    // empty one, back when entries return before their time is up.
    refreshBubbles();
    update();
    emit rebuilt();
}

DeviceSettings DeviceCardBase::viewSettings() const
{
    if (FamilyCatalogue::forModel(m_record.deviceType).id != QLatin1String("dc") || !m_services.devices)
        return DeviceSettings {};
    return m_services.devices->viewSettings(m_record.deviceId);
}

QColor DeviceCardBase::headerColor() const
{
    return QColor::fromRgba(DeviceCardHeader::bandColor(fresh().m_record, AppTheme::currentIsDark()));
}

QString DeviceCardBase::connectionText() const
{
    return DeviceCardHeader::connectionText(fresh().m_record);
}

QColor DeviceCardBase::connectionColor() const
{
    // The connection's colour as the card fixes it for each state and theme,
    // on the band the card fixes too.
    return QColor::fromRgba(DeviceCardHeader::connectionColor(fresh().m_record, AppTheme::currentIsDark()));
}

QString DeviceCardBase::expiryText() const
{
    return DeviceCardHeader::expiryText(fresh().m_record);
}

QString DeviceCardBase::groupText() const
{
    return DeviceCardRules::groupText(fresh().m_record);
}

// Reads m_record directly, as build() calls this while the card is being brought up to date.
QColor DeviceCardBase::headerTextColor(const QColor& offline) const
{
    return m_record.deviceOnline ? m_look.onlineText : offline;
}

// The input background at 20% for a measured age and at 50% for the status of a device online;
// offline leaves the switch for the fixed grey.
QColor DeviceCardBase::ageChipColor() const
{
    using Tone = DeviceCardRules::AgeTone;
    const QColor input = AppThemeExtension::current().inputBackgroundColor;
    auto faded = [&](double alpha) {
        QColor c = input;
        c.setAlphaF(alpha);
        return c;
    };
    switch (DeviceCardRules::ageTone(m_record)) {
    case Tone::Measured:
        return faded(0.2);
    case Tone::StatusOnline:
        return faded(0.5);
    case Tone::StatusOffline:
        break;
    }
    return QColor(0xFFC0C0C0);
}

// The first path rounds all four corners by 12; the second covers everything from 12 below the
// top, which squares the lower two again. On a band 40 high it spans 12 to 40.
void DeviceCardBase::paintHeaderBand(QPainter& p, const QRectF& header) const
{
    QPainterPath rounded;
    rounded.addRoundedRect(header, 12, 12);
    QPainterPath square;
    square.addRect(header.adjusted(0, 12, 0, 0));
    p.setPen(Qt::NoPen);
    p.fillPath(rounded.united(square), headerColor());
}

// isHidden() tells whether the chip itself was hidden, so the answer holds even while the card is
// not on screen, where isVisible() would be false.
bool DeviceCardBase::chipVisible() const
{
    return !fresh().m_chip->isHidden();
}

QWidget* DeviceCardBase::chip() const
{
    return m_chip;
}

// Skips bubbles that were deleted elsewhere, for instance along with their host; their QPointer is
// null by then.
QList<SpeechBubble*> DeviceCardBase::bubbles() const
{
    QList<SpeechBubble*> out;
    for (const auto& b : m_bubbles)
        if (b)
            out << b;
    return out;
}

QWidget* DeviceCardBase::bubbleHost() const
{
    return m_bubbleHost  ? m_bubbleHost.data()
        : parentWidget() ? parentWidget()
                         : const_cast<DeviceCardBase*>(this);
}

void DeviceCardBase::addBubble(SpeechBubble* bubble)
{
    m_bubbles.append(bubble);
    // A bubble may stand over the neighbouring cards: one the list makes
    // later (scrolled into view) must not cover it.
    if (QWidget* host = bubble->parentWidget(); host && host != this)
        host->installEventFilter(this);
}

// Hosts used earlier keep the filter, but their events fail the test against bubbleHost(). The new
// child is compared by address only, as ChildAdded can arrive before its constructor has finished.
bool DeviceCardBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded && watched == bubbleHost())
        for (const auto& b : std::as_const(m_bubbles))
            if (b && b != static_cast<QChildEvent*>(event)->child())
                b->raise();
    return QWidget::eventFilter(watched, event);
}

void DeviceCardBase::clearBubbles()
{
    // deleteLater() waits for the event loop, so hide() takes the bubble off the screen at once.
    for (const auto& b : std::as_const(m_bubbles))
        if (b)
            b->hide(), b->deleteLater();
    m_bubbles.clear();
}

// Bubbles on another host do not move with the card and have to be placed again.
void DeviceCardBase::moveEvent(QMoveEvent*)
{
    for (const auto& b : m_bubbles)
        if (b)
            b->reposition();
}

void DeviceCardBase::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}

void DeviceCardBase::contextMenuEvent(QContextMenuEvent* e)
{
    openMenu(menuRecord(false), e->globalPos());
}

void DeviceCardBase::changeEvent(QEvent* e)
{
    // build() sets the translated tooltips, the chip's word and the icons, so each of these
    // changes needs one.
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange
        || e->type() == QEvent::StyleChange)
        m_coalescer->markDirty(this);
    QWidget::changeEvent(e);
}

void DeviceCardBase::openNotices()
{
    Router::toNamed("/device_notices",
        QVariantMap { { "deviceId", m_record.deviceId }, { "deviceName", m_record.deviceName } });
}

QList<QPair<QString, QString>> DeviceCardBase::_buildMenuItems(const DeviceModel& d)
{
    return DeviceActionsModel::cardMenuItems(d);
}

DeviceModel DeviceCardBase::menuRecord(bool) const
{
    // The menu's conditions use the registry's live copy.
    return m_rx->value();
}

QPoint DeviceCardBase::menuPosition(QMenu&, QPoint at) const
{
    return at;
}

void DeviceCardBase::openMenu(const DeviceModel& device, const QPoint& globalPos)
{
    auto* menu = new QMenu(this);
    menu->setObjectName("cardMenu");
    // popup() returns at once, so the menu lives on the heap and frees itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor iconColor = palette().color(QPalette::WindowText);
    for (const auto& [value, text] : _buildMenuItems(device)) {
        QAction* a = menu->addAction(text);
        // The choice is recognised by this value, not by the translated text.
        a->setData(value);
        if (m_look.menuIconSize > 0)
            if (const auto entry = DeviceCardRules::menuEntry(value))
                a->setIcon(HomeIcons::icon(entry->icon, iconColor, m_look.menuIconSize));
    }
    QPointer<DeviceCardBase> self(this);
    // `device` is captured by copy: the choice is checked against the record whose entries were
    // offered, even if the card is rebuilt while the menu is open.
    connect(menu, &QMenu::triggered, this, [self, device](QAction* a) {
        if (self)
            self->_handleMenuSelection(a->data().toString(), device);
    });
    menu->popup(menuPosition(*menu, globalPos));
}

void DeviceCardBase::_handleMenuSelection(const QString& value, const DeviceModel& device)
{
    if (!DeviceActionsModel::mayOpenCardAction(value, device))
        return;
    // The dialogs use the record the card was built for.
    if (const auto entry = DeviceCardRules::menuEntry(value))
        m_look.actions().run(entry->action, this, m_services, m_record);
}

// Only ever turns the bubbles on; hintClockTick turns them off. A tap at 12000 ms shows them until
// 17000, and another at 15000 extends that to 20000.
void DeviceCardBase::_toggleExceedHint(bool hasEntries)
{
    if (!hasEntries)
        return;
    m_showExceedHints = true;
    m_hintsUntil = m_clock() + kHintMs;
    m_exceedHintTimer.start(kHintMs); // a running one starts over
    refreshBubbles();
    update();
}

void DeviceCardBase::hintClockTick()
{
    if (!m_showExceedHints)
        return;
    // The timer and m_clock are separate, and a coarse QTimer may fire a little early. With the
    // end at 17000 and a tick at 16900, the timer runs for the remaining 100 ms.
    const qint64 left = m_hintsUntil - m_clock();
    if (left > 0) {
        m_exceedHintTimer.start(int(left));
        return;
    }
    m_exceedHintTimer.stop();
    m_showExceedHints = false;
    clearBubbles();
    update();
}
