/*
 * Builds the phone page of a signal source and keeps it current as a view over
 * SignalSourceController: buttons and sliders call the controller, and its changed and
 * historyChanged signals lead back into refresh and refreshHistory. One private constructor serves
 * two uses told apart by m_owned: a page that owns, starts and closes its controller, and a tab
 * over a controller run elsewhere. The build functions create the widgets and fill m_values,
 * m_sliders and m_buttons, which applyTheme and the refresh functions use without null checks, so
 * building comes first. The status band can also follow a DeviceRx taken from the device registry.
 */
#include "views/mobile/panels/signal_source/signal_source_panel_mobile_page.h"

#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "views/mobile/panels/signal_source/signal_source_step_mobile_sheet.h"
#include "widgets/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/icons.h"
#include "widgets/net_info_dialog.h"
#include "widgets/panel/mobile_header_look.h"
#include "widgets/panel/panel_action_row.h"
#include "widgets/panel/signal_source_view_parts.h"
#include "widgets/phone_slider.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using Quantity = SignalSourceController::Quantity;

namespace
{

// Index into both m_values and m_sliders, which must stay in step. Whatever is not Voltage lands
// on 1, so a further quantity would need a larger array and a case of its own.
int slot(Quantity q)
{
    return q == Quantity::Voltage ? 0 : 1;
}

// Fixed notation keeps the trailing zero, so 5 reads "5.0" and the text does not change its number
// of decimals as the value moves.
QString oneDecimal(double v)
{
    return QString::number(v, 'f', 1);
}

// The header's buttons in white: the six actions on white at 25 % over the
// gradient, as the signal source's tool buttons are; the ±0.1 buttons, which
// stand on their panel's own tint, on black at 25 % so that white still reads.
QString toolButtonSheet(bool onPanel)
{
    // The two numeric arg calls fill %1 and %2 in turn, then the two-string overload fills %3 and
    // %4 together. Alpha 64 of 255 is the 25 % at rest; pressed, the buttons go to 102 (40 %) on a
    // panel and 90 (about 35 %) elsewhere.
    return QStringLiteral("QPushButton { background: %3; color: white; border: none;"
                          " border-radius: %1px; font-size: %2px; padding: 0 4px; }"
                          " QPushButton:pressed { background: %4; }")
        .arg(ScreenUtil::hPx(8))
        .arg(ScreenUtil::spPx(12))
        .arg(onPanel ? QStringLiteral("rgba(0,0,0,64)") : QStringLiteral("rgba(255,255,255,64)"),
            onPanel ? QStringLiteral("rgba(0,0,0,102)") : QStringLiteral("rgba(255,255,255,90)"));
}

QString sliderSheet()
{
    // The handle's margin of -7 reaches past the 4 px groove on both sides: 4 + 7 + 7 = 18 px
    // high, equal to its width, and a radius of 9 makes it a circle. Change one of these numbers
    // and the others must follow.
    return QStringLiteral(
        "QSlider::groove:horizontal { height: 4px; background: rgba(255,255,255,77); border-radius: 2px; }"
        " QSlider::sub-page:horizontal { background: white; border-radius: 2px; }"
        " QSlider::handle:horizontal { background: white; width: 18px; margin: -7px 0; border-radius: 9px; "
        "}");
}

}

// The controller is created while the arguments are evaluated, before this widget exists, so it
// cannot be given the page as parent here. The target constructor does that once the QWidget base
// is ready.
SignalSourcePanelMobilePage::SignalSourcePanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : SignalSourcePanelMobilePage(
        new SignalSourceController(device, SignalSourceController::g4Options(), nullptr), true, parent,
        services)
{
}

// Only the address is kept. The caller's controller must stay alive as long as the page is in use,
// and the page neither starts nor closes it.
SignalSourcePanelMobilePage::SignalSourcePanelMobilePage(
    SignalSourceController& h5Controller, QWidget* parent, const PageServices& services)
    : SignalSourcePanelMobilePage(&h5Controller, false, parent, services)
{
}

// The order matters: widgets first, then the connections, then the theme, and only then the
// controller's start, so that a signal sent during the start finds finished widgets and a
// connected slot.
SignalSourcePanelMobilePage::SignalSourcePanelMobilePage(
    SignalSourceController* controller, bool owned, QWidget* parent, const PageServices& services)
    : QWidget(parent)
    , m_controller(controller)
    , m_services(services)
    , m_owned(owned)
{
    // As a child the controller is deleted by the QWidget base destructor, which runs after this
    // class's own destructor has closed it.
    if (owned)
        m_controller->setParent(this);
    // A controller without a device gives an empty model here; it serves only for the registry
    // lookup below. The later refreshes ask the controller for the device again.
    const DeviceModel device = m_controller->device().value_or(DeviceModel {});
    setObjectName(QStringLiteral("SignalSourcePanelMobilePage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("signalSourceScroll"));
    // The content takes the viewport's width, which goes with the horizontal scroll bar being off:
    // the page scrolls down only.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("signalSourceContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildFirstRow(content));
    column->addWidget(buildHistory(content));
    // The stretch takes up spare height on a tall screen, so the header and the history keep to
    // the top.
    column->addStretch(1);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll);

    connect(m_controller, &SignalSourceController::changed, this, &SignalSourcePanelMobilePage::refresh);
    connect(m_controller, &SignalSourceController::historyChanged, this,
        &SignalSourcePanelMobilePage::refreshHistory);
    if (DeviceController* devices = m_services.devices) {
        // The shared pointer is kept as a member so that the object outlives this block;
        // refreshStatus reads its value on later refreshes.
        m_deviceRx = devices->getDeviceRx(device.deviceId);
        connect(m_deviceRx.get(), &DeviceRx::changed, this, &SignalSourcePanelMobilePage::refreshStatus);
    }
    // Must come before refresh: it sets the category to a general text, which refreshStatus then
    // replaces with the one from the status.
    applyTheme();
    // The H5's controller lives with its page, started there.
    if (m_owned)
        m_controller->start();
    // Filled by hand and not left to the signals, since a tab's controller was started earlier and
    // may have nothing new to report.
    refresh();
    refreshHistory();
}

// An owned controller is closed while it and the page's widgets still exist, so a signal it sends
// on closing can still be handled. The children are deleted afterwards by the base class.
SignalSourcePanelMobilePage::~SignalSourcePanelMobilePage()
{
    if (m_owned)
        m_controller->close();
}

// Builds the header from top to bottom. The parts of m_identity are set by the MobileHeaderLook
// builders, so they may be used only after those calls.
QWidget* SignalSourcePanelMobilePage::buildFirstRow(QWidget* parent)
{
    m_firstRow = new QFrame(parent);
    m_firstRow->setObjectName(QStringLiteral("mobileFirstRow"));
    auto* column = new QVBoxLayout(m_firstRow);
    column->setContentsMargins(
        ScreenUtil::wPx(12), ScreenUtil::hPx(8), ScreenUtil::wPx(12), ScreenUtil::hPx(8));
    column->setSpacing(ScreenUtil::hPx(8));
    column->addWidget(MobileHeaderLook::buildTopBar(m_firstRow, m_identity));
    // Registered beside the actions so that button() finds it. applyTheme casts this entry back to
    // QToolButton, so the key must go on naming a button of that type.
    m_buttons.insert(QStringLiteral("back_to_home"), m_identity.back);
    column->addWidget(MobileHeaderLook::buildGroupRow(m_firstRow, m_identity));
    // The colour-screen multimeter's group chip and address read as its
    // multimeter tab's: 12 units.
    if (!m_owned) {
        // The casts bring two different label classes to one pointer type, without which the
        // braced list has no common element type.
        for (QLabel* label :
            { static_cast<QLabel*>(m_identity.group), static_cast<QLabel*>(m_identity.address) })
            label->setStyleSheet(QStringLiteral("font-size: %1px;").arg(ScreenUtil::spPx(12)));
    }

    column->addWidget(buildControlBlock(m_firstRow));
    column->addWidget(buildValuePanel(Quantity::Voltage, m_firstRow));
    column->addWidget(buildValuePanel(Quantity::Current, m_firstRow));

    m_expiry = MobileHeaderLook::buildShareLine(m_firstRow);
    column->addWidget(m_expiry);
    column->addWidget(buildStatusBar(m_firstRow));
    return m_firstRow;
}

// Two rows of three: the output to its ends, the query, then the step, the
// stored setting and the other settings (not built yet: it says so).
QWidget* SignalSourcePanelMobilePage::buildControlBlock(QWidget* parent)
{
    // Each row of the table below drives one button. The key is at once the object name, the key
    // in m_buttons and the translation key that applyTheme looks up, so a renamed key must change
    // in applyTheme's list as well.
    auto* block = new QWidget(parent);
    auto* grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(ScreenUtil::wPx(8));
    grid->setVerticalSpacing(ScreenUtil::hPx(8));
    const struct {
        const char* key;
        const char* icon;
        std::function<void()> run;
    } actions[] = {
        { "all_min", "⬇", [this] { m_controller->setAll(false); } },
        { "all_max", "⬆", [this] { m_controller->setAll(true); } },
        { "query_params", "⌕", [this] { m_controller->queryParams(); } },
        { "set_step", "⇅", [this] { showSetStepBottomSheet(); } },
        { "save_params", "⎙", [this] { m_controller->saveParams(); } },
        { "other_settings", "⚙", [] { ToastUtil::showInfo(tr_("function_under_development")); } },
    };
    // Counts the buttons placed, not the table's rows, so a skipped action leaves no hole. Index 4
    // goes to row 4 / 3 = 1, column 4 % 3 = 1.
    int i = 0;
    for (const auto& a : actions) {
        // The H5's tab has no settings of its own.
        if (!m_owned && QLatin1String(a.key) == QLatin1String("other_settings"))
            continue;
        auto* b = new QPushButton(block);
        const QString key = QString::fromLatin1(a.key);
        b->setObjectName(key);
        // The glyph is stored on the button because the icon is drawn in applyTheme, which reads
        // it back each time it runs.
        b->setProperty("glyph", QString::fromUtf8(a.icon));
        b->setFixedHeight(ScreenUtil::hPx(36));
        b->setMinimumWidth(0);
        // With the width hint ignored and no minimum width, the equal column stretches alone set
        // the widths; a long translation cannot widen its column.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setCursor(Qt::PointingHandCursor);
        // The connection keeps its own copy of the function, so it still works after the local
        // table is gone.
        connect(b, &QPushButton::clicked, this, a.run);
        m_buttons.insert(key, b);
        grid->addWidget(b, i / 3, i % 3);
        ++i;
    }
    // All three columns get the same share, also in the tab, where five actions leave the last
    // cell empty.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    return block;
}

// One builder for both quantities. The names derived from the quantity are also the selectors in
// applyTheme's style sheet ("#voltagePanel", "#currentValue") and the keys of the two small
// buttons, so they must change together.
QWidget* SignalSourcePanelMobilePage::buildValuePanel(Quantity q, QWidget* parent)
{
    const bool volts = q == Quantity::Voltage;
    const QString name = volts ? QStringLiteral("voltage") : QStringLiteral("current");
    const QString unit = volts ? QStringLiteral("V") : QStringLiteral("mA");
    auto* panel = new QFrame(parent);
    panel->setObjectName(name + QStringLiteral("Panel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(
        ScreenUtil::wPx(12), ScreenUtil::hPx(8), ScreenUtil::wPx(12), ScreenUtil::hPx(8));
    column->setSpacing(ScreenUtil::hPx(4));
    auto* row = new QHBoxLayout;
    row->setSpacing(ScreenUtil::wPx(8));
    // A reference to the array element, so the assignment below sets the member itself and refresh
    // can find the label.
    QLabel*& value = m_values[slot(q)];
    value = new QLabel(panel);
    value->setObjectName(name + QStringLiteral("Value"));
    row->addWidget(value, 1);
    // The sign of delta picks the key, the label and the direction: for the voltage, -1 gives the
    // key "voltage-0.1", the text "-0.1V" and nudge(q, -1).
    for (const int delta : { -1, 1 }) {
        const QString key = name + (delta < 0 ? QStringLiteral("-0.1") : QStringLiteral("+0.1"));
        auto* b
            = new QPushButton((delta < 0 ? QStringLiteral("-0.1") : QStringLiteral("+0.1")) + unit, panel);
        b->setObjectName(key);
        // The G4's buttons are 32 high, the colour-screen multimeter's 28.
        b->setFixedHeight(ScreenUtil::hPx(m_owned ? 32 : kSignalSourceSmallButtonHeight));
        b->setMinimumWidth(ScreenUtil::wPx(64));
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, q, delta] { m_controller->nudge(q, delta); });
        m_buttons.insert(key, b);
        row->addWidget(b);
    }
    column->addLayout(row);
    QSlider*& slider = m_sliders[slot(q)];
    slider = new QSlider(Qt::Horizontal, panel);
    makePhoneSlider(slider);
    slider->setObjectName(name + QStringLiteral("Slider"));
    // QSlider holds whole numbers only, so its unit is a tenth: position 125 stands for 12.5. The
    // drag and release callbacks hand these tenths on unchanged.
    slider->setRange(0, SignalSourceController::maxTenths(q));
    // A page step moves by one tenth as well, in place of Qt's default of ten, which would be a
    // whole volt or milliampere.
    slider->setPageStep(1);
    // connectDragRelease gets the controller's drag and release as callbacks that return its
    // answer, and refresh as the way to restore the thumb from the controller's value.
    slider->setMinimumHeight(ScreenUtil::hPx(28));
    // A value the guard holds puts the slider back.
    connectDragRelease(
        slider, this, [this, q](int t) { return m_controller->drag(q, t); },
        [this, q](int t) { return m_controller->release(q, t); }, [this] { refresh(); });
    column->addWidget(slider);
    return panel;
}

QWidget* SignalSourcePanelMobilePage::buildStatusBar(QWidget* parent)
{
    auto* band = new QFrame(parent);
    band->setObjectName(QStringLiteral("statusBand"));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(ScreenUtil::wPx(8), ScreenUtil::hPx(6), ScreenUtil::wPx(8), ScreenUtil::hPx(6));
    row->setSpacing(ScreenUtil::wPx(10));
    // Adds one column of a glyph over its text to the band and hands both labels out through the
    // reference parameters, so the caller decides whether they end up in members or in a local.
    const auto item = [band, row](QLabel*& glyph, QLabel*& text, const QString& glyphText) {
        auto* box = new QWidget(band);
        auto* c = new QVBoxLayout(box);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(ScreenUtil::hPx(2));
        glyph = new QLabel(glyphText, box);
        glyph->setAlignment(Qt::AlignCenter);
        text = new QLabel(box);
        text->setAlignment(Qt::AlignCenter);
        c->addWidget(glyph);
        c->addWidget(text);
        row->addWidget(box);
    };
    // The link's glyph starts empty; showLink fills it in refreshStatus, since it depends on the
    // status.
    item(m_linkGlyph, m_linkText, QString());
    m_linkText->setObjectName(QStringLiteral("statusItem0"));
    // A local is enough: this glyph is styled once here and not touched by the refreshes, and the
    // band's widget tree owns it.
    QLabel* categoryGlyph = nullptr;
    // The G4's category mark; the colour-screen multimeter names its
    // function with a power mark, as on the desktop.
    item(categoryGlyph, m_category, m_owned ? QStringLiteral("⧉") : QStringLiteral("⚡"));
    categoryGlyph->setObjectName(QStringLiteral("statusGlyph1"));
    m_category->setObjectName(QStringLiteral("statusItem1"));
    categoryGlyph->setStyleSheet(QStringLiteral("color: white; font-size: %1px;").arg(ScreenUtil::spPx(18)));
    // Keeps the link and the category on the left and pushes the badge and the time to the right
    // edge.
    row->addStretch(1);
    m_badge = MobileHeaderLook::iconOverTextButton(band, QStringLiteral("connectionBadge"));
    // The device is read at the click and not captured now, so the dialog gets the controller's
    // current id and name. Without a device the click does nothing.
    connect(m_badge, &QToolButton::clicked, this, [this] {
        if (const auto& device = m_controller->device())
            showNetInfoDialog(window(), device->deviceId, device->deviceName, m_services.mqtt);
    });
    row->addWidget(m_badge);
    m_readingTime = new QLabel(band);
    m_readingTime->setObjectName(QStringLiteral("readingTime"));
    m_readingTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_readingTime);
    return band;
}

QWidget* SignalSourcePanelMobilePage::buildHistory(QWidget* parent)
{
    m_history = new QWidget(parent);
    m_history->setObjectName(QStringLiteral("historySection"));
    auto* column = new QVBoxLayout(m_history);
    column->setContentsMargins(
        ScreenUtil::wPx(12), ScreenUtil::hPx(12), ScreenUtil::wPx(12), ScreenUtil::hPx(12));
    column->setSpacing(ScreenUtil::hPx(8));
    // Created without text; applyTheme sets it, so the title follows a change of language.
    m_historyTitle = new QLabel(m_history);
    m_historyTitle->setObjectName(QStringLiteral("historyTitle"));
    column->addWidget(m_historyTitle);
    // The G4's first column reads "datetime", the H5 tab's "time".
    m_historyView = new SignalHistoryView(*m_controller, SignalSourceController::kShownHistoryRows,
        m_owned ? QStringLiteral("datetime") : QStringLiteral("time"),
        m_owned ? tr_("chart_no_data") : QStringLiteral("没有数据..."), ScreenUtil::spPx(12),
        ScreenUtil::wPx(2), m_history, SignalHistoryColours::Text);
    m_historyView->shareColumnsByWidth();
    // Kept for historyTable() only. The table belongs to the history view and lives as long as it
    // does.
    m_table = m_historyView->table();
    // One box whether it holds the table or the empty text centred: the
    // section keeps its height as the first entry comes in.
    m_historyView->setFixedHeight(ScreenUtil::hPx(kHistoryBoxHeight));
    column->addWidget(m_historyView);
    return m_history;
}

// Sets what depends on the theme or the language. It runs once from the constructor and again from
// changeEvent, and both call refresh after it, because the category text set here is only
// provisional.
void SignalSourcePanelMobilePage::applyTheme()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QColor white(Qt::white);
    // The arg calls belong to the second string alone, as a member call binds tighter than the
    // plus. A percent sign in firstRowSheet's text is therefore left as it is.
    m_firstRow->setStyleSheet(MobileHeaderLook::firstRowSheet()
        + QStringLiteral(
            " #voltagePanel, #currentPanel { background: rgba(255,255,255,38); border-radius: %1px; }"
            " #voltageValue, #currentValue { font-size: %2px; font-weight: bold; }")
              .arg(ScreenUtil::hPx(8))
              .arg(ScreenUtil::spPx(16)));
    // The cast holds because buildFirstRow stored the identity's back button, a QToolButton, under
    // this key.
    auto* back = static_cast<QToolButton*>(m_buttons.value(QStringLiteral("back_to_home")));
    back->setText(tr_(m_owned ? "back_to_home" : "return_to_home"));
    back->setIcon(Icons::icon(Icons::Kind::ArrowBack, white, ScreenUtil::spPx(22)));
    back->setIconSize(QSize(ScreenUtil::spPx(22), ScreenUtil::spPx(22)));
    const QString tools = toolButtonSheet(false);
    for (const char* key :
        { "all_min", "all_max", "query_params", "set_step", "save_params", "other_settings" }) {
        // The tab has no "other_settings" button, and value() would return a null pointer for it,
        // which the lines below would dereference.
        if (!m_buttons.contains(QLatin1String(key)))
            continue;
        QAbstractButton* b = m_buttons.value(QString::fromLatin1(key));
        // The icon (16) before the label (12), both white.
        const int icon = ScreenUtil::spPx(16);
        b->setIcon(glyphIcon(b->property("glyph").toString(), icon, white));
        b->setIconSize(QSize(icon, icon));
        b->setText(tr_(key));
        b->setToolTip(tr_(key));
        b->setStyleSheet(tools);
    }
    // These four are built in both uses of the page, so they need no check for a missing key.
    for (const char* key : { "voltage-0.1", "voltage+0.1", "current-0.1", "current+0.1" })
        m_buttons.value(QString::fromLatin1(key))->setStyleSheet(toolButtonSheet(true));
    for (QSlider* s : m_sliders)
        s->setStyleSheet(sliderSheet());
    // Stands until refreshStatus puts in the status's own category; with no device it stays, since
    // refreshStatus then returns early.
    m_category->setText(tr_("dc_signal_source"));

    // The history on the page's background, in the text colour.
    const QColor page = AppTheme::currentIsDark() ? ext.cardBackgroundColor : QColor(Qt::white);
    // The selectors go by object name so that these colours reach the history and the scrolled
    // content without spilling onto the header, which has its own sheet.
    setStyleSheet(QStringLiteral("#signalSourceContent, #historySection { background: %1; }"
                                 " #historyTitle { color: %2; font-size: %3px; font-weight: bold; }")
                      .arg(cssColor(page), cssColor(ext.textColor))
                      .arg(ScreenUtil::spPx(16)));
    m_historyTitle->setText(tr_("regulation_history"));
}

// Brings every value display back to what the controller holds. It answers the changed signal,
// restores a slider whose value was not accepted, and follows applyTheme.
void SignalSourcePanelMobilePage::refresh()
{
    for (Quantity q : { Quantity::Voltage, Quantity::Current }) {
        // The division by 10.0 keeps the fraction: 125 tenths give 12.5, where an integer division
        // would give 12.
        const int t = m_controller->tenths(q);
        m_values[slot(q)]->setText(trParams(
            q == Quantity::Voltage ? QStringLiteral("voltage_v_value") : QStringLiteral("current_ma_value"),
            { { QStringLiteral("value"), oneDecimal(t / 10.0) } }));
        // The thumb stands at the value limited to the slider's range.
        QSlider* s = m_sliders[slot(q)];
        // Only the thumb is limited. A value five tenths above the maximum still shows in full in
        // the label while the thumb rests at the right end.
        const int shown = std::clamp(t, 0, s->maximum());
        if (s->value() != shown) {
            // With its signals blocked the slider still moves, but no valueChanged goes out, so a
            // value coming from the controller is not taken for one set by the user.
            const QSignalBlocker block(s);
            s->setValue(shown);
        }
    }
    // Without a device the header keeps what it last showed.
    if (const auto& device = m_controller->device()) {
        MobileHeaderLook::showIdentity(m_identity, *device);
        const QString expiry
            = PanelStatusModel::shareExpiryText(*device, QStringLiteral("share_expire_date"));
        // The H5 tab's header has no share line.
        MobileHeaderLook::showShareLine(m_expiry, m_owned ? expiry : QString());
    }
    refreshStatus();
}

// The status band follows the registry's copy of the device; without a
// registry, the page's own.
void SignalSourcePanelMobilePage::refreshStatus()
{
    // A reference to the controller's optional device; while it is empty the band is left as it
    // stands, with the category text from applyTheme.
    const auto& device = m_controller->device();
    if (!device)
        return;
    const PanelStatusModel::Status s = m_controller->status(m_deviceRx ? &m_deviceRx->value() : nullptr);
    MobileHeaderLook::showLink(m_linkGlyph, m_linkText, s, ScreenUtil::spPx(12));
    m_category->setText(s.categoryText);
    m_category->setStyleSheet(QStringLiteral("color: white; font-size: %1px;").arg(ScreenUtil::spPx(11)));
    // Must run before the tab's hide below, so that the hide has the last word on the badge's
    // visibility.
    MobileHeaderLook::showBadge(m_badge, s);
    // The colour-screen multimeter's tab has no network link on the phone.
    if (!m_owned)
        m_badge->hide();
    // Without a report time the label is hidden but keeps its old text, which is why statusText
    // asks for visibility before it reads the label.
    m_readingTime->setVisible(s.readingTime.has_value());
    if (s.readingTime)
        m_readingTime->setText(s.readingTime->toString(QStringLiteral("HH:mm:ss")));
}

// Separate from refresh, so a changed value does not reload the table; only historyChanged and the
// constructor lead here.
void SignalSourcePanelMobilePage::refreshHistory()
{
    m_historyView->refresh();
}

// Theme first, then refresh, as in the constructor: the other way round the provisional category
// text would replace the status's.
void SignalSourcePanelMobilePage::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange) {
        applyTheme();
        refresh();
    }
}

// beginStepEdit is asked before anything is created, and a refusal ends the call with null. The
// sheet's constructor then reads stepEditStart from the same controller, so this order has to
// stay.
SignalSourceStepMobileSheet* SignalSourcePanelMobilePage::showSetStepBottomSheet()
{
    if (!m_controller->device() || !m_controller->beginStepEdit())
        return nullptr;
    // A second press while the sheet is open returns that sheet and does not stack another. The
    // QPointer turns null when a sheet is deleted, so the test is valid after one has gone.
    if (m_stepSheet && m_stepSheet->isOpen())
        return m_stepSheet;
    m_stepSheet = new SignalSourceStepMobileSheet(*m_controller, this,
        m_owned ? SignalSourceStepMobileSheet::Words::WithUnits : SignalSourceStepMobileSheet::Words::Bare);
    m_stepSheet->open();
    return m_stepSheet;
}

QSlider* SignalSourcePanelMobilePage::slider(Quantity q) const
{
    return m_sliders[slot(q)];
}

QString SignalSourcePanelMobilePage::valueText(Quantity q) const
{
    return m_values[slot(q)]->text();
}

// The full name, even where the label on screen shows it shortened.
QString SignalSourcePanelMobilePage::deviceNameText() const
{
    return m_identity.name->fullText();
}

// isVisibleTo asks whether the label would show if the page did, so the answer is right before the
// page itself is on screen; isVisible would be false then. The cast is needed because Qt takes a
// non-const ancestor. The address, expiry and status texts use the same test.
QString SignalSourcePanelMobilePage::groupText() const
{
    return m_identity.group->isVisibleTo(const_cast<SignalSourcePanelMobilePage*>(this))
        ? m_identity.group->text()
        : QString();
}

QString SignalSourcePanelMobilePage::addressText() const
{
    return m_identity.address->isVisibleTo(const_cast<SignalSourcePanelMobilePage*>(this))
        ? m_identity.address->fullText()
        : QString();
}

QString SignalSourcePanelMobilePage::expiryText() const
{
    return m_expiry->isVisibleTo(const_cast<SignalSourcePanelMobilePage*>(this)) ? m_expiry->text()
                                                                                 : QString();
}

// Hidden parts are left out along with their separator: with neither badge nor time the result is
// link and category around a single " | ".
QString SignalSourcePanelMobilePage::statusText() const
{
    auto* self = const_cast<SignalSourcePanelMobilePage*>(this);
    QStringList parts { m_linkText->text(), m_category->text() };
    if (m_badge->isVisibleTo(self))
        parts << m_badge->text();
    if (m_readingTime->isVisibleTo(self))
        parts << m_readingTime->text();
    return parts.join(QStringLiteral(" | "));
}

bool SignalSourcePanelMobilePage::showsNoHistory() const
{
    return m_historyView->showsEmpty();
}
