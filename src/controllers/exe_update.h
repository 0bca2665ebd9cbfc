#pragma once

#include "platform/result.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

// The version record the update query answers with. A value of the wrong type
// makes the record unreadable (none); a null counts as absent.
struct ExeUpdateInfo {
    QString downloadUrl;
    QString exeMd5; // hexadecimal, either case
    qint64 exeSize = 0;
    QString modifyContent;
    int updateStatus = 1; // 2: forced
    int versionCode = 0;
    QString versionName;

    bool isForced() const { return updateStatus == 2; }
    static std::optional<ExeUpdateInfo> fromJson(const nlohmann::json& json);
};

// The state of the download progress dialog; in the Registry while it is open.
class ExeUpdateProgressController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
public:
    double progress() const { return m_progress; }
    QString statusText() const { return m_statusText; }

    void updateProgress(const QString& status, double fraction);
    // "校验通过，准备启动安装程序..."
    void updateStatus();

signals:
    void progressChanged();
    void statusTextChanged();

private:
    double m_progress = 0;
    QString m_statusText = QStringLiteral("准备下载...");
};

// The application's self-update: at start the service is asked whether a newer
// build of the installer exists; a newer one is offered (forced or optional)
// once the home page shows, downloaded into a private temporary folder,
// checked against its MD5 digest and started.
//
// The query goes to the service client's current base address: the test
// endpoint while test mode is on. Safety: the installer is fetched only from
// an https address (a newer build named by any other address is refused, and
// the user told so) and started only when its digest matches. Starting it is
// a platform matter: on Windows the installer runs with "/SILENT" and the
// application ends; elsewhere the user is told that it cannot run on this
// system.
class ExeUpdate
{
public:
    // The dialogs of the update; the widgets install them (texts are fixed Chinese).
    class Ui
    {
    public:
        virtual ~Ui() = default;
        // The offer; true when the user chose "立即更新". A forced offer cannot be dismissed.
        virtual QCoro::Task<bool> showUpdateDialog(const ExeUpdateInfo& info) = 0;
        virtual void showProgressDialog(ExeUpdateProgressController* controller) = 0;
        virtual void closeProgressDialog() = 0;
        // "更新准备完成": a dialog that nothing closes, until closeReadyDialog().
        virtual void showReadyDialog() = 0;
        virtual void closeReadyDialog() = 0;
        // A red snackbar with a title and a message.
        virtual void showFailure(const QString& title, const QString& message) = 0;
    };

    // Starts the installer with its arguments; a failure tells why (the
    // message the user sees).
    using InstallerLauncher = std::function<Result<void>(const QString& path, const QStringList& arguments)>;

    struct Options {
        std::function<QString()> baseUrl; // default: the service client's current base address
        std::optional<int> currentBuild; // default: this build's number
        int homeWaitLimitMs = 15000;
        int homePollMs = 200;
        int readyDelayMs = 1000;
        int requestTimeoutMs = 10000;
        int downloadStallTimeoutMs = 60000; // no data for this long ends the download
        InstallerLauncher launcher; // default: the platform's
        std::function<void(int code)> exitApplication; // default: QCoreApplication::exit
    };

    static void setUi(Ui* ui);
    static Ui* ui();
    static void setOptions(Options options);
    static Options& options();
    static void resetForTesting();

    // The entry point: started, not awaited, by HomeController.onInit.
    static QCoro::Task<void> checkAndUpdate();

    static QString updateUrl();
    static int currentBuildNumber();
    static QString _formatFileSize(qint64 bytes);

    // The record from the update query; none on any failure (logged).
    static QCoro::Task<std::optional<ExeUpdateInfo>> _fetchUpdateInfo();
    // Whether a record is to be offered to a build: newer, and an https installer address.
    static bool shouldOffer(const ExeUpdateInfo& info, int currentBuild);
    static bool isAllowedDownloadUrl(const QString& url);

    // Download, check and start (the "立即更新" path).
    static QCoro::Task<void> _startDownload(ExeUpdateInfo info);

    // Starting the installer on this platform.
    static Result<void> platformLaunch(const QString& path, const QStringList& arguments);
};

// The counterpart for another platform: completes at once and does nothing.
struct HarmonyUpdate {
    static QCoro::Task<void> checkAndUpdate() { co_return; }
};
