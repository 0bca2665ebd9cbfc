#pragma once

#include <QList>

class CurrentTransformerModel;
class QComboBox;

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
}
