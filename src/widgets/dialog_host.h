#pragma once

class QWidget;

// The window that dialogs opened outside a page's own layout sit on. The
// application installs its root navigator here, so that such a dialog stays on
// the main window even when the widget it came from is a drawer or goes away;
// without one it takes the window of the widget it was opened from.
class DialogHost
{
public:
    static void setRoot(QWidget* root); // nullptr detaches
    static QWidget* root();
    // The root's window when one is installed, else the context's window (or none).
    static QWidget* parentFor(QWidget* context);
};
