#include "views/mobile/home/device_card_mobile.h"

#include "controllers/device_rx.h"
#include "utils/device_card/device_card_rules.h"
#include "views/mobile/home/mobile_device_dialogs.h"
#include "widgets/app_theme.h"
#include "widgets/home/card_section_painter.h"
#include "widgets/home/home_icons.h"
#include "widgets/speech_bubble.h"

#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace
{

const QColor kGrey600(0xFF757575);
const QColor kGrey500(0xFF9E9E9E);

QFont sized(QFont f, int pixels, QFont::Weight weight = QFont::Normal)
{
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

const CardChip::Look kChipLook {
    "exceededChip",
    false,
    QFont::Medium,
    // Padding 8 at the sides, an icon of 15 and a gap of 4; 4 above and below.
    8 + 15 + 4 + 8,
    4 + 15 + 4,
    12,
    QRectF(8, 4, 15, 15),
    QMargins(8 + 15 + 4, 0, 8, 0),
};

DeviceCardActions& cardActions()
{
    static MobileDeviceDialogs dialogs;
    return dialogs;
}

// The card's texts beside the header colour: black at 87 % online.
const DeviceCardBase::Look kLook { "DeviceCardMobile", QSize(0, DeviceCardMobile::kHeight), false,
    &cardActions, QColor::fromRgba(0xDD000000), 21, kChipLook, false, 18 };

} // namespace

DeviceCardMobile::DeviceCardMobile(const DeviceModel& device, PageServices services,
    std::function<void()> onTap, QWidget* parent, FrameCoalescer* coalescer)
    : DeviceCardBase(device, std::move(services), kLook, std::move(onTap), parent, coalescer)
{
    build();
}

DeviceCardMobile::DeviceCardMobile(
    std::shared_ptr<DeviceRx> rx, std::function<void()> onTap, QWidget* parent, FrameCoalescer* coalescer)
    : DeviceCardBase(std::move(rx), kLook, std::move(onTap), parent, coalescer)
{
    build();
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
    QToolButton* menu = menuButton();
    const int right = width() - 5;
    menu->move(right - menu->width(), 3);
    bellButton()->move(right - menu->width() - bellButton()->width() - 4, 3);
    m_chip->move(
        width() - 16 - m_chip->width(), kHeight - kFooterHeight + (kFooterHeight - m_chip->height()) / 2);
}

void DeviceCardMobile::resizeEvent(QResizeEvent*)
{
    placeChildren();
    if (m_showExceedHints)
        refreshBubbles(); // laid out anew for the new width
}

void DeviceCardMobile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, width(), kHeight);
    // Its shadow (black at 10 %, blur 4, 2 down) falls on the grid around it.
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::current().cardColor);
    p.drawRoundedRect(frame, 12, 12);
    paintHeader(p, QRectF(0, 0, width(), kHeaderHeight));
    CardSectionPainter::run(&p, m_section, bandRect(), font(), nullptr, CardPalette::current(), true);
    paintFooter(p);
}

void DeviceCardMobile::paintHeader(QPainter& p, const QRectF& header) const
{
    paintHeaderBand(p, header);

    const QRectF inner = header.adjusted(5, 3, -5, -3);
    // Left: the connection's icon (by connection type, also offline) over its text.
    const QColor conn = connectionColor();
    const HomeIcons::Kind icon = DeviceCardRules::connectionIcon(m_record);
    const QFont connFont = sized(font(), 10, QFont::Medium);
    const int leftWidth = std::max(30, QFontMetrics(connFont).horizontalAdvance(connectionText()) + 4);
    HomeIcons::paint(p, icon, QRectF(inner.left() + (leftWidth - 18) / 2.0, inner.top() + 2, 18, 18), conn);
    p.setFont(connFont);
    p.setPen(conn);
    p.drawText(QRectF(inner.left(), inner.top() + 22, leftWidth, 14), Qt::AlignCenter, connectionText());

    // Middle: id and name; group chip and address.
    const QColor mid = headerTextColor(kGrey500);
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
    const QRectF timeChip(inner.right() - 86, inner.top() + 21 + 1, 86, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(ageChipColor());
    p.drawRoundedRect(timeChip, 7.5, 7.5);
    p.setPen(headerTextColor(kGrey600));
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

QPoint DeviceCardMobile::menuPosition(QMenu& menu, QPoint at) const
{
    // On a phone the menu stays inside the window: shifted left and up from
    // the pointer where it would run past the window's right or bottom edge.
    const QSize size = menu.sizeHint();
    const QRect area(window()->mapToGlobal(QPoint(0, 0)), window()->size());
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height())));
    return at;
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

QList<QRect> DeviceCardMobile::shownAreas() const
{
    QList<QRect> out = bubbleObstacles();
    for (const SpeechBubble* b : bubbles())
        if (b->isVisible())
            out << QRect(mapFromGlobal(b->mapToGlobal(QPoint(0, 0))), b->size());
    return out;
}

void DeviceCardMobile::refreshBubbles()
{
    clearBubbles();
    if (!m_showExceedHints || m_exceed.isEmpty())
        return;
    // Each bubble stands just above what it names, its pointer's tip 4 over
    // the value's (or the chip's) top centre, and may reach over the header,
    // past the card and over its neighbours: the host is the whole list, so
    // nothing of the card clips it and it scrolls with the card.
    QWidget* host = bubbleHost();
    auto add = [&](const ExceedHint& h, QWidget* target, SpeechBubble::RectFn rect, int gap) {
        // The given width is the bubble's own, without the shadow's margin.
        auto* b = new SpeechBubble(h.text, h.maxWidth + 2 * SpeechBubble::kShadow, host);
        b->setObjectName(h.anchor.isEmpty() ? "chipBubble" : "valueBubble");
        b->setInk(Qt::white, QColor(0, 0, 0, 204)); // white, over a shadow of black at 80 %
        b->setProperty("anchor", h.anchor);
        b->attach(target, std::move(rect), gap);
        b->show();
        b->raise();
        addBubble(b);
    };
    for (const ExceedHint& h : DeviceCardExceed::_buildExceedHints(m_exceed, m_record, viewSettings())) {
        if (anchorRect(h.anchor).isEmpty())
            continue; // no value cell on the card for it
        QPointer<DeviceCardMobile> self(this);
        const QString anchor = h.anchor;
        add(
            h, this, [self, anchor] { return self ? self->anchorRect(anchor) : QRect(); }, 4);
    }
    for (const ExceedHint& h : DeviceCardExceed::_buildCellVoltageExceedHints(m_exceed)
            + DeviceCardExceed::_buildA9ExceedHints(m_exceed))
        add(h, m_chip, {}, 4 + 28 * h.stackIndex);
}
