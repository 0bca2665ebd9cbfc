/*
 * Draws a device card and places its buttons, badge and hint bubbles, on data kept by the base
 * class. Painting first rebuilds a stale card, then lays frame, header, values and footer down in
 * that order. ageText() and anchorRect() call fresh() first, so they don't answer from a build
 * that was put off. Hints about a value find it through anchorRect(), which repeats the value
 * section's layout without a painter. Hover changes how the frame is painted and needs no rebuild.
 */
#include "views/desktop/home/device_card_desktop.h"

#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "utils/device_card/device_card_rules.h"
#include "views/desktop/home/device_actions.h"
#include "widgets/app_theme.h"
#include "widgets/home/card_section_painter.h"
#include "widgets/home/home_icons.h"
#include "widgets/speech_bubble.h"

#include <QEnterEvent>
#include <QPainter>
#include <QToolButton>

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

const CardChip::Look kBadgeLook {
    "exceededBadge",
    true,
    std::nullopt,
    34,
    20,
    10,
    QRectF(8, 3, 14, 14),
    QMargins(26, 0, 6, 0),
};

// One DeviceActions serves every card. As a function-local static it is created at the first call,
// so kLook can hold the function's address without needing the object at start-up.
DeviceCardActions& cardActions()
{
    static DeviceActions actions;
    return actions;
}

// Has to stay below kBadgeLook, which it uses: objects of one source file are initialised from top
// to bottom.
const DeviceCardBase::Look kLook { "DeviceCardDesktop", QSize(200, 120), true, &cardActions, blackAt(0.87),
    26, kBadgeLook, true, 0 };

} // namespace

// build() has to run in this body: during the base constructor, virtual calls wouldn't yet reach
// this class's placeChildren() and refreshBubbles().
DeviceCardDesktop::DeviceCardDesktop(const DeviceModel& device, PageServices services,
    std::function<void()> onTap, QWidget* parent, FrameCoalescer* coalescer)
    : DeviceCardBase(device, std::move(services), kLook, std::move(onTap), parent, coalescer)
{
    build();
}

DeviceCardDesktop::DeviceCardDesktop(
    std::shared_ptr<DeviceRx> rx, std::function<void()> onTap, QWidget* parent, FrameCoalescer* coalescer)
    : DeviceCardBase(std::move(rx), kLook, std::move(onTap), parent, coalescer)
{
    build();
}

// The measurement's own timestamp goes before the time of the last update; with neither, the empty
// text makes paintAge() leave the chip out.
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

// A card 120 px high leaves 120 - 60 - 24 = 36 px for the values; one lower than 84 px gets an
// empty area instead of a negative height.
QRect DeviceCardDesktop::valueArea() const
{
    return QRect(0, kHeaderHeight, width(), std::max(0, height() - kHeaderHeight - kFooterHeight));
}

QRect DeviceCardDesktop::anchorRect(const QString& anchor) const
{
    fresh();
    QHash<QString, QRect> anchors;
    // With no painter the section just reports where its values lie. Rectangle, margins and font
    // have to match the call in paintEvent(), or bubbles would point beside the drawn values. An
    // anchor not found gives a null rectangle, which refreshBubbles() takes as not on screen.
    CardSectionPainter::run(nullptr, m_section, valueArea().adjusted(6, 2, -6, -2), font(), &anchors);
    return anchors.value(anchor);
}

void DeviceCardDesktop::placeChildren()
{
    QToolButton* menu = menuButton();
    const int right = width() - 8;
    menu->move(right - menu->width(), 4);
    bellButton()->move(right - menu->width() - bellButton()->width() - 4, 4);
    // Inside the drawn frame, which ends 5 px above the widget's bottom (its
    // shadow below): 1 px clear of the frame's edge, just under the values.
    m_chip->move(width() - m_chip->width() - 10, height() - 5 - 1 - m_chip->height());
}

void DeviceCardDesktop::resizeEvent(QResizeEvent*)
{
    // Children move first, because the stacked bubbles hang on the chip and have to be placed from
    // its new position.
    placeChildren();
    for (SpeechBubble* b : bubbles())
        b->reposition();
}

void DeviceCardDesktop::paintEvent(QPaintEvent*)
{
    if (isStale())
        build();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 5 px left free at the bottom hold the shadow, which reaches 4 px below the frame when
    // hovered and 2 px otherwise.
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
    paintHeaderBand(p, header);

    const QColor conn = connectionColor();
    HomeIcons::paint(p, DeviceCardRules::connectionIcon(m_record),
        QRectF(header.left() + 16, header.top() + 10, 22, 22), conn);
    p.setFont(small);
    p.setPen(conn);
    p.drawText(QRectF(header.left() + 2, header.top() + 34, 50, 16), Qt::AlignCenter, connectionText());

    paintHeaderMiddle(p, header);
    paintAge(p, header, small);
}

void DeviceCardDesktop::paintHeaderMiddle(QPainter& p, const QRectF& header) const
{
    const auto& ext = AppThemeExtension::current();
    const QColor mid = headerTextColor(kGrey500);
    // Keeps the middle clear of the connection text, which ends 52 px from the left, and of the
    // age chip, which begins 92 px from the right. In a header 294 px wide, 294 - 56 - 92 = 146 px
    // remain.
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
    // 68 is the chip's 80 px less 6 px of padding on each side; the text is measured in the font
    // it is drawn with, so the cut fits.
    p.drawText(chip.adjusted(6, 0, -6, 0), Qt::AlignCenter,
        QFontMetrics(f11).elidedText(groupText(), Qt::ElideRight, 68));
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
    const QRectF ageChip(header.right() - 92, header.top() + 34, 86, 18);
    p.setBrush(ageChipColor());
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(ageChip, 9, 9);
    p.setFont(small);
    p.setPen(headerTextColor(kGrey600));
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

DeviceModel DeviceCardDesktop::menuRecord(bool fromButton) const
{
    // The button's menu offers the entries of the record as built; a right
    // click's those of the registry's live copy.
    if (fromButton)
        return m_record;
    if (DeviceController* c = services().devices)
        return c->getDeviceRx(deviceId())->value();
    return m_rx->value();
}

// Rebuilds the bubbles from nothing, so hints for limits no longer broken don't linger. With the
// hints switched off it just clears them.
void DeviceCardDesktop::refreshBubbles()
{
    clearBubbles();
    if (!m_showExceedHints)
        return;
    QWidget* host = bubbleHost();
    auto add = [&](const ExceedHint& h, QWidget* target, SpeechBubble::RectFn rect, int gap) {
        // The given width is the bubble's own, without the shadow's margin.
        auto* b = new SpeechBubble(h.text, h.maxWidth + 2 * SpeechBubble::kShadow, host);
        b->setObjectName(h.anchor.isEmpty() ? "badgeBubble" : "valueBubble");
        b->setInk(Qt::white, QColor(0, 0, 0, 204)); // white, over a shadow of black at 80 %
        b->setProperty("anchor", h.anchor);
        b->attach(target, std::move(rect), gap);
        b->show();
        addBubble(b);
    };
    if (!m_exceed.isEmpty())
        for (const ExceedHint& h : DeviceCardExceed::_buildExceedHints(m_exceed, m_record, viewSettings())) {
            if (anchorRect(h.anchor).isEmpty())
                continue; // the value is not on screen
            // The bubble is created on the host widget and may outlast the card, hence the guarded
            // pointer. A function is handed over, not a fixed rectangle, so the value's place can
            // be looked up anew.
            QPointer<DeviceCardDesktop> self(this);
            const QString anchor = h.anchor;
            add(
                h, this, [self, anchor] { return self ? self->anchorRect(anchor) : QRect(); }, 4);
        }
    QList<ExceedHint> stacked = DeviceCardExceed::_buildCellVoltageExceedHints(m_exceed);
    stacked += DeviceCardExceed::_buildA9ExceedHints(m_exceed);
    // The gap grows by 28 px a step, 4, 32, 60, to set bubbles on the same badge apart. Both lists
    // number from 0; they don't clash because a record belongs to one device family, battery or
    // three-phase.
    for (const ExceedHint& h : stacked)
        add(h, m_chip, {}, 4 + 28 * h.stackIndex);
}
