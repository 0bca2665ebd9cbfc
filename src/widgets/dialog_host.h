#pragma once

#include <QColor>

class QDialog;
class QWidget;

// The window that dialogs opened outside a page's own layout sit on. The
// application installs its root navigator here, so that such a dialog stays on
// the main window even when the widget it came from is a drawer or goes away;
// without one it takes the window of the widget it was opened from.
//
// While a root is installed, every modal dialog also dims what it stands over
// until it hides: a backdrop covers the root (the page below the title bar and
// the toasts) when the dialog belongs to the root's window, else the window it
// belongs to (a dialog over a dialog dims the first one). The backdrop is part
// of that window's own drawing, so a display without a compositing manager
// shows it as well; the dialog's panel and edge come from the theme.
//
// The backdrop is also what keeps the input from that window: a tap on it
// closes the dialog as its cancel would (unless the dialog is one that only its
// own buttons close), and nothing else of the window takes a key or a pointer
// meanwhile. The dialog stands centred over what it dims, never wider or
// taller than that.
class DialogHost
{
public:
    // The backdrop's colour: black at 54 % over the page.
    static QColor backdropColor() { return QColor(0, 0, 0, 138); }

    static void setRoot(QWidget* root); // nullptr detaches
    static QWidget* root();
    // The root's window when one is installed, else the context's window (or none).
    static QWidget* parentFor(QWidget* context);
    // The backdrop a shown modal dialog dims its host with (none when it has none).
    static QWidget* backdropOf(const QDialog* dialog);

    // Whether a tap beside the dialog closes it (by default it does).
    static void setClosesOnOutsideTap(QDialog* dialog, bool closes);
    static bool closesOnOutsideTap(const QDialog* dialog);

    // A dialog drawn with round corners: its window is cut to the rounded
    // panel, so the dimmed page shows in the corners with or without a
    // compositing manager, and its edge follows the curve.
    static void setCornerRadius(QDialog* dialog, int radius);
    static int cornerRadius(const QDialog* dialog);

    // A bottom sheet: it stands at the foot of what it dims, centred across
    // it and as wide as it up to maxWidth, with no frame of the window
    // manager's round it. Other dialogs stay centred.
    static void setAtFoot(QDialog* dialog, int maxWidth);
    static int footMaxWidth(const QDialog* dialog); // 0 for a centred dialog
};
