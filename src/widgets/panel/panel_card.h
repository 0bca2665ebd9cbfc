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
