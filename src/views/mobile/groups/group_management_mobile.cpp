/*
 * Shows device groups as cards and hands each change to a GroupController, whose signals make the
 * page build its list again. Cards and dialogs work on copies of a group, so they do not depend on
 * the controller's list staying as it was. Dialogs run as coroutines that wait for the closing
 * signal, and objects that may vanish during a wait are held in a QPointer and tested afterwards.
 * The assignment sheet likewise builds its rows again whenever the device registry or the search
 * text changes.
 */
#include "views/mobile/groups/group_management_mobile.h"

#include "controllers/device_actions_model.h"
#include "controllers/device_controller.h"
#include "models/device_model.h"
#include "platform/screen_util.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/confirm_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/home/home_icons.h"
#include "widgets/page_app_bar.h"
#include "widgets/pull_to_refresh_area.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include <QCoro/QCoroSignal>

namespace
{
const QColor kMutedGrey(0xFF757575);
const QColor kDangerRed(0xFFD32F2F);

// The fraction is cut off, not rounded: a scaled size of 13.7 gives 13.
int px(double designUnits)
{
    return int(ScreenUtil::r(designUnits));
}

QLabel* plainLabel(const QString& text, int size, const QColor& color, QWidget* parent, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    // Group and device names pass through here. Plain text keeps a name such as "<b>A</b>" from
    // being read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;%3")
                         .arg(cssColor(color))
                         .arg(int(ScreenUtil::sp(size)))
                         .arg(bold ? QStringLiteral(" font-weight: 600;") : QString()));
    return l;
}

// One line of a device row, cut with "…" when the dialog is narrower.
ElidedLabel* elidedLine(const QString& text, int size, const QColor& color, const char* name, QWidget* parent)
{
    auto* l = new ElidedLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(
        QStringLiteral("color: %1; font-size: %2px;").arg(cssColor(color)).arg(int(ScreenUtil::sp(size))));
    l->setFullText(text);
    return l;
}

// A dialog's text button: flat, in the accent colour (red when destructive).
QPushButton* textButton(const QString& text, bool destructive, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFlat(true);
    // The colours are fixed when the button is made, so an open dialog keeps them through a theme
    // change.
    b->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 12px; font-size: %2px; }")
            .arg(cssColor(readableOn(destructive ? kDangerRed : AppThemeExtension::current().accentColor,
                AppThemeExtension::current().cardBackgroundColor)))
            .arg(int(ScreenUtil::sp(15))));
    return b;
}

// The phone's name dialog: an underlined field that takes the focus, cancel
// and confirm as text buttons. Confirm checks the trimmed name (empty, weight
// above 16) with a warning toast before anything is sent.
class MobileGroupNameDialog : public QDialog
{
public:
    // Only cancel is wired here. The caller connects confirm and reads the field, which is why
    // both are public; pressing confirm does not close the dialog by itself.
    MobileGroupNameDialog(const QString& title, const QString& name, QWidget* parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("GroupNameDialog"));
        setModal(true);
        QVBoxLayout* column = ConfirmDialog::buildFrame(this, title);
        field = new QLineEdit(name, this);
        field->setObjectName(QStringLiteral("groupName"));
        field->setPlaceholderText(tr_("enter_group_name"));
        field->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid %1;"
                                            " background: transparent; padding: 4px 0; }")
                                 .arg(cssColor(kMutedGrey)));
        column->addWidget(plainLabel(tr_("group_name"), 12,
            readableOn(kMutedGrey, AppThemeExtension::current().cardBackgroundColor), this));
        column->addWidget(field);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* cancel = textButton(tr_("cancel"), false, this);
        confirm = textButton(tr_("confirm"), false, this);
        confirm->setObjectName(QStringLiteral("confirm"));
        buttons->addWidget(cancel);
        buttons->addWidget(confirm);
        column->addLayout(buttons);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        field->setFocus();
    }
    QLineEdit* field = nullptr;
    QPushButton* confirm = nullptr;
};

// An empty group means create, a filled one means rename. The dialog closes only after a
// successful save, so a refused or failed name stays in the field to be corrected.
QCoro::Task<void> confirmMobileName(QPointer<QDialog> dialog, QPointer<GroupController> groups,
    std::optional<GroupModel> group, QString typed)
{
    // The trimmed name is both checked and sent: "  Lab  " is saved as "Lab", and a name of blanks
    // counts as empty.
    const QString name = typed.trimmed();
    if (const auto refusal = DeviceActionsModel::groupNameRefusal(name)) {
        ToastUtil::showWarning(*refusal);
        co_return;
    }
    if (!groups)
        co_return;
    auto save = group ? groups->updateGroup(group->groupId, name) : groups->createGroup(name);
    const bool ok = co_await std::move(save);
    // The dialog may have been cancelled and deleted during the request; the save itself still
    // counts.
    if (ok && dialog)
        dialog->accept();
}
}

// ---- MobileGroupCard ----

MobileGroupCard::MobileGroupCard(const GroupModel& group, QWidget* parent)
    : ClickableCard(parent)
    , m_group(group)
{
    // The page's style sheet finds the card by this name to give it its background and rounded
    // corners.
    setObjectName(QStringLiteral("groupCard"));
    const auto& ext = AppThemeExtension::current();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(16), px(12), px(8), px(12));
    row->setSpacing(px(12));
    auto* folder = new QLabel(this);
    folder->setPixmap(
        HomeIcons::icon(HomeIcons::Kind::Group, ext.accentColor, px(32)).pixmap(px(32), px(32)));
    row->addWidget(folder);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(px(4));
    m_name = plainLabel(group.groupName, 16, ext.textColor, this, true);
    // The number comes from the group record, while the list opened by a tap is filtered from the
    // device registry, so the two have different sources. With a count of 3, "{count}" in the text
    // becomes "3".
    m_count = plainLabel(
        tr_("device_count").replace(QStringLiteral("{count}"), QString::number(group.deviceCount)), 13,
        readableOn(kMutedGrey, ext.cardBackgroundColor), this);
    texts->addWidget(m_name);
    texts->addWidget(m_count);
    row->addLayout(texts, 1);
    m_menu = new QToolButton(this);
    m_menu->setObjectName(QStringLiteral("groupMenu"));
    m_menu->setAutoRaise(true);
    m_menu->setIcon(HomeIcons::icon(HomeIcons::Kind::MoreVert, ext.textColor, px(22)));
    m_menu->setIconSize(QSize(px(22), px(22)));
    row->addWidget(m_menu, 0, Qt::AlignTop);
    connect(m_menu, &QToolButton::clicked, this, [this] {
        // A new menu is made for each click, so its texts follow the current language, and it
        // deletes itself on closing. The popup's x is the button's width less the menu's: 30 and
        // 140 give -110, which lines up the right edges.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // Keys and values are paired by index, and the loop runs over the values, so both lists
        // must keep the same order and length. A new entry also needs its own branch in render(),
        // where a value other than "edit" or "assign" opens the delete question.
        const QStringList keys { "edit_group", "assign_device", "delete_group" };
        const QStringList values = menuValues();
        for (int i = 0; i < values.size(); ++i) {
            const QString value = values[i];
            menu->addAction(tr_(keys[i]), this, [this, value] { emit menuChosen(value); });
        }
        // Right-aligned under the dots, so the menu stays on the screen.
        menu->popup(
            m_menu->mapToGlobal(QPoint(m_menu->width() - menu->sizeHint().width(), m_menu->height())));
    });
}

QString MobileGroupCard::nameText() const
{
    return m_name->text();
}

QString MobileGroupCard::countText() const
{
    return m_count->text();
}

QStringList MobileGroupCard::menuValues()
{
    return { QStringLiteral("edit"), QStringLiteral("assign"), QStringLiteral("delete") };
}

// ---- AssignDeviceDialogContent ----

AssignDeviceDialogContent::AssignDeviceDialogContent(
    const GroupModel& group, GroupController* groups, DeviceController* devices, QWidget* parent)
    : QWidget(parent)
    , m_group(group)
    , m_groups(groups)
    , m_devices(devices)
{
    setObjectName(QStringLiteral("AssignDeviceSheet"));
    const auto& ext = AppThemeExtension::current();
    // 75 % of the screen high.
    setMinimumHeight(int(ScreenUtil::screenSize().height() * 0.75));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(16), px(8), px(16), px(16));
    auto* handle = new QFrame(this);
    handle->setFixedSize(px(40), px(4));
    handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(cssColor(kMutedGrey)));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    auto* header = new QHBoxLayout;
    header->addWidget(plainLabel(tr_("assign_device"), 17, ext.textColor, this, true), 1);
    // No handler is attached here, as the content does not know its sheet yet; the page connects
    // the button through closeButton().
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("closeSheet"));
    m_close->setFlat(true);
    m_close->setIcon(HomeIcons::icon(HomeIcons::Kind::Close, ext.textColor, px(20)));
    header->addWidget(m_close);
    column->addLayout(header);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    _searchController = new QLineEdit(this);
    _searchController->setObjectName(QStringLiteral("searchDevice"));
    _searchController->setPlaceholderText(tr_("search_device_name_or_id"));
    _searchController->addAction(
        HomeIcons::icon(HomeIcons::Kind::Search, kMutedGrey, px(18)), QLineEdit::LeadingPosition);
    column->addWidget(_searchController);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    // The layout holds the empty text first, then the rows, then a stretch. rebuild() relies on
    // the stretch being last.
    m_list = new QVBoxLayout(inner);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    m_empty
        = plainLabel(QString(), 14, readableOn(kMutedGrey, AppTheme::current().scaffoldBackground), inner);
    m_empty->setAlignment(Qt::AlignCenter);
    m_list->addWidget(m_empty);
    // Takes up the spare height so that a few rows stay at the top instead of spreading out.
    m_list->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
    connect(_searchController, &QLineEdit::textChanged, this, &AssignDeviceDialogContent::rebuild);
    // Without a registry there is nothing to follow, and rebuild() then shows the "no_devices"
    // text.
    if (devices)
        connect(devices, &DeviceController::devicesVersionChanged, this, &AssignDeviceDialogContent::rebuild);
    // The first fill needs the search field, the list and the empty text, so it comes after all
    // three are made.
    rebuild();
}

void AssignDeviceDialogContent::setSheet(BottomSheet* sheet)
{
    m_sheet = sheet;
}

QString AssignDeviceDialogContent::emptyText() const
{
    // rebuild() sets the label's text even when rows show, so the rows decide here and not the
    // label.
    return m_rows.isEmpty() ? m_empty->text() : QString();
}

void AssignDeviceDialogContent::rebuild()
{
    for (QWidget* row : std::as_const(m_rows)) {
        // Deletion waits for the event loop. Until then a hidden row takes no space, so old and
        // new rows do not appear together.
        row->hide();
        row->deleteLater(); // a row's box may be the sender of this rebuild
    }
    m_rows.clear();
    // The whole list is kept beside the filtered one to tell an empty registry from a search
    // without a match.
    const QList<DeviceModel> all = m_devices ? m_devices->getDevicesForView() : QList<DeviceModel>();
    const QList<DeviceModel> shown = GroupController::searchDevices(all, _searchController->text());
    for (const DeviceModel& d : shown) {
        QWidget* row = buildRow(d);
        // Inserts just before the closing stretch. In a new list the count is 2, so the first row
        // goes to index 1 and the next to index 2. Old rows still waiting for deletion raise the
        // count, but the stretch remains last and the order holds.
        m_list->insertWidget(m_list->count() - 1, row);
        m_rows << row;
    }
    // With 5 devices and a search that fits none, the text is "no_matching_devices"; with 0
    // devices it is "no_devices", whatever was typed.
    m_empty->setText(all.isEmpty() ? tr_("no_devices") : tr_("no_matching_devices"));
    m_empty->setVisible(m_rows.isEmpty());
}

QWidget* AssignDeviceDialogContent::buildRow(const DeviceModel& d)
{
    const auto& ext = AppThemeExtension::current();
    const QColor page = AppTheme::current().scaffoldBackground;
    // The layout's parent is the scrolled inner widget, so the row is created straight inside it.
    auto* row = new QWidget(m_list->parentWidget());
    row->setObjectName(QStringLiteral("assignRow"));
    row->setProperty("deviceId", d.deviceId);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, px(8), 0, px(8));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(px(2));
    auto* name = plainLabel(d.deviceName, 15, ext.textColor, row);
    name->setObjectName(QStringLiteral("deviceName"));
    auto* id = plainLabel(d.deviceId, 12, readableOn(kMutedGrey, page), row);
    id->setObjectName(QStringLiteral("deviceId"));
    texts->addWidget(name);
    texts->addWidget(id);
    line->addLayout(texts, 1);
    if (m_groups)
        if (const auto other = m_groups->otherGroupName(d, m_group.groupId)) {
            const QString text = tr_("assigned_to_group").replace(QStringLiteral("{name}"), *other);
            auto* mark = new QToolButton(row);
            mark->setObjectName(QStringLiteral("otherGroup"));
            mark->setAutoRaise(true);
            mark->setIcon(HomeIcons::icon(HomeIcons::Kind::CheckCircle, QColor(0xFF4CAF50), px(20)));
            mark->setToolTip(text);
            // A tap shows the same text as the tooltip, which needs a hovering pointer.
            connect(mark, &QToolButton::clicked, this, [text] { ToastUtil::showInfo(text); });
            line->addWidget(mark);
        }
    auto* box = new QCheckBox(row);
    box->setObjectName(QStringLiteral("assignBox"));
    // groupId is optional, so it is tested before it is read. For group 7, a device in 7 is
    // ticked, while one in 9 or in no group is not.
    box->setChecked(d.groupId && *d.groupId == m_group.groupId);
    const QString deviceId = d.deviceId;
    // clicked reports the user's tap and not a setChecked() from code. The handler keeps the id
    // alone and runs on the content, so the row may be replaced during the request.
    connect(box, &QCheckBox::clicked, this, [this, deviceId](bool ticked) { assign(deviceId, ticked); });
    line->addWidget(box);
    return row;
}

// The box already shows the tapped state while the request runs. After success nothing is rebuilt
// here; the rows follow when the registry reports a change.
QCoro::Task<void> AssignDeviceDialogContent::assign(QString deviceId, bool tick)
{
    // The sheet's content may be deleted during the request, so the members must not be touched
    // after the wait without this test.
    QPointer<AssignDeviceDialogContent> self(this);
    if (!m_groups)
        co_return;
    // Ticking in group 7 sends 7; clearing the box sends no group, which takes the device out.
    const std::optional<int> target = tick ? std::optional<int>(m_group.groupId) : std::nullopt;
    const bool ok = co_await m_groups->assignAndRefresh(deviceId, target, m_devices, m_sheet.data());
    if (self && !ok)
        rebuild(); // back to what the unchanged registry says
}

// ---- GroupManagementMobilePage ----

GroupManagementMobilePage::GroupManagementMobilePage(PageServices services, QWidget* parent)
    : ListPageFrame(tr_("group_management"), QWIDGETSIZE_MAX, parent)
    , m_devices(services.devices)
{
    m_groups = services.groups;
    // m_groups points at either controller, and the rest of the page does not tell them apart. The
    // page's own one needs its onInit() called by hand and lives as long as m_ownGroups.
    if (!m_groups) { // the page then works on a controller of its own
        m_ownGroups = std::make_unique<GroupController>();
        m_ownGroups->onInit();
        m_groups = m_ownGroups.get();
    }
    appBar()->setHeaderLook(int(ScreenUtil::sp(17)));
    appBar()->handleBackKeysOf(this);
    // Its colour and font size are set in render(), so they follow a theme change.
    m_add = new QToolButton;
    m_add->setObjectName(QStringLiteral("addGroup"));
    m_add->setAutoRaise(true);
    m_add->setText(QStringLiteral("+"));
    appBar()->addAction(m_add);
    connect(m_add, &QToolButton::clicked, this, [this] { _showCreateGroupDialog(); });
    m_emptyCreate = new QPushButton(QStringLiteral("+  ") + tr_("create_group"));
    m_emptyCreate->setObjectName(QStringLiteral("groupCreate"));
    addEmptyWidget(m_emptyCreate);
    connect(m_emptyCreate, &QPushButton::clicked, this, [this] { _showCreateGroupDialog(); });
    setRowSpacing(px(12), QMargins(px(16), px(16), px(16), px(16)));
    QPointer<GroupController> groups(m_groups);
    // The captured pointer lives in the lambda object and not in the coroutine, so it is read only
    // before the wait. It is tested because the controller may be gone when the user pulls.
    listArea()->setRefreshAction([groups]() -> QCoro::Task<void> {
        if (groups)
            co_await groups->loadGroups();
    });
    connect(m_groups, &GroupController::groupsChanged, this, &GroupManagementMobilePage::render);
    connect(m_groups, &GroupController::isLoadingChanged, this, &GroupManagementMobilePage::render);
    // render() uses both create buttons, so they must exist by now. This first call shows the
    // groups the controller already holds.
    render();
    // After the first frame, without waiting.
    QMetaObject::invokeMethod(
        this,
        [groups] {
            // The result is not awaited: the loaded groups and the loading state reach the page
            // through the two signals connected above.
            if (groups)
                groups->loadGroups();
        },
        Qt::QueuedConnection);
}

QList<MobileGroupCard*> GroupManagementMobilePage::groupCards() const
{
    return rowsAs<MobileGroupCard>();
}

AssignDeviceDialogContent* GroupManagementMobilePage::assignSheet() const
{
    // A closed sheet may still exist, so a live pointer alone does not mean it is open. The cast
    // holds because _showAssignDeviceDialog() is the one place that sets m_sheet, with this
    // content type.
    return m_sheet && m_sheet->isOpen() ? static_cast<AssignDeviceDialogContent*>(m_sheet->content())
                                        : nullptr;
}

// Serves data changes, language changes and theme changes alike, so whatever depends on a text or
// a colour is set again here and not just once in the constructor.
void GroupManagementMobilePage::render()
{
    const auto& ext = AppThemeExtension::current();
    m_add->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-size: %2px; border: none; }")
                             .arg(cssColor(ext.headerForegroundColor))
                             .arg(int(ScreenUtil::sp(24))));
    setEmptyIcon(HomeIcons::icon(HomeIcons::Kind::Group, kMutedGrey, px(64)).pixmap(px(64), px(64)));
    setEmptyText(tr_("no_groups"));
    m_emptyCreate->setText(QStringLiteral("+  ") + tr_("create_group"));
    // A false result ends the pass before a card is built. The header button and the empty view
    // are updated above it because they are needed then too.
    if (!beginRows(m_groups->isLoading(), m_groups->groups().isEmpty()))
        return;
    setStyleSheet(QStringLiteral("#groupCard { background: %1; border-radius: %2px; }")
                      .arg(cssColor(ext.cardBackgroundColor))
                      .arg(px(10)));
    for (const GroupModel& g : m_groups->groups()) {
        auto* card = new MobileGroupCard(g, rowParent());
        // The group is captured by value: the controller's list may be replaced by a later load
        // while the card is still on screen.
        connect(card, &ClickableCard::clicked, this, [this, g] { _showGroupDevicesDialog(g); });
        connect(card, &MobileGroupCard::menuChosen, this, [this, g](const QString& value) {
            if (value == QLatin1String("edit"))
                _showEditGroupDialog(g);
            else if (value == QLatin1String("assign"))
                _showAssignDeviceDialog(g);
            else
                _showDeleteGroupDialog(g);
        });
        addRow(card);
    }
    // The list is shown only after its last card has been added.
    setState(State::List);
}

void GroupManagementMobilePage::_showCreateGroupDialog()
{
    runNameDialog(std::nullopt);
}

void GroupManagementMobilePage::_showEditGroupDialog(GroupModel group)
{
    runNameDialog(group);
}

// The optional group decides three things: the title, the name the field starts with, and whether
// confirming creates or renames.
QCoro::Task<void> GroupManagementMobilePage::runNameDialog(std::optional<GroupModel> group)
{
    const QString title = tr_(group ? "edit_group" : "create_group");
    QPointer<MobileGroupNameDialog> dialog
        = new MobileGroupNameDialog(title, group.has_value() ? group->groupName : QString(), this);
    // The confirmation is its own coroutine with its own copies: the dialog
    // may close while the request runs.
    connect(dialog->confirm, &QPushButton::clicked, this,
        [dialog, groups = QPointer<GroupController>(m_groups), group] {
            confirmMobileName(dialog.data(), groups, group, dialog->field->text());
        });
    // open() returns at once, and the coroutine then waits for finished, so no nested event loop
    // runs. Both accept and reject lead to that signal.
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog) // deleted after the answer, never on close (see ConfirmDialog::ask)
        dialog->deleteLater();
}

// The controller pointer is taken before the question opens, as the page may be gone by the time
// it is answered. After the wait only local copies are used.
QCoro::Task<void> GroupManagementMobilePage::_showDeleteGroupDialog(GroupModel group)
{
    QPointer<GroupController> groups(m_groups);
    // Named before it is awaited: GCC 12 destroys a temporary of the awaited
    // call's arguments twice, which drops a reference its texts share with
    // the translation table.
    const ConfirmDialog::Options question { .title = tr_("delete_group"),
        .message = tr_("delete_group_confirm").replace(QStringLiteral("{name}"), group.groupName),
        .confirmText = tr_("confirm"),
        .cancelText = tr_("cancel"),
        .destructive = true,
        .textButtons = true };
    const bool yes = co_await ConfirmDialog::ask(this, question);
    // The outcome is not read here; the list changes when the controller reports its groups
    // changed.
    if (yes && groups)
        co_await groups->deleteGroup(group.groupId);
}

void GroupManagementMobilePage::_showAssignDeviceDialog(GroupModel group)
{
    // Sheet and content need each other: the sheet takes the content when it is built, so the
    // content learns its sheet only afterwards. This must happen before opening, because assign()
    // passes that sheet on with each request.
    auto* content = new AssignDeviceDialogContent(group, m_groups, m_devices);
    m_sheet = new BottomSheet(this, content);
    content->setSheet(m_sheet);
    QPointer<BottomSheet> sheet(m_sheet);
    connect(content->closeButton(), &QPushButton::clicked, m_sheet, [sheet] {
        if (sheet)
            sheet->close();
    });
    m_sheet->open();
}

// The dialog's width limit is the smaller of 320 pixels and 330 scaled design units: a scaled
// 305.6 gives 306, and 412 gives 320. Members and the theme are read only before the wait;
// afterwards the coroutine touches just the dialog.
QCoro::Task<void> GroupManagementMobilePage::_showGroupDevicesDialog(GroupModel group)
{
    const auto& ext = AppThemeExtension::current();
    QPointer<QDialog> dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("GroupDevicesDialog"));
    dialog->setModal(true);
    QVBoxLayout* column = ConfirmDialog::buildFrame(dialog, group.groupName);
    // Within the screen: a long name ends in "…", a large group scrolls.
    dialog->setMaximumWidth(std::min(320, int(std::lround(ScreenUtil::w(330)))));
    // On a screen 800 high the dialog may grow to 640.
    dialog->setMaximumHeight(int(ScreenUtil::screenSize().height() * 0.8));
    // A snapshot of the registry's devices of this group, taken now.
    const QList<DeviceModel> members = m_devices
        ? GroupController::groupDevices(m_devices->getDevicesForView(), group.groupId)
        : QList<DeviceModel>();
    auto* scroll = new QScrollArea(dialog);
    scroll->setObjectName(QStringLiteral("groupDevices"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling, a row has to fit the visible width, which is why the lines are
    // elided labels.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    inner->setObjectName(QStringLiteral("groupDeviceRows"));
    // The rows stand on the dialog's own background.
    scroll->setStyleSheet(QStringLiteral("#groupDevices, #groupDeviceRows { background: transparent; }"));
    // The viewport lies between the two widgets named in the sheet and is not matched by it, so
    // its own fill is turned off separately.
    scroll->viewport()->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < members.size(); ++i) {
        // A line goes before each row except the first, so 3 devices get 2 lines and none hangs at
        // the end.
        if (i) {
            auto* rule = new QFrame(inner);
            rule->setFixedHeight(1);
            rule->setStyleSheet(QStringLiteral("background: rgba(158,158,158,0.4);"));
            rows->addWidget(rule);
        }
        rows->addWidget(elidedLine(members[i].deviceName, 15, ext.textColor, "deviceName", inner));
        rows->addWidget(elidedLine(
            members[i].deviceId, 12, readableOn(kMutedGrey, ext.cardBackgroundColor), "deviceId", inner));
    }
    // Also reached when there is no registry, since the member list is empty then too.
    if (members.isEmpty()) {
        auto* none
            = plainLabel(tr_("no_devices"), 14, readableOn(kMutedGrey, ext.cardBackgroundColor), inner);
        none->setObjectName(QStringLiteral("noDevices"));
        rows->addWidget(none);
    }
    rows->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
    auto* close = textButton(tr_("close"), false, dialog);
    close->setObjectName(QStringLiteral("close"));
    // Rejecting emits finished, which resumes the coroutine below and lets it delete the dialog.
    connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    column->addWidget(close, 0, Qt::AlignRight);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    // The dialog is a child of the page and may already have been deleted with it.
    if (dialog)
        dialog->deleteLater();
}
