/*
 * Runs the marking of a reading as a small state machine between a view and the panel core.
 * start() either finishes the mark at once or stores the dialog's lines and waits; answer() ends
 * the wait. The core is held by a guarded pointer, so the getters fall back to defaults once it is
 * gone.
 */
#include "controllers/panel/template/panel_mark_model.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"

PanelMarkModel::PanelMarkModel(MeasuringPanelBase& core, QObject* parent)
    : QObject(parent)
    , m_core(&core)
{
}

PanelMarkModel::~PanelMarkModel() = default;

PanelMarkModel::Step PanelMarkModel::start()
{
    // m_asking is tested before beginMark(), so a second start() during a question does not reach
    // the core.
    if (!m_core || m_asking || m_core->beginMark() != MeasuringPanelBase::MarkStart::Started)
        return Step::Refused;
    if (m_core->settings().markWithoutNote) {
        // An empty note still marks; cancelling is the absent optional in answer().
        m_core->completeMark(QString());
        return Step::Marked;
    }
    const PanelCoreFamily& family = m_core->family();
    const MeasurementPtr target = m_core->markTarget();
    // The lines are set before the signal because noteLines shares askingChanged as its notifier.
    m_lines = family.markDialogLines ? family.markDialogLines(*target, m_core->settings()) : QStringList();
    m_asking = true;
    emit askingChanged();
    return Step::AskNote;
}

QString PanelMarkModel::titleKey() const
{
    return m_core ? m_core->family().marking.dialogTitleKey : QString();
}

QString PanelMarkModel::noteKey() const
{
    const QString key = m_core ? m_core->rules().markNoteKey : QString();
    return key.isEmpty() ? QStringLiteral("remarks") : key;
}

int PanelMarkModel::boldLine() const
{
    return m_core ? m_core->family().markDialogBoldLine : -1;
}

int PanelMarkModel::lineGroup() const
{
    return m_core ? m_core->family().marking.lineGroup : 0;
}

bool PanelMarkModel::multiLineNote() const
{
    return m_core && m_core->family().marking.multiLineNote;
}

void PanelMarkModel::answer(const std::optional<QString>& note)
{
    if (!m_asking)
        return;
    // Cleared before the core is called, so an answer() made from within completeMark() returns at
    // once. The signal comes last, when the core is done.
    m_asking = false;
    if (m_core)
        m_core->completeMark(note);
    emit askingChanged();
}
