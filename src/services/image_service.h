#pragma once

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// The local copy of the seven promotional images (three carousel images per
// theme and the splash image) that the fixed web host serves, kept in
// "<documents>/images/carousel". They are downloaded again only when the
// service reports a total size other than the one stored after the last
// complete download. Every failure is a log line; the pages fall back to the
// packaged images file by file.
//
// The refresh is started and not awaited; the instance may go (resetInstance,
// the end of main) while it runs. Destroying the service aborts its downloads
// and the refresh then ends without touching anything.
class ImageService
{
public:
    // documentsDir: empty means the user's documents folder (CORVANE_DOCUMENTS_DIR overrides it).
    explicit ImageService(QString documentsDir = {});
    ~ImageService();

    static ImageService& instance(); // created on first use
    static void setInstance(std::unique_ptr<ImageService> service);
    static void resetInstance();

    // The seven file names in download order.
    static const QStringList& imageFileNames();
    QString imageFolder() const;
    // "https://" + the web host + "/carousel/" + name.
    static QString imageUrl(const QString& fileName);

    // Whether the platform appearance is dark, for the theme "system"; the UI
    // installs it (without one the answer is light).
    static void setSystemDarkProvider(std::function<bool()> provider);
    // The theme mode text in force ("light", "dark", anything else follows the
    // system), handed in by whoever owns the theme controller; no provider, or
    // no answer (no controller), counts as light.
    static void setThemeModeProvider(std::function<std::optional<QString>()> provider);

    QCoro::Task<void> checkAndUpdateCarouselImages();
    // The downloaded splash image when it exists, else the packaged one.
    QCoro::Task<QString> getSplashImagePath() const;
    // Three paths, images 1 to 3 of the current theme, each downloaded or packaged.
    QCoro::Task<QStringList> getCarouselImages() const;

    int downloadTimeoutMs = 30000;

private:
    QString themeWord() const;
    QCoro::Task<QString> download(const QString& fileName);

    QString m_documentsDir;
    std::unique_ptr<QNetworkAccessManager> m_http;
    // Expires with the instance: a refresh resumed after that stops at once.
    std::shared_ptr<char> m_life = std::make_shared<char>();
};
