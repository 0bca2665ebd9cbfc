/*
 * Builds the page through which a terminal's serial parameters are edited and handed back.
 * forTerminal reads the four values from a live terminal and wraps its setters as callbacks, so
 * the page itself works only on m_values. The dialog fills its combos from m_values, and each user
 * choice writes straight back there. Confirming runs confirm, which tests the control right and
 * then passes the stored values on; nothing reaches the terminal before that.
 */
#include "widgets/terminal/uart_rs485_settings_page.h"

#include "controllers/terminal/uart_terminal.h"
#include "translations/app_translations.h"
#include "utils/terminal_codec.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// A drop-down of the choices; the current code selected, or none when the
// code has no choice (it is passed back unchanged).
QComboBox* uartCodeCombo(const QStringList& labels, int current, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    for (int i = 0; i < labels.size(); ++i)
        c->addItem(labels[i], i);
    // Index and code are the same number, so the labels must stay in code order. Parity code 4
    // with three labels gives -1, an empty combo, where index 4 would not exist.
    c->setCurrentIndex(current >= 0 && current < labels.size() ? current : -1);
    return c;
}

}

UartRs485SettingsPage::UartRs485SettingsPage(DeviceModel device, bool controlDenied, Values values,
    Callbacks callbacks, QWidget* parent, Parities parities)
    : TerminalSettingsPage(std::move(device), controlDenied, parent)
    , m_values(std::move(values))
    , m_callbacks(std::move(callbacks))
    , m_parities(parities)
{
    setObjectName(QStringLiteral("UartRs485OtherSettingsPage"));
    addEntry(QStringLiteral("set_serial_params"), [this] { showSerialParamDialog(); });
    addFirmwareEntry([this] { return UartTerminal::settingsVerdict(this->controlDenied()); });
}

UartRs485SettingsPage* UartRs485SettingsPage::forTerminal(UartTerminal& t, QWidget* parent, Parities parities)
{
    // The lambdas hold the terminal by reference, so it has to be alive whenever the page
    // confirms.
    Callbacks callbacks {
        [&t](const QString& rate) { t.setBaudRate(rate); },
        [&t](int v) { t.setParity(v); },
        [&t](int v) { t.setStopBits(v); },
        [&t](int v) { t.setDataBits(v); },
    };
    return new UartRs485SettingsPage(t.device(), t.controlDenied(),
        { t.baudRate(), t.parity(), t.stopBits(), t.dataBits() }, std::move(callbacks), parent, parities);
}

QDialog* UartRs485SettingsPage::showSerialParamDialog()
{
    QVBoxLayout* column = nullptr;
    QDialog* dialog
        = makeDialog(QStringLiteral("serialParamDialog"), QStringLiteral("set_serial_params"), &column);
    auto* form = new QFormLayout();
    auto* baud = new QComboBox(dialog);
    baud->setObjectName(QStringLiteral("baud_rate"));
    baud->addItems(TerminalCodec::uartBaudRates());
    // A rate missing from the list gives -1 and an empty combo; m_values keeps that rate until the
    // user picks another.
    baud->setCurrentIndex(int(TerminalCodec::uartBaudRates().indexOf(m_values.baudRate)));
    QStringList parities { tr_("parity_none"), tr_("parity_odd"), tr_("parity_even") };
    if (m_parities == Parities::Five)
        parities << tr_("parity_always1") << tr_("parity_always0");
    auto* parity = uartCodeCombo(parities, m_values.parity, dialog);
    parity->setObjectName(QStringLiteral("parity"));
    auto* stop = uartCodeCombo(
        { tr_("stop_bits_1"), tr_("stop_bits_1_5"), tr_("stop_bits_2") }, m_values.stopBits, dialog);
    stop->setObjectName(QStringLiteral("stop_bits"));
    auto* data
        = uartCodeCombo({ tr_("data_bits_5"), tr_("data_bits_6"), tr_("data_bits_7"), tr_("data_bits_8") },
            m_values.dataBits, dialog);
    data->setObjectName(QStringLiteral("data_bits"));
    form->addRow(tr_("baud_rate"), baud);
    form->addRow(tr_("parity"), parity);
    form->addRow(tr_("stop_bits"), stop);
    form->addRow(tr_("data_bits"), data);
    column->addLayout(form);
    // A choice goes into the page at once; a cancel keeps it for the next opening.
    connect(baud, &QComboBox::textActivated, this, [this](const QString& t) { m_values.baudRate = t; });
    // activated fires for user choices only, so the indexes set while building the dialog never
    // overwrite a stored code.
    connect(parity, &QComboBox::activated, this, [this](int i) { m_values.parity = i; });
    connect(stop, &QComboBox::activated, this, [this](int i) { m_values.stopBits = i; });
    connect(data, &QComboBox::activated, this, [this](int i) { m_values.dataBits = i; });
    addConfirmButtons(dialog, column, [this] { return confirm(); });
    // open() returns at once without waiting for an answer, so the caller gets a dialog that is
    // still showing.
    dialog->open();
    return dialog;
}

// Tests the right before the first callback, so a refusal hands over nothing at all. Otherwise all
// four values go out, changed or not. Each callback is checked because calling an empty
// std::function throws.
bool UartRs485SettingsPage::confirm()
{
    if (!UartTerminal::settingsVerdict(controlDenied()))
        return false;
    if (m_callbacks.onBaudRateChanged)
        m_callbacks.onBaudRateChanged(m_values.baudRate);
    if (m_callbacks.onParityChanged)
        m_callbacks.onParityChanged(m_values.parity);
    if (m_callbacks.onStopBitsChanged)
        m_callbacks.onStopBitsChanged(m_values.stopBits);
    if (m_callbacks.onDataBitsChanged)
        m_callbacks.onDataBitsChanged(m_values.dataBits);
    return true;
}
