#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport
{

struct PaintRecord;

// What a user reads as broken on a shown page: a sideways scroll bar, a
// widget reaching out of its window, a visible text that is a translation key
// or a class name and an eliding label cut short beside room its row left
// unused (found from the widgets themselves); a text cut in a table's cell
// or a list's row (drawn past the cell, or shortened to an ellipsis unless
// the view says it shortens them on purpose: the property elidesCells); and every text the window paints
// under the readability contrast against what is painted under it (4.5 : 1, or
// 3 : 1 for large text: 24 px, or 18.66 px bold), labels, buttons, field
// hints, item views' cells and chart labels alike, and a doughnut's slice that
// does not stand out from its background by 3 : 1 (found from what the
// window's painters draw). Each problem is one line naming the widget.
struct LookCheck {
    // Colour pairs the page must keep as they are although they read under the
    // contrast: the foreground as drawn (or as blended) on the opaque background.
    struct KeptPair {
        QColor foreground, background;
        // Widgets (a part of their path of object names) where the pair is
        // not kept: the places that must read although others keep the pair.
        QStringList except = {};
        // Widgets (a part of their path of object names) where alone the pair
        // is kept: the places whose page fixes it; none: wherever it is drawn.
        QStringList only = {};
        // The far end of a gradient from `background`: the pair is kept on
        // any colour between the two ends, give or take the blend's rounding
        // (one a channel). None: on `background` alone.
        QColor backgroundTo = {};
    };
    QList<KeptPair> kept;

    QStringList problems(const QWidget* window) const;

private:
    bool keeps(const QString& who, const QColor& drawn, const QColor& fore, const QColor& back) const;
    QStringList contrastProblems(const PaintRecord& record, const QWidget* window) const;
    QStringList cutCellProblems(const PaintRecord& record, const QWidget* window) const;
    QStringList graphicProblems(const PaintRecord& record, const QWidget* window) const;
};

}
