#include "widgets/panel/panel_action_row.h"

#include "widgets/app_theme.h"
#include "widgets/panel/panel_card.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace
{

// From the pill's ends to the icon and to the label's end: the ends are
// round, so at the icon's height they leave nearly all of this free.
constexpr int kEndPad = 3;
constexpr int kMaxLines = 2;

// The label's lines in `room` px: broken where the text allows (between
// words, between Chinese characters), inside a word only when that word
// alone is wider; past the second line the rest ends in an ellipsis. A
// Chinese label that would leave one character alone on its second line
// ("保存到文" over "件") breaks in its middle instead.
QStringList wrapLabel(const QString& text, const QFont& font, int room)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    int restAt = -1;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, room));
        if (lines.size() == kMaxLines - 1 && line.textStart() + line.textLength() < text.size()) {
            restAt = line.textStart();
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (restAt >= 0)
        lines << QFontMetrics(font).elidedText(text.mid(restAt).trimmed(), Qt::ElideRight, room);
    else if (lines.size() == 2 && lines[1].size() == 1 && lines[0].size() > 2
        && !text.contains(QLatin1Char(' '))) {
        const qsizetype half = (text.size() + 1) / 2;
        lines = QStringList { text.left(half), text.mid(half) };
    }
    return lines;
}

}

PanelActionButton::PanelActionButton(const QString& label, QWidget* parent)
    : QPushButton(label, parent)
    , m_background(AppThemeExtension::current().buttonBackgroundColor)
{
    // The sheet keeps the font whatever the application's sheet gives
    // buttons; the pill and its content are painted here.
    setStyleSheet(QStringLiteral("QPushButton { font-size: 12px; font-weight: 500; border: none; padding: 0;"
                                 " background: transparent; color: %1; }")
                      .arg(cssColor(AppThemeExtension::current().headerForegroundColor)));
    setFixedHeight(kOneLineHeight);
}

void PanelActionButton::setBackground(const QColor& background)
{
    m_background = background;
    update();
}

void PanelActionButton::setEndPadding(int padding)
{
    m_endPadding = padding;
    updateGeometry();
}

int PanelActionButton::labelRoom(int width) const
{
    return width - 2 * std::max(kEndPad, m_endPadding) - (icon().isNull() ? 0 : kIcon + kIconGap);
}

QStringList PanelActionButton::labelLinesAt(int width) const
{
    ensurePolished();
    return wrapLabel(text(), font(), labelRoom(width));
}

QRect PanelActionButton::contentRect(const QStringList& lines) const
{
    const QFontMetrics fm(font());
    int textWidth = 0;
    for (const QString& l : lines)
        textWidth = std::max(textWidth, fm.horizontalAdvance(l));
    const int iconPart = icon().isNull() ? 0 : kIcon + kIconGap;
    const int w = std::min(iconPart + textWidth, width() - 2 * kEndPad);
    return QRect((width() - w) / 2, 0, w, height());
}

QRect PanelActionButton::iconRect() const
{
    if (icon().isNull())
        return {};
    const QRect c = contentRect(labelLines());
    return QRect(c.left(), (height() - kIcon) / 2, kIcon, kIcon);
}

QRect PanelActionButton::labelRect() const
{
    const QStringList lines = labelLines();
    const QRect c = contentRect(lines);
    const int left = c.left() + (icon().isNull() ? 0 : kIcon + kIconGap);
    const int h = int(lines.size()) * QFontMetrics(font()).height();
    return QRect(left, (height() - h) / 2, c.right() + 1 - left, h);
}

void PanelActionButton::fitHeight()
{
    setFixedHeight(labelLines().size() > 1 ? kTwoLineHeight : kOneLineHeight);
}

QSize PanelActionButton::sizeHint() const
{
    ensurePolished();
    // The label's whole advance, rounded up: the line breaker measures it
    // unrounded, and one pixel short puts its last word on a second line.
    const int one = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
    // A padded label's line a pixel wider than its advance, which wraps
    // a line laid out at exactly that width.
    const int pad = m_endPadding > 0 ? 2 * m_endPadding + 1 : 2 * kEndPad;
    return { pad + (icon().isNull() ? 0 : kIcon + kIconGap) + one, kOneLineHeight };
}

QSize PanelActionButton::minimumSizeHint() const
{
    if (m_endPadding <= 0)
        return { 2 * kEndPad + kIcon + kIconGap, kOneLineHeight };
    ensurePolished();
    // The narrowest of the label's two-line splits between words, each line
    // whole ("Back to" over "Home" needs more than its widest word).
    const QFontMetricsF fm(font());
    const QStringList words = text().split(QLatin1Char(' '));
    double least = fm.horizontalAdvance(text());
    for (qsizetype i = 1; i < words.size(); ++i) {
        const double first = fm.horizontalAdvance(words.mid(0, i).join(QLatin1Char(' ')));
        const double second = fm.horizontalAdvance(words.mid(i).join(QLatin1Char(' ')));
        least = std::min(least, std::max(first, second));
    }
    return { 2 * m_endPadding + 1 + (icon().isNull() ? 0 : kIcon + kIconGap) + int(std::ceil(least)),
        kOneLineHeight };
}

void PanelActionButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    if (!m_heightFromRow)
        fitHeight();
}

void PanelActionButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pill: the corners half the height (24 on the two-line 48).
    const qreal radius = height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(m_background);
    p.drawRoundedRect(QRectF(rect()), radius, radius);
    if (!icon().isNull())
        icon().paint(&p, iconRect());
    const QStringList lines = labelLines();
    const QRect area = labelRect();
    const int lineHeight = QFontMetrics(font()).height();
    p.setFont(font());
    p.setPen(palette().color(QPalette::ButtonText));
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRect(area.left(), area.top() + i * lineHeight, area.width(), lineHeight), Qt::AlignCenter,
            lines[i]);
}

QIcon glyphIcon(const QString& glyph, int size, const QColor& colour)
{
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pm(QSize(size, size) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = qApp->font();
    f.setPixelSize(size - 2);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    p.end();
    return QIcon(pm);
}

void setPanelActionIcon(QPushButton* button, const QString& glyph)
{
    constexpr int kIcon = PanelActionButton::kIcon;
    button->setIcon(glyphIcon(glyph, kIcon, AppThemeExtension::current().headerForegroundColor));
    button->setIconSize(QSize(kIcon, kIcon));
}

void setPanelActionBackground(QPushButton* button, const QColor& background)
{
    if (auto* b = qobject_cast<PanelActionButton*>(button))
        b->setBackground(background);
}

QPushButton* makePanelActionButton(const QString& key, const QString& icon, const QString& label,
    std::function<void()> action, QWidget* parent)
{
    auto* b = new PanelActionButton(label, parent);
    b->setObjectName(key);
    setPanelActionIcon(b, icon);
    QObject::connect(b, &QPushButton::clicked, b, std::move(action));
    return b;
}

PanelActionRow::PanelActionRow(QWidget* parent)
    : QFrame(parent)
    , m_row(new QHBoxLayout(this))
{
    stylePanelCard(this);
    // Narrow sides: at 800 the longest labels need every pixel for two lines.
    m_row->setContentsMargins(4, 8, 4, 8);
    // The buttons stand 10 apart.
    m_row->setSpacing(10);
}

QPushButton* PanelActionRow::addAction(
    const QString& key, const QString& icon, const QString& label, std::function<void()> action)
{
    auto* b
        = static_cast<PanelActionButton*>(makePanelActionButton(key, icon, label, std::move(action), this));
    // The row, not the labels, sets the width: a label too long for one
    // line takes two.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    b->setHeightFromRow(true);
    m_row->addWidget(b, 1);
    m_order.append(b);
    m_byKey.insert(key, b);
    fitHeights();
    return b;
}

void PanelActionRow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fitHeights();
}

void PanelActionRow::fitHeights()
{
    // The width each button gets (equal shares), and the row's one height:
    // 48 once any label needs a second line.
    const int count = int(m_order.size());
    if (count == 0)
        return;
    const QMargins m = m_row->contentsMargins();
    const int share = (width() - m.left() - m.right() - (count - 1) * m_row->spacing()) / count;
    bool twoLines = false;
    for (PanelActionButton* b : std::as_const(m_order))
        twoLines = twoLines || b->labelLinesAt(share).size() > 1;
    const int h = twoLines ? PanelActionButton::kTwoLineHeight : PanelActionButton::kOneLineHeight;
    for (PanelActionButton* b : std::as_const(m_order))
        if (b->height() != h || b->minimumHeight() != h)
            b->setFixedHeight(h);
}
