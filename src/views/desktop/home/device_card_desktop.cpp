#include "views/desktop/home/device_card_desktop.h"

#include "controllers/device_controller.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "utils/device_card/device_card_header.h"
#include "views/desktop/home/device_actions.h"
#include "widgets/app_theme.h"
#include "widgets/home/card_section_painter.h"
#include "widgets/home/home_icons.h"
#include "widgets/speech_bubble.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVariantMap>

namespace
{

const QColor kGrey600(0xFF757575);
const QColor kGrey500(0xFF9E9E9E);

QColor blackAt(double opacity)
{
    QColor c(Qt::black);
    c.setAlphaF(opacity);
    return c;
}

QColor withAlpha(QColor c, double a)
{
    c.setAlphaF(a);
    return c;
}

} // namespace

// The footer's "exceeded" pill: a tap shows the hint bubbles.
class DeviceCardDesktop::Badge : public QWidget
{
public:
    explicit Badge(DeviceCardDesktop* card)
        : QWidget(card)
        , m_card(card)
    {
        setObjectName("exceededBadge");
        setCursor(Qt::PointingHandCursor);
        relabel();
    }
    void relabel()
    {
        QFont f = font();
        f.setPixelSize(11);
        setFont(f);
        m_text = tr_("exceeded");
        // Measured in the font it is drawn with (a style sheet may set another).
        resize(fontMetrics().horizontalAdvance(m_text) + 34, 20);
        update();
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(QColor(0xFFFFA000), 0.1));
        p.drawRoundedRect(rect(), 10, 10);
        const QColor orange(0xFFF57C00);
        HomeIcons::paint(p, HomeIcons::Kind::Warning, QRectF(8, 3, 14, 14), orange);
        p.setPen(orange);
        p.drawText(rect().adjusted(26, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_card->_toggleExceedHint(!m_card->exceedInfos().isEmpty());
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }

private:
    DeviceCardDesktop* m_card;
    QString m_text;
};

DeviceCardDesktop::DeviceCardDesktop(const DeviceModel& device, PageServices services,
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

DeviceCardDesktop::DeviceCardDesktop(
    std::shared_ptr<DeviceRx> rx, std::function<void()> onTap, QWidget* parent, FrameCoalescer* coalescer)
    : QWidget(parent)
    , m_deviceId(rx->value().deviceId)
    , m_rx(std::move(rx))
{
    init(std::move(onTap), coalescer);
}

void DeviceCardDesktop::init(std::function<void()> onTap, FrameCoalescer* coalescer)
{
    setObjectName("DeviceCardDesktop");
    m_onTap = std::move(onTap);
    m_coalescer = coalescer ? coalescer : &FrameCoalescer::shared();
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(200, 120);

    m_bell = new QToolButton(this);
    m_bell->setObjectName("bell");
    m_bell->setAutoRaise(true);
    m_bell->setIconSize(QSize(21, 21));
    m_bell->resize(26, 26);
    connect(m_bell, &QToolButton::clicked, this, &DeviceCardDesktop::openNotices);
    m_menu = new QToolButton(this);
    m_menu->setObjectName("moreOperations");
    m_menu->setAutoRaise(true);
    m_menu->setIconSize(QSize(21, 21));
    m_menu->resize(26, 26);
    connect(m_menu, &QToolButton::clicked, this, [this] {
        auto* menu = new QMenu(this);
        openMenu(menu, m_record, m_menu->mapToGlobal(QPoint(0, m_menu->height())));
    });
    m_badge = new Badge(this);
    m_badge->hide();

    m_exceedHintTimer.setSingleShot(true);
    m_exceedHintTimer.setInterval(kHintMs);
    connect(&m_exceedHintTimer, &QTimer::timeout, this, [this] {
        m_showExceedHints = false;
        clearBubbles();
        update();
    });
    // A card shows no firmware version: a change of it alone leaves the card as it is.
    connect(m_rx.get(), &DeviceRx::changed, this, [this](DeviceChanges what) {
        if (what & ~DeviceChanges(DeviceChange::Firmware))
            m_coalescer->markDirty(this);
    });
    build();
}

DeviceCardDesktop::~DeviceCardDesktop()
{
    m_coalescer->forget(this);
    clearBubbles();
}

void DeviceCardDesktop::onFrame()
{
    // Off-screen cards (scrolled away in the grid) only note that they are
    // stale: with a thousand live cards most of them are out of view.
    if (parentWidget() && isVisible() && visibleRegion().isEmpty() && !m_showExceedHints) {
        m_stale = true;
        return;
    }
    build();
}

const DeviceCardDesktop& DeviceCardDesktop::fresh() const
{
    if (m_stale)
        const_cast<DeviceCardDesktop*>(this)->build();
    return *this;
}

void DeviceCardDesktop::build()
{
    m_stale = false;
    ++m_builds;
    m_record = m_rx->value();
    m_exceed = DeviceCardExceed::_computeExceedInfos(m_record);
    m_section = DeviceCardSection::_buildMeasurementSection(m_record, m_exceed, cardViewSettings(m_record));
    const bool online = m_record.deviceOnline;
    const QColor iconColor = online ? blackAt(0.87) : kGrey600;
    const bool noBell = m_record.deviceType == "G4" || m_record.deviceType == "R5";
    m_bell->setVisible(!noBell);
    m_bell->setIcon(
        HomeIcons::icon(HomeIcons::Kind::Bell, m_exceed.isEmpty() ? iconColor : QColor(0xFFFF9800), 21));
    m_bell->setToolTip(tr_("device_notification"));
    m_menu->setIcon(HomeIcons::icon(HomeIcons::Kind::MoreVert, iconColor, 21));
    m_menu->setToolTip(tr_("more_operations"));
    m_badge->relabel();
    m_badge->setVisible(!m_exceed.isEmpty());
    placeChildren();
    if (m_showExceedHints)
        refreshBubbles();
    update();
    emit rebuilt();
}

QColor DeviceCardDesktop::headerColor() const
{
    return QColor::fromRgba(DeviceCardHeader::bandColor(fresh().m_record, AppTheme::currentIsDark()));
}

QString DeviceCardDesktop::connectionText() const
{
    return DeviceCardHeader::connectionText(fresh().m_record);
}

QColor DeviceCardDesktop::connectionColor() const
{
    // As on the phone's card: the connection's colour made readable on its band.
    return readableOn(
        QColor::fromRgba(DeviceCardHeader::connectionColor(fresh().m_record, AppTheme::currentIsDark())),
        headerColor());
}

QString DeviceCardDesktop::ageText() const
{
    fresh();
    if (m_record.lastMeasurement)
        return DeviceCardSection::_formatDateTime(
            m_record.lastMeasurement->timestamp, QDateTime::currentDateTime());
    if (m_record.lastUpdateTime)
        return DeviceCardSection::_formatDateTime(*m_record.lastUpdateTime, QDateTime::currentDateTime());
    return QString();
}

QString DeviceCardDesktop::expiryText() const
{
    return DeviceCardHeader::expiryText(fresh().m_record);
}

bool DeviceCardDesktop::badgeVisible() const
{
    return !fresh().m_badge->isHidden();
}
QWidget* DeviceCardDesktop::badge() const
{
    return m_badge;
}

QList<SpeechBubble*> DeviceCardDesktop::bubbles() const
{
    QList<SpeechBubble*> out;
    for (const auto& b : m_bubbles)
        if (b)
            out << b;
    return out;
}

QRect DeviceCardDesktop::valueArea() const
{
    return QRect(0, kHeaderHeight, width(), std::max(0, height() - kHeaderHeight - kFooterHeight));
}

QRect DeviceCardDesktop::anchorRect(const QString& anchor) const
{
    fresh();
    QHash<QString, QRect> anchors;
    CardSectionPainter::run(nullptr, m_section, valueArea().adjusted(6, 2, -6, -2), font(), &anchors);
    return anchors.value(anchor);
}

void DeviceCardDesktop::placeChildren()
{
    const int right = width() - 8;
    m_menu->move(right - m_menu->width(), 4);
    m_bell->move(right - m_menu->width() - m_bell->width() - 4, 4);
    // Inside the drawn frame, which ends 5 px above the widget's bottom (its
    // shadow below): 1 px clear of the frame's edge, just under the values.
    m_badge->move(width() - m_badge->width() - 10, height() - 5 - 1 - m_badge->height());
}

void DeviceCardDesktop::resizeEvent(QResizeEvent*)
{
    placeChildren();
    for (const auto& b : m_bubbles)
        if (b)
            b->reposition();
}

void DeviceCardDesktop::moveEvent(QMoveEvent*)
{
    for (const auto& b : m_bubbles)
        if (b)
            b->reposition();
}

void DeviceCardDesktop::paintEvent(QPaintEvent*)
{
    if (m_stale)
        build();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(3, 1, -3, -5);
    paintFrame(p, frame);
    const QRectF header(frame.left(), frame.top(), frame.width(), kHeaderHeight);
    QFont small = font();
    small.setPixelSize(10);
    paintHeader(p, header, small);
    CardSectionPainter::run(&p, m_section, valueArea().adjusted(6, 2, -6, -2), font());
    paintFooter(p, frame, small);
}

void DeviceCardDesktop::paintFrame(QPainter& p, const QRectF& frame) const
{
    const AppTheme& theme = AppTheme::current();
    // Shadow: raised while hovered.
    p.setPen(Qt::NoPen);
    p.setBrush(blackAt(m_isHovered ? 0.18 : 0.08));
    p.drawRoundedRect(frame.translated(0, m_isHovered ? 4 : 2), 12, 12);
    QColor card = theme.cardColor;
    if (m_isHovered)
        card.setAlphaF(0.85);
    p.setBrush(card);
    p.setPen(m_isHovered ? QPen(withAlpha(theme.primary, 0.4), 1.5) : Qt::NoPen);
    p.drawRoundedRect(frame, 12, 12);
}

void DeviceCardDesktop::paintHeader(QPainter& p, const QRectF& header, const QFont& small) const
{
    // Header strip with rounded top corners.
    QPainterPath hp;
    hp.addRoundedRect(header, 12, 12);
    QPainterPath cut;
    cut.addRect(QRectF(header.left(), header.top() + 12, header.width(), header.height() - 12));
    p.setPen(Qt::NoPen);
    p.fillPath(hp.united(cut), headerColor());

    const QColor conn = connectionColor();
    const HomeIcons::Kind connIcon = m_record.connectionType == ConnectionType::wifi ? HomeIcons::Kind::Wifi
        : m_record.connectionType == ConnectionType::lte4g ? HomeIcons::Kind::Cellular
                                                           : HomeIcons::Kind::WifiOff;
    HomeIcons::paint(p, connIcon, QRectF(header.left() + 16, header.top() + 10, 22, 22), conn);
    p.setFont(small);
    p.setPen(conn);
    p.drawText(QRectF(header.left() + 2, header.top() + 34, 50, 16), Qt::AlignCenter, connectionText());

    paintHeaderMiddle(p, header);
    paintAge(p, header, small);
}

void DeviceCardDesktop::paintHeaderMiddle(QPainter& p, const QRectF& header) const
{
    const auto& ext = AppThemeExtension::current();
    const QColor mid = m_record.deviceOnline ? blackAt(0.87) : kGrey500;
    const double midLeft = header.left() + 56, midRight = header.right() - 92;
    QFont bold = font();
    bold.setPixelSize(13);
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(mid);
    const QString title = m_record.deviceId + "  " + m_record.deviceName;
    const QRectF titleRect(midLeft, header.top() + 6, midRight - midLeft, 20);
    p.drawText(titleRect, Qt::AlignCenter,
        QFontMetrics(bold).elidedText(title, Qt::ElideRight, int(titleRect.width())));
    QFont f11 = font();
    f11.setPixelSize(11);
    p.setFont(f11);
    const QRectF chip(midLeft, header.top() + 32, 80, 20);
    p.setBrush(withAlpha(ext.inputBackgroundColor, 0.2));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(chip, 10, 10);
    p.setPen(mid);
    const QString group
        = m_record.groupName.value_or(QString()).isEmpty() ? tr_("unassigned_group") : *m_record.groupName;
    p.drawText(
        chip.adjusted(6, 0, -6, 0), Qt::AlignCenter, QFontMetrics(f11).elidedText(group, Qt::ElideRight, 68));
    const QRectF addr(chip.right() + 6, chip.top(), midRight - chip.right() - 6, 20);
    p.drawText(addr, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(f11).elidedText(
            m_record.address.value_or(QString()), Qt::ElideRight, int(addr.width())));
}

void DeviceCardDesktop::paintAge(QPainter& p, const QRectF& header, const QFont& small) const
{
    const QString age = ageText();
    if (age.isEmpty())
        return;
    const auto& ext = AppThemeExtension::current();
    const bool online = m_record.deviceOnline;
    const QRectF ageChip(header.right() - 92, header.top() + 34, 86, 18);
    QColor bg = withAlpha(ext.inputBackgroundColor, 0.2);
    if (!m_record.lastMeasurement)
        bg = online ? withAlpha(ext.inputBackgroundColor, 0.5) : QColor(0xFFC0C0C0);
    p.setBrush(bg);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(ageChip, 9, 9);
    p.setFont(small);
    p.setPen(online ? blackAt(0.87) : kGrey600);
    p.drawText(ageChip, Qt::AlignCenter, QFontMetrics(small).elidedText(age, Qt::ElideRight, 82));
}

void DeviceCardDesktop::paintFooter(QPainter& p, const QRectF& frame, const QFont& small) const
{
    const QString expiry = expiryText();
    if (expiry.isEmpty())
        return;
    p.setFont(small);
    p.setPen(kGrey600);
    p.drawText(QRectF(frame.left() + 12, height() - kFooterHeight, frame.width() / 2, kFooterHeight - 4),
        Qt::AlignVCenter | Qt::AlignLeft, expiry);
}

void DeviceCardDesktop::enterEvent(QEnterEvent*)
{
    m_isHovered = true;
    update();
}

void DeviceCardDesktop::leaveEvent(QEvent*)
{
    m_isHovered = false;
    update();
}

void DeviceCardDesktop::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}

void DeviceCardDesktop::contextMenuEvent(QContextMenuEvent* e)
{
    _showContextMenu(e->globalPos());
}

void DeviceCardDesktop::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange
        || e->type() == QEvent::StyleChange)
        m_coalescer->markDirty(this);
    QWidget::changeEvent(e);
}

void DeviceCardDesktop::openNotices()
{
    Router::toNamed("/device_notices",
        QVariantMap { { "deviceId", m_record.deviceId }, { "deviceName", m_record.deviceName } });
}

QList<QPair<QString, QString>> DeviceCardDesktop::_buildMenuItems(const DeviceModel& d)
{
    return DeviceActionsModel::cardMenuItems(d);
}

void DeviceCardDesktop::_showContextMenu(const QPoint& globalPos)
{
    // The menu's conditions use the registry's live copy.
    DeviceModel live = m_rx->value();
    if (DeviceController* c = m_services.devices)
        live = c->getDeviceRx(m_deviceId)->value();
    auto* menu = new QMenu(this);
    openMenu(menu, live, globalPos);
}

void DeviceCardDesktop::openMenu(QMenu* menu, const DeviceModel& device, const QPoint& globalPos)
{
    menu->setObjectName("cardMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& [value, text] : _buildMenuItems(device)) {
        QAction* a = menu->addAction(text);
        a->setData(value);
    }
    QPointer<DeviceCardDesktop> self(this);
    connect(menu, &QMenu::triggered, this, [self, device](QAction* a) {
        if (self)
            self->_handleMenuSelection(a->data().toString(), device);
    });
    menu->popup(globalPos);
}

void DeviceCardDesktop::_handleMenuSelection(const QString& value, const DeviceModel& device)
{
    // The dialogs use the record the card was built for.
    const DeviceModel& own = m_record;
    if (!DeviceActionsModel::mayOpenCardAction(value, device))
        return;
    if (value == "edit_name") {
        DeviceActions::showEditNameDialog(this, m_services, own, DeviceActions::Side::Card);
    } else if (value == "edit_address") {
        DeviceActions::showEditAddressDialog(this, m_services, own, DeviceActions::Side::Card);
    } else if (value == "share") {
        DeviceActions::showShareDialog(this, m_services, own);
    } else if (value == "add_to_group") {
        DeviceActions::showAddToGroupDialog(this, m_services, own);
    } else if (value == "remove_from_group") {
        DeviceActions::removeDeviceFromGroup(m_services, own.deviceId);
    } else if (value == "delete") {
        DeviceActions::showDeleteCardDialog(this, m_services, own);
    }
}

void DeviceCardDesktop::_toggleExceedHint(bool hasEntries)
{
    if (!hasEntries)
        return;
    m_showExceedHints = true;
    m_exceedHintTimer.start(); // restarts a running one
    refreshBubbles();
    update();
}

void DeviceCardDesktop::clearBubbles()
{
    for (const auto& b : std::as_const(m_bubbles))
        if (b)
            b->deleteLater(), b->hide();
    m_bubbles.clear();
}

void DeviceCardDesktop::refreshBubbles()
{
    clearBubbles();
    if (!m_showExceedHints)
        return;
    QWidget* host = parentWidget() ? parentWidget() : this;
    auto add = [&](const ExceedHint& h, QWidget* target, SpeechBubble::RectFn rect, int gap) {
        auto* b = new SpeechBubble(h.text, h.maxWidth, host);
        b->setObjectName(h.anchor.isEmpty() ? "badgeBubble" : "valueBubble");
        b->setProperty("anchor", h.anchor);
        b->attach(target, std::move(rect), gap);
        b->show();
        m_bubbles.append(b);
    };
    if (!m_exceed.isEmpty())
        for (const ExceedHint& h :
            DeviceCardExceed::_buildExceedHints(m_exceed, m_record, cardViewSettings(m_record))) {
            if (anchorRect(h.anchor).isEmpty())
                continue; // the value is not on screen
            QPointer<DeviceCardDesktop> self(this);
            const QString anchor = h.anchor;
            add(
                h, this, [self, anchor] { return self ? self->anchorRect(anchor) : QRect(); }, 4);
        }
    QList<ExceedHint> stacked = DeviceCardExceed::_buildCellVoltageExceedHints(m_exceed);
    stacked += DeviceCardExceed::_buildA9ExceedHints(m_exceed);
    for (const ExceedHint& h : stacked)
        add(h, m_badge, {}, 4 + 28 * h.stackIndex);
}
