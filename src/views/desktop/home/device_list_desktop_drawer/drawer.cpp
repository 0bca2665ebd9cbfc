// The drawer itself: its layout, the filters and the list of rows.
#include "views/desktop/home/device_list_desktop_drawer.h"

#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "controllers/home_controller.h"
#include "controllers/qr_code_handler.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "utils/device_type_mapping.h"
#include "views/desktop/home/device_actions.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/device_filter_controls.h"
#include "widgets/home/home_icons.h"
#include "widgets/lists/windowed_rows.h"
#include "widgets/pull_to_refresh_area.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "views/desktop/home/device_list_desktop_drawer/device_row.h"
#include <nlohmann/json.hpp>

namespace
{
// A round action button with a label under it.
QToolButton* drawerCircleAction(HomeIcons::Kind kind, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setFixedSize(42, 42);
    b->setIconSize(QSize(20, 20));
    b->setIcon(HomeIcons::icon(kind, AppThemeExtension::current().accentColor, 20));
    // The radius is half of the 42 pixel side, which makes the square button a circle.
    b->setStyleSheet(QString("QToolButton { background: %1; border-radius: 21px; border: none; }")
                         .arg(cssColor(AppThemeExtension::current().cardBackgroundColor)));
    return b;
}
} // namespace

// The widgets must exist before the rest runs: retranslate() writes to the labels, buttons and
// lists without checking them, and rebuildRows() uses the list area. Without a device controller
// the drawer still builds and shows the empty label.
DeviceListDesktopDrawer::DeviceListDesktopDrawer(PageServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName("DeviceListDesktopDrawer");
    m_devices = m_services.devices;
    m_home = m_services.home;

    auto* outer = new QVBoxLayout(this);
    // The one pixel on the right is left free for the edge line drawn in paintEvent(); the child
    // widgets would cover it otherwise.
    outer->setContentsMargins(0, 0, 1, 0);
    outer->setSpacing(0);
    outer->addWidget(buildTop());
    buildListArea(outer);

    if (m_devices) {
        // A filter change touches both the controls and the list. The controls are reloaded at
        // once, while the rows wait for the next turn of the event loop.
        connect(m_devices, &DeviceController::filtersChanged, this, [this] {
            rebuildFilters();
            scheduleRows();
        });
        connect(m_devices, &DeviceController::devicesVersionChanged, this,
            &DeviceListDesktopDrawer::scheduleRows);
    }
    // A group change reloads only the filter controls; the rows are not rebuilt from here.
    if (GroupController* groups = m_services.groups)
        connect(groups, &GroupController::groupsChanged, this, &DeviceListDesktopDrawer::rebuildFilters);
    retranslate();
    // Called directly and not scheduled, so the list has its content as soon as the constructor
    // returns.
    rebuildRows();
}

QWidget* DeviceListDesktopDrawer::buildTop()
{
    // Set before the add methods run, because they create their widgets as children of m_top.
    m_top = new QWidget(this);
    m_top->setObjectName("listTop");
    // Makes the widget paint the background that retranslate() sets through the #listTop rule.
    m_top->setAttribute(Qt::WA_StyledBackground);
    auto* top = new QVBoxLayout(m_top);
    top->setContentsMargins(14, 14, 14, 14);
    addActions(top);
    auto* line = new QFrame(m_top);
    line->setFixedHeight(1);
    line->setStyleSheet(
        QString("background: %1;").arg(cssColor(AppThemeExtension::current().inputBackgroundColor)));
    top->addWidget(line);

    addLists(top);
    addFilters(top);
    return m_top;
}

void DeviceListDesktopDrawer::addActions(QVBoxLayout* top)
{
    auto* actions = new QHBoxLayout;
    // Button and label are references to the member pointers, so each call fills two members. A
    // stretch goes before each column and one after the last, which spreads the columns evenly.
    auto addAction = [&](QToolButton*& button, QLabel*& label, HomeIcons::Kind kind, const char* name) {
        auto* col = new QVBoxLayout;
        button = drawerCircleAction(kind, m_top);
        button->setObjectName(name);
        label = new QLabel(m_top);
        label->setAlignment(Qt::AlignCenter);
        col->addWidget(button, 0, Qt::AlignHCenter);
        col->addWidget(label);
        actions->addStretch();
        actions->addLayout(col);
    };
    addAction(m_codeAdd, m_codeAddLabel, HomeIcons::Kind::Key, "codeAdd");
    addAction(m_groupManagement, m_groupLabel, HomeIcons::Kind::Table, "groupManagement");
    actions->addStretch();
    top->addLayout(actions);
    connect(m_codeAdd, &QToolButton::clicked, this, &DeviceListDesktopDrawer::_showShareCodeInputDialog);
    connect(m_groupManagement, &QToolButton::clicked, this, [] { Router::toNamed("/group_management"); });
}

void DeviceListDesktopDrawer::addLists(QVBoxLayout* top)
{
    auto* lists = new QHBoxLayout;
    lists->setSpacing(8);
    m_category = new QComboBox(m_top);
    m_category->setObjectName("categoryList");
    m_group = new QComboBox(m_top);
    m_group->setObjectName("groupList");
    for (QComboBox* c : { m_category, m_group }) {
        c->setFixedHeight(30);
        // The ignored width hint keeps a long group name from widening the panel. With equal
        // stretch both lists get half of the row.
        c->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        lists->addWidget(c, 1);
    }
    top->addLayout(lists);
    // activated comes only from a choice by the user, not from setting the index in code. The
    // m_updating test also holds back anything that arrives while rebuildFilters() is loading the
    // lists.
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        if (!m_updating && m_devices)
            DeviceFilterControls::applyCategory(m_devices, m_category, index);
    });
    connect(m_group, &QComboBox::activated, this, [this](int index) {
        if (!m_updating && m_devices)
            DeviceFilterControls::applyGroup(m_devices, m_group, index);
    });
}

// The index i ties three places together: the object name here, the label in retranslate() and the
// type from connectionAt(i). Reordering the buttons means changing all of them.
void DeviceListDesktopDrawer::addFilters(QVBoxLayout* top)
{
    auto* filters = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // Radio buttons with the same parent exclude each other by default, so the three need no
        // button group.
        m_conn[i] = new QRadioButton(m_top);
        m_conn[i]->setObjectName(QStringList { "connAll", "connWifi", "connLte" }[i]);
        m_conn[i]->setLayoutDirection(Qt::RightToLeft); // label before the button
        filters->addWidget(m_conn[i]);
        // clicked isn't sent when code checks a button, so loading the state from the controller
        // doesn't write it back.
        connect(m_conn[i], &QRadioButton::clicked, this, [this, i] {
            if (m_devices)
                m_devices->setFilterConnectionType(DeviceFilterControls::connectionAt(i));
        });
    }
    filters->addStretch();
    m_online = new QCheckBox(m_top);
    m_online->setObjectName("onlineOnly");
    m_onlineLabel = new QLabel(m_top);
    m_onlineLabel->setObjectName("onlineOnlyLabel");
    // A QLabel has no clicked signal, so eventFilter() catches the mouse release to let the text
    // toggle the filter too.
    m_onlineLabel->installEventFilter(this);
    filters->addWidget(m_online);
    filters->addWidget(m_onlineLabel);
    top->addLayout(filters);
    connect(m_online, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_devices)
            m_devices->setFilterOnlineOnly(checked);
    });
}

// The list area and the empty label both take the remaining height. rebuildRows() shows exactly
// one of them at a time.
void DeviceListDesktopDrawer::buildListArea(QVBoxLayout* outer)
{
    m_area = new PullToRefreshArea(this);
    m_area->setObjectName("deviceListArea");
    m_area->setRefreshAction([this]() -> QCoro::Task<void> {
        if (m_devices)
            co_await m_devices->refreshDevices();
    });
    m_rowsHost = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rowsHost);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    // The window of rows is told the height up front, so it must be the same constant that
    // DeviceListRow fixes for itself.
    m_rows = new WindowedRows(m_area, DeviceListRow::kHeight, m_rowsHost);
    m_rowsLayout->addWidget(m_rows);
    // Takes up the spare height, so a short list stays at the top.
    m_rowsLayout->addStretch();
    m_area->setWidget(m_rowsHost);
    outer->addWidget(m_area, 1);
    m_empty = new QLabel(this);
    m_empty->setObjectName("noDevices");
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet("color: grey; font-size: 14px;");
    outer->addWidget(m_empty, 1);
}

// Sets the texts and the theme colours together, both at construction and on a language or palette
// change. It must reload the filters at the end because the category names shown in the list
// depend on the language.
void DeviceListDesktopDrawer::retranslate()
{
    m_codeAddLabel->setText(tr_("code_add"));
    m_groupLabel->setText(tr_("group_management"));
    m_conn[0]->setText(tr_("all"));
    m_conn[1]->setText(tr_("connection_wifi"));
    m_conn[2]->setText(tr_("connection_4g"));
    m_onlineLabel->setText(tr_("filter_online_only"));
    m_empty->setText(tr_("no_devices"));
    const auto& ext = AppThemeExtension::current();
    m_top->setStyleSheet(QString(
        "#listTop { background: %1; } #listTop QLabel, #listTop QRadioButton { color: %2; font-size: 12px; }")
                             .arg(cssColor(ext.headerBackgroundColor), cssColor(ext.headerForegroundColor)));
    rebuildFilters();
}

// Loads the lists and buttons from the controllers. m_updating is raised around the load so that
// the list handlers don't take the refill for a choice by the user.
void DeviceListDesktopDrawer::rebuildFilters()
{
    m_updating = true;
    const DeviceFilterControls controls { m_category, m_group, { m_conn[0], m_conn[1], m_conn[2] },
        m_online };
    controls.load(m_devices, m_services.groups, &_getCategoryDisplayName);
    m_updating = false;
}

// Joins several changes into one rebuild: three signals in the same turn of the event loop start
// one timer and rebuild the rows once. With the drawer as context, the call is dropped if the
// drawer is destroyed first.
void DeviceListDesktopDrawer::scheduleRows()
{
    if (m_rowsPending)
        return;
    m_rowsPending = true;
    QTimer::singleShot(0, this, [this] { rebuildRows(); });
}

void DeviceListDesktopDrawer::rebuildRows()
{
    // Cleared before the work starts, so a change that arrives during the rebuild can schedule
    // another one.
    m_rowsPending = false;
    ++m_rowBuilds;
    // Rows are made from the registry's records as they come into view.
    const QList<int> shown = m_devices ? m_devices->getFilteredDeviceIndices() : QList<int> {};
    m_area->setVisible(!shown.isEmpty());
    m_empty->setVisible(shown.isEmpty());
    QPointer<DeviceListDesktopDrawer> self(this);
    QPointer<DeviceController> registry = m_devices;
    // The builder runs later as well, so it holds its own copy of the indices and guarded
    // pointers. Row number and record number differ: with shown = {0, 4}, row 1 shows record 4.
    m_rows->reset(int(shown.size()), [self, registry, shown](int i, QWidget* host) -> QWidget* {
        // The registry may have shrunk since the indices were taken. With four records left, index
        // 4 is out of range and no row is made.
        if (!registry || shown[i] >= registry->getDevicesForView().size())
            return nullptr;
        // Copied, so the click handler opens the menu for the record this row shows even if the
        // registry changes afterwards.
        const DeviceModel d = registry->getDevicesForView()[shown[i]];
        return new DeviceListRow(
            d,
            [self, d] {
                if (self)
                    self->_showDeviceMenu(d);
            },
            host);
    });
}

QList<QWidget*> DeviceListDesktopDrawer::rows() const
{
    return m_rows->rows();
}

void DeviceListDesktopDrawer::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange) {
        retranslate();
        // Rows store translated text and the alert colour as properties when they are made, so a
        // repaint would not be enough.
        scheduleRows();
    }
    QWidget::changeEvent(e);
}

void DeviceListDesktopDrawer::paintEvent(QPaintEvent*)
{
    // Below a width of 80 neither the background nor the edge line is drawn.
    if (width() < 80)
        return;
    QPainter p(this);
    p.fillRect(rect(), AppTheme::current().scaffoldBackground);
    p.setPen(AppThemeExtension::current().inputBackgroundColor);
    p.drawLine(width() - 1, 0, width() - 1, height());
}

bool DeviceListDesktopDrawer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_onlineLabel && event->type() == QEvent::MouseButtonRelease && m_devices) {
        // The new state is the opposite of the controller's, not of the checkbox's, so the
        // controller remains the source of the value.
        m_devices->setFilterOnlineOnly(!m_devices->filterOnlineOnly());
        // Returning true ends the handling here, and the label doesn't see this release.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString DeviceListDesktopDrawer::_getCategoryDisplayName(const QString& category)
{
    return DeviceFilterControls::categoryDisplayName(category);
}
