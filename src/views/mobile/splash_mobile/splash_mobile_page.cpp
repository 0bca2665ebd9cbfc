#include "views/mobile/splash_mobile/splash_mobile_page.h"

#include "controllers/theme_controller.h"
#include "platform/off_thread.h"
#include "platform/router.h"
#include "widgets/icons.h"
#include "widgets/platform_appearance.h"

#include <QDebug>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace
{
SplashMobilePage::ImagePathProvider s_provider;
std::function<bool()> s_loggedIn;
}

void SplashMobilePage::setImagePathProvider(ImagePathProvider provider)
{
    s_provider = std::move(provider);
}
bool SplashMobilePage::hasImagePathProvider()
{
    return bool(s_provider);
}
void SplashMobilePage::setLoggedInCheck(std::function<bool()> check)
{
    s_loggedIn = std::move(check);
}

SplashMobilePage::SplashMobilePage(ThemeController* theme, QWidget* parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_spinner(new QTimer(this))
{
    setObjectName(QStringLiteral("splashPage"));
    m_spinner->setInterval(16);
    connect(m_spinner, &QTimer::timeout, this, [this] {
        m_spinAngle = (m_spinAngle + 6) % 360;
        update();
    });
    m_spinner->start();
    // Both jobs start side by side; the 2 s count does not wait for the image.
    loadImage();
    QPointer<SplashMobilePage> self(this);
    QTimer::singleShot(kDelayMs, this, [self] {
        if (self)
            self->navigate();
    });
}

SplashMobilePage::~SplashMobilePage() = default;

QCoro::Task<void> SplashMobilePage::loadImage()
{
    QPointer<SplashMobilePage> self(this);
    QString path = kPackagedSplash;
    if (s_provider) {
        try {
            const ImagePathProvider provider = s_provider; // its closure outlives a replacement meanwhile
            path = co_await provider();
        } catch (const std::exception& e) {
            qDebug().noquote() << "启动图片地址读取失败: " + QString::fromUtf8(e.what());
            path = kPackagedSplash;
        }
    }
    if (!self)
        co_return;
    if (path.isEmpty())
        path = kPackagedSplash;
    _splashImagePath = path;
    m_pathReady = true;
    decodeOnceShown();
}

void SplashMobilePage::decodeOnceShown()
{
    // The first frame shows the spinner either way: the picture is decoded
    // once that frame is out, so that its decoding never delays it.
    if (!m_pathReady || !m_painted || m_decodeStarted)
        return;
    m_decodeStarted = true;
    decodeImage();
}

QCoro::Task<void> SplashMobilePage::decodeImage()
{
    QPointer<SplashMobilePage> self(this);
    const QString path = _splashImagePath;
    // The picture is decoded on the pool (a large PNG takes longer than a
    // frame): the spinner keeps turning meanwhile.
    // (A named lambda and task: GCC 12 mishandles temporaries in a co_await.)
    auto decodeFile = [path] { return decode(path); };
    QCoro::Task<Decoded> decoding = offthread::run(std::move(decodeFile));
    Decoded decoded = co_await std::move(decoding);
    if (!self)
        co_return;
    if (decoded.image.isNull()) {
        qDebug().noquote() << "启动图片加载失败: " + _splashImagePath + ", 错误: " + decoded.error;
        m_imageFailed = true;
    } else {
        m_image = QPixmap::fromImage(std::move(decoded.image));
    }
    _isLoading = false;
    m_spinner->stop();
    update();
}

SplashMobilePage::Decoded SplashMobilePage::decode(const QString& path)
{
    // The packaged picture is a resource.
    QImageReader reader(path.startsWith(QLatin1String("assets/")) ? QStringLiteral(":/") + path : path);
    Decoded d;
    d.image = reader.read();
    if (d.image.isNull())
        d.error = reader.errorString();
    else
        d.image.convertTo(QImage::Format_ARGB32_Premultiplied); // the pixmap's own format
    return d;
}

void SplashMobilePage::navigate()
{
    // Only the splash page on top navigates; one that was replaced meanwhile stops.
    if (Router::currentRoute() != QLatin1String("/"))
        return;
    const bool loggedIn = s_loggedIn ? s_loggedIn() : false;
    Router::offAllNamed(loggedIn ? QStringLiteral("/home") : QStringLiteral("/login"));
}

bool SplashMobilePage::isDark() const
{
    const ThemeController* theme = m_theme;
    if (!theme)
        return false;
    const auto mode = theme->themeModeValue();
    return mode == ThemeController::Mode::Dark
        || (mode == ThemeController::Mode::System && PlatformAppearance::isDark());
}

void SplashMobilePage::paintEvent(QPaintEvent*)
{
    if (!m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, [this] { decodeOnceShown(); });
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark();
    const QColor fg = dark ? Qt::white : Qt::black;
    p.fillRect(rect(), dark ? Qt::black : Qt::white);
    if (_isLoading || _splashImagePath.isEmpty()) {
        const QRectF r(width() / 2.0 - 18, height() / 2.0 - 18, 36, 36);
        p.setPen(QPen(fg, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(r, -m_spinAngle * 16, 270 * 16);
        return;
    }
    if (m_imageFailed) {
        Icons::paint(
            p, Icons::Kind::BrokenImage, QRectF(width() / 2.0 - 50, height() / 2.0 - 50, 100, 100), fg);
        return;
    }
    const QSize target = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect dest(QPoint((width() - target.width()) / 2, (height() - target.height()) / 2), target);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(dest, m_image);
}
