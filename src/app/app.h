#pragma once

#include "app/navigator.h"

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QPointer>

class MainWindow;
class ToastLayer;
class DesktopTitleBarFrame;
class CameraQrBackend;

// The application object: the root navigator with the table of named routes,
// the light and dark themes, the interface locale, and the page wrapper (the
// title-bar frame around the toast layer around the navigator's page).
class App : public QObject
{
    Q_OBJECT
public:
    explicit App(QObject* parent = nullptr);
    ~App() override;

    static constexpr const char* kTitle = "Corvane";
    static constexpr const char* kInitialRoute = "/";

    // The 19 named routes; each (but "/") makes the desktop or the mobile page
    // by the platform check at the time the page is made.
    static QHash<QString, Navigator::PageFactory> routeTable();
    static QStringList routeNames();

    // The process-wide root navigator (the toast layer and dialogs opened
    // outside a page take their context from it).
    static Navigator* globalNavigatorKey();

    MainWindow* window() const { return m_window; }
    Navigator* navigator() const { return m_navigator; }
    ToastLayer* toastLayer() const { return m_toasts; }
    DesktopTitleBarFrame* titleBarFrame() const { return m_frame; }

    // Pushes the initial route; the toast layer gets its context once the first
    // frame is built (start-up binds it then).
    void start();
    void markFirstFrame();

    // Before the QApplication exists: starts the clock of the start-up time.
    static void prepareToolkit();
    // Milliseconds since prepareToolkit(), the first step of main() (-1 before it).
    static qint64 msSinceStart();
    // Once it exists: the names the preference and credential stores go under.
    static void nameApplication();
    // Applies a theme (true: dark) to the whole application.
    static void applyTheme(bool dark);
    // The locale the application starts with, from the language text.
    static QLocale startLocale(const QString& language);
    // The process-wide controllers and services go, the network ones with
    // their connections: called once the window is gone and while the
    // QApplication still exists. A network manager that outlives it closes
    // its TLS connections after the TLS backend has been unloaded.
    static void releaseServices();

private:
    void followControllers();

    MainWindow* m_window = nullptr;
    Navigator* m_navigator = nullptr;
    ToastLayer* m_toasts = nullptr;
    DesktopTitleBarFrame* m_frame = nullptr;
    CameraQrBackend* m_camera = nullptr; // the QR scanner's camera
};
