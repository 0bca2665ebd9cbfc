#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport
{

// What a user reads as broken on a shown page, found from the widgets
// themselves (their geometry, palettes and style-sheet colours), not from
// pictures: a sideways scroll bar, a widget reaching out of its window, a text
// under the readability contrast against what it stands on (4.5 : 1, or
// 3 : 1 for large text), a visible text that is a translation key or a
// class name, and an eliding label cut short beside room its row left unused. Each problem is one line naming
// the widget.
struct LookCheck {
    // Colour pairs the page must keep as they are although they read under the
    // contrast: the foreground as drawn (or as blended) on the opaque background.
    struct KeptPair {
        QColor foreground, background;
    };
    QList<KeptPair> kept;
    // Foreground colours the page must keep on whatever they stand on, at any
    // opacity (their opaque colour is compared).
    QList<QColor> keptForegrounds;

    QStringList problems(const QWidget* window) const;
};

}
