#pragma once

#include "widgets/light_shadow.h"

#include <QColor>
#include <QString>

#include <functional>

class QFrame;
class QPainter;
class QRectF;
class QLabel;
class QPushButton;
class QWidget;

// Small building blocks of the cloud-history pages, one implementation for
// every history page of the desktop.
// Which page set a shared dialog is built for: the phone's sizes follow its
// screen rather than the desktop's fixed widths. Spaced is the desktop's
// form with the serial record page's own gaps and sizes.
enum class HistoryDialogForm { Desktop, Phone, Spaced };

namespace HistoryStyle
{

// rgba() of a colour at an opacity, for style sheets.
QString alpha(QColor c, double opacity);

// A rounded card in the theme's card background (radius 12), with its object name.
QFrame* card(const QString& objectName, QWidget* parent);

// A label in the given pixel size, weight and colour.
QLabel* label(const QString& text, int pixelSize, QWidget* parent, bool bold = false, QColor color = {});

// The capsule of a top bar: the icon text and the label in the header
// foreground on the button background, only as wide as its content; a
// primary click runs the action. No hover or pressed look, no tooltip.
QPushButton* actionButton(
    const QString& icon, const QString& text, std::function<void()> action, QWidget* parent);

// A raised button on the button background with a white icon text and label.
QPushButton* raisedButton(const QString& icon, const QString& text, QWidget* parent, int pixelSize = 13);

// The grey centred "no_data" text.
QLabel* noDataLabel(QWidget* parent, int pixelSize = 16);

// The phone cards' light shadow (widgets/light_shadow.h).
using ::paintLightShadow;

}
