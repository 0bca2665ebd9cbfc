#pragma once

#include <QStackedWidget>

// The pages of a live panel: the panel's own page at the bottom and the pages
// opened over it (other settings, device tools, cloud data), the newest
// shown. A page closes itself with closeSubPage() (sub_page_bar.h) or the
// owner pops it; a popped page is deleted later, so a page may close itself
// from its own handlers. A back step closes the top page alone (by its own
// way back where it has one) and leaves the bottom page to its owner.
class SubPageStack : public QStackedWidget
{
    Q_OBJECT
public:
    using QStackedWidget::QStackedWidget;

    // The bottom page; the stack takes it.
    void setRootPage(QWidget* page);
    void pushPage(QWidget* page);
    // Closes the top page; the bottom page stays.
    void popPage();
    // The page shown over the bottom one, or none.
    QWidget* currentSubPage() const;
};
