/*
 * Shows a PwmController as one scrolling page: header, status band, command buttons and a card for
 * each output. The controls only call the controller; its changed signal brings refresh(), which
 * writes headings and sliders back from the controller's values. The constructor builds all
 * widgets before it calls applyTheme() and refresh(), since both use pointers that the build
 * methods fill.
 */
#include "views/mobile/panels/multimeter/multimeter_pwm_mobile_tab.h"

#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/elided_label.h"
#include "widgets/icons.h"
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
#include <QToolButton>
#include <QVBoxLayout>

using Output = PwmController::Output;

namespace
{

// The index into m_headings and m_sliders: Frequency is 0, Duty1 is 1 and whatever else 2, so a
// further output would need a slot of its own.
int pwmSlot(Output o)
{
    return o == Output::Frequency ? 0 : o == Output::Duty1 ? 1 : 2;
}

// The stem of the object names in a card: "duty1" gives "duty1Heading", "duty1Slider", "duty1-"
// and "duty1+". The last two are also keys of m_buttons, so a change here changes those lookups.
QString pwmCardName(Output o)
{
    return o == Output::Frequency ? QStringLiteral("frequency")
        : o == Output::Duty1      ? QStringLiteral("duty1")
                                  : QStringLiteral("duty2");
}

}

// The controller is held by reference and must outlive the tab.
MultimeterPwmMobileTab::MultimeterPwmMobileTab(
    PwmController& controller, QWidget* parent, const PageServices& services)
    : QWidget(parent)
    , m_controller(controller)
    , m_services(services)
{
    setObjectName(QStringLiteral("MultimeterPwmMobileTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pwmScroll"));
    // The column follows the width of the viewport, so with the horizontal bar off the page
    // scrolls up and down only.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QFrame(scroll);
    m_column->setObjectName(QStringLiteral("mobileFirstRow"));
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(
        ScreenUtil::wPx(12), ScreenUtil::hPx(8), ScreenUtil::wPx(12), ScreenUtil::hPx(12));
    column->setSpacing(ScreenUtil::hPx(10));
    // buildTopBar() fills m_identity, whose back button and labels are used from here on.
    column->addWidget(MobileHeaderLook::buildTopBar(m_column, m_identity));
    m_buttons.insert(QStringLiteral("return_to_home"), m_identity.back);
    // The name and "PWM" stand centred in the room beside the back button.
    m_identity.name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_identity.id->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    column->addWidget(buildStatusBand(m_column));
    column->addLayout(buildActions());
    for (Output o : { Output::Frequency, Output::Duty1, Output::Duty2 })
        column->addWidget(buildCard(o, m_column));
    column->addStretch(1);
    scroll->setWidget(m_column);
    outer->addWidget(scroll);

    connect(&m_controller, &PwmController::changed, this, &MultimeterPwmMobileTab::refresh);
    // Without the service or a device m_deviceRx stays empty, and refresh() takes the status from
    // the controller's own device.
    if (DeviceController* devices = m_services.devices; devices && m_controller.device()) {
        m_deviceRx = devices->getDeviceRx(m_controller.device()->deviceId);
        connect(m_deviceRx.get(), &DeviceRx::changed, this, &MultimeterPwmMobileTab::refresh);
    }
    applyTheme();
    refresh();
}

// The link over the fixed name of the function.
QFrame* MultimeterPwmMobileTab::buildStatusBand(QWidget* parent)
{
    auto* status = new QFrame(parent);
    status->setObjectName(QStringLiteral("statusBand"));
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(
        ScreenUtil::wPx(8), ScreenUtil::hPx(6), ScreenUtil::wPx(8), ScreenUtil::hPx(6));
    auto* link = new QWidget(status);
    // The icon beside its text.
    auto* linkColumn = new QHBoxLayout(link);
    linkColumn->setContentsMargins(0, 0, 0, 0);
    linkColumn->setSpacing(ScreenUtil::wPx(4));
    // Glyph and text stay empty here; refresh() fills them through showLink().
    m_linkGlyph = new QLabel(link);
    m_linkGlyph->setObjectName(QStringLiteral("statusGlyph0"));
    m_linkGlyph->setAlignment(Qt::AlignCenter);
    m_linkText = new QLabel(link);
    m_linkText->setObjectName(QStringLiteral("statusItem0"));
    m_linkText->setAlignment(Qt::AlignCenter);
    linkColumn->addWidget(m_linkGlyph);
    linkColumn->addWidget(m_linkText);
    statusRow->addWidget(link);
    statusRow->addStretch(1);
    return status;
}

// All to the least, all to the most, query and save, the last centred on a
// row of its own.
QGridLayout* MultimeterPwmMobileTab::buildActions()
{
    // The layout starts without a parent and is owned once the constructor adds it to the column.
    // The buttons are children of m_column, which must therefore exist before this call.
    auto* actions = new QGridLayout();
    actions->setHorizontalSpacing(ScreenUtil::wPx(8));
    actions->setVerticalSpacing(ScreenUtil::hPx(8));
    // Each key serves as object name, as key in m_buttons and as translation key. A button added
    // here must also join the list in applyTheme(), or it gets no text.
    const struct {
        const char* key;
        const char* icon;
        std::function<void()> run;
    } tools[] = {
        { "all_min", "⬇", [this] { m_controller.setAll(false); } },
        { "all_max", "⬆", [this] { m_controller.setAll(true); } },
        { "query_params", "⌕", [this] { m_controller.queryParams(); } },
        { "save_params", "⎙", [this] { m_controller.saveParams(); } },
    };
    int i = 0;
    for (const auto& t : tools) {
        auto* b = new QPushButton(m_column);
        const QString key = QString::fromLatin1(t.key);
        b->setObjectName(key);
        b->setProperty("glyph", QString::fromUtf8(t.icon));
        b->setFixedHeight(ScreenUtil::hPx(36));
        // The width of the text is ignored, so a long translation cannot widen its column and the
        // equal stretches below give three equal columns.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The connection keeps its own copy of the function, so the local table may go out of
        // scope.
        connect(b, &QPushButton::clicked, this, t.run);
        m_buttons.insert(key, b);
        // "save_params" centred on a row of its own.
        if (i < 3)
            actions->addWidget(b, 0, i);
        else
            actions->addWidget(b, 1, 1);
        ++i;
    }
    for (int c = 0; c < 3; ++c)
        actions->setColumnStretch(c, 1);
    return actions;
}

MultimeterPwmMobileTab::~MultimeterPwmMobileTab() = default;

QWidget* MultimeterPwmMobileTab::buildCard(Output o, QWidget* parent)
{
    const QString name = pwmCardName(o);
    const bool frequency = o == Output::Frequency;
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("pwmCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(
        ScreenUtil::wPx(12), ScreenUtil::hPx(10), ScreenUtil::wPx(12), ScreenUtil::hPx(10));
    auto* head = new QHBoxLayout();
    // A reference to the array's entry, so the assignment below stores the new label where
    // refresh() finds it.
    QLabel*& heading = m_headings[pwmSlot(o)];
    heading = new QLabel(card);
    heading->setObjectName(name + QStringLiteral("Heading"));
    head->addWidget(heading, 1);
    for (int delta : { -1, 1 }) {
        // Gives "-1Hz" and "+1Hz" on the frequency card, "-1%" and "+1%" on the duty cards.
        const QString text = QString(delta < 0 ? QStringLiteral("-1") : QStringLiteral("+1"))
            + (frequency ? QStringLiteral("Hz") : QStringLiteral("%"));
        auto* b = new QPushButton(text, card);
        b->setObjectName(name + (delta < 0 ? QStringLiteral("-") : QStringLiteral("+")));
        b->setFixedHeight(ScreenUtil::hPx(kSignalSourceSmallButtonHeight));
        b->setMinimumWidth(ScreenUtil::wPx(48));
        connect(b, &QPushButton::clicked, this, [this, o, delta] { m_controller.nudge(o, delta); });
        m_buttons.insert(b->objectName(), b);
        head->addWidget(b);
    }
    column->addLayout(head);
    QSlider*& slider = m_sliders[pwmSlot(o)];
    slider = new QSlider(Qt::Horizontal, card);
    makePhoneSlider(slider);
    slider->setObjectName(name + QStringLiteral("Slider"));
    slider->setRange(0, PwmController::maxOf(o));
    slider->setMinimumHeight(ScreenUtil::hPx(32));
    // Dragging and letting go reach the controller by separate calls, drag() and release(), and
    // their results go back to the helper. The last callback, refresh(), sets the slider to the
    // controller's value.
    connectDragRelease(
        slider, this, [this, o](int v) { return m_controller.drag(o, v); },
        [this, o](int v) { return m_controller.release(o, v); }, [this] { refresh(); });
    column->addWidget(slider);
    return card;
}

QSlider* MultimeterPwmMobileTab::slider(Output o) const
{
    return m_sliders[pwmSlot(o)];
}

QString MultimeterPwmMobileTab::headingText(Output o) const
{
    return m_headings[pwmSlot(o)]->text();
}

QString MultimeterPwmMobileTab::statusText() const
{
    return m_linkText->text();
}

// The values come before the device check, so headings and sliders are right even without a
// device; the header and the link then keep what they last showed.
void MultimeterPwmMobileTab::refresh()
{
    for (Output o : { Output::Frequency, Output::Duty1, Output::Duty2 }) {
        m_headings[pwmSlot(o)]->setText(m_controller.valueText(o));
        // setValue() emits valueChanged when the value differs; blocked, an update from the
        // controller is not taken for a move by the user. The block ends with each pass of the
        // loop.
        const QSignalBlocker block(m_sliders[pwmSlot(o)]);
        m_sliders[pwmSlot(o)]->setValue(m_controller.value(o));
    }
    const std::optional<DeviceModel>& device = m_controller.device();
    if (!device)
        return;
    m_identity.name->setFullText(device->deviceName);
    m_identity.id->setText(QStringLiteral("PWM"));
    // The live state is preferred for the status, while the name above comes from the controller's
    // device.
    const DeviceModel& rx = m_deviceRx ? m_deviceRx->value() : *device;
    PanelStatusModel::Status s = PanelStatusModel::deviceStatus(rx, tr_("pwm_signal_source"), {});
    // Only the text of the link is replaced; the other fields of the status go to showLink() as
    // computed.
    s.linkText = tr_("pwm_signal_source");
    // Offline, the link's icon is struck through.
    MobileHeaderLook::showLink(m_linkGlyph, m_linkText, s, ScreenUtil::spPx(12), true);
}

void MultimeterPwmMobileTab::applyTheme()
{
    // The arg() calls apply to the literal alone, not to firstRowSheet(). %1 occurs twice, so
    // cards and buttons share one radius, and the last rule, being more specific, gives the
    // buttons on a card their darker ground.
    m_column->setStyleSheet(MobileHeaderLook::firstRowSheet()
        + QStringLiteral(" #pwmCard { background: rgba(255,255,255,38); border-radius: %1px; }"
                         " #pwmCard QLabel { color: white; font-size: %2px; font-weight: bold; }"
                         " QPushButton { background: rgba(255,255,255,51); color: white; border: none;"
                         " border-radius: %1px; font-size: %3px; padding: 0 4px; }"
                         " #pwmCard QPushButton { background: rgba(0,0,0,64); }")
              .arg(ScreenUtil::hPx(8))
              .arg(ScreenUtil::spPx(15))
              .arg(ScreenUtil::spPx(12)));
    auto* back = m_identity.back;
    back->setText(tr_("return_to_home"));
    back->setIcon(Icons::icon(Icons::Kind::ArrowBack, Qt::white, ScreenUtil::spPx(22)));
    back->setIconSize(QSize(ScreenUtil::spPx(22), ScreenUtil::spPx(22)));
    for (const char* key : { "all_min", "all_max", "query_params", "save_params" }) {
        QAbstractButton* b = m_buttons.value(QString::fromLatin1(key));
        // Built anew from the stored glyph and the translation, so running this again does not
        // pile up glyphs.
        b->setText(b->property("glyph").toString() + QLatin1Char(' ') + tr_(key));
    }
}

void MultimeterPwmMobileTab::changeEvent(QEvent* e)
{
    // Both calls are needed: applyTheme() renews the styles and button texts, refresh() the
    // translated status text.
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange) {
        applyTheme();
        refresh();
    }
    QWidget::changeEvent(e);
}
