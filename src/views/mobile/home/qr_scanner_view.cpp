#include "views/mobile/home/qr_scanner_view.h"

#include "platform/device_scanners.h"
#include "platform/router.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/page_app_bar.h"

#include <QBoxLayout>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace
{

enum class Glyph { Camera, QrCode, Flash, FlashOff };

// The page's own small icons, drawn in one colour at any size.
QPixmap glyph(Glyph kind, const QColor& colour, int size)
{
    QPixmap pm(size * 2, size * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPen pen(colour, std::max(1.5, s / 12));
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    switch (kind) {
    case Glyph::Camera:
        p.drawRoundedRect(QRectF(s * 0.1, s * 0.3, s * 0.8, s * 0.55), s * 0.08, s * 0.08);
        p.drawRect(QRectF(s * 0.35, s * 0.18, s * 0.3, s * 0.12));
        p.drawEllipse(QPointF(s * 0.5, s * 0.575), s * 0.16, s * 0.16);
        break;
    case Glyph::QrCode:
        for (const QPointF at : { QPointF(0.1, 0.1), QPointF(0.6, 0.1), QPointF(0.1, 0.6) })
            p.drawRect(QRectF(s * at.x(), s * at.y(), s * 0.3, s * 0.3));
        p.fillRect(QRectF(s * 0.62, s * 0.62, s * 0.12, s * 0.12), colour);
        p.fillRect(QRectF(s * 0.78, s * 0.78, s * 0.12, s * 0.12), colour);
        break;
    case Glyph::Flash:
    case Glyph::FlashOff: {
        const QPolygonF bolt(
            { QPointF(s * 0.58, s * 0.08), QPointF(s * 0.25, s * 0.55), QPointF(s * 0.48, s * 0.55),
                QPointF(s * 0.4, s * 0.92), QPointF(s * 0.75, s * 0.42), QPointF(s * 0.52, s * 0.42) });
        if (kind == Glyph::Flash)
            p.setBrush(colour);
        p.drawPolygon(bolt);
        if (kind == Glyph::FlashOff)
            p.drawLine(QPointF(s * 0.15, s * 0.15), QPointF(s * 0.85, s * 0.85));
        break;
    }
    }
    return pm;
}

// The four L-shaped corner marks of the frame, white, 2 wide, 20 long.
class ScanFrame : public QWidget
{
public:
    explicit ScanFrame(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName("scanFrame");
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal w = width() - 1, h = height() - 1, c = 20;
        QPainterPath path;
        path.moveTo(0, c);
        path.lineTo(0, 0);
        path.lineTo(c, 0);
        path.moveTo(w - c, 0);
        path.lineTo(w, 0);
        path.lineTo(w, c);
        path.moveTo(w, h - c);
        path.lineTo(w, h);
        path.lineTo(w - c, h);
        path.moveTo(c, h);
        path.lineTo(0, h);
        path.lineTo(0, h - c);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
};

// The camera's place, dark while the camera shows no picture of its own
// here, with the frame centred over it and the instruction bar at its foot.
class CameraArea : public QWidget
{
public:
    explicit CameraArea(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName("cameraView");
    }
    void setOverlays(QWidget* frame, QWidget* bar)
    {
        m_frame = frame;
        m_bar = bar;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xFF101010));
    }
    void resizeEvent(QResizeEvent*) override
    {
        // The frame follows the window's width (the phone's screen width).
        const int side = QRScannerView::frameSide(window()->width());
        m_frame->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
        const int h = m_bar->sizeHint().height();
        m_bar->setGeometry(0, height() - h, width(), h);
    }

private:
    QWidget* m_frame = nullptr;
    QWidget* m_bar = nullptr;
};

// The bottom bar: black at 60 %, top corners curved by 16.
class InstructionBar : public QWidget
{
public:
    explicit InstructionBar(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName("instructionBar");
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The square lower part and the rounded top are one shape.
        path.setFillRule(Qt::WindingFill);
        path.addRoundedRect(QRectF(rect()), 16, 16);
        path.addRect(QRectF(0, 16, width(), height() - 16));
        p.fillPath(path.simplified(), QColor(0, 0, 0, 153));
    }
};

} // namespace

QRScannerView::QRScannerView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("QRScannerView");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_bar = new PageAppBar(tr_("qr_scan_title"), true, this);
    m_bar->handleBackKeysOf(this);
    m_torchButton = new QToolButton(m_bar);
    m_torchButton->setObjectName("torch");
    m_torchButton->setAutoRaise(true);
    m_torchButton->setFixedSize(40, 40);
    connect(m_torchButton, &QToolButton::clicked, this, &QRScannerView::_toggleTorch);
    if (auto* row = qobject_cast<QBoxLayout*>(m_bar->layout()))
        row->addWidget(m_torchButton);
    outer->addWidget(m_bar);

    auto* body = new QWidget(this);
    m_forms = new QStackedLayout(body);
    m_denied = new QWidget(body);
    m_denied->setObjectName("permissionForm");
    auto* denied = new QVBoxLayout(m_denied);
    denied->addStretch();
    auto* cameraIcon = new QLabel(m_denied);
    cameraIcon->setObjectName("cameraIcon");
    cameraIcon->setPixmap(glyph(Glyph::Camera, QColor(0xFF9E9E9E), 64));
    cameraIcon->setAlignment(Qt::AlignCenter);
    denied->addWidget(cameraIcon);
    denied->addSpacing(16);
    m_needPermission = new QLabel(m_denied);
    m_needPermission->setAlignment(Qt::AlignCenter);
    m_needPermission->setWordWrap(true);
    m_needPermission->setStyleSheet("color: grey; font-size: 16px;");
    denied->addWidget(m_needPermission);
    denied->addSpacing(8);
    m_retry = new QPushButton(m_denied);
    m_retry->setObjectName("retryPermission");
    connect(m_retry, &QPushButton::clicked, this, &QRScannerView::_requestCameraPermission);
    denied->addWidget(m_retry, 0, Qt::AlignHCenter);
    denied->addStretch();
    m_forms->addWidget(m_denied);

    auto* camera = new CameraArea(body);
    m_camera = camera;
    m_frame = new ScanFrame(m_camera);
    auto* bar = new InstructionBar(m_camera);
    camera->setOverlays(m_frame, bar);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 14, 16, 14);
    barRow->addStretch();
    auto* scanIcon = new QLabel(bar);
    scanIcon->setPixmap(glyph(Glyph::QrCode, Qt::white, 20));
    barRow->addWidget(scanIcon);
    barRow->addSpacing(8);
    m_instruction = new QLabel(bar);
    m_instruction->setObjectName("instruction");
    m_instruction->setStyleSheet("color: white; font-size: 12px;");
    barRow->addWidget(m_instruction);
    barRow->addStretch();
    m_forms->addWidget(m_camera);
    outer->addWidget(body, 1);

    retranslate();
    // The permission step runs before the first drawing, so the page opens on the camera.
    _requestCameraPermission();
}

QRScannerView::~QRScannerView()
{
    if (m_scanning)
        QrCameraScanner::stop();
}

int QRScannerView::frameSide(int screenWidth)
{
    return std::clamp(int(std::lround(screenWidth * 0.7)), 200, 300);
}

void QRScannerView::_requestCameraPermission()
{
    if (m_scanning)
        return;
    QPointer<QRScannerView> self(this);
    const bool started = QrCameraScanner::start([self](const QString& text) {
        if (self)
            self->recognised(text);
    });
    if (!started) {
        qDebug().noquote() << "camera permission step failed:" << QrCameraScanner::availability().reason;
        m_permission = false;
    } else {
        m_permission = m_scanning = true;
    }
    showForm();
}

void QRScannerView::recognised(const QString& text)
{
    // The first code closes the page; later ones (the camera keeps reading
    // until it is stopped) change nothing.
    if (m_closing)
        return;
    m_closing = true;
    QTimer::singleShot(0, this, [this, text] {
        if (m_scanning) {
            QrCameraScanner::stop();
            m_scanning = false;
        }
        Router::back(text);
    });
}

void QRScannerView::_toggleTorch()
{
    // The camera layer has no torch control: the state reads as off.
    m_torch = false;
    retranslate();
}

void QRScannerView::showForm()
{
    m_forms->setCurrentWidget(m_permission ? m_camera : m_denied);
    m_torchButton->setVisible(m_permission);
}

void QRScannerView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        retranslate();
    QWidget::changeEvent(event);
}

void QRScannerView::retranslate()
{
    m_bar->setTitle(tr_("qr_scan_title"));
    m_needPermission->setText(tr_("qr_need_camera_permission_short"));
    m_retry->setText(tr_("request_camera_permission_again"));
    m_instruction->setText(tr_("scan_instruction"));
    const QColor ink = AppThemeExtension::current().textColor; // as the bar's title
    m_torchButton->setIcon(QIcon(glyph(m_torch ? Glyph::Flash : Glyph::FlashOff, ink, 22)));
    m_torchButton->setIconSize(QSize(22, 22));
    m_torchButton->setProperty("torchOn", m_torch);
}
