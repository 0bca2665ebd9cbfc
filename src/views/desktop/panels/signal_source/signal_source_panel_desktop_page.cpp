/*
 * Lays out the signal source panel and keeps it in step with a SignalSourceController, which it
 * creates as its child. Buttons and sliders call the controller; its changed and historyChanged
 * signals lead back to refresh() and refreshHistory(), which rewrite the widgets from the
 * controller's values. Values travel as whole tenths, so 33 stands for 3.3 V or 3.3 mA, and become
 * decimals only for display. The online status has a second source, the device registry's
 * DeviceRx, when a device controller is supplied. All widgets must be built before the first
 * refresh, because the refresh methods use them without null checks.
 */
#include "views/desktop/panels/signal_source/signal_source_panel_desktop_page.h"

#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/signal_source/signal_source_parts.h"
#include "widgets/app_theme.h"
#include "widgets/panel/panel_action_row.h"
#include "widgets/panel/panel_card.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/share_expiry_label.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using Quantity = SignalSourceController::Quantity;

namespace
{

const QColor kVoltageBlue(0x21, 0x96, 0xF3);
// Also colours the "+1" button on both cards, so a change here reaches the voltage card too.
const QColor kCurrentGreen(0x4C, 0xAF, 0x50);
// The "-1" button on both cards.
const QColor kLowerRed(0xF4, 0x43, 0x36);

// Puts a card into a plain widget with margins around it (set as *outer).
void wrapInset(QWidget* card, const QMargins& margins, QWidget** outer)
{
    *outer = new QWidget(card->parentWidget());
    // The new widget has taken the card's parent and the card moves inside it, so callers must add
    // *outer to their layout, not the card. The card needs its parent before the call, or the
    // wrapper starts without one.
    auto* column = new QVBoxLayout(*outer);
    column->setContentsMargins(margins);
    card->setParent(*outer);
    column->addWidget(card);
}

// Keeps the decimal even for whole numbers: 5 gives "5.0".
QString oneDecimal(double v)
{
    return QString::number(v, 'f', 1);
}

}

// The order matters: build the widgets, connect the signals, then start the controller. A signal
// sent during start() then finds every widget in place and is not missed.
SignalSourcePanelDesktopPage::SignalSourcePanelDesktopPage(
    const DeviceModel& device, QWidget* parent, PageServices services)
    : QWidget(parent)
    , m_controller(new SignalSourceController(device, SignalSourceController::g4Options(), this))
{
    setObjectName(QStringLiteral("SignalSourcePanelDesktopPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_topBar = new PanelTopBar(QStringLiteral("dc_signal_source"), services.mqtt, this);
    column->addWidget(m_topBar);

    auto* cards = new QWidget(this);
    auto* cardRow = new QHBoxLayout(cards);
    cardRow->setContentsMargins(16, 8, 16, 4);
    cardRow->setSpacing(12);
    cardRow->addWidget(buildSliderCard(Quantity::Voltage, kVoltageBlue, cards), 1);
    cardRow->addWidget(buildSliderCard(Quantity::Current, kCurrentGreen, cards), 1);
    column->addWidget(cards);

    m_expiry = new ShareExpiryLabel(this);
    column->addWidget(m_expiry);
    column->addWidget(buildHistorySection(this), 1);
    column->addWidget(buildButtonRow(this));

    connect(m_controller, &SignalSourceController::changed, this, &SignalSourcePanelDesktopPage::refresh);
    connect(m_controller, &SignalSourceController::historyChanged, this,
        &SignalSourcePanelDesktopPage::refreshHistory);
    // Without a device controller m_deviceRx stays null and refreshStatus() uses the controller's
    // own device.
    if (DeviceController* devices = services.devices) {
        // The shared pointer is kept as a member, so the registry's entry stays alive as long as
        // the page watches it.
        m_deviceRx = devices->getDeviceRx(device.deviceId);
        connect(m_deviceRx.get(), &DeviceRx::changed, this, &SignalSourcePanelDesktopPage::refreshStatus);
    }
    m_controller->start();
    // The first fill is done by hand, so the page shows values even if start() sent no signal.
    refresh();
    refreshHistory();
}

SignalSourcePanelDesktopPage::~SignalSourcePanelDesktopPage()
{
    // Closed here, while the page's members still exist; the controller object itself is deleted
    // later as a child of the page.
    m_controller->close();
}

// Builds the card of one quantity and stores its value label and slider in m_cards. It has to run
// for both quantities before refresh(), which visits both entries.
QWidget* SignalSourcePanelDesktopPage::buildSliderCard(Quantity q, const QColor& colour, QWidget* parent)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const bool volts = q == Quantity::Voltage;
    const QString name = volts ? QStringLiteral("voltage") : QStringLiteral("current");
    const QString unit = volts ? QStringLiteral("V") : QStringLiteral("mA");
    auto* card = makePanelCard(parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);

    auto* title = new QLabel(tr_(volts ? "voltage_v" : "current_ma"), card);
    title->setStyleSheet(
        QStringLiteral("font-size: 15px; color: %1;").arg(cssColorAlpha(ext.textColor, 0.8)));
    column->addWidget(title);

    auto* valueRow = new QHBoxLayout();
    valueRow->addStretch(1);
    // Index 0 is voltage and 1 is current; refresh(), slider() and valueText() repeat this mapping
    // and must change with it.
    Card& c = m_cards[volts ? 0 : 1];
    c.value = new QLabel(card);
    c.value->setObjectName(name + QStringLiteral("Value"));
    c.value->setStyleSheet(
        QStringLiteral("font-size: 34px; font-weight: bold; color: %1;").arg(cssColor(colour)));
    valueRow->addWidget(c.value);
    auto* unitLabel = new QLabel(unit, card);
    unitLabel->setStyleSheet(QStringLiteral("font-size: 18px; color: %1;").arg(cssColor(colour)));
    valueRow->addWidget(unitLabel, 0, Qt::AlignBottom);
    valueRow->addStretch(1);
    column->addLayout(valueRow);

    auto* large = new QHBoxLayout();
    large->setSpacing(12);
    // The last number is a change in tenths, so "-1" passes -10 and "+1" passes 10: from 3.3 V,
    // "+1" asks for 33 + 10 = 43 tenths, or 4.3 V.
    large->addWidget(buildValueButton(name + "-1", QStringLiteral("-1"), kLowerRed, true, q, -10, card));
    large->addWidget(buildValueButton(name + "+1", QStringLiteral("+1"), kCurrentGreen, true, q, 10, card));
    column->addLayout(large);

    auto* sliderRow = new QHBoxLayout();
    // The name ends in "-0.1" with an ASCII hyphen, while the label is a typographic minus sign.
    // Look the button up by the name, not by its text.
    sliderRow->addWidget(buildValueButton(name + "-0.1", QStringLiteral("−"), colour, false, q, -1, card));
    c.slider = new QSlider(Qt::Horizontal, card);
    c.slider->setObjectName(name + QStringLiteral("Slider"));
    // QSlider holds integers, so it counts in tenths: a position of 100 stands for 10.0.
    c.slider->setRange(0, SignalSourceController::maxTenths(q));
    // A click beside the thumb or a Page key moves one tenth; Qt's default page step of 10 would
    // jump by a whole unit.
    c.slider->setPageStep(1);
    c.slider->setStyleSheet(
        QStringLiteral("QSlider::sub-page:horizontal { background: %1; border-radius: 2px; }")
            .arg(cssColor(colour)));
    // A value the guard holds puts the slider back.
    connectDragRelease(
        c.slider, this, [this, q](int t) { return m_controller->drag(q, t); },
        [this, q](int t) { return m_controller->release(q, t); }, [this] { refresh(); });
    sliderRow->addWidget(c.slider, 1);
    sliderRow->addWidget(buildValueButton(name + "+0.1", QStringLiteral("+"), colour, false, q, 1, card));
    column->addLayout(sliderRow);

    // The same limit as the slider's, turned back into a decimal: 100 tenths of voltage read "0 ~
    // 10.0 V".
    auto* range = new QLabel(tr_("range") + QStringLiteral(": 0 ~ ")
            + oneDecimal(SignalSourceController::maxTenths(q) / 10.0) + QLatin1Char(' ') + unit,
        card);
    range->setAlignment(Qt::AlignCenter);
    range->setStyleSheet(QStringLiteral("color: %1;").arg(cssColorAlpha(ext.textColor, 0.6)));
    column->addWidget(range);
    return card;
}

// The name serves as object name and as key in m_valueButtons, so it must be unique; a repeated
// one would replace the earlier entry. deltaTenths is signed and goes to nudge() unchanged.
QPushButton* SignalSourcePanelDesktopPage::buildValueButton(const QString& name, const QString& text,
    const QColor& colour, bool large, Quantity q, int deltaTenths, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    if (large) {
        b->setMinimumHeight(40);
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; "
                                        "font-size: 18px; font-weight: bold; }")
                             .arg(cssColor(colour)));
    } else {
        // The 16px radius is half the side, which makes the button a circle; change both together.
        b->setFixedSize(32, 32);
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 16px; "
                                        "padding: 0px; font-size: 20px; font-weight: bold; }")
                             .arg(cssColorAlpha(colour, 0.15), cssColor(colour)));
    }
    connect(b, &QPushButton::clicked, this, [this, q, deltaTenths] { m_controller->nudge(q, deltaTenths); });
    m_valueButtons.insert(name, b);
    return b;
}

// Creates m_total and m_history, which refreshHistory() needs. The returned widget is the wrapper
// with the margins, not the card.
QWidget* SignalSourcePanelDesktopPage::buildHistorySection(QWidget* parent)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    QWidget* outer = nullptr;
    auto* section = makePanelCard(parent);
    wrapInset(section, QMargins(16, 4, 16, 8), &outer);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(12, 10, 12, 10);
    auto* header = new QHBoxLayout();
    auto* title = new QLabel(QStringLiteral("🕘 ") + tr_("regulation_history"), section);
    title->setStyleSheet(
        QStringLiteral("font-size: 16px; font-weight: bold; color: %1;").arg(cssColor(ext.textColor)));
    header->addWidget(title);
    header->addStretch(1);
    m_total = new QLabel(section);
    m_total->setObjectName(QStringLiteral("historyTotal"));
    m_total->setStyleSheet(QStringLiteral("color: %1;").arg(cssColorAlpha(ext.textColor, 0.7)));
    header->addWidget(m_total);
    column->addLayout(header);

    m_history = new SignalHistoryView(
        *m_controller, kShownHistoryRows, QStringLiteral("datetime"), tr_("chart_no_data"), 14, 6, section);
    m_history->shareColumnsByWidth();
    // Borrowed from the history view for historyTable(); the view remains its owner.
    m_table = m_history->table();
    column->addWidget(m_history, 1);
    return outer;
}

QWidget* SignalSourcePanelDesktopPage::buildButtonRow(QWidget* parent)
{
    QWidget* outer = nullptr;
    auto* row = new PanelActionRow(parent);
    wrapInset(row, QMargins(16, 0, 16, 12), &outer);
    struct Action {
        const char* key;
        const char* icon;
        std::function<void()> run;
    };
    // Each key does three jobs: it identifies the button in the row, finds it again through
    // actionButton(), and selects its translated label. Renaming one affects all three.
    const QList<Action> actions {
        { "all_min", "⬇", [this] { m_controller->setAll(false); } },
        { "all_max", "⬆", [this] { m_controller->setAll(true); } },
        { "query_params", "🔍", [this] { m_controller->queryParams(); } },
        { "set_step", "⇅", [this] { showSetStepBottomSheet(); } },
        { "save_params", "💾", [this] { m_controller->saveParams(); } },
        { "clear_history", "🗑", [this] { m_controller->clearHistory(); } },
        { "firmware_update", "⟳", [this] { m_controller->openFirmwareUpdate(); } },
    };
    for (const Action& a : actions) {
        const QString key = QString::fromLatin1(a.key);
        // The icons are UTF-8 literals outside Latin-1, so they need fromUtf8(), unlike the ASCII
        // keys.
        m_actions.insert(key, row->addAction(key, QString::fromUtf8(a.icon), tr_(a.key), a.run));
    }
    return outer;
}

QDialog* SignalSourcePanelDesktopPage::showSetStepBottomSheet()
{
    // beginStepEdit() runs only if there is a device, and has to succeed before the dialog is
    // made, because the dialog's constructor reads its start value from the controller's
    // stepEditStart().
    if (!m_controller->device() || !m_controller->beginStepEdit())
        return nullptr;
    auto* sheet = new SignalSourceStepDialog(*m_controller, SignalSourceStepDialog::Style::Sheet, window());
    // The sheet deletes itself when closed, so callers must not keep the returned pointer beyond
    // that. open() returns at once and does not wait for the user.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

void SignalSourcePanelDesktopPage::refreshHistory()
{
    // This is the controller's count, not the number of table rows, which is limited by
    // kShownHistoryRows.
    m_total->setText(tr_("total") + QStringLiteral(": ") + QString::number(m_controller->historyCount()));
    m_history->refresh();
}

// Runs on each changed signal and also when a slider has to go back to the held value, so it must
// not itself cause a command.
void SignalSourcePanelDesktopPage::refresh()
{
    for (Quantity q : { Quantity::Voltage, Quantity::Current }) {
        Card& c = m_cards[q == Quantity::Voltage ? 0 : 1];
        const int t = m_controller->tenths(q);
        // The label shows the value as it is, even beyond the slider's range: with a maximum of
        // 100, a value of 105 reads "10.5" while the thumb stands at 100.
        c.value->setText(oneDecimal(t / 10.0));
        // The thumb stands at the value limited to the slider's range.
        const int shown = std::clamp(t, 0, c.slider->maximum());
        if (c.slider->value() != shown) {
            // Without the blocker, moving the thumb from code would emit valueChanged as a user's
            // move does, and a reported value could come back as a new setting.
            const QSignalBlocker block(c.slider);
            c.slider->setValue(shown);
        }
    }
    // Without a device the top bar and the share line keep what they last showed.
    if (const auto& device = m_controller->device()) {
        m_topBar->setDevice(*device);
        m_expiry->showFor(*device);
    }
    // Needed here as well as on DeviceRx::changed, since that signal is not connected when there
    // is no registry.
    refreshStatus();
}

// The status items follow the registry's copy of the device; without a
// registry, the page's own.
void SignalSourcePanelDesktopPage::refreshStatus()
{
    const auto& device = m_controller->device();
    if (!device)
        return;
    const DeviceModel& rx = m_deviceRx ? m_deviceRx->value() : *device;
    // The controller works out the online flag, category text and reading time from the chosen
    // device copy; only the connection type is taken from that copy directly.
    const PanelStatusModel::Status s = m_controller->status(&rx);
    PanelTopBar::Status status;
    status.connection = rx.connectionType;
    status.online = s.online;
    status.countsAndInterval = false;
    status.categoryText = s.categoryText;
    status.readingTime = s.readingTime;
    m_topBar->setStatus(status);
}

QSlider* SignalSourcePanelDesktopPage::slider(Quantity q) const
{
    return m_cards[q == Quantity::Voltage ? 0 : 1].slider;
}

// Returns the text on display, such as "3.3", without the unit, which has its own label.
QString SignalSourcePanelDesktopPage::valueText(Quantity q) const
{
    return m_cards[q == Quantity::Voltage ? 0 : 1].value->text();
}

// Includes the translated prefix, not just the number.
QString SignalSourcePanelDesktopPage::totalText() const
{
    return m_total->text();
}

QString SignalSourcePanelDesktopPage::expiryText() const
{
    return m_expiry->text();
}

bool SignalSourcePanelDesktopPage::showsNoHistory() const
{
    return m_history->showsEmpty();
}
