#pragma once

#include <QString>

#include <QCoro/QCoroTask>

// Short messages for the user: a coloured toast at the bottom of the window, or,
// while the toast layer is not bound yet (before the first frame), a snackbar at
// the top with the same colour and icon. Core code calls these statics; the UI
// installs the layer that draws them (ToastSink). No call ever fails.
class ToastUtil
{
public:
    enum class Kind { Success, Error, Warning, Info };
    // Longer titles and messages are cut to this many characters, the last an
    // ellipsis: far more than a toast shows.
    static constexpr qsizetype kMaxMessageLength = 500;

    class Sink
    {
    public:
        virtual ~Sink() = default;
        // Whether the root navigator has a view context (true once the first frame is built).
        virtual bool hasContext() const = 0;
        // Binds the toast layer to that context; false (with error) when it cannot.
        virtual bool bind(QString* error) = 0;
        virtual void showToast(Kind kind, const QString& message) = 0;
        virtual void showSnackbar(Kind kind, const QString& message) = 0;
        // A snackbar with a bold title line over its message; sinks that draw
        // no titles show both on one line.
        virtual void showTitledSnackbar(Kind kind, const QString& title, const QString& message)
        {
            showSnackbar(kind, title + QStringLiteral(": ") + message);
        }
        // Removes the toast on screen and every queued toast.
        virtual void cancelToasts() = 0;
        virtual void closeSnackbars() = 0;
    };

    static void setSink(Sink* sink); // the UI installs it; nullptr detaches
    static Sink* sink();

    static void init();
    static bool isInitialized();
    static void showSuccess(const QString& message);
    static void showError(const QString& message);
    static void showWarning(const QString& message);
    static void showInfo(const QString& message);
    static QCoro::Task<void> cancelAllToasts();
    // A snackbar without a title, whether or not the toast layer is bound.
    static void showSnackbar(Kind kind, const QString& message);
    // A snackbar with a title and a message, shown whether or not the toast
    // layer is bound and whatever page is shown (results that end after their
    // page closed still report).
    static void showTitledSnackbar(Kind kind, const QString& title, const QString& message);

    // Forgets the binding (tests and a new application object).
    static void resetForTesting();

private:
    static void show(Kind kind, const QString& message);
};
