#pragma once

#include <QSize>
#include <QString>

#include <QCoro/QCoroTask>

// The window of the mobile page set on this machine: a phone-sized frame,
// resizable, with the system title bar. The desktop window operations do
// nothing in that set; this layer shows, titles and focuses the one window
// instead. The UI installs the backend that acts on the real window.
class PhoneFrame
{
public:
    // The first size in logical pixels: the design size of the mobile pages.
    static constexpr QSize kSize { 375, 812 };

    class Backend
    {
    public:
        virtual ~Backend() = default;
        // Shows the window at `size` with `title`, resizable, and focuses it.
        virtual void presentPhone(QSize size, const QString& title) = 0;
    };
    static void setBackend(Backend* backend);

    // Only in the mobile set (and with a backend): shows and focuses the frame.
    static QCoro::Task<void> present(const QString& title);
};
