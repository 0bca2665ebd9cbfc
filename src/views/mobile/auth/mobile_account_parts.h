#pragma once

#include <QWidget>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The pieces the mobile account pages share: the scrollable column on the
// page background, the big title, and the layer that covers a page while a
// sign-in request runs.
namespace MobileAccount
{

// A page's scrollable column: `column` takes the rows; the page's own layout
// holds the scroll area (under an optional bar added before it).
struct ScrollColumn {
    QScrollArea* scroll;
    QWidget* content;
    QVBoxLayout* column;
};
ScrollColumn addScrollColumn(QWidget* page, QVBoxLayout* pageLayout);

// A transparent bar whose only control is a back arrow in the accent colour;
// the arrow goes back one page.
QToolButton* addBackBar(QWidget* page, QVBoxLayout* pageLayout);

// Black at 50 % with a spinner in its centre over the whole of its parent; it
// takes every tap while shown.
class LoadingCover : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingCover(QWidget* parent);
    void setCovering(bool covering);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void timerEvent(QTimerEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int m_timer = 0;
    int m_angle = 0;
};

}
