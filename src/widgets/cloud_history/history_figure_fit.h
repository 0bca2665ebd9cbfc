#pragma once

#include <QColor>

class QLabel;

// A statistics figure keeps its unit on its own line: where its card is too
// narrow for it at its size, it is written smaller (down to 10 px), never
// broken, and fitted again whenever its room changes.
namespace HistoryFigure
{

// Fits a figure to its room at the size it was given.
void fit(QLabel* figure);
// A figure label on one line at the given size, as wide as its card lets it.
void make(QLabel* figure, int pixels);
// A figure's look at its full size, then fitted to its room.
void setLook(QLabel* figure, int pixels, const QColor& color);

}
