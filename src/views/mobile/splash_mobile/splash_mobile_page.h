#pragma once

#include <QCoro/QCoroTask>

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QTimer;
class ThemeController;

// The page of the initial route "/": the splash image for 2 s, then every
// route is replaced with "/home" when an account is signed in, else "/login".
class SplashMobilePage : public QWidget
{
    Q_OBJECT
public:
    // The page is dark when theme's mode is (none: light).
    explicit SplashMobilePage(ThemeController* theme, QWidget* parent = nullptr);
    ~SplashMobilePage() override;

    static constexpr int kDelayMs = 2000;
    static inline const QString kPackagedSplash = QStringLiteral("assets/images/splash_mobile.png");

    // Where the splash image comes from (the image service installs it at start-up;
    // the default is the packaged image) and whether an account is signed in.
    using ImagePathProvider = std::function<QCoro::Task<QString>()>;
    static void setImagePathProvider(ImagePathProvider provider);
    static bool hasImagePathProvider();
    static void setLoggedInCheck(std::function<bool()> check);

    bool isLoading() const { return _isLoading; }
    QString splashImagePath() const { return _splashImagePath; }
    bool imageFailed() const { return m_imageFailed; }
    bool isDark() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Where the picture is (asked at once); it is decoded once the page has
    // painted its first frame.
    QCoro::Task<void> loadImage();
    void decodeOnceShown();
    QCoro::Task<void> decodeImage();
    void navigate();
    struct Decoded {
        QImage image;
        QString error;
    };
    static Decoded decode(const QString& path);

    bool _isLoading = true;
    QString _splashImagePath;
    QPixmap m_image;
    bool m_imageFailed = false;
    bool m_pathReady = false;
    bool m_painted = false;
    bool m_decodeStarted = false;
    QPointer<ThemeController> m_theme;
    QTimer* m_spinner;
    int m_spinAngle = 0;
};
