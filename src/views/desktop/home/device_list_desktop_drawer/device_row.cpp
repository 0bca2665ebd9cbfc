// The drawer's device rows.
#include "views/desktop/home/device_list_desktop_drawer/device_row.h"

#include "translations/app_translations.h"
#include "utils/device_card/device_card_rules.h"
#include "utils/device_type_mapping.h"
#include "views/desktop/home/device_list_desktop_drawer.h"
#include "widgets/app_theme.h"
#include "widgets/device_picture.h"
#include "widgets/home/home_icons.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace
{
const QColor kDeviceListGrey(0xFF9E9E9E);

} // namespace

// Keeps its own copy of the record, so a row goes on showing the values it was made with until the
// list is rebuilt. The text is painted and not held in child labels, so the same content is also
// exposed as properties.
DeviceListRow::DeviceListRow(const DeviceModel& d, std::function<void()> onClick, QWidget* parent)
    : QWidget(parent)
    , m_d(d)
    , m_onClick(std::move(onClick))
{
    setObjectName("row_" + d.deviceId);
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    QStringList parts { d.deviceName, d.deviceId };
    if (d.isShared)
        parts << tr_(d.allowControl ? "controllable" : "uncontrollable");
    parts << QString::number(d.alertPoints) << tr_(d.deviceOnline ? "device_online" : "device_offline");
    parts << DeviceCardRules::groupText(d);
    parts << d.address.value_or(QString());
    // An unshared device with no alerts gives "name|id|0|status|group|address". A shared one has
    // the control text as an extra third part, and a missing address leaves the string ending in
    // '|'.
    setProperty("rowText", parts.join('|'));
    setProperty("alertColor", d.alertPoints < 1 ? kDeviceListGrey : AppThemeExtension::current().accentColor);
}

// Acts on release and only inside the row, so a press that is dragged off the row does nothing. An
// empty callback is allowed.
void DeviceListRow::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onClick)
        m_onClick();
}

// Paints the status columns first, from the right edge inwards, because their widths decide where
// the name and id must end.
void DeviceListRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& ext = AppThemeExtension::current();
    DevicePicture::paint(p, QRectF(14, 10, 34, 34), m_d.deviceId, AppTheme::currentIsDark());
    QFont f = font();
    // Status columns from the right.
    struct Status {
        HomeIcons::Kind icon;
        QString text;
        QColor color;
    };
    // Listed in reading order, left to right; the loop below walks it backwards because it places
    // columns from the right.
    QList<Status> statuses;
    if (m_d.isShared)
        statuses << Status { HomeIcons::Kind::Share,
            tr_(m_d.allowControl ? "controllable" : "uncontrollable"), ext.accentColor };
    statuses << Status { HomeIcons::Kind::Message, QString::number(m_d.alertPoints),
        m_d.alertPoints < 1 ? kDeviceListGrey : ext.accentColor };
    statuses << (m_d.deviceOnline
            ? Status { HomeIcons::Kind::Radio, tr_("device_online"), ext.accentColor }
            : Status { HomeIcons::Kind::RadioOff, tr_("device_offline"), kDeviceListGrey });
    f.setPixelSize(10);
    p.setFont(f);
    int x = width() - 14;
    for (int i = int(statuses.size()) - 1; i >= 0; --i) {
        const Status& s = statuses[i];
        // A column is as wide as its text but at least 24, which leaves room for the 16 pixel
        // icon. In a row 300 wide, a short last text starts at 286 - 24 = 262 with its icon at
        // 266, and the next column ends at 254.
        const int w = std::max(24, QFontMetrics(f).horizontalAdvance(s.text));
        x -= w;
        HomeIcons::paint(p, s.icon, QRectF(x + (w - 16) / 2.0, 10, 16, 16), s.color);
        p.setPen(s.color);
        p.drawText(QRect(x, 28, w, 14), Qt::AlignCenter, s.text);
        x -= 8;
    }
    // After the loop x lies 8 pixels left of the leftmost column, so the name and id keep that
    // gap.
    const int textLeft = 56, textRight = x;
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(ext.textColor);
    p.drawText(QRect(textLeft, 8, textRight - textLeft, 18), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(f).elidedText(m_d.deviceName, Qt::ElideRight, textRight - textLeft));
    f.setBold(false);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(textLeft, 26, textRight - textLeft, 16), Qt::AlignLeft | Qt::AlignVCenter, m_d.deviceId);
    const QString group = DeviceCardRules::groupText(m_d);
    // The extra 16 gives 8 pixels of padding on each side, as the text is centred in the tag.
    const int gw = QFontMetrics(f).horizontalAdvance(group) + 16;
    const QRectF tag(14, 50, gw, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(ext.inputBackgroundColor);
    p.drawRoundedRect(tag, 9, 9);
    p.setPen(ext.textColor);
    p.drawText(tag, Qt::AlignCenter, group);
    p.setPen(kDeviceListGrey);
    // The address takes what the tag leaves. With a tag 60 wide in a row of 300, the tag ends at
    // 74, the address starts at 80 and gets 206 pixels before it is elided.
    const int ax = int(tag.right()) + 6;
    p.drawText(QRect(ax, 50, width() - ax - 14, 18), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(f).elidedText(m_d.address.value_or(QString()), Qt::ElideRight, width() - ax - 14));
    // Half a pixel above the bottom edge, at 71.5 of 72, so the separator falls inside this row
    // and isn't clipped.
    p.setPen(QPen(ext.inputBackgroundColor, 0.5));
    p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}
