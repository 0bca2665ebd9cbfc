#pragma once

#include "platform/broadcast.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

#include <optional>

// The firmware upgrade of one device, one instance per opening of the upgrade
// page (put into the registry by the page, removed with it). It asks the
// service for the latest firmware of the device's type, decides whether the
// upgrade is offered, sends the upgrade command over the live link and follows
// the percentages the device reports until it completes (100) or gives up (0
// after a positive value). Versions are opaque texts: any difference offers
// the upgrade. A version is a number of up to 16 dotted parts of up to 9
// digits each ("13", "1.0.12"): a latest version of any other text makes the
// answer unreadable (a toast, nothing offered), a device version of any
// other text offers nothing and says so. The notes are kept to their
// bound, the last character an ellipsis when cut. A device that stays silent for the stall time-out after the
// command or its last percentage is said to have stopped answering and the
// start is offered again; its progress is still followed, and a percentage
// that comes later carries the upgrade on. The pages only show these fields.
class OtaController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY latestVersionChanged)
    Q_PROPERTY(QString updateInformation READ updateInformation NOTIFY updateInformationChanged)
    Q_PROPERTY(bool canUpgrade READ canUpgrade NOTIFY canUpgradeChanged)
    Q_PROPERTY(QString promptText READ promptText NOTIFY promptTextChanged)
    Q_PROPERTY(int progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    explicit OtaController(QObject* parent = nullptr);
    ~OtaController() override;

    // The controller of a page that lives in the registry for as long as the
    // page: the one registered, else a new one put there (onInit runs).
    static OtaController* openRegistered();
    // The page went: the controller leaves the registry (onClose runs) when it
    // is still the one registered.
    static void closeRegistered(OtaController* controller);

    // Reads the route argument {"deviceId", "deviceName", "deviceVersion"};
    // a missing key, or an argument that is not such a map, gives empty texts.
    void onInit();
    // After the page's first frame: the version query, once per opening.
    QCoro::Task<void> onReady();
    // Stops following the progress.
    void onClose();
    void startUpgrade();
    // How long the device may stay silent during an upgrade (two minutes);
    // takes effect from the next command or percentage.
    static constexpr std::chrono::milliseconds kStallTimeout { 120000 };
    void setStallTimeout(std::chrono::milliseconds timeout) { m_stallTimer.setInterval(timeout); }

    // Many times the longest real version and notes; see isVersionNumber.
    static constexpr qsizetype kMaxVersionParts = 16;
    static constexpr qsizetype kMaxVersionPartDigits = 9;
    static constexpr qsizetype kMaxVersionChars = kMaxVersionParts * (kMaxVersionPartDigits + 1) - 1;
    static constexpr qsizetype kMaxInformationChars = 4000;
    // Digits in up to kMaxVersionParts dot-separated parts of one to
    // kMaxVersionPartDigits each; no sign, blank or letter.
    static bool isVersionNumber(const QString& text);

    // The "DeviceType" of the version query: the first four id characters.
    static QString deviceTypeOf(const QString& deviceId);
    // Devices on the cellular network (third id character exactly "B") get the
    // completion dialog.
    static bool showsCompletionDialog(const QString& deviceId);

    QString deviceId() const { return m_deviceId; }
    QString deviceName() const { return m_deviceName; }
    QString deviceVersion() const { return m_deviceVersion; }
    QString latestVersion() const { return m_latestVersion; }
    QString updateInformation() const { return m_updateInformation; }
    bool canUpgrade() const { return m_canUpgrade; }
    QString promptText() const { return m_promptText; }
    int progress() const { return m_progress; }
    bool isLoading() const { return m_isLoading; }

signals:
    void latestVersionChanged();
    void updateInformationChanged();
    void canUpgradeChanged();
    void promptTextChanged();
    void progressChanged();
    void isLoadingChanged();
    // A device on the cellular network (third id character "B") finished:
    // the page shows "upgrade_complete_dialog_content".
    void upgradeCompleteDialogRequested();

private:
    QCoro::Task<void> _fetchLatestVersion();
    void _checkUpgradeStatus();
    void _onProgress(int value);
    void _showUpgradeCompleteDialog();
    void _onStalled();

    void setLatestVersion(const QString& v);
    void setUpdateInformation(const QString& v);
    void setCanUpgrade(bool v);
    void setPromptText(const QString& v);
    void setProgress(int v);
    void setIsLoading(bool v);

    QString m_deviceId;
    QString m_deviceName;
    QString m_deviceVersion;
    QString m_latestVersion;
    QString m_updateInformation;
    bool m_canUpgrade = false;
    QString m_promptText;
    int m_progress = 0;
    bool m_isLoading = false;
    bool m_isUpgrading = false;
    int m_lastProgress = -1;
    std::optional<Subscription> m_progressSubscription;
    // Runs while an upgrade waits for the device; restarted by each percentage.
    QTimer m_stallTimer;
    bool m_stalled = false;
};
