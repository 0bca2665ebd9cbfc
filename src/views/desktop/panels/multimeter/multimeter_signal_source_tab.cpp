/*
 * Lays out the voltage and current controls beside the regulation history, both served by one
 * SignalSourceController. Clicks and slider moves call the controller; its changed signal redraws
 * the cards, the top bar and the status, while historyChanged redraws only the table. A DeviceRx
 * from the device registry, when there is one, updates the status line on its own. Values travel
 * as whole tenths, so slider position 33 stands for 3.3.
 */
#include "views/desktop/panels/multimeter/multimeter_signal_source_tab.h"

#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/multimeter/multimeter_tab_parts.h"
#include "views/desktop/panels/signal_source/signal_source_parts.h"
#include "widgets/app_theme.h"
#include "widgets/panel/panel_card.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QVBoxLayout>

using Quantity = SignalSourceController::Quantity;

MultimeterSignalSourceTab::MultimeterSignalSourceTab(
    SignalSourceController& controller, QWidget* parent, PageServices services)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("MultimeterSignalSourceTab"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    m_card = new MultimeterTabControlCard(
        { { QStringLiteral("⚡"), QStringLiteral("dc_signal_source") } }, services.mqtt, this);
    m_card->addToolRow({ { "all_min", "⬇", [this] { m_controller.setAll(false); } },
        { "all_max", "⬆", [this] { m_controller.setAll(true); } },
        { "query_params", "🔍", [this] { m_controller.queryParams(); } } });
    m_card->addToolRow({ { "set_step", "⇅", [this] { showSetStepDialog(); } },
        { "save_params", "💾", [this] { m_controller.saveParams(); } } });
    // The two value cards fill m_cards, which refresh() uses without a check, so they have to be
    // built before its first call below.
    m_card->addRow(buildSliderCard(Quantity::Voltage, m_card));
    m_card->addRow(buildSliderCard(Quantity::Current, m_card));
    m_card->finish();
    row->addWidget(m_card);
    row->addWidget(buildHistory(this), 1);

    connect(&m_controller, &SignalSourceController::changed, this, &MultimeterSignalSourceTab::refresh);
    connect(&m_controller, &SignalSourceController::historyChanged, this,
        &MultimeterSignalSourceTab::refreshHistory);
    const auto& device = m_controller.device();
    if (DeviceController* devices = services.devices; devices && device) {
        m_deviceRx = devices->getDeviceRx(device->deviceId);
        connect(m_deviceRx.get(), &DeviceRx::changed, this, &MultimeterSignalSourceTab::refreshStatus);
    }
    // The signals connected above tell only of later changes, so the first state is drawn by hand.
    // This needs m_cards and m_history to be set already.
    refresh();
    refreshHistory();
}

MultimeterSignalSourceTab::~MultimeterSignalSourceTab() = default;

// Builds one value card and stores it in m_cards, voltage at 0 and current at 1; refresh() and
// card() rely on the same order. The slider counts tenths from 0 to maxTenths(q).
MultimeterTabSliderCard* MultimeterSignalSourceTab::buildSliderCard(Quantity q, QWidget* parent)
{
    const bool volts = q == Quantity::Voltage;
    auto* card = new MultimeterTabSliderCard(volts ? QStringLiteral("voltage") : QStringLiteral("current"),
        volts ? QStringLiteral("-0.1V") : QStringLiteral("-0.1mA"),
        volts ? QStringLiteral("+0.1V") : QStringLiteral("+0.1mA"), SignalSourceController::maxTenths(q),
        parent);
    // Whatever the step, these buttons move by 0.1.
    connect(card->minusButton(), &QPushButton::clicked, this, [this, q] { m_controller.nudge(q, -1); });
    connect(card->plusButton(), &QPushButton::clicked, this, [this, q] { m_controller.nudge(q, 1); });
    // Both value callbacks pass the slider's position on as tenths, without conversion. The last
    // one redraws from the controller, which puts title and thumb back to the value it holds.
    connectDragRelease(
        card->slider(), this, [this, q](int t) { return m_controller.drag(q, t); },
        [this, q](int t) { return m_controller.release(q, t); }, [this] { refresh(); });
    m_cards[volts ? 0 : 1] = card;
    return card;
}

// Returns the framed history card and, on the way, sets m_history. refreshHistory(),
// historyTable() and showsNoHistory() use that pointer without a check, so this has to run before
// any of them.
QWidget* MultimeterSignalSourceTab::buildHistory(QWidget* parent)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    QFrame* section = makePanelCard(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(8, 12, 8, 8);
    auto* title = new QLabel(tr_("regulation_history"), section);
    title->setObjectName(QStringLiteral("historyTitle"));
    title->setStyleSheet(
        QStringLiteral("font-size: 16px; font-weight: bold; color: %1;").arg(cssColor(ext.textColor)));
    column->addWidget(title);

    // The empty history reads the meter's own fixed words in every language,
    // as the phone's tab does.
    m_history = new SignalHistoryView(m_controller, SignalSourceController::kHistoryLimit,
        QStringLiteral("time"), QStringLiteral("没有数据..."), 13, 2, section);
    // The time keeps its whole text in the narrowest window; the values share the rest.
    QHeaderView* header = m_history->table()->horizontalHeader();
    // The order matters: this call sets the mode of every column, and the next one makes an
    // exception of column 0. The other way round the time column would stretch like the rest.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Every time has the same width: the rows in view are enough to measure.
    header->setResizeContentsPrecision(0);
    column->addWidget(m_history, 1);
    return section;
}

// Opens the step dialog without waiting for it: open() makes it window-modal and returns at once.
// The dialog deletes itself when closed, so the returned pointer is good only until then.
SignalSourceStepDialog* MultimeterSignalSourceTab::showSetStepDialog()
{
    // The device is tested first, so beginStepEdit() is not called without one. When it returns
    // false, no dialog is made.
    if (!m_controller.device() || !m_controller.beginStepEdit())
        return nullptr;
    // The parent is the top-level window, not the tab, so the modal dialog belongs to the whole
    // window.
    auto* dialog = new SignalSourceStepDialog(m_controller, SignalSourceStepDialog::Style::Dialog, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

void MultimeterSignalSourceTab::refresh()
{
    for (Quantity q : { Quantity::Voltage, Quantity::Current }) {
        const bool volts = q == Quantity::Voltage;
        // Tenths become text with one fixed decimal: 125 reads "12.5" and 120 reads "12.0". The
        // thumb gets the 125 or 120 unchanged.
        const int t = m_controller.tenths(q);
        // The label shows the value itself, the thumb the value limited to the slider.
        m_cards[volts ? 0 : 1]->showValue(
            trParams(volts ? QStringLiteral("voltage_v_value") : QStringLiteral("current_ma_value"),
                { { QStringLiteral("value"), QString::number(t / 10.0, 'f', 1) } }),
            t);
    }
    // The second line is the device id here. Without a device the top bar keeps its last texts.
    if (const auto& device = m_controller.device())
        m_card->topBar()->setDevice(*device, device->deviceId);
    refreshStatus();
}

void MultimeterSignalSourceTab::refreshHistory()
{
    m_history->refresh();
}

// The status follows the registry's copy of the device; without a registry,
// the page's own.
void MultimeterSignalSourceTab::refreshStatus()
{
    const auto& device = m_controller.device();
    if (!device)
        return;
    const DeviceModel& rx = m_deviceRx ? m_deviceRx->value() : *device;
    m_card->statusBar()->setLink(rx.connectionType == ConnectionType::lte4g, rx.deviceOnline);
}

MultimeterTabSliderCard* MultimeterSignalSourceTab::card(Quantity q) const
{
    return m_cards[q == Quantity::Voltage ? 0 : 1];
}

bool MultimeterSignalSourceTab::showsNoHistory() const
{
    return m_history->showsEmpty();
}

QPushButton* MultimeterSignalSourceTab::toolButton(const QString& key) const
{
    return m_card->toolButton(key);
}

QTableView* MultimeterSignalSourceTab::historyTable() const
{
    return m_history->table();
}
