#include "views/desktop/panels/multimeter/multimeter_signal_source_tab.h"

#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "platform/registry.h"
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
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using Quantity = SignalSourceController::Quantity;

MultimeterSignalSourceTab::MultimeterSignalSourceTab(SignalSourceController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("MultimeterSignalSourceTab"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    QVBoxLayout* column = nullptr;
    QFrame* card = makeMultimeterTabCard(this, &column);
    m_topBar = new MultimeterTabTopBar(card);
    column->addWidget(m_topBar);
    m_status
        = new MultimeterTabStatusBar({ { QStringLiteral("⚡"), QStringLiteral("dc_signal_source") } }, card);
    column->addWidget(m_status);

    const auto tool = [this, card](const char* key, const char* icon, std::function<void()> action) {
        QPushButton* b = makeMultimeterTabToolButton(key, QString::fromUtf8(icon), std::move(action), card);
        m_tools.insert(QString::fromLatin1(key), b);
        return b;
    };
    column->addWidget(
        makeMultimeterTabToolRow({ tool("all_min", "⬇", [this] { m_controller.setAll(false); }),
                                     tool("all_max", "⬆", [this] { m_controller.setAll(true); }),
                                     tool("query_params", "🔍", [this] { m_controller.queryParams(); }) },
            card));
    column->addWidget(
        makeMultimeterTabToolRow({ tool("set_step", "⇅", [this] { showSetStepDialog(); }),
                                     tool("save_params", "💾", [this] { m_controller.saveParams(); }) },
            card));
    column->addWidget(buildSliderCard(Quantity::Voltage, card));
    column->addWidget(buildSliderCard(Quantity::Current, card));
    column->addStretch(1);
    row->addWidget(card);
    row->addWidget(buildHistory(this), 1);

    connect(&m_controller, &SignalSourceController::changed, this, &MultimeterSignalSourceTab::refresh);
    connect(&m_controller, &SignalSourceController::historyChanged, this,
        &MultimeterSignalSourceTab::refreshHistory);
    const auto& device = m_controller.device();
    if (auto* devices = Registry::instance().find<DeviceController>(); devices && device) {
        m_deviceRx = devices->getDeviceRx(device->deviceId);
        connect(m_deviceRx.get(), &DeviceRx::changed, this, &MultimeterSignalSourceTab::refreshStatus);
    }
    refresh();
    refreshHistory();
}

MultimeterSignalSourceTab::~MultimeterSignalSourceTab() = default;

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
    connectDragRelease(
        card->slider(), this, [this, q](int t) { return m_controller.drag(q, t); },
        [this, q](int t) { return m_controller.release(q, t); }, [this] { refresh(); });
    m_cards[volts ? 0 : 1] = card;
    return card;
}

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

    m_history = new QStackedWidget(section);
    auto* empty = new QLabel(QStringLiteral("没有数据..."), m_history);
    empty->setObjectName(QStringLiteral("historyEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: %1;").arg(cssColorAlpha(ext.textColor, 0.5)));
    m_history->addWidget(empty);
    m_model = new SignalHistoryTableModel(
        m_controller, SignalSourceController::kHistoryLimit, QStringLiteral("time"), this);
    m_table = new QTableView(m_history);
    m_table->setObjectName(QStringLiteral("historyTable"));
    m_table->setModel(m_model);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The time keeps its whole text in the narrowest window; the values share the rest.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: %2; border: none; padding: 6px 2px; "
                       "font-size: 13px; font-weight: bold; }")
            .arg(cssColor(ext.inputBackgroundColor), cssColor(ext.textColor)));
    m_table->setStyleSheet(
        QStringLiteral("QTableView { background: transparent; color: %1; }").arg(cssColor(ext.textColor)));
    m_history->addWidget(m_table);
    column->addWidget(m_history, 1);
    return section;
}

SignalSourceStepDialog* MultimeterSignalSourceTab::showSetStepDialog()
{
    if (!m_controller.device() || !m_controller.beginStepEdit())
        return nullptr;
    auto* dialog = new SignalSourceStepDialog(m_controller, SignalSourceStepDialog::Style::Dialog, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

void MultimeterSignalSourceTab::refresh()
{
    for (Quantity q : { Quantity::Voltage, Quantity::Current }) {
        const bool volts = q == Quantity::Voltage;
        const int t = m_controller.tenths(q);
        // The label shows the value itself, the thumb the value limited to the slider.
        m_cards[volts ? 0 : 1]->showValue(
            trParams(volts ? QStringLiteral("voltage_v_value") : QStringLiteral("current_ma_value"),
                { { QStringLiteral("value"), QString::number(t / 10.0, 'f', 1) } }),
            t);
    }
    if (const auto& device = m_controller.device())
        m_topBar->setDevice(*device, device->deviceId);
    refreshStatus();
}

void MultimeterSignalSourceTab::refreshHistory()
{
    m_model->refresh();
    m_history->setCurrentIndex(m_controller.historyCount() > 0 ? 1 : 0);
}

// The status follows the registry's copy of the device; without a registry,
// the page's own.
void MultimeterSignalSourceTab::refreshStatus()
{
    const auto& device = m_controller.device();
    if (!device)
        return;
    const DeviceModel& rx = m_deviceRx ? m_deviceRx->value() : *device;
    m_status->setLink(rx.connectionType == ConnectionType::lte4g, rx.deviceOnline);
}

MultimeterTabSliderCard* MultimeterSignalSourceTab::card(Quantity q) const
{
    return m_cards[q == Quantity::Voltage ? 0 : 1];
}

bool MultimeterSignalSourceTab::showsNoHistory() const
{
    return m_history->currentIndex() == 0;
}
