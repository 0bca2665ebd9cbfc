/*
 * Lays out the colour-screen multimeter tab: a gradient header with the value card and status bar,
 * a row of action buttons that can be folded into a thin bar, and the chart and list handed in
 * from outside. The constructor builds widgets without data; attach then supplies the core and
 * refresh fills in the texts. Clicks go to the measuring panel or its core, and the handlers that
 * use m_core check it first. Buttons are stored by key in m_buttons, which is how the pause button
 * is found again when its state changes.
 */
#include "views/desktop/panels/multimeter/multimeter_colorscreen_tab.h"

#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/multimeter_measurement.h"
#include "platform/router.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/multimeter/multimeter_gear_dialog.h"
#include "widgets/app_theme.h"
#include "widgets/net_info_dialog.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_card.h"
#include "widgets/panel/panel_family.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

using Multimeter::Model;

const QString kWhite80 = QStringLiteral("rgba(255,255,255,0.8)");

// An icon over a small text, both in the item's colour.
QWidget* statusItem(QWidget* parent, QLabel** icon, QLabel** text)
{
    // Both labels are handed back through the out-parameters so the caller can change them later;
    // the item is their parent and deletes them.
    auto* item = new QWidget(parent);
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    *icon = new QLabel(item);
    *text = new QLabel(item);
    (*icon)->setAlignment(Qt::AlignCenter);
    (*text)->setAlignment(Qt::AlignCenter);
    (*icon)->setStyleSheet(QStringLiteral("font-size: 14px;"));
    (*text)->setStyleSheet(QStringLiteral("font-size: 11px;"));
    column->addWidget(*icon);
    column->addWidget(*text);
    return item;
}

}

// Takes over chartAndList, which buildThirdRow places under the tool buttons. The core isn't known
// yet at this point, so nothing built here may read m_core before a click.
MultimeterColorscreenTab::MultimeterColorscreenTab(
    MeasuringPanelView& panel, QWidget* chartAndList, QWidget* parent)
    : PanelCardsView(parent)
    , m_panel(panel)
{
    setObjectName(QStringLiteral("multimeterColorscreenTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildFirstRow());
    column->addWidget(buildSecondRow());
    column->addWidget(buildShowBar());
    // The one row with a stretch factor, so the chart and list take the spare height while the
    // rows above keep theirs.
    column->addWidget(buildThirdRow(chartAndList), 1);
    // Starts with the button panel open and its replacement hidden, until refresh applies the
    // stored setting.
    m_showBar->hide();
}

MultimeterColorscreenTab::~MultimeterColorscreenTab() = default;

// Keeps a plain pointer to the core, which therefore has to outlive its use here. The registry
// entry is looked up once, by the device id known at this moment. Without a device or a device
// controller it isn't set here, and while it is empty refreshStatus and the network button read
// the core's device.
void MultimeterColorscreenTab::attach(MeasuringPanelBase& core)
{
    m_core = &core;
    if (core.device())
        if (DeviceController* devices = m_panel.services().devices)
            m_deviceRx = devices->getDeviceRx(core.device()->deviceId);
}

QWidget* MultimeterColorscreenTab::buildFirstRow()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("colourHeader"));
    // A sheet on the frame reaches its descendants, so labels and buttons placed in the header are
    // white and transparent unless they set their own colours. Other sheets in this class, and
    // those in the refresh code, name colourHeader in their selectors, so the object name has to
    // stay the same in all of them.
    header->setStyleSheet(
        QStringLiteral("#colourHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, "
                       "stop:1 %2); }"
                       "#colourHeader QLabel { color: white; background: transparent; }"
                       "#colourHeader QPushButton { color: white; background: transparent; border: none; }")
            .arg(cssColor(ext.gradientStartColor), cssColor(ext.gradientEndColor)));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(16, 8, 16, 0);
    column->setSpacing(6);
    column->addWidget(buildTopBar(header));

    auto* groupRow = new QHBoxLayout();
    groupRow->setSpacing(8);
    m_group = new QLabel(header);
    m_group->setObjectName(QStringLiteral("groupChip"));
    m_group->setStyleSheet(QStringLiteral("#groupChip { background: rgba(255,255,255,0.25); border-radius: "
                                          "8px; padding: 1px 8px; font-size: 12px; }"));
    m_address = new QLabel(header);
    m_address->setObjectName(QStringLiteral("address"));
    m_address->setStyleSheet(QStringLiteral("font-size: 12px;"));
    // With an ignored width hint a long address can't force the window wider; it gets the room
    // left beside the group chip.
    m_address->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    groupRow->addWidget(m_group);
    groupRow->addWidget(m_address, 1);
    column->addLayout(groupRow);

    // Equal stretches on both sides keep the fixed-width card in the middle.
    auto* cardRow = new QHBoxLayout();
    cardRow->addStretch(1);
    cardRow->addWidget(buildValueCard(header));
    cardRow->addStretch(1);
    column->addLayout(cardRow);

    m_transform = new QLabel(header);
    m_transform->setObjectName(QStringLiteral("transformLine"));
    m_transform->setAlignment(Qt::AlignCenter);
    m_transform->setStyleSheet(QStringLiteral("font-size: 16px;"));
    // Hidden from the start because the gap below is shown; refresh keeps the two opposite.
    m_transform->hide();
    column->addWidget(m_transform);
    // A blank 8 high stands in the line's place while it has no text.
    m_transformGap = new QWidget(header);
    m_transformGap->setObjectName(QStringLiteral("transformGap"));
    m_transformGap->setFixedHeight(8);
    column->addWidget(m_transformGap);
    column->addWidget(buildStatusBar(header));
    return header;
}

// Back button, titles and cloud button in one row. The line break in the button texts puts the
// symbol above the words.
QWidget* MultimeterColorscreenTab::buildTopBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* back = new QPushButton(QStringLiteral("←\n") + tr_("return_to_home"), bar);
    back->setObjectName(QStringLiteral("returnToHome"));
    back->setCursor(Qt::PointingHandCursor);
    connect(back, &QPushButton::clicked, this, [] { Router::back(); });
    row->addWidget(back);

    auto* titles = new QVBoxLayout();
    titles->setSpacing(0);
    auto* title = new QLabel(tr_("color_multimeter"), bar);
    title->setObjectName(QStringLiteral("colourTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    // The ignored width and the stretch of the title column make the title fit between the two
    // buttons instead of pushing them apart.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_deviceId = new QLabel(bar);
    m_deviceId->setObjectName(QStringLiteral("colourDeviceId"));
    m_deviceId->setAlignment(Qt::AlignCenter);
    m_deviceId->setStyleSheet(QStringLiteral("#colourHeader #colourDeviceId { color: rgba(255,255,255,0.7); "
                                             "font-size: 12px; }"));
    titles->addWidget(title);
    titles->addWidget(m_deviceId);
    row->addLayout(titles, 1);

    auto* cloud = new QPushButton(QStringLiteral("☁\n") + tr_("cloud_data"), bar);
    cloud->setObjectName(QStringLiteral("cloudData"));
    cloud->setCursor(Qt::PointingHandCursor);
    connect(cloud, &QPushButton::clicked, this, [this] {
        const PanelFamily& f = m_panel.family();
        // Evaluated at the click, since attach runs after the button is made. A family need not
        // supply makeCloudDataPage; without it, or without a device, the click does nothing.
        if (m_core && m_core->device() && f.makeCloudDataPage)
            m_panel.pushPage(f.makeCloudDataPage(*m_core->device(), m_panel.services(), nullptr));
    });
    row->addWidget(cloud);
    m_buttons.insert(QStringLiteral("cloud_data"), cloud);
    return bar;
}

// Puts two areas in one card, one for a reading and one for its absence; refreshCard shows exactly
// one of them.
QWidget* MultimeterColorscreenTab::buildValueCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("colourValueCard"));
    // The fixed size keeps the header from jumping when the areas swap. After the margins, 276 by
    // 104 is left for the content.
    card->setFixedSize(300, 120);
    card->setStyleSheet(
        QStringLiteral("#colourValueCard { background: rgba(255,255,255,0.18); border-radius: 12px; }"));
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(12, 8, 12, 8);

    m_valueArea = new QWidget(card);
    auto* column = new QVBoxLayout(m_valueArea);
    column->setContentsMargins(0, 0, 0, 0);
    // Gets its colour and font size in refreshCard, as the colour depends on the limits.
    m_value = new QLabel(m_valueArea);
    m_value->setObjectName(QStringLiteral("colourValue"));
    m_value->setAlignment(Qt::AlignCenter);
    column->addWidget(m_value, 1);
    auto* bottom = new QHBoxLayout();
    m_gear = new QLabel(m_valueArea);
    m_gear->setObjectName(QStringLiteral("colourGear"));
    m_gear->setAlignment(Qt::AlignCenter);
    m_gear->setStyleSheet(
        QStringLiteral("#colourHeader #colourGear { color: %1; font-size: 14px; }").arg(kWhite80));
    bottom->addWidget(m_gear, 1);
    auto* limits = new QVBoxLayout();
    limits->setSpacing(0);
    m_upper = new QLabel(m_valueArea);
    m_upper->setObjectName(QStringLiteral("upperLimit"));
    m_lower = new QLabel(m_valueArea);
    m_lower->setObjectName(QStringLiteral("lowerLimit"));
    for (QLabel* l : { m_upper, m_lower }) {
        l->setAlignment(Qt::AlignCenter);
        limits->addWidget(l);
    }
    bottom->addLayout(limits, 1);
    column->addLayout(bottom);
    stack->addWidget(m_valueArea);

    // Without a reading: the title over "no_data", in the page background colour.
    m_emptyArea = new QWidget(card);
    auto* empty = new QVBoxLayout(m_emptyArea);
    const QString background = cssColor(AppTheme::current().scaffoldBackground);
    // Each key gives both the text and the object name, and the name goes into the label's own
    // rule: "no_data" becomes empty_no_data, matched by #empty_no_data.
    for (const char* key : { "measurement_gear", "no_data" }) {
        auto* l = new QLabel(tr_(key), m_emptyArea);
        l->setObjectName(QStringLiteral("empty_") + QLatin1String(key));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("#colourHeader #%1 { color: %2; font-size: 16px; }")
                             .arg(l->objectName(), background));
        empty->addWidget(l);
    }
    stack->addWidget(m_emptyArea);
    // Until refreshCard finds a multimeter reading, the card shows the empty area.
    m_valueArea->hide();
    return card;
}

// Builds the items that refreshStatus fills: link, gear, alerts, sampling interval, battery,
// network and time. The symbols of the gear, alert and interval items are fixed here, while those
// of the link and battery follow the device.
QWidget* MultimeterColorscreenTab::buildStatusBar(QWidget* parent)
{
    auto* band = new QFrame(parent);
    band->setObjectName(QStringLiteral("colourStatus"));
    band->setStyleSheet(
        QStringLiteral("#colourStatus { background: rgba(255,255,255,0.15); border-radius: 8px; }"));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(18);
    // Reused for three items: every statusItem call that receives it overwrites it, so each symbol
    // must be set before the next call.
    QLabel* icon = nullptr;
    row->addWidget(statusItem(band, &m_linkIcon, &m_linkText));
    m_linkIcon->setObjectName(QStringLiteral("linkIcon"));
    row->addWidget(statusItem(band, &icon, &m_gearItem));
    icon->setText(QStringLiteral("⛁"));
    row->addWidget(statusItem(band, &icon, &m_alertItem));
    icon->setText(QStringLiteral("✉"));
    row->addWidget(statusItem(band, &icon, &m_intervalItem));
    icon->setText(QStringLiteral("⏱"));
    m_batteryItem = statusItem(band, &m_batteryGlyph, &m_batteryText);
    m_batteryItem->setObjectName(QStringLiteral("batteryItem"));
    // Stays hidden until refreshStatus gets battery data for the device.
    m_batteryItem->hide();
    row->addWidget(m_batteryItem);

    m_network = new QPushButton(band);
    m_network->setObjectName(QStringLiteral("networkInfo"));
    m_network->setCursor(Qt::PointingHandCursor);
    m_network->setStyleSheet(QStringLiteral("font-size: 11px;"));
    connect(m_network, &QPushButton::clicked, this, [this] {
        // Looks the device up at each click, the registry's copy first and the core's after it;
        // with neither, no dialog opens. The pointer isn't kept after the click.
        const DeviceModel* d
            = m_deviceRx ? &m_deviceRx->value() : (m_core && m_core->device() ? &*m_core->device() : nullptr);
        if (d)
            showNetInfoDialog(window(), d->deviceId, d->deviceName, m_panel.services().mqtt);
    });
    row->addWidget(m_network);
    // Pushes the reading time to the right edge.
    row->addStretch(1);
    m_time = new QLabel(band);
    m_time->setObjectName(QStringLiteral("readingTime"));
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_time->setStyleSheet(QStringLiteral("font-size: 11px;"));
    row->addWidget(m_time);
    return band;
}

// The key does three jobs: translation key, object name and index in m_buttons. Renaming one here
// also means changing the places that look it up, such as refreshPauseButton with
// "pause_measurement".
QPushButton* MultimeterColorscreenTab::buildActionButton(
    const QString& key, std::function<void()> action, QWidget* parent)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* b = new QPushButton(tr_(key), parent);
    // Named as the template's buttons, so one walk of the panels finds both.
    b->setObjectName(key);
    // The radius of 17 in the sheet is about half the height of 35, which gives the button round
    // ends; change the two together.
    b->setFixedSize(140, 35);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 17px; font-size: 13px; }")
            .arg(cssColor(ext.headerBackgroundColor), cssColor(ext.headerForegroundColor)));
    // With the tab as context object, the connection ends when the tab is destroyed, so the action
    // can't run on a deleted tab.
    connect(b, &QPushButton::clicked, this, std::move(action));
    m_buttons.insert(key, b);
    return b;
}

// Builds the panel of action buttons: the fold button on top, then two columns of three with the
// round gear button between them.
QWidget* MultimeterColorscreenTab::buildSecondRow()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    m_secondRow = new QWidget(this);
    m_secondRow->setObjectName(QStringLiteral("buttonPanel"));
    auto* column = new QVBoxLayout(m_secondRow);
    column->setContentsMargins(16, 4, 16, 8);
    column->setSpacing(4);
    auto* hide = new QPushButton(QStringLiteral("⌨ ") + tr_("hide_button_panel"), m_secondRow);
    hide->setObjectName(QStringLiteral("hideButtonPanel"));
    hide->setFlat(true);
    hide->setCursor(Qt::PointingHandCursor);
    hide->setStyleSheet(
        QStringLiteral("color: %1; font-size: 13px;").arg(cssColorAlpha(ext.accentColor, 0.7)));
    // Goes through the setting instead of hiding the row directly, so the choice is held with the
    // device settings and refresh shows the matching widget.
    connect(hide, &QPushButton::clicked, this, [this] { setButtonPanelHidden(true); });
    m_buttons.insert(QStringLiteral("hide_button_panel"), hide);
    column->addWidget(hide, 0, Qt::AlignHCenter);

    auto* groups = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    auto* right = new QVBoxLayout();
    left->setSpacing(6);
    right->setSpacing(6);
    // The actions below reach the core through m_panel when clicked, not through m_core, so they
    // can be wired before attach has run.
    left->addWidget(buildActionButton(
        QStringLiteral("clear_local_data"), [this] { m_panel.core().clearLocalData(); }, m_secondRow));
    left->addWidget(buildActionButton(
        QStringLiteral("device_notification_settings"), [this] { m_panel.core().openNotificationSettings(); },
        m_secondRow));
    left->addWidget(buildActionButton(
        QStringLiteral("set_sampling_rate"), [this] { m_panel.showAcquisitionFrequencySettings(); },
        m_secondRow));
    right->addWidget(buildActionButton(
        QStringLiteral("pause_measurement"), [this] { m_panel.core().togglePause(); }, m_secondRow));
    right->addWidget(buildActionButton(
        QStringLiteral("mark_measurement"), [this] { m_panel.markMeasurement(); }, m_secondRow));
    right->addWidget(buildActionButton(
        QStringLiteral("other_settings"), [this] { m_panel.openOtherSettings(); }, m_secondRow));

    auto* gear = new QPushButton(m_secondRow);
    gear->setObjectName(QStringLiteral("shiftGear"));
    // A square of 60 with a radius of 30 in the sheet is drawn as a circle.
    gear->setFixedSize(60, 60);
    gear->setCursor(Qt::PointingHandCursor);
    // No padding: the button's own 16 a side would leave the circle's name
    // a third of its width.
    gear->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 30px; "
                                       "font-size: 11px; padding: 0px; }")
                            .arg(cssColor(ext.headerBackgroundColor), cssColor(ext.headerForegroundColor)));
    // A name wider than the circle's middle goes on two lines: at a blank,
    // or, in a script without blanks, between its halves.
    QString label = tr_("shift_gear");
    QFont face = gear->font();
    // Must equal the font size in the sheet above, or the width is measured for a different text
    // size than the one drawn.
    face.setPixelSize(11);
    if (QFontMetrics(face).horizontalAdvance(label) > 50) {
        // A name such as "Shift Gear" has its blank at 5 and becomes "Shift" over "Gear"; just the
        // first blank is replaced, so further words stay on the second line. A blank at 0 would
        // leave the first line empty, so that case is split by length instead. Four characters
        // without a blank split after the second, and a single character is left whole.
        const int blank = label.indexOf(QLatin1Char(' '));
        if (blank > 0)
            label.replace(blank, 1, QLatin1Char('\n'));
        else if (label.size() > 1)
            label.insert(label.size() / 2, QLatin1Char('\n'));
    }
    gear->setText(label);
    connect(gear, &QPushButton::clicked, this, &MultimeterColorscreenTab::showShiftGearDialog);
    m_buttons.insert(QStringLiteral("shift_gear"), gear);

    groups->addStretch(1);
    groups->addLayout(left);
    groups->addStretch(1);
    groups->addWidget(gear, 0, Qt::AlignCenter);
    groups->addStretch(1);
    groups->addLayout(right);
    groups->addStretch(1);
    column->addLayout(groups);
    return m_secondRow;
}

// The thin bar that takes the button panel's place while it is folded away. Its button clears the
// same setting that the fold button sets.
QWidget* MultimeterColorscreenTab::buildShowBar()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    m_showBar = new QWidget(this);
    m_showBar->setObjectName(QStringLiteral("showButtonPanelBar"));
    m_showBar->setFixedHeight(40);
    auto* row = new QHBoxLayout(m_showBar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* show = new QPushButton(QStringLiteral("⌨ ") + tr_("show_button_panel"), m_showBar);
    show->setObjectName(QStringLiteral("showButtonPanel"));
    show->setFlat(true);
    show->setCursor(Qt::PointingHandCursor);
    show->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(cssColor(ext.accentColor)));
    connect(show, &QPushButton::clicked, this, [this] { setButtonPanelHidden(false); });
    m_buttons.insert(QStringLiteral("show_button_panel"), show);
    row->addWidget(show, 0, Qt::AlignCenter);
    return m_showBar;
}

// Places the file and save buttons above the chart and list. chartAndList must not be null, as it
// is used without a check.
QWidget* MultimeterColorscreenTab::buildThirdRow(QWidget* chartAndList)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(0);
    auto* tools = new QHBoxLayout();
    tools->setContentsMargins(16, 0, 16, 0);
    // Shared by both tool buttons; the hover background is the accent colour at a tenth of its
    // strength.
    const QString style = QStringLiteral(
        "QPushButton { color: %1; font-size: 18px; border: none; background: transparent; padding: 0; }"
        "QPushButton:hover { background: %2; border-radius: 6px; }")
                              .arg(cssColor(ext.accentColor), cssColorAlpha(ext.accentColor, 0.1));
    auto* files = new QPushButton(QStringLiteral("📂"), area);
    files->setObjectName(QStringLiteral("file_list"));
    files->setToolTip(tr_("file_list"));
    files->setStyleSheet(style);
    connect(files, &QPushButton::clicked, this, [this] { m_panel.showFileList(); });
    auto* save = new QPushButton(QStringLiteral("💾"), area);
    save->setObjectName(QStringLiteral("save_to_file"));
    save->setToolTip(tr_("save_to_file"));
    save->setStyleSheet(style);
    connect(save, &QPushButton::clicked, this, [this] { m_panel.saveToFile(); });
    for (QPushButton* b : { files, save })
        b->setFixedSize(40, 34);
    m_buttons.insert(QStringLiteral("file_list"), files);
    m_buttons.insert(QStringLiteral("save_to_file"), save);
    tools->addWidget(files);
    tools->addWidget(save);
    tools->addStretch(1);
    column->addLayout(tools);
    // From here on the area owns the widget, so it is deleted together with the tab.
    chartAndList->setParent(area);
    column->addWidget(chartAndList, 1);
    return area;
}

// Changes the stored setting and leaves the widgets alone; refresh reads the setting and switches
// them. Does nothing before attach or once the core is closed.
void MultimeterColorscreenTab::setButtonPanelHidden(bool hidden)
{
    if (!m_core || m_core->isClosed())
        return;
    // Works on a copy of all settings with one field changed, because applySettings takes the
    // whole set; starting from a fresh object would lose the other values.
    DeviceSettings s = m_core->settings();
    s.hideButtonPanel = hidden;
    m_panel.applySettings(s);
}

void MultimeterColorscreenTab::showShiftGearDialog()
{
    // The order matters: the device is read only after the core is known to exist, and the control
    // right is checked last, so that check isn't made when there is no device to control.
    if (!m_core || !m_core->device() || !m_core->checkControlRight())
        return;
    // The dialog starts from the gear the core has at this moment.
    auto* dialog = new MultimeterGearDialog(Model::ColourScreen, m_core->device()->deviceId,
        Multimeter::currentGear(*m_core), window(), m_panel.services());
    // open() returns at once and no pointer is kept, so the dialog has to delete itself when it is
    // closed; otherwise each use would leave one behind until the window goes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
