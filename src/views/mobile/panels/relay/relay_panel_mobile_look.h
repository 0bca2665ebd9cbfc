#pragma once

#include <QColor>

class QFrame;
class QWidget;

// The phone relay page's colours and divider, shared by its files.
namespace RelayMobileLook
{
// A share of the column picker on the phone: the weekly picker's four fit
// the dialog at 375 wide.
inline constexpr int kPickerUnitWidth = 68;
inline constexpr int kJogTextWidth = 36;

// The cards' face: white, or the theme's card colour when dark.
QColor cardColor();
// Grey text, as dark as the card needs to read it.
QColor muted();
// A one-pixel line between rows ("relayDivider").
QFrame* divider(QWidget* parent);
}
