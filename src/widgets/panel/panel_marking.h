#pragma once

class MeasuringPanelBase;
class QWidget;

// The mark flow of a live panel, usable by any page that holds a panel core
// (the template's page, a tab of a multi-function page): begin the mark, ask
// for the note unless the settings mark without one, complete it.
namespace PanelMarking
{

// The note dialog opens over `dialogParent`; its answer completes the mark
// while the core lives.
void markMeasurement(MeasuringPanelBase& core, QWidget* dialogParent);

}
