/*
 * Builds the parts both share pages are made of: the fixed-height row, the page frame that shows
 * the controller's entries, and the expiry and control dialogs. The controller's changed signal
 * drives render, which picks the body state and hands WindowedRows a factory that makes a ShareRow
 * when one is needed. A click on a row goes to the page's own _showDeviceMenu, which asks through
 * chooseOption. The dialogs only hold a choice; sending it is left to the page that opened them.
 */
#include "widgets/shares/share_page_parts.h"

#include "platform/screen_util.h"
#include "platform/shown_text.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/home/home_icons.h"
#include "widgets/lists/option_sheet.h"
#include "widgets/lists/windowed_rows.h"
#include "widgets/page_app_bar.h"
#include "widgets/pull_to_refresh_area.h"

#include <QCalendarWidget>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>
#include <nlohmann/json.hpp>

namespace
{
const QColor kShareGreen(0xFF4CAF50);
const QColor kShareGrey(0xFF9E9E9E);

// A line of a row: plain text, bounded, and no wider than the row (a long
// line is cut at the row's edge rather than widening the list).
QLabel* shareLine(const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(shownText(text, ShareRow::kShownLineLength), parent);
    // Without this QLabel would guess the format, and a device name that contains markup would be
    // rendered instead of shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setStyleSheet(style);
    return label;
}

// Adds an icon and a text line to the column and returns the text label alone, so that the row can
// list its lines without the icons.
QLabel* shareMetaLine(
    QVBoxLayout* column, HomeIcons::Kind icon, const QString& text, const QColor& color, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* iconLabel = new QLabel(parent);
    iconLabel->setPixmap(HomeIcons::icon(icon, color, 16).pixmap(16, 16));
    row->addWidget(iconLabel);
    auto* label = shareLine(text, QStringLiteral("color: %1; font-size: 13px;").arg(cssColor(color)), parent);
    // The label ignores its own width hint, so the stretch is what gives it all the room the icon
    // leaves.
    row->addWidget(label, 1);
    column->addLayout(row);
    return label;
}
}

// ---- ShareRow ----

ShareRow::ShareRow(const DeviceShareModel& share, const Texts& texts, QWidget* parent)
    : ClickableCard(parent)
    , m_allowed(share.allowControl)
{
    // The page's style sheet selects rows by this name; under another name they lose their border
    // and hover colour.
    setObjectName(QStringLiteral("shareRow"));
    // Must stay the height that SharePageBase gives to WindowedRows, which works with one height
    // for all rows.
    setFixedHeight(kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* name = shareLine(share.deviceName, QStringLiteral("font-size: 15px; font-weight: 700;"), this);
    titles->addWidget(name);
    // The id, the recipient and the expiry are plain lines of the row: the
    // theme's secondary text, not the grey of the more icon and of a refused
    // control line.
    const QColor detail = AppTheme::current().secondaryTextColor();
    auto* id
        = shareLine(texts.idLine, QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(detail)), this);
    titles->addWidget(id);
    head->addLayout(titles, 1);
    auto* more = new QLabel(this); // a hint only: the whole row opens the menu
    more->setPixmap(HomeIcons::icon(HomeIcons::Kind::MoreVert, kShareGrey, 20).pixmap(20, 20));
    head->addWidget(more, 0, Qt::AlignTop);
    column->addLayout(head);
    // The order matters: nameText reads the first label and controlText the last, so a new line
    // belongs between the id and the control line.
    m_lines << name << id;
    m_lines << shareMetaLine(column, HomeIcons::Kind::Person, texts.personLine, detail, this);
    m_lines << shareMetaLine(column, HomeIcons::Kind::Calendar, texts.expiryLine, detail, this);
    m_lines << shareMetaLine(column, m_allowed ? HomeIcons::Kind::CheckDisc : HomeIcons::Kind::CancelDisc,
        texts.controlLine, m_allowed ? kShareGreen : kShareGrey, this);
}

QString ShareRow::nameText() const
{
    // This is the text on the label, which shownText may have shortened, and not necessarily the
    // share's whole name.
    return m_lines.value(0) ? m_lines[0]->text() : QString();
}

QString ShareRow::controlText() const
{
    return m_lines.isEmpty() ? QString() : m_lines.last()->text();
}

QStringList ShareRow::lineTexts() const
{
    QStringList out;
    for (auto* l : m_lines)
        out << l->text();
    return out;
}

// ---- SharePageBase ----

SharePageBase::SharePageBase(
    Side side, PageSet set, const QString& title, const PageServices& services, QWidget* parent)
    : ListPageFrame(title, set == PageSet::Mobile ? QWIDGETSIZE_MAX : 700, parent)
    , m_controller(new SharedDevicesController(side, set, services.api, this))
{
    // isPhone asks the controller for its page set, so the controller has to be created first, as
    // the initialiser list does.
    if (isPhone())
        appBar()->setHeaderLook(int(ScreenUtil::sp(18)));
    setRowSpacing(0, QMargins(0, 8, 0, 8));
    setEmptyIcon(HomeIcons::icon(HomeIcons::Kind::Share, kShareGrey, 60).pixmap(60, 60));
    listArea()->setRefreshAction([this]() -> QCoro::Task<void> { return _loadDevices(); });
    setStyleSheet(
        QStringLiteral("#shareRow { border: none; border-bottom: 1px solid rgba(158,158,158,0.25); }"
                       "#shareRow[hovered=\"true\"] { background: rgba(127,127,127,0.08); }"));
    // One host in the frame's row column holds the rows in view; the frame's
    // own rows stay empty.
    m_rows = new WindowedRows(listArea(), ShareRow::kHeight, rowParent());
    static_cast<QVBoxLayout*>(rowParent()->layout())->insertWidget(0, m_rows);
    // m_rows has to exist before this connection and the call below, since render resets it. The
    // load itself is started by the derived constructors.
    connect(m_controller, &SharedDevicesController::changed, this, &SharePageBase::render);
    render();
}

QList<ShareRow*> SharePageBase::shareRows() const
{
    QList<ShareRow*> out;
    for (QWidget* w : m_rows->rows())
        if (auto* row = qobject_cast<ShareRow*>(w))
            out << row;
    return out;
}

QCoro::Task<void> SharePageBase::_loadDevices()
{
    co_await m_controller->load();
}

// Title and options are held by value because the coroutine waits for the user while its caller's
// temporaries may go. The phone's sheet has no title, so the title is used on the desktop only.
QCoro::Task<int> SharePageBase::chooseOption(QString title, QList<OptionDialog::Option> options)
{
    if (isPhone())
        co_return co_await OptionSheet::choose(this, options);
    co_return co_await OptionDialog::choose(this, title, options);
}

void SharePageBase::render()
{
    // Set on each render, because retranslate does nothing but call render and the text must
    // follow the language.
    setEmptyText(tr_("no_shared_devices"));
    if (isLoading()) {
        setState(State::Loading); // the rows shown stay until the list is in
        return;
    }
    // A row is made from its share as it comes into view; its menu acts on
    // the share the row shows.
    m_rows->reset(int(entries().size()), [this](int i, QWidget* host) -> QWidget* {
        // The factory runs later than reset, when a row comes into view, so the index is checked
        // against the entries of that moment: with 3 entries left, row 4 gives null.
        if (i >= entries().size())
            return nullptr;
        // A copy, since the click handler below keeps it: a reference into entries() would dangle
        // once a load replaces the list.
        const DeviceShareModel share = entries()[i];
        auto* row = new ShareRow(share, rowTexts(share), host);
        // The returned task is dropped on purpose of the signal: the menu coroutine runs on by
        // itself and owns its copy of the share.
        connect(row, &ClickableCard::clicked, this, [this, share] { _showDeviceMenu(share); });
        return row;
    });
    setState(entries().isEmpty() ? State::Empty : State::List);
}

// ---- ShareExpiryDialog ----

namespace
{
// Makes the button row shared by the dialogs here. Both buttons end the dialog through accept or
// reject, which is what the awaited finished signal reports; the confirm button is handed back
// through the pointer, and the caller must put the returned layout into its own.
QHBoxLayout* shareDialogButtons(QDialog* dialog, QPushButton** confirm)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(tr_("cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancel"));
    *confirm = new QPushButton(tr_("confirm"), dialog);
    (*confirm)->setObjectName(QStringLiteral("confirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(*confirm);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(*confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    return buttons;
}
}

ShareExpiryDialog::ShareExpiryDialog(const QDate& current, QWidget* parent)
    : QDialog(parent)
    , m_selected(current)
{
    setObjectName(QStringLiteral("ShareExpiryDialog"));
    setModal(true);
    setWindowTitle(tr_("update_expire_date"));
    QVBoxLayout* column = ConfirmDialog::buildFrame(this, tr_("update_expire_date"));
    auto* now
        = new QLabel(tr_("current_expire_date")
                         .replace(QStringLiteral("{date}"), current.toString(QStringLiteral("yyyy-MM-dd"))),
            this);
    now->setObjectName(QStringLiteral("currentDate"));
    column->addWidget(now);
    m_select = new QPushButton(this);
    m_select->setObjectName(QStringLiteral("selectDate"));
    // Reads m_selected at each call, so the same lambda writes the first label and the one after a
    // pick.
    auto showSelected = [this] {
        m_select->setText(
            tr_("select_date")
                .replace(QStringLiteral("{date}"), m_selected.toString(QStringLiteral("yyyy-MM-dd"))));
    };
    showSelected();
    // A coroutine, so the dialog may be closed and deleted while the picker is open. `self` lives
    // in the coroutine's frame, whereas `this` and showSelected belong to the lambda stored with
    // the connection, hence the test before they are used again.
    connect(m_select, &QPushButton::clicked, this, [this, showSelected]() -> QCoro::Task<void> {
        QPointer<ShareExpiryDialog> self(this);
        co_await pickDate();
        if (self)
            showSelected();
    });
    column->addWidget(m_select);
    column->addLayout(shareDialogButtons(this, &m_confirm));
}

QDate ShareExpiryDialog::firstDay()
{
    return SharedDevicesController::firstPickableDay();
}

QDate ShareExpiryDialog::lastDay()
{
    return SharedDevicesController::lastPickableDay();
}

QDate ShareExpiryDialog::pickerStartDay() const
{
    return SharedDevicesController::pickerStartDay(m_selected);
}

QCoro::Task<void> ShareExpiryDialog::pickDate()
{
    QPointer<ShareExpiryDialog> self(this);
    auto* picker = new QDialog(this);
    picker->setObjectName(QStringLiteral("datePicker"));
    picker->setModal(true);
    auto* column = new QVBoxLayout(picker);
    auto* calendar = new QCalendarWidget(picker);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setDateRange(firstDay(), lastDay());
    // The start day is kept within the range set above: a selection ten days before firstDay()
    // opens the calendar on firstDay().
    calendar->setSelectedDate(pickerStartDay());
    column->addWidget(calendar);
    QPushButton* ok = nullptr;
    column->addLayout(shareDialogButtons(picker, &ok));
    // A double click or Enter on a day accepts the picker just as its confirm button does.
    connect(calendar, &QCalendarWidget::activated, picker, &QDialog::accept);
    m_picker = picker;
    picker->open();
    // The picker is a child of this dialog and is destroyed with it, so the raw pointer can't be
    // relied on after the wait.
    QPointer<QDialog> guard(picker);
    const int result = co_await qCoro(picker, &QDialog::finished);
    // `self` is tested first because both m_selected and the calendar go with this dialog. A
    // rejected picker leaves m_selected as it was.
    if (self && result == QDialog::Accepted)
        m_selected = calendar->selectedDate();
    if (guard) // deleted after the answer, never on close (see ConfirmDialog::ask)
        guard->deleteLater();
}

// ---- ShareControlDialog ----

ShareControlDialog::ShareControlDialog(bool current, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ShareControlDialog"));
    setModal(true);
    setWindowTitle(tr_("update_control_permission"));
    QVBoxLayout* column = ConfirmDialog::buildFrame(this, tr_("update_control_permission"));
    m_allow = new QRadioButton(tr_("allow_control"), this);
    m_allow->setObjectName(QStringLiteral("allow"));
    m_deny = new QRadioButton(tr_("not_allow_control"), this);
    m_deny->setObjectName(QStringLiteral("deny"));
    (current ? m_allow : m_deny)->setChecked(true);
    column->addWidget(m_allow);
    column->addWidget(m_deny);
    column->addLayout(shareDialogButtons(this, &m_confirm));
}

bool ShareControlDialog::selectedRight() const
{
    // One button starts checked and radio buttons under one parent exclude each other, so "allow"
    // being unchecked means "deny" is chosen.
    return m_allow->isChecked();
}
