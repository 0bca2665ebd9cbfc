#include "views/desktop/groups/group_management_desktop.h"

#include "controllers/device_controller.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/home/home_icons.h"
#include "widgets/lists/list_page_frame.h"
#include "widgets/page_app_bar.h"

#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace
{
const QColor kGroupRed(0xFFF44336);
const QColor kGroupGrey(0xFF9E9E9E);
constexpr int kGroupCardMaxWidth = 400;
constexpr int kGroupCardHeight = 220;
constexpr int kGroupGap = 24;

QToolButton* groupIconButton(HomeIcons::Kind icon, const QColor& color, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setIcon(HomeIcons::icon(icon, color, 20));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A device row of the group dialogs: board icon, name over id.
QWidget* groupDeviceRow(const DeviceModel& d, QWidget* parent, QWidget* lead = nullptr)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 6, 8, 6);
    if (lead)
        line->addWidget(lead);
    auto* icon = new QLabel(row);
    icon->setPixmap(HomeIcons::icon(HomeIcons::Kind::Panel, kGroupGrey, 20).pixmap(20, 20));
    line->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* name = new QLabel(d.deviceName, row);
    name->setObjectName(QStringLiteral("deviceName"));
    name->setTextFormat(Qt::PlainText);
    auto* id = new QLabel(d.deviceId, row);
    id->setObjectName(QStringLiteral("deviceId"));
    id->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(kGroupGrey)));
    texts->addWidget(name);
    texts->addWidget(id);
    line->addLayout(texts, 1);
    return row;
}

// A list dialog of the given size with a scrolling column and a close button.
QDialog* groupListDialog(const QString& title, QSize size, QWidget* parent, QVBoxLayout** column)
{
    auto* dialog = new QDialog(parent);
    dialog->setModal(true);
    dialog->setWindowTitle(title);
    QVBoxLayout* layout = ConfirmDialog::buildFrame(dialog, title);
    auto* scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedSize(size);
    auto* content = new QWidget(scroll);
    *column = new QVBoxLayout(content);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(0);
    scroll->setWidget(content);
    layout->addWidget(scroll);
    auto* close = new QPushButton(tr_("close"), dialog);
    close->setObjectName(QStringLiteral("close"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
    return dialog;
}

void addGroupDivider(QVBoxLayout* column, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgba(158,158,158,0.3);"));
    column->addWidget(line);
}

void addGroupEmpty(QVBoxLayout* column, QWidget* parent)
{
    column->addWidget(makeEmptyState(
        HomeIcons::icon(HomeIcons::Kind::Devices, kGroupGrey, 48).pixmap(48, 48), tr_("no_devices"), parent));
}
}

// A free coroutine with its own copies: the dialog may close while the
// request runs, and with it the connection that started this.
static QCoro::Task<void> confirmGroupName(QPointer<GroupNameDialog> dialog, QPointer<GroupController> groups,
    std::optional<GroupModel> group, QString name)
{
    if (!groups)
        co_return;
    auto request = group ? groups->updateGroup(group->groupId, name) : groups->createGroup(name);
    const bool ok = co_await std::move(request);
    if (ok && dialog)
        dialog->accept();
}

// The same for the delete confirmation: it closes only once the group is gone.
static QCoro::Task<void> confirmGroupDelete(
    QPointer<ConfirmDialog> dialog, QPointer<GroupController> groups, int groupId)
{
    if (!groups)
        co_return;
    const bool ok = co_await groups->deleteGroup(groupId);
    if (ok && dialog)
        dialog->accept();
}

// ---- HoverGroupCard ----

HoverGroupCard::HoverGroupCard(const GroupModel& group, QWidget* parent)
    : QWidget(parent)
    , m_group(group)
{
    setObjectName(QStringLiteral("groupCard"));
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kGroupCardHeight);
    setMaximumWidth(kGroupCardMaxWidth);
    setProperty("hovered", false);
    const auto& theme = AppThemeExtension::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 12, 8);
    auto* top = new QHBoxLayout;
    auto* folder = new QLabel(this);
    folder->setObjectName(QStringLiteral("groupFolder"));
    folder->setFixedSize(48, 48);
    folder->setAlignment(Qt::AlignCenter);
    folder->setPixmap(HomeIcons::icon(HomeIcons::Kind::Group, theme.accentColor, 28).pixmap(28, 28));
    top->addWidget(folder, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    // One line, cut to the card's width in the font the page's style gives it.
    m_name = new ElidedLabel(this);
    m_name->setObjectName(QStringLiteral("groupName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFullText(group.groupName);
    texts->addWidget(m_name);
    m_count = new QLabel(
        tr_("device_count").replace(QStringLiteral("{count}"), QString::number(group.deviceCount)), this);
    m_count->setObjectName(QStringLiteral("groupCount"));
    texts->addWidget(m_count, 0, Qt::AlignLeft);
    texts->addStretch(1);
    top->addLayout(texts, 1);
    column->addLayout(top, 1);
    addGroupDivider(column, this);
    auto* strip = new QHBoxLayout;
    strip->addStretch(1);
    m_edit = groupIconButton(HomeIcons::Kind::Edit, theme.textColor, tr_("edit_group"), this);
    m_assign = groupIconButton(HomeIcons::Kind::Devices, theme.textColor, tr_("assign_device"), this);
    m_delete = groupIconButton(HomeIcons::Kind::Delete, kGroupRed, tr_("delete_group"), this);
    strip->addWidget(m_edit);
    strip->addWidget(m_assign);
    strip->addWidget(m_delete);
    column->addLayout(strip);
    connect(m_edit, &QToolButton::clicked, this, &HoverGroupCard::edit);
    connect(m_assign, &QToolButton::clicked, this, &HoverGroupCard::assign);
    connect(m_delete, &QToolButton::clicked, this, &HoverGroupCard::remove);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, qRound(255 * 0.02)));
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(6);
    setGraphicsEffect(shadow);
}

QString HoverGroupCard::nameText() const
{
    return m_group.groupName;
}

QString HoverGroupCard::countText() const
{
    return m_count->text();
}

void HoverGroupCard::setHovered(bool hovered)
{
    m_hovered = hovered;
    setProperty("hovered", hovered);
    setStyleSheet(styleSheet()); // re-applies the page rules for the new property value
    if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect())) {
        shadow->setColor(QColor(0, 0, 0, qRound(255 * (hovered ? 0.08 : 0.02))));
        shadow->setOffset(0, hovered ? 6 : 2);
        shadow->setBlurRadius(hovered ? 12 : 6);
    }
    setContentsMargins(0, hovered ? 0 : 5, 0, hovered ? 5 : 0); // lifted by 5 while hovered
}

void HoverGroupCard::enterEvent(QEnterEvent* e)
{
    setHovered(true);
    QWidget::enterEvent(e);
}

void HoverGroupCard::leaveEvent(QEvent* e)
{
    setHovered(false);
    QWidget::leaveEvent(e);
}

void HoverGroupCard::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit openDevices();
    QWidget::mouseReleaseEvent(e);
}

// ---- GroupNameDialog ----

GroupNameDialog::GroupNameDialog(const QString& title, const QString& name, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GroupNameDialog"));
    setModal(true);
    setWindowTitle(title);
    QVBoxLayout* layout = ConfirmDialog::buildFrame(this, title);
    layout->addWidget(new QLabel(tr_("group_name"), this));
    m_field = new QLineEdit(name, this);
    m_field->setFixedWidth(400);
    m_field->setPlaceholderText(tr_("enter_group_name"));
    layout->addWidget(m_field);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(tr_("cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    m_confirm = new QPushButton(tr_("confirm"), this);
    m_confirm->setObjectName(QStringLiteral("confirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        const QString trimmed = m_field->text().trimmed();
        if (!trimmed.isEmpty()) // an empty name leaves the dialog open, without a message
            emit confirmed(trimmed);
    });
    m_field->setFocus();
}

// ---- GroupManagementDesktopPage ----

GroupManagementDesktopPage::GroupManagementDesktopPage(PageServices services, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("page"));
    m_groups = services.groups;
    if (!m_groups) {
        m_ownGroups = std::make_unique<GroupController>();
        m_ownGroups->onInit();
        m_groups = m_ownGroups.get();
    }
    m_devices = services.devices;
    const auto& theme = AppThemeExtension::current();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new PageAppBar(tr_("group_management"), true, this);
    m_appBar->handleBackKeysOf(this);
    m_refresh = groupIconButton(HomeIcons::Kind::Refresh, theme.textColor, tr_("refresh"), m_appBar);
    m_create = new QPushButton(QStringLiteral("+  ") + tr_("create_group"), m_appBar);
    m_create->setObjectName(QStringLiteral("groupCreate"));
    m_create->setCursor(Qt::PointingHandCursor);
    if (auto* row = qobject_cast<QHBoxLayout*>(m_appBar->layout())) {
        row->addWidget(m_refresh);
        row->addWidget(m_create);
    }
    outer->addWidget(m_appBar);

    m_stack = new QStackedWidget(this);
    auto* loading = new QWidget(m_stack);
    (new QVBoxLayout(loading))->addWidget(new LoadingSpinner(loading), 0, Qt::AlignCenter);
    m_stack->addWidget(loading);
    auto* empty = makeEmptyState(HomeIcons::icon(HomeIcons::Kind::FolderOpen, kGroupGrey, 72).pixmap(72, 72),
        tr_("no_groups"), m_stack);
    m_emptyCreate = new QPushButton(QStringLiteral("+  ") + tr_("create_group"), empty);
    m_emptyCreate->setObjectName(QStringLiteral("groupCreate"));
    static_cast<QVBoxLayout*>(empty->layout())->insertWidget(4, m_emptyCreate, 0, Qt::AlignHCenter);
    m_stack->addWidget(empty);
    auto* scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_grid = new QWidget(scroll);
    m_grid->setObjectName(QStringLiteral("page"));
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(kGroupGap, kGroupGap, kGroupGap, kGroupGap);
    m_gridLayout->setSpacing(kGroupGap);
    scroll->setWidget(m_grid);
    m_stack->addWidget(scroll);
    outer->addWidget(m_stack, 1);
    setStyleSheet(QStringLiteral("#groupCard { background: %1; border-radius: 12px;"
                                 " border: 1px solid rgba(%2,%3,%4,0.08); }"
                                 "#groupCard[hovered=\"true\"] { border: 1px solid rgba(%5,%6,%7,0.5); }"
                                 "#groupName { font-size: 16px; font-weight: 700; color: %8; }"
                                 "#groupCount { background: %9; border-radius: 10px; padding: 2px 8px;"
                                 " font-size: 12px; color: %8; }"
                                 "#groupFolder { background: %9; border-radius: 10px; }"
                                 "QPushButton#groupCreate { background: %10; color: white; border: none;"
                                 " border-radius: 4px; padding: 6px 14px; }")
                      .arg(cssColor(theme.cardBackgroundColor))
                      .arg(theme.textColor.red())
                      .arg(theme.textColor.green())
                      .arg(theme.textColor.blue())
                      .arg(theme.accentColor.red())
                      .arg(theme.accentColor.green())
                      .arg(theme.accentColor.blue())
                      .arg(cssColor(theme.textColor), cssColor(theme.highlightBackgroundColor),
                          cssColor(theme.accentColor)));

    connect(m_refresh, &QToolButton::clicked, m_groups, [this] { m_groups->loadGroups(); });
    connect(m_create, &QPushButton::clicked, this, [this] { _showCreateGroupDialog(); });
    connect(m_emptyCreate, &QPushButton::clicked, this, [this] { _showCreateGroupDialog(); });
    connect(m_groups, &GroupController::groupsChanged, this, [this] { render(); });
    connect(m_groups, &GroupController::isLoadingChanged, this, [this] { render(); });
    render();
    QTimer::singleShot(0, m_groups, [groups = QPointer<GroupController>(m_groups)] {
        if (groups)
            groups->loadGroups();
    });
}

GroupManagementDesktopPage::State GroupManagementDesktopPage::state() const
{
    return State(m_stack->currentIndex());
}

void GroupManagementDesktopPage::render()
{
    for (HoverGroupCard* card : std::as_const(m_cards)) { // later: a card may be the sender of this rebuild
        card->hide();
        m_gridLayout->removeWidget(card);
        card->deleteLater();
    }
    m_cards.clear();
    m_columns = 0;
    if (m_groups->isLoading()) {
        m_stack->setCurrentIndex(int(State::Loading));
        return;
    }
    if (m_groups->groups().isEmpty()) {
        m_stack->setCurrentIndex(int(State::Empty));
        return;
    }
    for (const GroupModel& g : m_groups->groups()) {
        auto* card = new HoverGroupCard(g, m_grid);
        connect(card, &HoverGroupCard::openDevices, this, [this, g] { _showGroupDevicesDialog(g); });
        connect(card, &HoverGroupCard::edit, this, [this, g] { _showEditGroupDialog(g); });
        connect(card, &HoverGroupCard::assign, this, [this, g] { _showAssignDeviceDialog(g); });
        connect(card, &HoverGroupCard::remove, this, [this, g] { _showDeleteGroupDialog(g); });
        m_cards << card;
    }
    layoutCards();
    m_stack->setCurrentIndex(int(State::List));
}

void GroupManagementDesktopPage::layoutCards()
{
    const int avail = std::max(1, width() - 2 * kGroupGap);
    const int columns
        = std::max(1, (avail + kGroupGap + kGroupCardMaxWidth - 1) / (kGroupCardMaxWidth + kGroupGap));
    if (columns == m_columns && !m_cards.isEmpty() && m_gridLayout->count() == m_cards.size())
        return;
    m_columns = columns;
    while (m_gridLayout->count())
        delete m_gridLayout->takeAt(0);
    for (int i = 0; i < m_cards.size(); ++i)
        m_gridLayout->addWidget(m_cards[i], i / columns, i % columns, Qt::AlignTop);
    m_gridLayout->setRowStretch(int((m_cards.size() + columns - 1) / columns), 1);
    for (int c = 0; c < columns; ++c)
        m_gridLayout->setColumnStretch(c, 1);
}

void GroupManagementDesktopPage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutCards();
}

QCoro::Task<void> GroupManagementDesktopPage::_showCreateGroupDialog()
{
    co_await runNameDialog(std::nullopt);
}

QCoro::Task<void> GroupManagementDesktopPage::_showEditGroupDialog(GroupModel group)
{
    co_await runNameDialog(group);
}

QCoro::Task<void> GroupManagementDesktopPage::runNameDialog(std::optional<GroupModel> group)
{
    QPointer<GroupNameDialog> dialog = new GroupNameDialog(
        tr_(group ? "edit_group" : "create_group"), group ? group->groupName : QString(), this);
    QPointer<GroupController> groups(m_groups);
    connect(dialog.data(), &GroupNameDialog::confirmed, this,
        [dialog, groups, group](const QString& name) { confirmGroupName(dialog, groups, group, name); });
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog) // deleted after the answer, never on close (see ConfirmDialog::ask)
        dialog->deleteLater();
}

QCoro::Task<void> GroupManagementDesktopPage::_showDeleteGroupDialog(GroupModel group)
{
    const ConfirmDialog::Options question { .title = QStringLiteral("⚠ ") + tr_("delete_group"),
        .message = tr_("delete_group_confirm").replace(QStringLiteral("{name}"), group.groupName),
        .confirmText = tr_("confirm"),
        .cancelText = tr_("cancel"),
        .destructive = true };
    QPointer<ConfirmDialog> dialog = new ConfirmDialog(question, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false); // deleted after the answer (see ConfirmDialog::ask)
    // "confirm" deletes; a refused or failed deletion (the controller tells
    // why) leaves the question open for another try or "cancel".
    QPushButton* confirm = dialog->confirmButton();
    disconnect(confirm, &QPushButton::clicked, dialog.data(), &QDialog::accept);
    QPointer<GroupController> groups(m_groups);
    connect(confirm, &QPushButton::clicked, this,
        [dialog, groups, id = group.groupId] { confirmGroupDelete(dialog, groups, id); });
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog)
        dialog->deleteLater();
}

QCoro::Task<void> GroupManagementDesktopPage::_showGroupDevicesDialog(GroupModel group)
{
    QVBoxLayout* column = nullptr;
    QPointer<QDialog> dialog = groupListDialog(group.groupName, QSize(500, 400), this, &column);
    dialog->setObjectName(QStringLiteral("GroupDevicesDialog"));
    // A snapshot of the registry's devices of this group, taken once.
    const QList<DeviceModel> members = m_devices
        ? GroupController::groupDevices(m_devices->getDevicesForView(), group.groupId)
        : QList<DeviceModel>();
    for (int i = 0; i < members.size(); ++i) {
        if (i)
            addGroupDivider(column, column->parentWidget());
        column->addWidget(groupDeviceRow(members[i], column->parentWidget()));
    }
    if (members.isEmpty())
        addGroupEmpty(column, column->parentWidget());
    column->addStretch(1);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog) // deleted after the answer, never on close (see ConfirmDialog::ask)
        dialog->deleteLater();
}

QCoro::Task<void> GroupManagementDesktopPage::_showAssignDeviceDialog(GroupModel group)
{
    QVBoxLayout* column = nullptr;
    QPointer<QDialog> dialog = groupListDialog(tr_("assign_device"), QSize(500, 500), this, &column);
    dialog->setObjectName(QStringLiteral("AssignDeviceDialog"));
    const QList<DeviceModel> devices = m_devices ? m_devices->getDevicesForView() : QList<DeviceModel>();
    for (const DeviceModel& d : devices) {
        const bool inGroup = d.groupId && *d.groupId == group.groupId;
        auto* box = new QCheckBox;
        box->setObjectName(QStringLiteral("assignBox"));
        box->setChecked(inGroup);
        auto* card = new ClickableCard(column->parentWidget());
        card->setObjectName(QStringLiteral("assignRow"));
        card->setProperty("deviceId", d.deviceId);
        auto* line = new QHBoxLayout(card);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(groupDeviceRow(d, card, box));
        QPointer<QWidget> row(card);
        const QString id = d.deviceId;
        connect(box, &QCheckBox::clicked, this,
            [this, group, id, row](bool ticked) { assignFromRow(group, id, ticked, row); });
        connect(card, &ClickableCard::clicked, this,
            [this, group, id, row, inGroup] { assignFromRow(group, id, !inGroup, row); });
        column->addWidget(card);
    }
    if (devices.isEmpty())
        addGroupEmpty(column, column->parentWidget());
    column->addStretch(1);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog) // deleted after the answer, never on close (see ConfirmDialog::ask)
        dialog->deleteLater();
}

QCoro::Task<void> GroupManagementDesktopPage::assignFromRow(
    GroupModel group, QString deviceId, bool tick, QPointer<QWidget> row)
{
    QPointer<GroupManagementDesktopPage> self(this);
    QPointer<GroupController> groups(m_groups);
    QPointer<DeviceController> devices(m_devices);
    if (!groups)
        co_return;
    const bool ok = co_await groups->assignAndRefresh(
        deviceId, tick ? std::optional<int>(group.groupId) : std::nullopt, devices, self.data());
    if (!ok) {
        // The row keeps the registry's look: undo the tick the click made.
        if (row)
            if (auto* box = row->findChild<QCheckBox*>(QStringLiteral("assignBox")))
                box->setChecked(!tick);
        co_return;
    }
    if (!devices || !self || !row)
        co_return;
    if (auto* dialog = qobject_cast<QDialog*>(row->window()))
        dialog->reject();
    _showAssignDeviceDialog(group);
}
