#pragma once

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class StorageService;

// The theme the user chose: "light", "dark" or "system".
class ThemeController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString themeMode READ themeMode NOTIFY themeModeChanged)
public:
    enum class Mode { Light, Dark, System };

    ThemeController(StorageService& storage, QString initial = QStringLiteral("light"));

    void onInit();
    void onClose() { }

    QString themeMode() const { return m_themeMode; }
    // "light" and "dark" give their modes; any other text follows the system.
    Mode themeModeValue() const;
    static Mode modeOf(const QString& text);
    // The mode text of the controller in the Registry; none while none is registered.
    static std::optional<QString> registeredThemeMode();

    QCoro::Task<void> setThemeMode(QString mode);

    // The native window shell's title-bar channel: "setDarkMode" with one flag.
    using TitleBarChannel = std::function<void(const QString& method, bool dark)>;
    static void setTitleBarChannel(TitleBarChannel channel);

    void _syncWindowsTitleBar();

signals:
    void themeModeChanged(const QString& mode);
    // The running application must switch to this mode now.
    void themeModeApplied(ThemeController::Mode mode);

private:
    StorageService& m_storage;
    QString m_themeMode;
};
