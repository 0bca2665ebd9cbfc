#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QWidget;

// A card of a live panel: the theme's card background with round corners.
QFrame* makePanelCard(QWidget* parent);
void stylePanelCard(QFrame* frame);
// The colour at that opacity (0..1), as a style-sheet colour.
QString cssColorAlpha(QColor c, double alpha);
// The panels' outlined text field: a thin outline in the text colour at 40 %
// on the surface behind it, corners of 4. A padding of -1 keeps the field's
// own; a focus outline, when asked, turns the accent.
QString outlinedFieldStyle(const QString& selector, int horizontalPadding = -1, bool accentOnFocus = false);
