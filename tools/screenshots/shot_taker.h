#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class ToastLayer;

// Writes pictures of the main window, as the screen shows it, into one folder as "<name><suffix>.png"
// (the suffix tells a run at another window size, e.g. "-800x800").
class ShotTaker
{
public:
    ShotTaker(QWidget* window, ToastLayer* toasts, const QDir& folder, const QString& suffix = {});

    // Waits (bounded) until no toast is shown or queued, lets pending layouts,
    // repaints and short animations finish (a fixed settle, for the picture
    // only), then takes the screen where the window stands from the X server,
    // with whatever dialog is shown over it. False when the file could not be
    // written.
    bool take(const QString& name);

    // The picture of the toast now shown: waits (bounded) until it has faded
    // in, lets the page settle and takes the screen with the toast still on
    // it. False when no toast was shown by then or the file could not be
    // written. The inspector gets the page without its toast, as from take().
    bool takeWithToast(const QString& name);

    // Instead of pictures: each page is handed to `inspect` under its
    // picture's name once no toast is left and its animations have ended
    // (the check of the pages' look walks the plan without an X server).
    void setInspector(std::function<void(const QString& name)> inspect) { m_inspect = std::move(inspect); }

    QStringList written() const { return m_written; }
    QStringList failed() const { return m_failed; }

    // Processes events for the given time (settling only: never a wait for a
    // condition).
    static void settle(int ms);

private:
    bool grab(const QString& name);

    QWidget* m_window;
    ToastLayer* m_toasts;
    QDir m_folder;
    QString m_suffix;
    QStringList m_written;
    QStringList m_failed;
    std::function<void(const QString&)> m_inspect;
};
