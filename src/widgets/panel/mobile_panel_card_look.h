#pragma once

#include <QString>
#include <QtGlobal>

class QLabel;
class QWidget;

// The look the phone's cards share with their grid: the grid's style sheet,
// a phase badge's ground and a label named by its role for that sheet.
namespace MobilePanelCardLook
{

QString styleText();
QString phaseGround(quint32 argb);
// A phase's letter in the phase's colour on no ground of its own.
QString phaseLetter(quint32 argb);
QLabel* makeLabel(const char* role, QWidget* parent);

}
