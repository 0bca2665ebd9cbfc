#include "widgets/panel/panel_marking.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "widgets/panel/mark_note_dialog.h"

#include <QPointer>

namespace PanelMarking
{

void markMeasurement(MeasuringPanelBase& core, QWidget* dialogParent)
{
    if (core.beginMark() != MeasuringPanelBase::MarkStart::Started)
        return;
    if (core.settings().markWithoutNote) {
        core.completeMark(QString());
        return;
    }
    const PanelCoreFamily& family = core.family();
    const MeasurementPtr target = core.markTarget();
    const QStringList lines
        = family.markDialogLines ? family.markDialogLines(*target, core.settings()) : QStringList();
    auto* dialog = new MarkNoteDialog(lines, dialogParent, family.marking.dialogTitleKey,
        family.marking.multiLineNote ? MarkNoteDialog::NoteField::MultiLine
                                     : MarkNoteDialog::NoteField::SingleLine);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<MeasuringPanelBase> panel(&core);
    QObject::connect(dialog, &MarkNoteDialog::noteResult, &core, [panel](std::optional<QString> note) {
        if (panel)
            panel->completeMark(note);
    });
    dialog->open();
}

}
