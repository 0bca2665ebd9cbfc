/*
 * Shows the task list of a RelayPanelCore as rows of controls and passes edits back to the core by
 * row index, without changing a task itself. refresh() compares the core's list and generation
 * number with those last shown, and on a difference throws away all rows and builds new ones from
 * the list. Nothing here subscribes to the core's changes, so refresh() has to be called after the
 * list changes. Texts are translated while the widgets are filled, which is why a language switch
 * goes through the same rebuild.
 */
#include "views/desktop/panels/relay/relay_timer_task_section.h"

#include "controllers/language_controller.h"
#include "controllers/panel/relay/relay_panel_core.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/panel_card.h"
#include "widgets/relay/relay_task_editing.h"
#include "widgets/toggle_switch.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// The core is kept by reference and must outlive the section. The language controller sits in a
// QPointer, so it reads as null once it is destroyed.
RelayTimerTaskSection::RelayTimerTaskSection(
    RelayPanelCore& core, LanguageController* language, QWidget* parent)
    : QFrame(parent)
    , m_core(core)
    , m_language(language)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The name is also the selector in the stylesheet below. It keeps the card background and the
    // rounded corners on this frame and off its child widgets.
    setObjectName(QStringLiteral("relayTimerSection"));
    // A task that is off: its row faint, its dropdowns' values grey as its time.
    setStyleSheet(QStringLiteral("#relayTimerSection { background: %1; border-radius: 12px; }"
                                 " QWidget[dimmed=\"true\"] { background: %2; }"
                                 " QWidget[dimmed=\"true\"] QComboBox:disabled { color: grey; }")
                      .arg(cssColor(ext.cardBackgroundColor), cssColorAlpha(ext.textColor, 0.06)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    auto* strip = new QHBoxLayout();
    m_title = new QLabel(this);
    m_title->setStyleSheet(
        QStringLiteral("font-size: 16px; font-weight: bold; color: %1;").arg(cssColor(ext.textColor)));
    strip->addWidget(m_title);
    strip->addSpacing(12);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("taskCount"));
    strip->addWidget(m_count, 1);
    m_add = new QPushButton(this);
    m_add->setObjectName(QStringLiteral("addTimer"));
    m_add->setFlat(true);
    connect(m_add, &QPushButton::clicked, this, [this] { m_core.addTask(); });
    strip->addWidget(m_add);
    column->addLayout(strip);
    m_hint = new QLabel(this);
    m_hint->setWordWrap(true);
    m_hint->setStyleSheet(QStringLiteral("color: %1;").arg(cssColorAlpha(ext.textColor, 0.7)));
    column->addWidget(m_hint);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll, 1);
    retranslateStrips();
    // Comes last because refresh() writes to the labels, the add button and the scroll area, whose
    // pointers have no initial value before the lines above.
    refresh(true);
}

// Holds the task count as well as the fixed texts, so refresh() calls it even when the rows can
// stay as they are.
void RelayTimerTaskSection::retranslateStrips()
{
    m_title->setText(QStringLiteral("⏲ ") + tr_("timer_task"));
    m_count->setText(tr_("total") + QStringLiteral(": ") + QString::number(m_core.tasks().size()));
    m_hint->setText(QStringLiteral("ⓘ ") + tr_("timer_task_hint"));
    m_add->setText(QStringLiteral("＋ ") + tr_("add_timer"));
}

void RelayTimerTaskSection::changeEvent(QEvent* e)
{
    QFrame::changeEvent(e);
    // A language switch leaves the task list equal, so an unforced refresh would return early and
    // leave the old language in the delete tooltips and the empty label. Before the first build
    // there is nothing to translate.
    if (e->type() == QEvent::LanguageChange && m_built)
        refresh(true);
}

void RelayTimerTaskSection::refresh(bool force)
{
    retranslateStrips();
    // Either difference is enough: an equal list under a new generation number still rebuilds,
    // which resets controls that no longer match their task.
    if (!force && m_built && m_shown == m_core.tasks() && m_shownGeneration == m_core.tasksGeneration())
        return;
    // A copy, not a reference, so a later edit in the core shows up as a difference at the next
    // call.
    m_shown = m_core.tasks();
    m_shownGeneration = m_core.tasksGeneration();
    rebuildRows();
    m_built = true;
}

void RelayTimerTaskSection::rebuildRows()
{
    // The row whose control started this change may still be in its signal:
    // the old rows go once control has returned to the event loop.
    if (QWidget* old = m_scroll->takeWidget()) {
        old->hide();
        // takeWidget() hands the old body over to the caller, so it has to be deleted here; its
        // rows go with it as children.
        old->deleteLater();
    }
    // The stored Row pointers and m_empty point into the old body. They are dropped now, so rows()
    // and emptyLabel() don't hand out widgets that are about to be deleted; m_empty stays null
    // while there are tasks.
    m_rows.clear();
    m_empty = nullptr;
    m_body = new QWidget();
    auto* list = new QVBoxLayout(m_body);
    list->setContentsMargins(0, 4, 0, 4);
    list->setSpacing(0);
    const QList<RelayTimerTask>& tasks = m_core.tasks();
    if (tasks.isEmpty()) {
        m_empty = new QLabel(tr_("no_timer_tasks"), m_body);
        m_empty->setObjectName(QStringLiteral("noTimerTasks"));
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setWordWrap(true);
        m_empty->setStyleSheet(QStringLiteral("color: grey;"));
        list->addWidget(m_empty, 1);
    } else {
        for (int i = 0; i < tasks.size(); ++i) {
            // Lines stand between rows only: three tasks get two lines.
            if (i > 0) {
                auto* line = new QFrame(m_body);
                line->setFrameShape(QFrame::HLine);
                line->setStyleSheet(QStringLiteral("color: %1;")
                                        .arg(cssColorAlpha(AppThemeExtension::current().textColor, 0.1)));
                list->addWidget(line);
            }
            list->addWidget(buildRow(i, tasks[i], m_body));
        }
        list->addStretch(1);
    }
    // Called once the body has its layout and rows, as QScrollArea expects; it also takes
    // ownership of the body, which was made without a parent.
    m_scroll->setWidget(m_body);
}

// The controls capture the index, not the task, so a row is valid only until tasks are added or
// removed before it. Each call appends to m_rows, so rows must be built in list order for
// m_rows[i] to belong to task i.
QWidget* RelayTimerTaskSection::buildRow(int index, const RelayTimerTask& task, QWidget* parent)
{
    const bool on = task.enabled;
    auto* rowWidget = new QWidget(parent);
    rowWidget->setObjectName(QStringLiteral("timerTask%1").arg(index));
    rowWidget->setProperty("dimmed", !on);
    // A plain child QWidget needs this attribute to paint a stylesheet background; without it the
    // dimmed row would not show its tint.
    rowWidget->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(8);

    Row r {};
    r.enabled = new ToggleSwitch(rowWidget);
    // Set before the connect, so building a row does not write the task's state back to the core
    // as an edit.
    r.enabled->setChecked(on);
    connect(r.enabled, &ToggleSwitch::toggled, this,
        [this, index](bool checked) { m_core.setTaskEnabled(index, checked); });
    row->addWidget(r.enabled);

    const RelayTaskEditing::TaskBoxes boxes = RelayTaskEditing::buildTaskBoxes(
        m_core, index, task, rowWidget, RelayDialogLook::desktop, [this] { refresh(true); });
    // The three boxes are made together but placed one by one, because the time button goes
    // between repeat and channel.
    r.repeat = boxes.repeat;
    row->addWidget(r.repeat, 2);

    r.time = new QPushButton(RelayTimerCodec::displayTime(task) + QStringLiteral("  ▾"), rowWidget);
    r.time->setObjectName(QStringLiteral("taskTime"));
    r.time->setEnabled(on);
    r.time->setMinimumWidth(120);
    r.time->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                       " border-radius: 4px; padding: 4px 8px; }"
                       " QPushButton:disabled { color: grey; }")
            .arg(cssColor(AppThemeExtension::current().textColor),
                cssColorAlpha(AppThemeExtension::current().textColor, 0.3)));
    connect(r.time, &QPushButton::clicked, this, [this, index] { selectTime(index); });
    row->addWidget(r.time, 2);

    r.channel = boxes.channel;
    row->addWidget(r.channel, 1);
    r.action = boxes.action;
    row->addWidget(r.action, 1);

    r.jog = new QLabel(RelayTaskEditing::jogText(task), rowWidget);
    r.jog->setObjectName(QStringLiteral("taskJog"));
    r.jog->setMinimumWidth(40);
    row->addWidget(r.jog);

    r.remove = new QPushButton(QStringLiteral("✕"), rowWidget);
    r.remove->setObjectName(QStringLiteral("deleteTimer"));
    r.remove->setToolTip(tr_("delete_timer"));
    r.remove->setFlat(true);
    // Red whether the task is on or off: a task that is off is deleted as one that is on.
    r.remove->setStyleSheet(
        QStringLiteral("QPushButton { color: #F44336; background: transparent; font-weight: bold; }"));
    connect(r.remove, &QPushButton::clicked, this, [this, index] { m_core.deleteTask(index); });
    row->addWidget(r.remove);
    m_rows.append(r);
    return rowWidget;
}

// actionIndex is a position in kActions, 0 to 2; anything else, such as the -1 of an empty
// selection, is ignored. A null dialog means there is nothing to wait for. After a rejected dialog
// the refresh must be forced, because the unchanged list would otherwise count as already shown.
void RelayTimerTaskSection::chooseAction(int index, int actionIndex)
{
    if (actionIndex < 0 || actionIndex > 2)
        return;
    // A jog dialog dismissed: the row shows the task's action again.
    if (auto* dialog = RelayTaskEditing::chooseAction(
            m_core, index, RelayTaskEditing::kActions[actionIndex], window(), RelayDialogLook::desktop))
        connect(dialog, &QDialog::rejected, this, [this] { refresh(true); });
}

void RelayTimerTaskSection::selectTime(int index)
{
    RelayTaskEditing::selectTime(m_core, index, m_language, window());
}
