// What the colour-screen tab shows of the newest reading and the device's
// report: the value card, the status bar and the pause button.
#include "views/desktop/panels/multimeter/multimeter_colorscreen_tab.h"

#include "controllers/device_rx.h"
#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_status_model.h"
#include "models/multimeter_measurement.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/mobile_header_look.h"

#include <QLabel>
#include <QPushButton>

namespace
{

using Multimeter::Model;

const QString kYellow = QStringLiteral("#FFEB3B");
// A limit line not crossed.
const QString kUncrossedLine = QStringLiteral("rgba(255,255,255,0.8)");
const QString kPaused = QStringLiteral("#494949");

// Gives null both for an empty pointer and for a measurement of another type, so callers need a
// single null test before they read multimeter fields.
const MultimeterNoLcdMeasurement* asMultimeter(const MeasurementPtr& m)
{
    return dynamic_cast<const MultimeterNoLcdMeasurement*>(m.get());
}

}

// Copies the core's present state into the widgets built by the tab. The button panel and the bar
// that brings it back are shown in turn: setButtonPanelHidden changes the setting, and the widgets
// follow it here. Without a device the id, group and address keep their last text.
void MultimeterColorscreenTab::refresh(const MeasuringPanelBase& core)
{
    const bool hidden = core.settings().hideButtonPanel;
    m_secondRow->setVisible(!hidden);
    m_showBar->setVisible(hidden);
    if (const std::optional<DeviceModel>& d = core.device()) {
        m_deviceId->setText(d->deviceId);
        const QString group = d->groupName.value_or(QString());
        m_group->setText(group);
        m_group->setVisible(!group.isEmpty());
        m_address->setText(d->address.value_or(QString()));
    }
    refreshCard(core);
    refreshStatus(core);
    refreshPauseButton(core.isPaused());
    const QString transform = Multimeter::transformText(core);
    m_transform->setText(transform);
    // The line and its gap are switched as opposites, so one of them holds the place below the
    // card.
    m_transform->setVisible(!transform.isEmpty());
    m_transformGap->setVisible(transform.isEmpty());
}

void MultimeterColorscreenTab::refreshCard(const MeasuringPanelBase& core)
{
    // The local pointer holds the measurement while the raw one below points into it.
    const MeasurementPtr newest = core.currentReading();
    const MultimeterNoLcdMeasurement* reading = asMultimeter(newest);
    m_valueArea->setVisible(reading != nullptr);
    m_emptyArea->setVisible(reading == nullptr);
    Multimeter::GearLimits limits;
    if (reading) {
        limits = Multimeter::gearLimits(*reading, core, Model::ColourScreen);
        m_value->setText(reading->displayValueString());
        m_gear->setText(reading->gearDisplayName());
    }
    // Without a reading both flags are forced to false, so an empty card falls back to the
    // uncrossed colours.
    m_above = reading && limits.above;
    m_below = reading && limits.below;
    m_upperText = limits.text(limits.upper, tr_("disabled"));
    m_lowerText = limits.text(limits.lower, tr_("disabled"));
    m_upper->setText(QStringLiteral("↑ ") + m_upperText);
    m_lower->setText(QStringLiteral("↓ ") + m_lowerText);

    // Restyled only when the alarm state changes.
    const int state = int(m_above) | int(m_below) << 1;
    // The shift binds before the OR: no limit crossed is 0, the upper alone 1, the lower alone 2,
    // both 3. The texts above are set on each call, as they can change while this state doesn't.
    if (state == m_cardState)
        return;
    m_cardState = state;
    const QString value = m_above || m_below ? kYellow : QStringLiteral("white");
    m_value->setStyleSheet(
        QStringLiteral("#colourHeader #colourValue { color: %1; font-size: 30px; font-weight: bold; }")
            .arg(value));
    // Each limit line turns yellow for its own crossing, while the value turns yellow for either.
    // With state 2 the value and the lower line are yellow and the upper line keeps its pale
    // white.
    const auto line = [](bool crossed) {
        return QStringLiteral("#colourHeader QLabel { color: %1; font-size: 13px; }")
            .arg(crossed ? kYellow : kUncrossedLine);
    };
    m_upper->setStyleSheet(line(m_above));
    m_lower->setStyleSheet(line(m_below));
}

// Fills the status bar and then joins its texts into m_statusText. With no device it returns at
// once and leaves the bar as it was.
void MultimeterColorscreenTab::refreshStatus(const MeasuringPanelBase& core)
{
    if (!core.device())
        return;
    // The link, alert, battery and network items read the registry's copy;
    // the gear and the time the newest reading.
    const DeviceModel& rx = m_deviceRx ? m_deviceRx->value() : *core.device();
    MeasurementPtr newest;
    if (!core.measurements().empty())
        newest = core.measurements().back().measurement;
    else if (asMultimeter(rx.lastMeasurement))
        newest = rx.lastMeasurement;
    // The last stored measurement wins. The device's own last one is tried when nothing is stored,
    // and is taken when it is a multimeter measurement. If neither gives a reading, the gear shows
    // "--" and the time is hidden.
    const MultimeterNoLcdMeasurement* reading = asMultimeter(newest);

    // Any connection type other than lte4g is drawn as Wi-Fi and labelled with MAC and IP.
    const bool cellular = rx.connectionType == ConnectionType::lte4g;
    m_linkText->setText(tr_(rx.deviceOnline ? "online" : "offline"));
    // The cellular bars or the Wi-Fi fan, drawn, white online and grey offline.
    const int link = int(rx.deviceOnline) | int(cellular) << 1;
    // The key covers both things the picture depends on: offline Wi-Fi is 0, online Wi-Fi 1,
    // offline cellular 2, online cellular 3. An unchanged key skips drawing the picture and
    // setting the style again.
    if (m_linkShown != link) {
        m_linkShown = link;
        const QColor colour = rx.deviceOnline ? QColor(Qt::white) : QColor(0xFF9E9E9E);
        m_linkIcon->setText(QString());
        m_linkIcon->setPixmap(MobileHeaderLook::picture(
            cellular ? MobileHeaderLook::Picture::Cellular : MobileHeaderLook::Picture::WiFi, colour, 18));
        m_linkText->setStyleSheet(
            QStringLiteral("#colourHeader QLabel { color: %1; font-size: 11px; }").arg(cssColor(colour)));
    }
    m_gearItem->setText(reading ? reading->gearDisplayName() : QStringLiteral("--"));
    m_alertItem->setText(QString::number(rx.alertPoints));
    // One decimal, so an interval of 0.5 reads "0.5" before the unit; until the core has received
    // an interval the item says so instead of showing a number.
    m_intervalItem->setText(core.samplingIntervalReceived()
            ? QString::number(core.samplingInterval(), 'f', 1) + tr_("seconds")
            : tr_("unknown"));

    const std::optional<PanelStatusModel::Battery> battery = PanelStatusModel::battery(rx);
    m_batteryItem->setVisible(battery.has_value());
    const QString icon = battery ? battery->icon : QString();
    // The glyph is set again when the icon name changes, and no battery counts as an empty name.
    // The text below is set on every call, as it may change under the same icon.
    if (icon != m_batteryIcon) {
        m_batteryIcon = icon;
        m_batteryGlyph->setText(Multimeter::batteryGlyph(icon));
        m_batteryGlyph->setStyleSheet(
            QStringLiteral("#colourHeader QLabel { color: %1; font-size: 10px; }")
                .arg(battery && battery->low() ? QStringLiteral("#FF9800") : QStringLiteral("white")));
    }
    if (battery)
        m_batteryText->setText(battery->text);
    // The symbol must stay on the first line and the labels on the second: the joined status text
    // below cuts at the line break.
    m_network->setText(cellular ? QStringLiteral("▣\nIMEI ICCID") : QStringLiteral("⌂\nMAC IP"));
    m_time->setVisible(reading != nullptr);
    if (reading)
        m_time->setText(reading->timestamp.toString(QStringLiteral("yyyy-MM-dd\nHH:mm:ss")));

    QStringList items { m_linkText->text(), m_gearItem->text(), m_alertItem->text(), m_intervalItem->text() };
    if (battery)
        items << m_batteryText->text();
    // Section 1 is what follows the first line break, so the symbol is dropped. A Wi-Fi device
    // with no battery, reading or alerts ends up with five fields, the second "--", the third "0"
    // and the last "MAC IP".
    items << m_network->text().section(QLatin1Char('\n'), 1);
    m_statusText = items.join(QStringLiteral(" | "));
}

void MultimeterColorscreenTab::refreshPauseButton(bool paused)
{
    QPushButton* pause = m_buttons.value(QStringLiteral("pause_measurement"));
    // A repeat of the state already shown ends here, without a new text or style sheet.
    if (m_pausedShown == int(paused))
        return;
    m_pausedShown = int(paused);
    const AppThemeExtension& ext = AppThemeExtension::current();
    pause->setText(tr_(paused ? "resume_measurement" : "pause_measurement"));
    // Replaces the whole sheet set by buildActionButton, so the radius and font size are repeated
    // here; change them in both places.
    pause->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 17px; font-size: 13px; }")
            .arg(
                paused ? kPaused : cssColor(ext.headerBackgroundColor), cssColor(ext.headerForegroundColor)));
    pause->setProperty("active", paused);
}

QString MultimeterColorscreenTab::valueText() const
{
    return m_value->text();
}

QString MultimeterColorscreenTab::gearText() const
{
    return m_gear->text();
}

// The limit without its arrow, which is added for the label alone.
QString MultimeterColorscreenTab::upperText() const
{
    return m_upperText;
}

QString MultimeterColorscreenTab::lowerText() const
{
    return m_lowerText;
}

// isHidden looks at the widget's own flag, so the answer holds even while the page itself isn't on
// screen; isVisible would then be false for both areas.
bool MultimeterColorscreenTab::showsEmptyCard() const
{
    return !m_emptyArea->isHidden();
}

QString MultimeterColorscreenTab::statusText() const
{
    return m_statusText;
}

bool MultimeterColorscreenTab::buttonPanelShown() const
{
    return !m_secondRow->isHidden();
}

QPushButton* MultimeterColorscreenTab::button(const QString& key) const
{
    return m_buttons.value(key);
}
