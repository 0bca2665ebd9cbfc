#include "views/mobile/home/device_card_mobile.h"

#include "controllers/device_actions_model.h"
#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "utils/device_card/device_card_header.h"
#include "views/mobile/home/mobile_device_dialogs.h"
#include "widgets/app_theme.h"
#include "widgets/home/card_section_painter.h"
#include "widgets/home/home_icons.h"
#include "widgets/speech_bubble.h"

#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVariantMap>

#include <algorithm>
#include <optional>

namespace
{

const QColor kGrey600(0xFF757575);
const QColor kGrey500(0xFF9E9E9E);
const QColor kAlarmOrange(0xFFF57C00);

QColor withAlpha(QColor c, double a)
{
    c.setAlphaF(a);
    return c;
}

QFont sized(QFont f, int pixels, QFont::Weight weight = QFont::Normal)
{
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

// The card's texts beside the header colour: black at 87 % online.
QColor headerTextColor(bool online, const QColor& offline)
{
    return online ? QColor(0xDD000000) : offline;
}

// The phone's bubbles are padded less above and below than the desktop's:
// a 180 high card has little room beside its values.
constexpr int kBubblePaddingY = 3;
constexpr int kBubbleGap = 4; // between a bubble's pointer and what it points at

struct BubbleSpot {
    QRect rect; // card coordinates
    int cost = 0; // how far it lies from where the bubble would be best
};

// The free place nearest to a bubble's own one, just above its target (or,
// second best, just below it), for what a bubble paints of `size`: inside
// `bounds`, on none of `taken`. Such a place lies at the preferred
// coordinates or against an edge of the bounds or of something taken, so
// those are the candidates.
std::optional<BubbleSpot> nearestFreeSpot(
    const QRect& target, QSize size, const QRect& bounds, const QList<QRect>& taken)
{
    const int w = size.width(), h = size.height();
    const int cx = target.center().x() - w / 2;
    const int above = target.top() - kBubbleGap - h;
    const int below = target.bottom() + 1 + kBubbleGap;
    QList<int> xs { cx, bounds.left(), bounds.right() + 1 - w };
    QList<int> ys { above, below, bounds.top(), bounds.bottom() + 1 - h };
    for (const QRect& r : taken) {
        xs << r.right() + 1 << r.left() - w;
        ys << r.bottom() + 1 << r.top() - h;
    }
    std::optional<BubbleSpot> best;
    for (int x : std::as_const(xs))
        for (int y : std::as_const(ys)) {
            const QRect r(QPoint(x, y), size);
            if (!bounds.contains(r))
                continue;
            const int cost = std::min(std::abs(x - cx) + std::abs(y - above),
                std::abs(x - cx) + std::abs(y - below) + 8); // above the target reads best
            if (best && cost >= best->cost)
                continue;
            if (std::any_of(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(r); }))
                continue;
            best = BubbleSpot { r, cost };
        }
    return best;
}

struct WantedBubble {
    QString text;
    int maxWidth = 0; // where its text wraps
    QRect target; // card coordinates; empty: stacked over the chip's bubble before
};

struct PlannedBubble {
    QRect painted; // card coordinates
    int maxWidth = 0;
    QRect target;
    int cost = 0;
};

// The longest run of bubbles from wanted[i] on that has room in the card, each
// on one line or wrapped at its width, whichever lets more of them in (then
// whichever puts them nearer their own places).
QList<PlannedBubble> planBubbles(const QList<WantedBubble>& wanted, int i, const QFont& font,
    const QRect& bounds, const QList<QRect>& taken, const QRect& stackTop)
{
    QList<PlannedBubble> best;
    int bestCost = 0;
    if (i >= wanted.size())
        return best;
    const WantedBubble& want = wanted[i];
    const QRect target = want.target.isEmpty() ? stackTop : want.target;
    QSize tried;
    for (int maxWidth : { bounds.width(), want.maxWidth }) {
        const QSize size = SpeechBubble::paintedPart(
            QRect(QPoint(), SpeechBubble::sizeFor(font, want.text, maxWidth, kBubblePaddingY)))
                               .size();
        if (size == tried)
            continue; // the same bubble: its text fits on one line at its width
        tried = size;
        const std::optional<BubbleSpot> spot = nearestFreeSpot(target, size, bounds, taken);
        if (!spot)
            continue;
        QList<PlannedBubble> run { { spot->rect, maxWidth, target, spot->cost } };
        run += planBubbles(wanted, i + 1, font, bounds, taken + QList<QRect> { spot->rect },
            want.target.isEmpty() ? spot->rect : stackTop);
        int cost = 0;
        for (const PlannedBubble& p : std::as_const(run))
            cost += p.cost;
        if (run.size() > best.size() || (run.size() == best.size() && cost < bestCost)) {
            best = run;
            bestCost = cost;
        }
    }
    return best;
}

} // namespace

// The footer's "exceeded" chip; a tap shows the bubbles.
class DeviceCardMobile::Chip : public QWidget
{
public:
    explicit Chip(DeviceCardMobile* card)
        : QWidget(card)
        , m_card(card)
    {
        setObjectName("exceededChip");
        relabel();
    }
    void relabel()
    {
        setFont(sized(font(), 11, QFont::Medium));
        m_text = tr_("exceeded");
        // Padding 8 at the sides, an icon of 15 and a gap of 4; 4 above and below.
        resize(8 + 15 + 4 + fontMetrics().horizontalAdvance(m_text) + 8, 4 + 15 + 4);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(QColor(0xFFFFA000), 0.1));
        p.drawRoundedRect(rect(), 12, 12);
        HomeIcons::paint(p, HomeIcons::Kind::Warning, QRectF(8, 4, 15, 15), kAlarmOrange);
        p.setPen(kAlarmOrange);
        p.drawText(rect().adjusted(8 + 15 + 4, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_card->_toggleExceedHint(!m_card->exceedInfos().isEmpty());
    }

private:
    DeviceCardMobile* m_card;
    QString m_text;
};

DeviceCardMobile::DeviceCardMobile(const DeviceModel& device, PageServices services,
    std::function<void()> onTap, QWidget* parent, FrameCoalescer* coalescer)
    : QWidget(parent)
    , m_deviceId(device.deviceId)
    , m_services(std::move(services))
{
    if (DeviceController* c = m_services.devices)
        m_rx = c->getDeviceRx(device.deviceId);
    else
        m_rx = std::make_shared<DeviceRx>(device);
    init(std::move(onTap), coalescer);
}

DeviceCardMobile::DeviceCardMobile(
    std::shared_ptr<DeviceRx> rx, std::function<void()> onTap, QWidget* parent, FrameCoalescer* coalescer)
    : QWidget(parent)
    , m_deviceId(rx->value().deviceId)
    , m_rx(std::move(rx))
{
    init(std::move(onTap), coalescer);
}

void DeviceCardMobile::init(std::function<void()> onTap, FrameCoalescer* coalescer)
{
    setObjectName("DeviceCardMobile");
    m_onTap = std::move(onTap);
    m_coalescer = coalescer ? coalescer : &FrameCoalescer::shared();
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    m_clock = [steady] { return steady->elapsed(); };
    setMinimumHeight(kHeight);

    m_bell = new QToolButton(this);
    m_bell->setObjectName("bell");
    m_bell->setAutoRaise(true);
    m_bell->setIconSize(QSize(21, 21));
    m_bell->resize(21, 21);
    connect(m_bell, &QToolButton::clicked, this, &DeviceCardMobile::openNotices);
    m_menu = new QToolButton(this);
    m_menu->setObjectName("moreOperations");
    m_menu->setAutoRaise(true);
    m_menu->setIconSize(QSize(21, 21));
    m_menu->resize(21, 21);
    connect(m_menu, &QToolButton::clicked, this,
        [this] { openMenu(m_menu->mapToGlobal(QPoint(0, m_menu->height()))); });
    m_chip = new Chip(this);
    m_chip->hide();

    m_exceedHintTimer.setSingleShot(true);
    connect(&m_exceedHintTimer, &QTimer::timeout, this, &DeviceCardMobile::hintClockTick);
    // A card shows no firmware version: a change of it alone leaves the card as it is.
    connect(m_rx.get(), &DeviceRx::changed, this, [this](DeviceChanges what) {
        if (what & ~DeviceChanges(DeviceChange::Firmware))
            m_coalescer->markDirty(this);
    });
    build();
}

DeviceCardMobile::~DeviceCardMobile()
{
    m_coalescer->forget(this);
    clearBubbles();
}

void DeviceCardMobile::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void DeviceCardMobile::setBubbleHost(QWidget* host)
{
    m_bubbleHost = host;
    if (m_showExceedHints)
        refreshBubbles();
}

void DeviceCardMobile::onFrame()
{
    build();
}

void DeviceCardMobile::build()
{
    ++m_builds;
    m_record = m_rx->value();
    m_exceed = DeviceCardExceed::_computeExceedInfos(m_record);
    m_section = DeviceCardSection::_buildMeasurementSection(m_record, m_exceed, cardViewSettings(m_record));
    const QColor iconColor = headerTextColor(m_record.deviceOnline, kGrey600);
    const bool noBell = m_record.deviceType == "G4" || m_record.deviceType == "R5";
    m_bell->setVisible(!noBell);
    m_bell->setIcon(
        HomeIcons::icon(HomeIcons::Kind::Bell, m_exceed.isEmpty() ? iconColor : QColor(0xFFFF9800), 21));
    m_bell->setToolTip(tr_("device_notification"));
    m_menu->setIcon(HomeIcons::icon(HomeIcons::Kind::MoreVert, iconColor, 21));
    m_menu->setToolTip(tr_("more_operations"));
    m_chip->relabel();
    m_chip->setVisible(!m_exceed.isEmpty());
    placeChildren();
    // While the bubbles are on they follow the newest list: gone with an
    // empty one, back when entries return before their time is up.
    refreshBubbles();
    update();
    emit rebuilt();
}

QColor DeviceCardMobile::headerColor() const
{
    return QColor::fromRgba(DeviceCardHeader::bandColor(m_record, AppTheme::currentIsDark()));
}

QString DeviceCardMobile::connectionText() const
{
    return DeviceCardHeader::connectionText(m_record);
}

QColor DeviceCardMobile::connectionColor() const
{
    // The connection's colour, moved towards white or black until its small
    // text reads on the band: the dark theme's blue on its blue band reads 1.8 : 1.
    return readableOn(
        QColor::fromRgba(DeviceCardHeader::connectionColor(m_record, AppTheme::currentIsDark())),
        headerColor());
}

QString DeviceCardMobile::_formatDateTime(const QDateTime& t)
{
    return t.toString(QStringLiteral("MM-dd HH:mm:ss"));
}

QString DeviceCardMobile::timeText() const
{
    if (m_record.lastMeasurement)
        return _formatDateTime(m_record.lastMeasurement->timestamp);
    if (m_record.lastUpdateTime)
        return _formatDateTime(*m_record.lastUpdateTime);
    return QString();
}

QString DeviceCardMobile::expiryText() const
{
    return DeviceCardHeader::expiryText(m_record);
}

QString DeviceCardMobile::groupText() const
{
    const QString group = m_record.groupName.value_or(QString());
    return group.isEmpty() ? tr_("unassigned_group") : group;
}

bool DeviceCardMobile::chipVisible() const
{
    return !m_chip->isHidden();
}

QWidget* DeviceCardMobile::chip() const
{
    return m_chip;
}

QList<SpeechBubble*> DeviceCardMobile::bubbles() const
{
    QList<SpeechBubble*> out;
    for (const auto& b : m_bubbles)
        if (b)
            out << b;
    return out;
}

QRect DeviceCardMobile::bandRect() const
{
    return QRect(0, kHeaderHeight, width(), kBandHeight).adjusted(12, 4, -12, -4);
}

QRect DeviceCardMobile::anchorRect(const QString& anchor) const
{
    QHash<QString, QRect> anchors;
    CardSectionPainter::run(nullptr, m_section, bandRect(), font(), &anchors, CardPalette::current(), true);
    return anchors.value(anchor);
}

QList<CardDrawnLine> DeviceCardMobile::drawnLines() const
{
    QList<CardDrawnLine> lines;
    CardSectionPainter::run(
        nullptr, m_section, bandRect(), font(), nullptr, CardPalette::current(), true, &lines);
    return lines;
}

void DeviceCardMobile::placeChildren()
{
    // The right section is 86 wide, inside the header's padding of 5.
    const int right = width() - 5;
    m_menu->move(right - m_menu->width(), 3);
    m_bell->move(right - m_menu->width() - m_bell->width() - 4, 3);
    m_chip->move(
        width() - 16 - m_chip->width(), kHeight - kFooterHeight + (kFooterHeight - m_chip->height()) / 2);
}

void DeviceCardMobile::resizeEvent(QResizeEvent*)
{
    placeChildren();
    if (m_showExceedHints)
        refreshBubbles(); // laid out anew for the new width
}

void DeviceCardMobile::moveEvent(QMoveEvent*)
{
    for (const auto& b : m_bubbles)
        if (b)
            b->reposition();
}

void DeviceCardMobile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, width(), kHeight);
    // One shadow, black at 10 %, 2 down.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 26));
    p.drawRoundedRect(frame.adjusted(0, 2, 0, 2), 12, 12);
    p.setBrush(AppTheme::current().cardColor);
    p.drawRoundedRect(frame, 12, 12);
    paintHeader(p, QRectF(0, 0, width(), kHeaderHeight));
    CardSectionPainter::run(&p, m_section, bandRect(), font(), nullptr, CardPalette::current(), true);
    paintFooter(p);
}

void DeviceCardMobile::paintHeader(QPainter& p, const QRectF& header) const
{
    QPainterPath rounded;
    rounded.addRoundedRect(header, 12, 12);
    QPainterPath square;
    square.addRect(header.adjusted(0, 12, 0, 0));
    p.setPen(Qt::NoPen);
    p.fillPath(rounded.united(square), headerColor());

    const QRectF inner = header.adjusted(5, 3, -5, -3);
    // Left: the connection's icon (by connection type, also offline) over its text.
    const QColor conn = connectionColor();
    const HomeIcons::Kind icon = m_record.connectionType == ConnectionType::wifi ? HomeIcons::Kind::Wifi
        : m_record.connectionType == ConnectionType::lte4g                       ? HomeIcons::Kind::Cellular
                                                                                 : HomeIcons::Kind::WifiOff;
    const QFont connFont = sized(font(), 10, QFont::Medium);
    const int leftWidth = std::max(30, QFontMetrics(connFont).horizontalAdvance(connectionText()) + 4);
    HomeIcons::paint(p, icon, QRectF(inner.left() + (leftWidth - 18) / 2.0, inner.top() + 2, 18, 18), conn);
    p.setFont(connFont);
    p.setPen(conn);
    p.drawText(QRectF(inner.left(), inner.top() + 22, leftWidth, 14), Qt::AlignCenter, connectionText());

    // Middle: id and name; group chip and address.
    const QColor mid = headerTextColor(m_record.deviceOnline, kGrey500);
    const double midLeft = inner.left() + leftWidth + 12;
    const double midRight = inner.right() - 86 - 12;
    const QFont idFont = sized(font(), 12, QFont::Bold);
    const QFont nameFont = sized(font(), 13, QFont::Bold);
    p.setPen(mid);
    p.setFont(idFont);
    const int idWidth = QFontMetrics(idFont).horizontalAdvance(m_record.deviceId);
    p.drawText(
        QRectF(midLeft, inner.top(), idWidth, 18), Qt::AlignVCenter | Qt::AlignLeft, m_record.deviceId);
    const QRectF nameRect(
        midLeft + idWidth + 3 + 2, inner.top(), std::max(0.0, midRight - midLeft - idWidth - 7), 18);
    p.setFont(nameFont);
    p.drawText(nameRect, Qt::AlignCenter,
        QFontMetrics(nameFont).elidedText(m_record.deviceName, Qt::ElideRight, int(nameRect.width())));
    const QFont small = sized(font(), 10);
    p.setFont(small);
    const QRectF chip(midLeft, inner.top() + 21, 80, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(AppThemeExtension::current().inputBackgroundColor, 0.2));
    p.drawRoundedRect(chip, 8, 8);
    p.setPen(mid);
    p.drawText(chip.adjusted(8, 0, -8, 0), Qt::AlignCenter,
        QFontMetrics(small).elidedText(groupText(), Qt::ElideRight, 64));
    const QRectF addr(chip.right() + 8, chip.top(), std::max(0.0, midRight - chip.right() - 8), 16);
    p.drawText(addr, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(small).elidedText(
            m_record.address.value_or(QString()), Qt::ElideRight, int(addr.width())));

    // Right: under the buttons, the time chip.
    const QString time = timeText();
    if (time.isEmpty())
        return;
    const auto& ext = AppThemeExtension::current();
    QColor bg = withAlpha(ext.inputBackgroundColor, 0.2);
    if (!m_record.lastMeasurement)
        bg = m_record.deviceOnline ? withAlpha(ext.inputBackgroundColor, 0.5) : QColor(0xFFC0C0C0);
    const QRectF timeChip(inner.right() - 86, inner.top() + 21 + 1, 86, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(timeChip, 7.5, 7.5);
    p.setPen(headerTextColor(m_record.deviceOnline, kGrey600));
    p.drawText(timeChip.adjusted(1, 0, -1, 0), Qt::AlignCenter,
        QFontMetrics(small).elidedText(time, Qt::ElideRight, 84));
}

void DeviceCardMobile::paintFooter(QPainter& p) const
{
    const QString expiry = expiryText();
    if (expiry.isEmpty())
        return;
    p.setFont(sized(font(), 11));
    p.setPen(kGrey600);
    p.drawText(QRectF(16, kHeight - kFooterHeight, width() / 2.0, kFooterHeight),
        Qt::AlignVCenter | Qt::AlignLeft, expiry);
}

void DeviceCardMobile::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}

void DeviceCardMobile::contextMenuEvent(QContextMenuEvent* e)
{
    openMenu(e->globalPos());
}

void DeviceCardMobile::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange
        || e->type() == QEvent::StyleChange)
        m_coalescer->markDirty(this);
    QWidget::changeEvent(e);
}

void DeviceCardMobile::openNotices()
{
    Router::toNamed("/device_notices",
        QVariantMap { { "deviceId", m_record.deviceId }, { "deviceName", m_record.deviceName } });
}

QList<QPair<QString, QString>> DeviceCardMobile::_buildMenuItems(const DeviceModel& d)
{
    return DeviceActionsModel::cardMenuItems(d);
}

void DeviceCardMobile::openMenu(const QPoint& globalPos)
{
    // The menu's conditions use the registry's live copy.
    const DeviceModel live = m_rx->value();
    auto* menu = new QMenu(this);
    menu->setObjectName("cardMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor iconColor = palette().color(QPalette::WindowText);
    static const QHash<QString, HomeIcons::Kind> icons { { "edit_name", HomeIcons::Kind::Edit },
        { "edit_address", HomeIcons::Kind::Location }, { "share", HomeIcons::Kind::Share },
        { "add_to_group", HomeIcons::Kind::Group }, { "remove_from_group", HomeIcons::Kind::GroupOff },
        { "delete", HomeIcons::Kind::Delete } };
    for (const auto& [value, text] : _buildMenuItems(live))
        menu->addAction(HomeIcons::icon(icons.value(value), iconColor, 18), text)->setData(value);
    QPointer<DeviceCardMobile> self(this);
    connect(menu, &QMenu::triggered, this, [self, live](QAction* a) {
        if (self)
            self->_handleMenuSelection(a->data().toString(), live);
    });
    // On a phone the menu stays inside the window: shifted left and up from
    // the pointer where it would run past the window's right or bottom edge.
    const QSize size = menu->sizeHint();
    const QRect area(window()->mapToGlobal(QPoint(0, 0)), window()->size());
    QPoint at = globalPos;
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height())));
    menu->popup(at);
}

void DeviceCardMobile::_handleMenuSelection(const QString& value, const DeviceModel& device)
{
    using Dialogs = MobileDeviceDialogs;
    const DeviceModel& own = m_record;
    if (!DeviceActionsModel::mayOpenCardAction(value, device))
        return;
    if (value == "edit_name") {
        Dialogs::editName(this, m_services, own, Dialogs::From::Card);
    } else if (value == "edit_address") {
        Dialogs::editAddress(this, m_services, own, Dialogs::From::Card);
    } else if (value == "share") {
        Dialogs::share(this, m_services, own, Dialogs::From::Card);
    } else if (value == "add_to_group") {
        Dialogs::addToGroup(this, m_services, own);
    } else if (value == "remove_from_group") {
        Dialogs::removeFromGroup(m_services, own.deviceId);
    } else if (value == "delete") {
        Dialogs::deleteCard(this, m_services, own);
    }
}

void DeviceCardMobile::_toggleExceedHint(bool hasEntries)
{
    if (!hasEntries)
        return;
    // While some are left out for want of room, a tap shows the next ones
    // (after the last, the first again).
    if (m_showExceedHints && (m_bubblesLeftOut > 0 || m_firstHint > 0))
        m_firstHint = m_bubblesLeftOut > 0 ? m_firstHint + std::max(1, m_hintsOnPage) : 0;
    m_showExceedHints = true;
    m_hintsUntil = m_clock() + kHintMs;
    m_exceedHintTimer.start(kHintMs); // a running one starts over
    refreshBubbles();
    update();
}

void DeviceCardMobile::hintClockTick()
{
    if (!m_showExceedHints)
        return;
    const qint64 left = m_hintsUntil - m_clock();
    if (left > 0) {
        m_exceedHintTimer.start(int(left));
        return;
    }
    m_exceedHintTimer.stop();
    m_showExceedHints = false;
    m_firstHint = 0;
    clearBubbles();
    update();
}

void DeviceCardMobile::clearBubbles()
{
    for (const auto& b : std::as_const(m_bubbles))
        if (b)
            b->hide(), b->deleteLater();
    m_bubbles.clear();
}

QList<QRect> DeviceCardMobile::bubbleObstacles() const
{
    // The header, every value and label, the chip and the share expiry, each
    // with a pixel of room.
    QList<QRect> out { QRect(0, 0, width(), kHeaderHeight) };
    for (const CardDrawnLine& l : drawnLines())
        out << l.rect.adjusted(-1, -1, 1, 1);
    if (chipVisible())
        out << m_chip->geometry().adjusted(-2, -2, 2, 2);
    const QString expiry = expiryText();
    if (!expiry.isEmpty()) {
        const QFontMetrics fm(sized(font(), 11));
        out << QRect(16, kHeight - kFooterHeight, fm.horizontalAdvance(expiry), kFooterHeight);
    }
    return out;
}

void DeviceCardMobile::refreshBubbles()
{
    clearBubbles();
    m_bubblesLeftOut = 0;
    if (!m_showExceedHints || m_exceed.isEmpty())
        return;
    // Bubbles over the values first (each pointing at its value), then those
    // of the chip (battery cells, the A9's extra channels), each stacked over
    // the one before.
    QList<WantedBubble> wanted;
    QStringList anchors;
    for (const ExceedHint& h :
        DeviceCardExceed::_buildExceedHints(m_exceed, m_record, cardViewSettings(m_record))) {
        const QRect target = anchorRect(h.anchor);
        if (target.isEmpty())
            continue; // no value cell on the card for it
        wanted.append({ h.text, h.maxWidth, target });
        anchors << h.anchor;
    }
    for (const ExceedHint& h : DeviceCardExceed::_buildCellVoltageExceedHints(m_exceed)
            + DeviceCardExceed::_buildA9ExceedHints(m_exceed))
        wanted.append({ h.text, h.maxWidth, QRect() });
    if (m_firstHint >= wanted.size())
        m_firstHint = 0;

    // Every bubble inside the card, on none of its header, values or chip and
    // on no other bubble: as many as there is room for, starting at
    // m_firstHint; a tap on the chip shows the rest.
    QWidget* host = m_bubbleHost ? m_bubbleHost.data() : parentWidget() ? parentWidget() : this;
    const QList<PlannedBubble> plan
        = planBubbles(wanted, m_firstHint, host->font(), rect(), bubbleObstacles(), m_chip->geometry());
    for (int k = 0; k < plan.size(); ++k) {
        const PlannedBubble& p = plan[k];
        const int i = m_firstHint + k;
        // A pointer on the edge that faces the target, where the bubble lies
        // right beside it: one across other values would point at them.
        const QRect& r = p.painted;
        const bool pointsUp = r.center().y() > p.target.center().y();
        const int inset = 4 + SpeechBubble::kPointerHeight;
        const int distance = pointsUp ? r.top() - p.target.bottom() : p.target.top() - r.bottom();
        const bool beside = distance <= kBubbleGap + 4 && p.target.left() <= r.right() - inset
            && p.target.right() >= r.left() + inset;
        const int pointerX
            = SpeechBubble::kShadow + std::clamp(p.target.center().x() - r.left(), inset, r.width() - inset);
        std::optional<Qt::Edge> pointer;
        if (beside)
            pointer = pointsUp ? Qt::TopEdge : Qt::BottomEdge;
        auto* b = new SpeechBubble(wanted[i].text, p.maxWidth, host, kBubblePaddingY);
        b->setObjectName(i < anchors.size() ? "valueBubble" : "chipBubble");
        b->setProperty("anchor", anchors.value(i));
        b->pinTo(this, r.topLeft() - QPoint(SpeechBubble::kShadow, SpeechBubble::kShadow), pointer, pointerX);
        b->show();
        b->raise();
        m_bubbles.append(b);
    }
    const int shown = int(plan.size());
    m_bubblesLeftOut = int(wanted.size()) - m_firstHint - shown;
    m_hintsOnPage = shown;
}
