/*
 * Builds the identity widgets of a device header, fills them from a device or status, and draws
 * the small icons beside them. The builders create the widgets and leave pointers to them in an
 * Identity, which showIdentity later fills, so both builders that take it must have run first. The
 * builders also set the object names that the sheet from firstRowSheet selects by, so names and
 * sheet change together. showLink and showBadge colour one status each, white when online and grey
 * otherwise, with icons from picture.
 */
#include "widgets/panel/mobile_header_look.h"

#include "models/device_model.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "widgets/app_theme.h"
#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace
{

// This QColor constructor ignores the top byte of the number, so the grey is opaque whatever
// stands there.
const QColor kMuted(0xFF9E9E9E); // an offline device's link and badge

}

namespace MobileHeaderLook
{

QToolButton* iconOverTextButton(QWidget* parent, const QString& objectName)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Fills only back, name and id of parts; the group fields stay as they were until buildGroupRow.
// Qt's parent chain owns the widgets, so the pointers are valid only while the bar lives.
QWidget* buildTopBar(QWidget* parent, Identity& parts)
{
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ScreenUtil::wPx(8));
    parts.back = iconOverTextButton(bar, QStringLiteral("backToHome"));
    // With bar as context, the connection ends when the bar is destroyed.
    QObject::connect(parts.back, &QToolButton::clicked, bar, [] { Router::back(); });
    row->addWidget(parts.back);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    parts.name = new ElidedLabel(bar);
    parts.name->setObjectName(QStringLiteral("deviceName"));
    names->addWidget(parts.name);
    parts.id = new QLabel(bar);
    parts.id->setObjectName(QStringLiteral("deviceId"));
    names->addWidget(parts.id);
    // The names take all width the back button leaves.
    row->addLayout(names, 1);
    return bar;
}

QWidget* buildGroupRow(QWidget* parent, Identity& parts)
{
    parts.groupRow = new QWidget(parent);
    auto* group = new QHBoxLayout(parts.groupRow);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(0);
    parts.group = new QLabel(parts.groupRow);
    parts.group->setObjectName(QStringLiteral("groupChip"));
    // A chip as wide as its name at the row's start, also when no address
    // fills the row.
    parts.group->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    group->addWidget(parts.group, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // The gap is a widget of its own, not layout spacing, so that showIdentity can switch it
    // separately from the group and the address.
    parts.groupGap = new QWidget(parts.groupRow);
    parts.groupGap->setFixedWidth(ScreenUtil::wPx(8));
    group->addWidget(parts.groupGap);
    parts.address = new ElidedLabel(parts.groupRow);
    parts.address->setObjectName(QStringLiteral("address"));
    group->addWidget(parts.address, 1);
    return parts.groupRow;
}

QLabel* buildShareLine(QWidget* parent)
{
    auto* line = new QLabel(parent);
    line->setObjectName(QStringLiteral("shareExpiry"));
    line->setWordWrap(true);
    return line;
}

// An empty text hides the line, so it takes no room in its layout.
void showShareLine(QLabel* line, const QString& text)
{
    line->setText(text);
    line->setVisible(!text.isEmpty());
}

// Reads every field of parts but back without a null check. Can be called again for each change of
// the device, since it sets every text and visibility anew.
void showIdentity(const Identity& parts, const DeviceModel& device)
{
    parts.name->setFullText(device.deviceName);
    parts.id->setText(device.deviceId);
    const PanelStatusModel::GroupAddress ga = PanelStatusModel::groupAddress(device);
    parts.group->setText(ga.group);
    parts.group->setVisible(!ga.group.isEmpty());
    parts.groupGap->setVisible(ga.gap());
    parts.address->setFullText(ga.address);
    parts.address->setVisible(!ga.address.isEmpty());
    // With neither group nor address the whole row goes, so no empty strip is left.
    parts.groupRow->setVisible(!ga.group.isEmpty() || !ga.address.isEmpty());
}

// Shapes are laid out on a 24 by 24 grid and scaled by u, so one set of numbers serves any size.
QPixmap picture(Picture kind, const QColor& color, int size)
{
    // Twice the pixels at a ratio of 2: the painter still works in 0 to size. For size 20 the
    // pixmap is 40 by 40 and u is 0.833.
    QPixmap pm(size * 2, size * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = size / 24.0;
    QPen pen(color, 2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (kind) {
    case Picture::Cellular:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        // Each bar is 5 units further right and 4 taller, and all end at 21: the first runs from
        // 18 for 3, the last from 6 for 15.
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF((3 + 5 * i) * u, (18 - 4 * i) * u, 3.5 * u, (3 + 4 * i) * u), u, u);
        break;
    case Picture::WiFi:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        for (int i = 1; i <= 3; ++i) {
            const double r = 5.5 * i * u;
            // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: this
            // is the quarter circle from 45 to 135 degrees, above the dot. The radii are 5.5, 11
            // and 16.5 units.
            p.drawArc(QRectF(12 * u - r, 19 * u - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12 * u, 19 * u), 1.8 * u, 1.8 * u);
        break;
    case Picture::Router:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(3 * u, 13 * u, 18 * u, 7 * u), 1.5 * u, 1.5 * u);
        p.drawLine(QPointF(7 * u, 13 * u), QPointF(5 * u, 5 * u));
        p.drawLine(QPointF(17 * u, 13 * u), QPointF(19 * u, 5 * u));
        // The round cap turns each point into a dot as wide as the pen.
        p.drawPoint(QPointF(8 * u, 16.5 * u));
        p.drawPoint(QPointF(12 * u, 16.5 * u));
        break;
    case Picture::Sim: {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Five corners: the step from (14, 3) to (19, 8) cuts off the top right one.
        const QPolygonF card { QPointF(6 * u, 3 * u), QPointF(14 * u, 3 * u), QPointF(19 * u, 8 * u),
            QPointF(19 * u, 21 * u), QPointF(6 * u, 21 * u) };
        p.drawPolygon(card);
        p.drawRect(QRectF(9 * u, 11 * u, 7 * u, 7 * u));
        break;
    }
    case Picture::Power:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(4 * u, 5 * u, 16 * u, 16 * u), 120 * 16, -240 * 16);
        p.drawLine(QPointF(12 * u, 3 * u), QPointF(12 * u, 12 * u));
        break;
    }
    // Painting ends here, before the pixmap is handed back; otherwise p would still be active on
    // it during the return.
    p.end();
    return pm;
}

// The theme's colours and the scaled sizes are written into the string, so a change of either
// needs a new call.
QString firstRowSheet()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QColor white(Qt::white);
    const QColor top = ext.gradientStartColor;
    // The id, the address and the share line in white at 70 %.
    const QColor soft(255, 255, 255, 179);
    // The first arg call fills %1 to %4 together; each later one fills the lowest marker left, so
    // their order matters: %5 is the name's size, %6 the id's, %7 the small texts' and %8 the
    // chip's radius. The second #shareExpiry rule overrides only the font size of the first,
    // because it comes later with equal weight.
    return QStringLiteral(
        "#mobileFirstRow { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1,"
        " stop:1 %2); }"
        " QLabel { background: transparent; color: %3; }"
        " #deviceName { font-size: %5px; font-weight: bold; }"
        " #deviceId, #address, #shareExpiry { color: %4; font-size: %6px; }"
        " #shareExpiry { font-size: %7px; }"
        " #groupChip { background: rgba(255,255,255,26); border-radius: %8px; padding: 2px 8px;"
        " font-size: %6px; }"
        " #statusBand { background: rgba(255,255,255,51); border-radius: 8px; }"
        " #statusBand QLabel { color: %3; font-size: %7px; }"
        " QToolButton { color: %3; font-size: %7px; border: none; background: transparent; }")
        .arg(cssColor(top), cssColor(ext.gradientEndColor), cssColor(white), cssColor(soft))
        .arg(ScreenUtil::spPx(18))
        .arg(ScreenUtil::spPx(14))
        .arg(ScreenUtil::spPx(12))
        .arg(ScreenUtil::hPx(12));
}

OfflineGreys offlineGreys()
{
    // An offline device's link, texts and pictures alike, in the grey the
    // row gives them.
    return { kMuted, kMuted };
}

// The labels get their own style sheets, which win over an inherited one such as the #statusBand
// rule, so the offline grey shows.
void showLink(QLabel* glyph, QLabel* text, const PanelStatusModel::Status& s, int textPx, bool crossOffline)
{
    const OfflineGreys greys = offlineGreys();
    const QColor white(Qt::white);
    const QColor colour = s.online ? white : greys.text;
    const int side = ScreenUtil::spPx(20);
    QPixmap pm = picture(s.cellular ? Picture::Cellular : Picture::WiFi, s.online ? white : greys.icon, side);
    // The block ends the painter before the pixmap is given to the label. The stroke uses the same
    // 24-unit grid as picture, from (3, 3) to (21, 21).
    if (crossOffline && !s.online) {
        // One stroke corner to corner, as the "off" forms of these icons draw it.
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const double u = side / 24.0;
        p.setPen(QPen(greys.icon, 2 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3 * u, 3 * u), QPointF(21 * u, 21 * u));
    }
    glyph->setPixmap(pm);
    glyph->setProperty("crossed", crossOffline && !s.online);
    glyph->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; background: transparent;")
                             .arg(cssColor(colour))
                             .arg(ScreenUtil::spPx(18)));
    text->setText(s.linkText);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; background: transparent;")
                            .arg(cssColor(colour))
                            .arg(textPx));
    text->setProperty("online", s.online);
}

// A textPx of zero or less means the default, 11 scaled.
void showBadge(QToolButton* badge, const PanelStatusModel::Status& s, int textPx)
{
    const OfflineGreys greys = offlineGreys();
    const QColor white(Qt::white);
    badge->setVisible(s.badge != PanelStatusModel::Badge::None);
    badge->setText(s.badgeText);
    // Any badge but Cellular gets the router picture, None too, but then the button is hidden.
    badge->setIcon(
        QIcon(picture(s.badge == PanelStatusModel::Badge::Cellular ? Picture::Sim : Picture::Router,
            s.online ? white : greys.icon, ScreenUtil::spPx(20))));
    badge->setIconSize(QSize(ScreenUtil::spPx(20), ScreenUtil::spPx(20)));
    badge->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-size: %2px; border: none; background:"
                                        " transparent; }")
                             .arg(cssColor(s.online ? white : greys.text))
                             .arg(textPx > 0 ? textPx : ScreenUtil::spPx(11)));
}

}
