/*
 * Provides the widgets that the signal-source and PWM tabs share. MultimeterTabControlCard makes
 * its top bar and status line itself; the tab then adds its rows and calls finish() last. Data
 * comes in through setDevice(), setLink() and showValue(). No controller is known here: tool
 * buttons run the action handed in with them, and the controls of a slider card are left for the
 * tab to connect.
 */
#include "views/desktop/panels/multimeter/multimeter_tab_parts.h"

#include "models/device_model.h"
#include "platform/router.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/icons.h"
#include "widgets/net_info_dialog.h"
#include "widgets/panel/mobile_header_look.h"
#include "widgets/panel/panel_action_row.h"
#include "widgets/panel/panel_card.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

const QColor kTabPartsWhite(0xFF, 0xFF, 0xFF);

QString tabPartsWhite(double alpha)
{
    return cssColorAlpha(kTabPartsWhite, alpha);
}

// One item of the status line: the icon over its label.
QWidget* makeTabPartsStatusItem(
    const QString& icon, const QString& label, QLabel** iconOut, QLabel** labelOut, QWidget* parent)
{
    auto* item = new QWidget(parent);
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* i = new QLabel(icon, item);
    i->setObjectName(QStringLiteral("statusIcon"));
    i->setAlignment(Qt::AlignCenter);
    auto* l = new QLabel(label, item);
    l->setObjectName(QStringLiteral("statusLabel"));
    l->setAlignment(Qt::AlignCenter);
    column->addWidget(i);
    column->addWidget(l);
    // The two outputs are optional. The link item asks for both because setLink() rewrites them;
    // the fixed items pass null, as their icon and label stay as built.
    if (iconOut)
        *iconOut = i;
    if (labelOut)
        *labelOut = l;
    return item;
}

// A small white text button of the value cards.
QPushButton* makeTabPartsSmallButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFixedHeight(28);
    b->setMinimumWidth(56);
    // The theme's colours are read when the button is made and written into its style sheet as
    // text, so a button that exists does not follow a later change of theme.
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 6px; "
                                    "padding: 0px 8px; font-weight: bold; }"
                                    "QPushButton:pressed { background: %3; }")
                         .arg(tabPartsWhite(0.95), cssColor(AppThemeExtension::current().gradientEndColor),
                             tabPartsWhite(0.7)));
    return b;
}

}

MultimeterTabTopBar::MultimeterTabTopBar(QPointer<MqttMessageService> mqtt, QWidget* parent)
    : QWidget(parent)
    , m_mqtt(std::move(mqtt))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_back = new QPushButton(this);
    m_back->setObjectName(QStringLiteral("back"));
    m_back->setFlat(true);
    m_back->setFixedSize(32, 32);
    m_back->setIcon(Icons::icon(Icons::Kind::ArrowBack, kTabPartsWhite, 22));
    m_back->setIconSize(QSize(22, 22));
    m_back->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_back, &QPushButton::clicked, this, [] { Router::back(); });
    row->addWidget(m_back, 0, Qt::AlignTop);

    auto* identity = new QVBoxLayout();
    identity->setSpacing(2);
    m_name = new ElidedLabel(this);
    m_name->setObjectName(QStringLiteral("deviceName"));
    m_name->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold; color: white;"));
    // With the Ignored policy the length of the name has no say in the width of the layout: the
    // label takes the room that is left, and the name is shortened to fit.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_second = new QLabel(this);
    m_second->setObjectName(QStringLiteral("secondLine"));
    m_second->setStyleSheet(QStringLiteral("color: %1;").arg(tabPartsWhite(0.8)));
    m_link = new QPushButton(this);
    m_link->setObjectName(QStringLiteral("netInfoLink"));
    m_link->setFlat(true);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; "
                                         "text-decoration: underline; padding: 0px; text-align: left; }")
                              .arg(tabPartsWhite(0.9)));
    // Id, name and service are read at the click, not when the connection is made, so the dialog
    // gets those of the latest setDevice(). m_mqtt is a QPointer and is null by then if the
    // service has been destroyed.
    connect(m_link, &QPushButton::clicked, this,
        [this] { showNetInfoDialog(this, m_deviceId, m_name->fullText(), m_mqtt); });
    identity->addWidget(m_name);
    identity->addWidget(m_second);
    identity->addWidget(m_link, 0, Qt::AlignLeft);
    row->addLayout(identity, 1);
}

// Takes what it needs out of the device and keeps no reference to it, so later changes of the
// device show only after another call. The id is kept for the network dialog.
void MultimeterTabTopBar::setDevice(const DeviceModel& device, const QString& secondLine)
{
    m_deviceId = device.deviceId;
    m_name->setFullText(device.deviceName);
    m_second->setText(secondLine);
    // A SIM card for a 4G device, a router for any other, drawn before the text.
    const bool cellular = device.connectionType == ConnectionType::lte4g;
    m_link->setText(cellular ? QStringLiteral("IMEI ICCID") : QStringLiteral("MAC IP"));
    m_link->setIcon(QIcon(MobileHeaderLook::picture(
        cellular ? MobileHeaderLook::Picture::Sim : MobileHeaderLook::Picture::Router, kTabPartsWhite, 16)));
    m_link->setIconSize(QSize(16, 16));
}

// The whole name, even while the label shows it shortened.
QString MultimeterTabTopBar::nameText() const
{
    return m_name->fullText();
}

QString MultimeterTabTopBar::secondLineText() const
{
    return m_second->text();
}

QString MultimeterTabTopBar::linkText() const
{
    return m_link->text();
}

// Builds the link item first, with an empty icon and label, then the fixed ones. The setLink() at
// the end fills the link item in, so the line reads as offline Wi-Fi until the tab reports a
// state.
MultimeterTabStatusBar::MultimeterTabStatusBar(const QList<Item>& fixedItems, QWidget* parent)
    : QWidget(parent)
{
    // Offline greys the link item through a property: the style sheet is
    // parsed once, not on every change of the device.
    setStyleSheet(QStringLiteral("QLabel { color: white; } QLabel#statusIcon { font-size: 16px; } "
                                 "QWidget#linkItem[online=\"false\"] QLabel { color: %1; }")
                      .arg(cssColor(QColor(0xBD, 0xBD, 0xBD))));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    m_link = makeTabPartsStatusItem(QString(), QString(), &m_linkIcon, &m_linkLabel, this);
    // The style sheet's grey rule finds the item by this name; under another name its labels would
    // stay white when offline.
    m_link->setObjectName(QStringLiteral("linkItem"));
    row->addWidget(m_link);
    for (const Item& item : fixedItems) {
        const QString label = tr_(item.labelKey);
        row->addWidget(makeTabPartsStatusItem(item.icon, label, nullptr, nullptr, this));
        // Keeps the finished text for text(). The label is translated once, here, and does not
        // change afterwards.
        m_fixed << item.icon + QLatin1Char(' ') + label;
    }
    row->addStretch(1);
    setLink(false, false);
}

void MultimeterTabStatusBar::setLink(bool cellular, bool online)
{
    // The link's kind drawn (the cellular bars or the Wi-Fi fan), white
    // online and grey offline; its name stays for the bar's text.
    m_linkKind = cellular ? QStringLiteral("📶") : QStringLiteral("Wi-Fi");
    m_linkIcon->setText(QString());
    m_linkIcon->setPixmap(MobileHeaderLook::picture(
        cellular ? MobileHeaderLook::Picture::Cellular : MobileHeaderLook::Picture::WiFi,
        online ? QColor(Qt::white) : QColor(0xBD, 0xBD, 0xBD), 18));
    m_linkLabel->setText(tr_(online ? "online" : "offline"));
    // Restyles only when the state changes. The validity test serves the first call: a property
    // that was never set reads as false, so the constructor's setLink(false, false) would pass for
    // no change, and the item would be left without the property that the style sheet matches.
    if (m_link->property("online").toBool() != online || !m_link->property("online").isValid()) {
        m_link->setProperty("online", online);
        // Qt does not look at property selectors again when a dynamic property changes, so the
        // style has to be applied anew. The rule colours the labels inside the item, which is why
        // these two are polished and not the item itself.
        for (QWidget* w : { static_cast<QWidget*>(m_linkIcon), static_cast<QWidget*>(m_linkLabel) }) {
            w->style()->unpolish(w);
            w->style()->polish(w);
        }
    }
}

// With the link online over Wi-Fi and one fixed item this gives "Wi-Fi online | ⚡ label", with
// both labels in the current translation. The link comes first, as on the screen.
QString MultimeterTabStatusBar::text() const
{
    QStringList items { m_linkKind + QLatin1Char(' ') + m_linkLabel->text() };
    items << m_fixed;
    return items.join(QStringLiteral(" | "));
}

// The name is the stem of the object names: "voltage" gives "voltageCard", "voltageTitle",
// "voltageMinus", "voltagePlus" and "voltageSlider". It also ends up in a style sheet selector, so
// it has to be a plain identifier.
MultimeterTabSliderCard::MultimeterTabSliderCard(
    const QString& name, const QString& minusText, const QString& plusText, int maximum, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(name + QStringLiteral("Card"));
    // Reads objectName() for the selector, so the name must be set before this. The selector keeps
    // the translucent background on the card and off its children.
    setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 10px; }")
                      .arg(objectName(), tabPartsWhite(0.15)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 8);
    column->setSpacing(6);
    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    m_title = new QLabel(this);
    m_title->setObjectName(name + QStringLiteral("Title"));
    m_title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold; color: white;"));
    header->addWidget(m_title, 1);
    m_minus = makeTabPartsSmallButton(name + QStringLiteral("Minus"), minusText, this);
    m_plus = makeTabPartsSmallButton(name + QStringLiteral("Plus"), plusText, this);
    header->addWidget(m_minus);
    header->addWidget(m_plus);
    column->addLayout(header);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(name + QStringLiteral("Slider"));
    m_slider->setRange(0, maximum);
    m_slider->setSingleStep(1);
    // Qt's default page step is 10; with 1 a click on the groove or a page key moves by a single
    // unit too.
    m_slider->setPageStep(1);
    m_slider->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { height: 4px; background: %1; "
                       "border-radius: 2px; }"
                       "QSlider::sub-page:horizontal { background: white; border-radius: 2px; }"
                       "QSlider::handle:horizontal { background: white; width: 16px; "
                       "margin: -6px 0; border-radius: 8px; }")
            .arg(tabPartsWhite(0.3)));
    column->addWidget(m_slider);
}

void MultimeterTabSliderCard::showValue(const QString& title, int value)
{
    m_title->setText(title);
    // Only the thumb is limited, the title is shown as given: on a slider from 0 to 100 a value of
    // 130 puts the thumb at 100 while the title can still say 130.
    const int shown = std::clamp(value, m_slider->minimum(), m_slider->maximum());
    if (m_slider->value() != shown) {
        // Without the blocker valueChanged would fire and a redraw could be taken for a move by
        // the user. The slider still repaints, as that does not depend on its signals.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(shown);
    }
}

MultimeterTabControlCard::MultimeterTabControlCard(
    const QList<MultimeterTabStatusBar::Item>& fixedStatusItems, QPointer<MqttMessageService> mqtt,
    QWidget* parent)
    : QFrame(parent)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    setObjectName(QStringLiteral("multimeterTabCard"));
    setFixedWidth(kWidth);
    // The selector limits the gradient to the card itself; a bare background rule would be handed
    // down to the child widgets as well.
    setStyleSheet(QStringLiteral("#multimeterTabCard { border-radius: 12px; background: "
                                 "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }")
                      .arg(cssColor(ext.gradientStartColor), cssColor(ext.gradientEndColor)));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 12, 16, 16);
    m_column->setSpacing(10);
    // The top bar and the status line enter the column here, before any row the tab can add, which
    // keeps them at the top.
    m_topBar = new MultimeterTabTopBar(std::move(mqtt), this);
    m_column->addWidget(m_topBar);
    m_status = new MultimeterTabStatusBar(fixedStatusItems, this);
    m_column->addWidget(m_status);
}

// Adds one row of buttons of equal stretch and enters each in m_tools for toolButton(), which
// returns null for a key not in it. Keys have to be unique over all rows: a repeated one would
// replace the earlier button in the table, though both would stay on the card.
void MultimeterTabControlCard::addToolRow(const QList<Tool>& tools)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (const Tool& t : tools) {
        // The key is plain ASCII, so Latin-1 reads it correctly. The icon is a multi-byte symbol
        // and has to be read as UTF-8, or it would come out garbled.
        const QString key = QString::fromLatin1(t.key);
        QPushButton* b = makePanelActionButton(key, QString::fromUtf8(t.icon), tr_(t.key), t.action, row);
        layout->addWidget(b, 1);
        m_tools.insert(key, b);
    }
    m_column->addWidget(row);
}

// The card becomes the row's parent, whatever parent it had before, and so deletes it along with
// itself.
void MultimeterTabControlCard::addRow(QWidget* row)
{
    row->setParent(this);
    m_column->addWidget(row);
}

// Belongs after the last row: the stretch takes up the spare height, and a row added later would
// end up below it, at the bottom of the card.
void MultimeterTabControlCard::finish()
{
    m_column->addStretch(1);
}
