#pragma once

#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QTimer;
class QVariantAnimation;

// The home page's strip of promotional images: it turns to the next image
// every kTurnMs (looping past the last) when it has two or more, slides over
// kTransitionMs, can be swiped, and shows page dots. A path beginning with
// "assets/" names an image packaged with the application, any other a file;
// an image that cannot be loaded shows a light grey box with a broken-image
// mark. With no images it takes no room at all.
class ImageCarousel : public QWidget
{
    Q_OBJECT
public:
    ImageCarousel(QStringList images, double height, QWidget* parent = nullptr);

    const QStringList& images() const { return m_images; }
    int pageCount() const { return int(m_images.size()); }
    int currentIndex() const { return m_index; }
    bool turnsByItself() const;
    bool showsDots() const { return m_images.size() > 1; }
    bool isPlaceholder(int index) const;
    // The automatic turn: the next image, after the last the first.
    void turn();
    void showPage(int index);
    QSize sizeHint() const override;

    static constexpr int kTurnMs = 8000;
    static constexpr int kTransitionMs = 800;
    static constexpr int kSwipeDistance = 40; // px of a horizontal drag

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void paintPage(QPainter& p, int index, const QRectF& rect) const;
    // The pages as they are drawn at the strip's size (in device pixels),
    // made again from the files when that size changes: the images are
    // several times the strip's size, and kept whole they held megabytes.
    void preparePages();

    QStringList m_images;
    QList<bool> m_unreadable; // could not be loaded: the placeholder
    QList<QPixmap> m_pages; // each image covering the strip, cropped
    QSize m_pageSize; // what m_pages were made for
    int m_index = 0;
    double m_offset = 0; // slide progress towards m_next, 0 … 1
    int m_next = 0;
    QTimer* m_timer = nullptr;
    QVariantAnimation* m_slide = nullptr;
    int m_pressX = -1;
    int m_dragX = 0;
    int m_hintHeight = 0;
};
