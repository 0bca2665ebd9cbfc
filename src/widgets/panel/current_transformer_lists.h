#pragma once

#include <QList>

class CurrentTransformerModel;
class DeviceSettingPage;
class QComboBox;
class QFrame;
class QWidget;

// The selectors of the AC collectors' current-transformer pages, on both
// page sets: each lists the 19 ratings of CurrentTransformerModel, a pick
// hands its ratio to the model, and show() puts each on the rating of its
// ratio (the first one for a ratio none lists).
namespace CurrentTransformerLists
{
// Fills `list` for the model's selector of this index.
void fill(QComboBox* list, CurrentTransformerModel* model, int selector);
// The model's ratios in the lists, usable unless a command is awaited.
void show(const QList<QComboBox*>& lists, const CurrentTransformerModel& model, bool saving);

// The single-phase page's look, the same on both page sets (the phone passes
// its sizes scaled to the screen).
struct HeaderLook {
    int backArrow = 25;
    int description = 13;
    int boxRadius = 10;
    int boxSide = 12; // the box's inner space at its ends
    int boxGap = 8; // above and below its parts, and between them
    int label = 14;
    int listText = 13;
    int listHeight = 36;
    int listRadius = 8;
    int chevron = 24;
    int buttonText = 14;
};
// The bar in the header's colours with its arrow, the description, and the
// two buttons on the accent with the header's text (fully rounded).
void applyHeaderLook(DeviceSettingPage* page, const HeaderLook& look);
// A box across the width in the header's colours: the label at its left and
// the drop-down (on the input background, a thin accent edge at half
// strength, the chevron in the accent) at its right; the box in `*box`.
QComboBox* headerBox(
    QWidget* parent, const QString& objectName, const QString& label, const HeaderLook& look, QFrame** box);
// The three-phase pages' box of one transformer, across the width on the
// card's colours: the label in the text colour at its left, `list` (made by
// the caller in its set's style) `look.listHeight` high with its items at
// `look.listText` at its right.
QFrame* cardBox(QWidget* parent, const QString& objectName, const QString& label, const HeaderLook& look,
    QComboBox* list);
}
