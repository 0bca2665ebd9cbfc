/*
 * Builds the timer part of the relay page: the hint with the add button, and one row of controls
 * per task held by the core. rebuildTasks() compares the core's list with the one last shown and,
 * if they differ or it is forced, throws all rows away and builds them again. Controls know their
 * task by its position in the list, and edits go to the core by that position. m_rows and m_menus
 * are filled in step with the list, so one index fits all three.
 */
#include "views/mobile/panels/relay/relay_panel_mobile_page.h"

#include "views/mobile/panels/relay/relay_panel_mobile_look.h"

#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "controllers/language_controller.h"
#include "controllers/panel/relay/relay_panel_core.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/elided_label.h"
#include "widgets/icons.h"
#include "widgets/net_info_dialog.h"
#include "widgets/panel/mobile_sheet_style.h"
#include "widgets/panel/panel_card.h"
#include "widgets/relay/relay_dialogs.h"
#include "widgets/relay/relay_task_editing.h"
#include "widgets/toggle_switch.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

// Hint and button stay without text until refresh() writes them, which also covers a change of
// language.
QWidget* RelayPanelMobilePage::buildTimerHeader(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(ScreenUtil::wPx(4), 0, ScreenUtil::wPx(4), 0);
    row->setSpacing(ScreenUtil::wPx(8));
    m_hint = new QLabel(box);
    m_hint->setObjectName(QStringLiteral("timerHint"));
    m_hint->setWordWrap(true);
    row->addWidget(m_hint, 1);
    auto* add = new QToolButton(box);
    add->setObjectName(QStringLiteral("addTimer"));
    add->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    add->setAutoRaise(true);
    add->setCursor(Qt::PointingHandCursor);
    connect(add, &QToolButton::clicked, this, [this] { m_core->addTask(); });
    // applyTheme() and refresh() look the button up under this key and use it unchecked, so it
    // must be registered before either runs.
    m_buttons.insert(QStringLiteral("add_timer"), add);
    row->addWidget(add);
    return box;
}

namespace relay_panel_mobile_timers
{
// The task's time on two lines over a small drop arrow; the button takes taps
// only while the task is on.
QPushButton* buildTaskTimeButton(const RelayTimerTask& task, QWidget* box, QLabel** timeText)
{
    auto* time = new QPushButton(box);
    time->setObjectName(QStringLiteral("taskTime"));
    time->setEnabled(task.enabled);
    time->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    time->setCursor(Qt::PointingHandCursor);
    auto* timeRow = new QHBoxLayout(time);
    timeRow->setContentsMargins(
        ScreenUtil::wPx(2), ScreenUtil::hPx(2), ScreenUtil::wPx(2), ScreenUtil::hPx(2));
    timeRow->setSpacing(ScreenUtil::wPx(2));
    // The line break is the separator handed to the codec, which puts the two parts of the time
    // one above the other in a narrow column.
    auto* text = new QLabel(RelayTimerCodec::displayTime(task, QStringLiteral("\n")), time);
    text->setObjectName(QStringLiteral("taskTimeText"));
    text->setAlignment(Qt::AlignCenter);
    // Label and arrow let taps through, so the button beneath gets them wherever it is touched.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    timeRow->addWidget(text, 1);
    auto* arrow = new QLabel(QStringLiteral("▾"), time);
    arrow->setObjectName(QStringLiteral("taskTimeArrow"));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    timeRow->addWidget(arrow);
    // The button's own size hint knows nothing of the label on it, so the height comes from the
    // label: its two lines plus 6, of which 4 are the layout's top and bottom margins.
    time->setMinimumHeight(text->sizeHint().height() + ScreenUtil::hPx(6));
    *timeText = text;
    return time;
}

QLabel* buildTaskJog(const RelayTimerTask& task, QWidget* box)
{
    auto* jog = new QLabel(RelayTaskEditing::jogText(task), box);
    jog->setObjectName(QStringLiteral("taskJog"));
    // One fixed width for all rows keeps the columns lined up whatever the jog text says.
    jog->setFixedWidth(ScreenUtil::wPx(RelayMobileLook::kJogTextWidth));
    jog->setAlignment(Qt::AlignCenter);
    // Matched by the page's [dim="true"] rule. No repolish is needed, because a task that changes
    // gets a new row.
    jog->setProperty("dim", !task.enabled);
    return jog;
}

QToolButton* buildTaskMenuButton(bool on, QWidget* box)
{
    auto* button = new QToolButton(box);
    button->setObjectName(QStringLiteral("taskMenu"));
    // Upright dots mark a task that is on, level dots one that is off, so the state shows without
    // opening the menu.
    button->setText(on ? QStringLiteral("⋮") : QStringLiteral("⋯"));
    button->setAutoRaise(true);
    button->setProperty("enabledTask", on);
    return button;
}

// Enable, disable and delete, with separators between; each entry carries the
// word the page acts on.
QMenu* buildTaskMenuList(QToolButton* button)
{
    // A child of the button, so it goes when the row is deleted.
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("taskMenuList"));
    const struct {
        const char* value;
        const char* key;
    } entries[]
        = { { "enable", "enable_timer" }, { "disable", "disable_timer" }, { "delete", "delete_timer" } };
    for (const auto& e : entries) {
        if (!menu->actions().isEmpty())
            menu->addSeparator();
        QAction* a = menu->addAction(tr_(e.key));
        // The choice travels as this fixed word and not as the translated text, so
        // chooseMenuEntry() works in any language.
        a->setData(QString::fromLatin1(e.value));
    }
    return menu;
}
}

// Builds one row and appends it to m_rows and m_menus, so rows must be built in list order,
// starting from cleared lists. The handlers capture the index; it stays right because a changed
// list gets new rows.
QWidget* RelayPanelMobilePage::buildTaskRow(int index, const RelayTimerTask& task, QWidget* parent)
{
    using namespace relay_panel_mobile_timers;
    const bool on = task.enabled;
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("timerTask%1").arg(index));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, ScreenUtil::hPx(6), 0, ScreenUtil::hPx(6));
    row->setSpacing(ScreenUtil::wPx(3));
    TaskRow r {};
    // The callback forces a rebuild, which sets the boxes back to the stored task even when the
    // list itself has not changed.
    const RelayTaskEditing::TaskBoxes boxes = RelayTaskEditing::buildTaskBoxes(
        *m_core, index, task, box, RelayDialogLook::phone, [this] { rebuildTasks(true); });
    r.repeat = boxes.repeat;
    r.channel = boxes.channel;
    r.action = boxes.action;
    // Without the Ignored width each box would claim room for its longest entry, and the stretch
    // factors below could not hold.
    for (QComboBox* c : { r.repeat, r.channel, r.action })
        c->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    r.time = buildTaskTimeButton(task, box, &r.timeText);
    connect(r.time, &QPushButton::clicked, this, [this, index] { selectTime(index); });
    r.jog = buildTaskJog(task, box);

    r.menu = buildTaskMenuButton(on, box);
    QMenu* menu = buildTaskMenuList(r.menu);
    connect(menu, &QMenu::triggered, this,
        [this, index](QAction* a) { chooseMenuEntry(index, a->data().toString()); });
    connect(r.menu, &QToolButton::clicked, this, [this, index] { showTaskMenu(index); });
    r.menu->setFixedWidth(ScreenUtil::wPx(24));
    r.menu->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; }")
            .arg(cssColor(on ? AppThemeExtension::current().accentColor : RelayMobileLook::muted())));

    // Jog text and menu have fixed widths; the rest is split 4 : 6 : 4 : 3. With 170 pixels left
    // that makes 40, 60, 40 and 30, so the time gets the most room.
    row->addWidget(r.repeat, 4);
    row->addWidget(r.time, 6);
    row->addWidget(r.channel, 4);
    row->addWidget(r.action, 3);
    row->addWidget(r.jog);
    row->addWidget(r.menu);
    m_rows.append(r);
    m_menus.append(menu);
    return box;
}

// Replaces all rows, unless nothing changed since the last build. Rebuilding whole rows keeps
// every captured index correct after a task is added or deleted.
void RelayPanelMobilePage::rebuildTasks(bool force)
{
    const QList<RelayTimerTask>& tasks = m_core->tasks();
    // Equal content is not enough to skip: a new generation number also rebuilds. m_built makes
    // sure the first call builds, since an empty m_shown equals an empty list and the "no tasks"
    // label would otherwise depend on the generation alone.
    if (!force && m_built && m_shown == tasks && m_shownGeneration == m_core->tasksGeneration())
        return;
    m_shown = tasks;
    m_shownGeneration = m_core->tasksGeneration();
    m_built = true;
    // The row whose control started this change may still be in its signal:
    // the old rows go once control has returned to the event loop.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deletion waits for the event loop, so the old row is hidden now; otherwise it could
            // still be seen among the new ones.
            w->hide();
            w->deleteLater();
        }
        // Taking an item out hands it to the caller. Deleting it frees the layout's entry, not the
        // widget.
        delete item;
    }
    // The old widgets still exist for a moment, but the accessors must no longer hand them out.
    m_rows.clear();
    m_menus.clear();
    m_empty = nullptr;
    if (tasks.isEmpty()) {
        m_empty = new QLabel(tr_("no_timer_tasks"), m_listBox);
        m_empty->setObjectName(QStringLiteral("noTimerTasks"));
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setWordWrap(true);
        m_empty->setMinimumHeight(ScreenUtil::hPx(80));
        m_list->addWidget(m_empty);
        return;
    }
    for (int i = 0; i < tasks.size(); ++i) {
        // Lines stand between rows only: three tasks give three rows and two lines.
        if (i > 0)
            m_list->addWidget(RelayMobileLook::divider(m_listBox));
        m_list->addWidget(buildTaskRow(i, tasks[i], m_listBox));
    }
}

QMenu* RelayPanelMobilePage::taskMenu(int index) const
{
    // Null for an index outside the list, which showTaskMenu() relies on before it reads m_rows.
    return index >= 0 && index < m_menus.size() ? m_menus[index] : nullptr;
}

QMenu* RelayPanelMobilePage::showTaskMenu(int index)
{
    QMenu* menu = taskMenu(index);
    if (!menu)
        return nullptr;
    // Opened leftwards under its button: the button stands at the page's
    // right edge.
    QToolButton* button = m_rows[index].menu;
    // Lines up the right edges: a button 24 wide and a menu 120 wide give x = -96, just below the
    // button. popup() returns at once, and the choice arrives later through the menu's triggered
    // signal.
    menu->popup(button->mapToGlobal(QPoint(button->width() - menu->sizeHint().width(), button->height())));
    return menu;
}

// Only passes the choice to the core. No row is touched here; the list follows when the core
// reports its change. Other words are ignored.
void RelayPanelMobilePage::chooseMenuEntry(int index, const QString& value)
{
    if (value == QLatin1String("enable"))
        m_core->setTaskEnabled(index, true);
    else if (value == QLatin1String("disable"))
        m_core->setTaskEnabled(index, false);
    else if (value == QLatin1String("delete"))
        m_core->deleteTask(index);
}

void RelayPanelMobilePage::selectTime(int index)
{
    // The unit width is scaled to the screen here, as the shared picker code takes it in pixels.
    RelayTaskEditing::selectTime(
        *m_core, index, m_services.language, window(), ScreenUtil::wPx(RelayMobileLook::kPickerUnitWidth));
}
