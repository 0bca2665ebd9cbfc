#include "views/desktop/auth/account_page_frame.h"

#include "widgets/app_theme.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <climits>

namespace
{

class PictureArea : public QWidget
{
public:
    explicit PictureArea(QWidget* parent)
        : QWidget(parent)
        , m_picture(QStringLiteral(":/assets/images/pc_background_image.png"))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::current().scaffoldBackground);
        if (!m_picture.isNull()) {
            const QSize s = m_picture.size().scaled(QSize(INT_MAX, height()), Qt::KeepAspectRatio);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(QRect(QPoint((width() - s.width()) / 2, 0), s), m_picture);
        }
        if (AppTheme::currentIsDark())
            p.fillRect(rect(), QColor(0, 0, 0, 77));
    }

private:
    QPixmap m_picture;
};

}

namespace AccountForm
{

QWidget* shadowCard(int width, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("accountCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setFixedWidth(width);
    card->setStyleSheet(QStringLiteral("#accountCard { background: %1; border-radius: 12px; }")
                            .arg(cssColor(AppTheme::current().scaffoldBackground)));
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setColor(QColor(0, 0, 0, 26));
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(8);
    card->setGraphicsEffect(shadow);
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(40, 40, 40, 40);
    col->setSpacing(0);
    return card;
}

}

AccountPageFrame::AccountPageFrame(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("page"));
    setFocusPolicy(Qt::ClickFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The picture takes three fifths of the width as long as the form keeps the
    // card's own width beside it; in a narrower window the picture gives way,
    // so that the card is never cut and never scrolls sideways.
    auto* picture = new PictureArea(this);
    picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(picture, 3);
    auto* right = new QScrollArea(this);
    right->setWidgetResizable(true);
    right->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(right);
    content->setObjectName(QStringLiteral("page"));
    auto* center = new QVBoxLayout(content);
    center->addStretch(1);
    m_card = AccountForm::shadowCard(380, content);
    center->addWidget(m_card, 0, Qt::AlignHCenter);
    center->addStretch(1);
    right->setWidget(content);
    // Room for the card, the content's side margins and the vertical scroll bar.
    const QMargins m = center->contentsMargins();
    right->setMinimumWidth(
        m_card->width() + m.left() + m.right() + right->verticalScrollBar()->sizeHint().width());
    row->addWidget(right, 2);
}

void AccountPageFrame::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(e);
}
