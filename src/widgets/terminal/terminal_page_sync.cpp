#include "widgets/terminal/terminal_page_sync.h"

#include "controllers/terminal/can_terminal.h"
#include "controllers/terminal/uart_terminal.h"
#include "utils/terminal_codec.h"
#include "widgets/toggle_switch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace TerminalPageSync
{

namespace
{

void setChecked(ToggleSwitch* sw, bool on)
{
    const QSignalBlocker block(sw);
    sw->setChecked(on);
}

void showPeriod(QLineEdit* period, int value)
{
    // The field keeps what the user types; it shows the stored value until then.
    if (!period->hasFocus() && period->text() != QString::number(value))
        period->setText(QString::number(value));
}

void showText(QLineEdit* e, const QString& text)
{
    if (e->text() != text)
        e->setText(text);
}

}

void startCan(CanTerminal& t, QObject* page, const CanControls& c, std::function<void()> refresh,
    std::function<void()> counters)
{
    QObject::connect(&t, &CanTerminal::stateChanged, page, refresh);
    QObject::connect(&t, &CanTerminal::fieldsChanged, page, refresh);
    QObject::connect(&t, &CanTerminal::countersChanged, page, counters);
    ToggleSwitch* cycle = c.cycle;
    QObject::connect(
        &t, &CanTerminal::cycleSendingChanged, page, [cycle](bool on) { setChecked(cycle, on); });
    QLineEdit* filterId = c.fields.value(QStringLiteral("filterId"));
    QLineEdit* maskId = c.fields.value(QStringLiteral("maskId"));
    QObject::connect(&t, &CanTerminal::paramsApplied, page, [&t, filterId, maskId] {
        filterId->setText(TerminalCodec::canIdText(t.filterId()));
        maskId->setText(TerminalCodec::canIdText(t.maskId()));
    });
    t.start();
    c.fields.value(QStringLiteral("frameId"))->setText(t.frameIdText());
    c.fields.value(QStringLiteral("data"))->setText(t.dataText());
    if (!t.paramsReceived()) {
        filterId->setText(QStringLiteral("000000CC"));
        maskId->setText(QStringLiteral("00000000"));
    }
}

void showCan(const CanTerminal& t, const CanControls& c)
{
    {
        const QSignalBlocker b(c.baud);
        c.baud->setCurrentIndex(c.baud->findData(t.baudCode()));
    }
    setChecked(c.filter, t.filterEnabled());
    setChecked(c.cycle, t.isCycleSending());
    c.txFormat->setCurrentIndex(t.txFrameFormat() == 1 ? 1 : 0);
    c.txType->setCurrentIndex(t.txFrameType() == 1 ? 1 : 0);
    c.rxFormat->setCurrentIndex(t.rxFrameFormat() == 1 ? 1 : 0);
    c.rxType->setCurrentIndex(t.rxFrameType() == 1 ? 1 : 0);
    // While the filter is on, its values stay as they were sent.
    for (QWidget* w : { static_cast<QWidget*>(c.rxFormat), static_cast<QWidget*>(c.rxType),
             static_cast<QWidget*>(c.fields.value(QStringLiteral("filterId"))),
             static_cast<QWidget*>(c.fields.value(QStringLiteral("maskId"))) })
        w->setEnabled(!t.filterEnabled());
    showText(c.fields.value(QStringLiteral("frameId")), t.frameIdText());
    showText(c.fields.value(QStringLiteral("data")), t.dataText());
    showPeriod(c.fields.value(QStringLiteral("period")), t.cyclePeriod());
}

void startUart(UartTerminal& t, QObject* page, const QHash<QString, ToggleSwitch*>& switches,
    QPlainTextEdit* sendField, std::function<void()> refresh, std::function<void()> counters)
{
    QObject::connect(&t, &UartTerminal::stateChanged, page, refresh);
    QObject::connect(&t, &UartTerminal::countersChanged, page, counters);
    ToggleSwitch* cycle = switches.value(QStringLiteral("cycle_send"));
    QObject::connect(
        &t, &UartTerminal::cycleSendingChanged, page, [cycle](bool on) { setChecked(cycle, on); });
    QObject::connect(&t, &UartTerminal::sendTextChanged, page, [sendField](const QString& text) {
        const QSignalBlocker block(sendField);
        sendField->setPlainText(text);
    });
    t.start();
}

void showUart(const UartTerminal& t, const QHash<QString, ToggleSwitch*>& switches, QComboBox* function,
    QComboBox* baud, QLineEdit* period)
{
    const std::pair<const char*, bool> options[] = {
        { "hex_send", t.hexSend() },
        { "add_newline", t.addNewline() },
        { "cycle_send", t.isCycleSending() },
        { "hex_receive", t.rxOptions().hex },
        { "show_time", t.rxOptions().showTime },
        { "hex_space", t.rxOptions().hexSpace },
        { "pause_display", t.pauseDisplay() },
    };
    for (const auto& option : options)
        setChecked(switches.value(QString::fromLatin1(option.first)), option.second);
    {
        const QSignalBlocker b1(function);
        function->setCurrentText(t.serialFunction());
        const QSignalBlocker b2(baud);
        baud->setCurrentIndex(baud->findData(t.baudRate()));
    }
    showPeriod(period, t.cyclePeriod());
}

}
