#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The home page's shell state: the version text of the user menu and whether
// the two side panels (device list on the left, user menu on the right) are
// open. Registering it also starts the self-update check.
class HomeController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString versiOnName READ versiOnName NOTIFY versiOnNameChanged)
    Q_PROPERTY(bool isLeftDrawerOpen READ isLeftDrawerOpen NOTIFY isLeftDrawerOpenChanged)
    Q_PROPERTY(bool isRightDrawerOpen READ isRightDrawerOpen NOTIFY isRightDrawerOpenChanged)
public:
    // The self-update check started at registration (ExeUpdate::checkAndUpdate,
    // which waits by itself until "/home" is the current route). Tests replace
    // it; an empty function restores the real one.
    using UpdateCheck = std::function<void()>;
    static void setUpdateCheck(UpdateCheck check);

    explicit HomeController(QObject* parent = nullptr);

    // Starts loading the version text and the update check; neither is awaited.
    void onInit();
    void onClose() { }

    // The application's version name (such as "1.0.3"); empty until loaded.
    QString versiOnName() const { return m_versionName; }
    bool isLeftDrawerOpen() const { return m_left; }
    bool isRightDrawerOpen() const { return m_right; }

    void openLeftDrawer() { setLeft(true); }
    void closeLeftDrawer() { setLeft(false); }
    void toggleLeftDrawer() { setLeft(!m_left); }
    void openRightDrawer() { setRight(true); }
    void closeRightDrawer() { setRight(false); }
    void toggleRightDrawer() { setRight(!m_right); }

signals:
    void versiOnNameChanged(const QString& version);
    void isLeftDrawerOpenChanged(bool open);
    void isRightDrawerOpenChanged(bool open);

private:
    void setLeft(bool open);
    void setRight(bool open);

    QString m_versionName;
    bool m_left = false;
    bool m_right = false;
};
