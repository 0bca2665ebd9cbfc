/*
 * Paints a small link button and opens its address when clicked. A click goes through openUrl() to
 * the static openAddress(), which checks the address, hands it to the replaced opener or to the
 * desktop, and reports failure with a toast. The size comes from the same font, icon size and
 * insets that paintEvent() uses, so the two must change together.
 */
#include "widgets/learn_more_button.h"

#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <QDesktopServices>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

namespace
{

// One opener for the whole program, created empty on first use; an empty function tests false in
// openAddress(), which then falls back to the desktop.
LearnMoreButton::UrlOpener& openerOverride()
{
    static LearnMoreButton::UrlOpener opener;
    return opener;
}

constexpr int kGap = 4;

}

const QColor LearnMoreButton::kLinkColor = QColor::fromRgba(0xFF49A1FF);

LearnMoreButton::LearnMoreButton(QString url, QWidget* parent)
    : LearnMoreButton(std::move(url), Style(), parent)
{
}

LearnMoreButton::LearnMoreButton(QString url, Style style, QWidget* parent)
    : QAbstractButton(parent)
    , m_url(std::move(url))
    , m_style(style)
    , m_insets(style.insets.value_or(QMargins(12, 6, 12, 6)))
{
    setText(tr_("learn_more"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, qRound(255 * 0.05)));
    shadow->setOffset(0, 1);
    shadow->setBlurRadius(4);
    setGraphicsEffect(shadow);
    connect(this, &QAbstractButton::clicked, this, [this] { openUrl(); });
}

void LearnMoreButton::setUrlOpener(UrlOpener opener)
{
    openerOverride() = std::move(opener);
}

bool LearnMoreButton::openUrl()
{
    return openAddress(m_url);
}

bool LearnMoreButton::openAddress(const QString& address)
{
    bool opened = false;
    const QUrl url(address, QUrl::StrictMode);
    // The scheme is checked apart from validity because a relative address such as "help/page" is
    // a valid QUrl, yet has nothing to say which program should open it.
    if (url.isValid() && !url.scheme().isEmpty()) {
        const UrlOpener& opener = openerOverride();
        opened = opener ? opener(url) : QDesktopServices::openUrl(url);
    }
    if (!opened)
        ToastUtil::showError(tr_("cannot_open_link"));
    return opened;
}

QFont LearnMoreButton::textFont() const
{
    QFont f = font();
    // Pixel sizes must be above zero, hence the floor of 1.
    f.setPixelSize(qMax(1, qRound(m_style.fontSize)));
    f.setWeight(QFont::Medium);
    return f;
}

QSize LearnMoreButton::sizeHint() const
{
    const QFontMetrics fm(textFont());
    const int icon = qCeil(m_style.iconSize);
    const int w = icon + kGap + fm.horizontalAdvance(text());
    const int h = qMax(icon, fm.height());
    return { w + m_insets.left() + m_insets.right(), h + m_insets.top() + m_insets.bottom() };
}

void LearnMoreButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), m_style.borderRadius, m_style.borderRadius);
    p.fillPath(box, m_style.backgroundColor);

    const QRect inner = rect().marginsRemoved(m_insets);
    const double s = m_style.iconSize;
    const QRectF iconRect(inner.left(), inner.top() + (inner.height() - s) / 2.0, s, s);
    // Outlined help icon: a circle with a question mark.
    QPen pen(kLinkColor, qMax(1.0, s / 12.0));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Moved in by half the pen width, so the circle's stroke stays within the icon's square.
    p.drawEllipse(
        iconRect.adjusted(pen.widthF() / 2, pen.widthF() / 2, -pen.widthF() / 2, -pen.widthF() / 2));
    QFont mark = textFont();
    mark.setPixelSize(qMax(1, qRound(s * 0.7)));
    mark.setWeight(QFont::Bold);
    p.setFont(mark);
    p.drawText(iconRect, Qt::AlignCenter, QStringLiteral("?"));

    p.setFont(textFont());
    // QRect::right() is one less than left plus width, while QRectF::right() is the true edge; the
    // +1 evens that out. With inner from 12 and 80 wide, a 14 px icon leaves 91 - 26 - 4 + 1 = 62
    // for the text.
    const QRectF textRect(
        iconRect.right() + kGap, inner.top(), inner.right() - iconRect.right() - kGap + 1, inner.height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
}
