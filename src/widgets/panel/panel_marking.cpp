/*
 * Runs the marking of a reading: the model starts the mark, and a dialog is opened only when a
 * note has to be asked for.
 */
#include "widgets/panel/panel_marking.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_mark_model.h"
#include "widgets/panel/mark_note_dialog.h"

#include <memory>

namespace PanelMarking
{

void markMeasurement(MeasuringPanelBase& core, QWidget* dialogParent)
{
    auto model = std::make_unique<PanelMarkModel>(core);
    // At any other step there is no note to ask for, and the model is freed here.
    if (model->start() != PanelMarkModel::Step::AskNote)
        return;
    auto* dialog = new MarkNoteDialog(model->noteLines(), dialogParent, model->titleKey(),
        model->multiLineNote() ? MarkNoteDialog::NoteField::MultiLine : MarkNoteDialog::NoteField::SingleLine,
        model->boldLine(), model->lineGroup(), core.family().marking.partGap);
    dialog->setNoteLabelKey(model->noteKey());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The model lives as long as its dialog; it hands the answer to the core while the core lives.
    PanelMarkModel* flow = model.release();
    // Released first, then parented: with two owners the model would be deleted twice.
    flow->setParent(dialog);
    // With the core as context, Qt drops the connection when the core is destroyed.
    QObject::connect(dialog, &MarkNoteDialog::noteResult, &core,
        [flow](std::optional<QString> note) { flow->answer(note); });
    dialog->open();
}

}
