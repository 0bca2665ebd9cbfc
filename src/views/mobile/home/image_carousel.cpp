/*
 * Shows one image of a list at a time and slides to another on a timer, on a call to showPage or
 * after a swipe. m_index is the page at rest; during a slide m_next is the page coming in and
 * m_offset how far it has come, and the animation's end makes m_next the new m_index. The mouse
 * handlers keep their own drag state, m_pressX and m_dragX, and pass a long enough swipe to
 * showPage on release. paintEvent reads all of this and first has preparePages scale the images if
 * the widget's size in device pixels has changed.
 */
#include "views/mobile/home/image_carousel.h"

#include <QEasingCurve>
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace
{
QString fileOf(const QString& path)
{
    // "assets/a.png" becomes ":/assets/a.png", a path in Qt's resource system; other paths stay as
    // they are.
    return path.startsWith(QLatin1String("assets/")) ? QStringLiteral(":/") + path : path;
}

// The image scaled to cover `size` (not distorted) and cropped to it about
// its centre.
QPixmap coverOf(const QString& file, QSize size, qreal ratio)
{
    // `size` is in device pixels. A 1000 x 500 image for a 450 x 100 page is scaled to 450 x 225,
    // then 100 rows are cut out starting at row 62.
    const QImage image(file);
    if (image.isNull() || size.isEmpty())
        return {};
    const QSize scaled = image.size().scaled(size, Qt::KeepAspectRatioByExpanding);
    const QImage cover = image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                                 size.width(), size.height());
    QPixmap page = QPixmap::fromImage(cover);
    page.setDevicePixelRatio(ratio);
    return page;
}
}

ImageCarousel::ImageCarousel(QStringList images, double height, QWidget* parent)
    : QWidget(parent)
    , m_images(std::move(images))
{
    setObjectName("ImageCarousel");
    // The early return leaves m_slide and m_timer null, so methods that use them must first rule
    // out an empty list.
    if (m_images.isEmpty()) {
        setFixedSize(0, 0);
        return;
    }
    // The caller's box fixes the real size (the home page's strip is 4.5
    // times as wide as high); the height asked for is only a hint.
    m_hintHeight = int(height);
    // Each image is decoded once just to learn whether it can be read, and only the flag is kept.
    // The flags stay in step with m_images by index.
    for (const QString& path : std::as_const(m_images))
        m_unreadable << QImageReader(fileOf(path)).read().isNull();
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(kTransitionMs);
    m_slide->setEasingCurve(QEasingCurve::InOutCubic);
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_offset = v.toDouble();
        update();
    });
    // Reached only when a slide runs to its end; a slide that is stopped does not emit this.
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        m_index = m_next;
        m_offset = 0;
        update();
    });
    // A single image gets no timer, which is why m_timer is tested before use elsewhere.
    if (m_images.size() > 1) {
        m_timer = new QTimer(this);
        m_timer->setObjectName("carouselTurn");
        m_timer->setInterval(kTurnMs);
        connect(m_timer, &QTimer::timeout, this, &ImageCarousel::turn);
        m_timer->start();
    }
}

QSize ImageCarousel::sizeHint() const
{
    return m_images.isEmpty() ? QSize(0, 0) : QSize(m_hintHeight, m_hintHeight);
}

bool ImageCarousel::turnsByItself() const
{
    return m_timer && m_timer->isActive();
}

bool ImageCarousel::isPlaceholder(int index) const
{
    return index >= 0 && index < m_unreadable.size() && m_unreadable[index];
}

void ImageCarousel::turn()
{
    if (m_images.size() < 2)
        return;
    showPage((m_index + 1) % int(m_images.size()));
}

void ImageCarousel::showPage(int index)
{
    if (m_images.isEmpty())
        return;
    // Any integer is brought into range, negatives too: with 3 images, -1 gives 2 and 3 gives 0.
    index = (index % int(m_images.size()) + int(m_images.size())) % int(m_images.size());
    // stop() does not emit finished, so the interrupted slide's target is made the current page by
    // hand.
    if (m_slide->state() == QAbstractAnimation::Running) {
        m_slide->stop();
        m_index = m_next;
    }
    if (index == m_index)
        return;
    m_next = index;
    // Shown at once when nobody sees it slide.
    if (!isVisible()) {
        m_index = index;
        m_offset = 0;
        update();
        return;
    }
    m_slide->start();
}

void ImageCarousel::preparePages()
{
    const qreal ratio = devicePixelRatioF();
    const QSize size(qRound(width() * ratio), qRound(height() * ratio));
    if (size == m_pageSize)
        return;
    m_pageSize = size;
    m_pages.clear();
    // An image that fails here also leaves a null pixmap, so m_pages keeps one entry per image and
    // paintPage draws the mark for it.
    for (qsizetype i = 0; i < m_images.size(); ++i)
        m_pages << (m_unreadable[i] ? QPixmap() : coverOf(fileOf(m_images[i]), size, ratio));
}

void ImageCarousel::paintPage(QPainter& p, int index, const QRectF& rect) const
{
    // Needs m_pages to be filled, so preparePages has to run first, as it does in paintEvent.
    const QPixmap& pix = m_pages[index];
    if (pix.isNull()) {
        p.fillRect(rect, QColor(0xFFE0E0E0));
        // A broken-image mark: a framed picture with a slash.
        const QRectF mark(rect.center().x() - 16, rect.center().y() - 12, 32, 24);
        p.setPen(QPen(QColor(0xFF9E9E9E), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(mark, 3, 3);
        p.drawLine(mark.bottomLeft() + QPointF(4, -4), mark.topRight() + QPointF(-4, 4));
        return;
    }
    // Cover: scaled to fill the page, cropped, not distorted (made so).
    p.drawPixmap(rect, pix, QRectF(pix.rect()));
}

void ImageCarousel::paintEvent(QPaintEvent*)
{
    if (m_images.isEmpty())
        return;
    preparePages();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(rect());
    const double w = page.width();
    // At w = 400 and m_offset = 0.25 the current page is drawn at -100 and the next one at 300.
    // While the button is down, the drag distance takes the place of the slide.
    const double shift = m_pressX >= 0 ? m_dragX : -m_offset * w;
    paintPage(p, m_index, page.translated(shift, 0));
    if (m_offset > 0)
        paintPage(p, m_next, page.translated(shift + w, 0));
    else if (m_pressX >= 0 && m_dragX != 0 && m_images.size() > 1) {
        // Dragging left uncovers the following page on the right, dragging right the previous one
        // on the left. Adding n - 1 keeps the remainder from going negative: page 0 of 3 gives 2.
        const int n = int(m_images.size());
        const int beside = m_dragX < 0 ? (m_index + 1) % n : (m_index + n - 1) % n;
        paintPage(p, beside, page.translated(shift + (m_dragX < 0 ? w : -w), 0));
    }
    if (!showsDots())
        return;
    // Dots 2 above the bottom: the current one 6 across at 35 %, the others
    // 5 across at 18 %, 3 of margin around each.
    const int n = int(m_images.size());
    const int current = m_offset > 0.5 ? m_next : m_index;
    // Half the row's width: a dot advances by its size plus 6, so three dots take 12 + 11 + 11 =
    // 34.
    double x = page.center().x() - (n * 5 + 1 + n * 6) / 2.0;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i) {
        const double d = i == current ? 6 : 5;
        p.setBrush(QColor(0, 0, 0, i == current ? 89 : 46));
        p.drawEllipse(QRectF(x + 3, page.bottom() - 2 - 3 - d, d, d));
        x += d + 6;
    }
}

void ImageCarousel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || m_images.size() < 2)
        return;
    m_pressX = int(e->position().x());
    m_dragX = 0;
    if (m_timer)
        m_timer->stop(); // no turning while the user swipes
}

void ImageCarousel::mouseMoveEvent(QMouseEvent* e)
{
    if (m_pressX < 0)
        return;
    m_dragX = int(e->position().x()) - m_pressX;
    update();
}

void ImageCarousel::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_pressX < 0)
        return;
    const int dx = int(e->position().x()) - m_pressX;
    // The drag state is cleared before showPage, because paintEvent would otherwise go on drawing
    // by the drag and not by the slide.
    m_pressX = -1;
    m_dragX = 0;
    // A drag of -40 goes to the next page and 40 to the previous one; 39 either way just redraws
    // the page at rest.
    if (std::abs(dx) >= kSwipeDistance)
        showPage(m_index + (dx < 0 ? 1 : -1));
    else
        update();
    if (m_timer)
        m_timer->start();
}
