#include "controllers/terminal/uart_terminal.h"

#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "utils/terminal_codec.h"

#include <QMetaMethod>
#include <QSettings>

namespace
{

const QString kHexTx = QStringLiteral("serial_hex_tx");
const QString kNewline = QStringLiteral("serial_add_newline");
const QString kPeriod = QStringLiteral("serial_cycle_period");
const QString kHexRx = QStringLiteral("serial_hex_rx");
const QString kShowTime = QStringLiteral("serial_show_time");
const QString kHexSpace = QStringLiteral("serial_hex_space");
const QString kCommon = QStringLiteral("uart_common_list");
const QString kHistory = QStringLiteral("uart_history_list");

// The text of the built-in common entries.
const QString kDefaultText = QStringLiteral("Hello Corvane");

}

QString UartTerminal::guardToastKey()
{
    return QStringLiteral("device_share_permission_denied");
}

UartTerminal::UartTerminal(DeviceModel device, TerminalLink link, QObject* parent)
    : BusTerminal(std::move(device), std::move(link),
        { 0x0C03, 0x0C09, guardToastKey(), tr_("min_cycle_100ms") }, parent)
{
}

bool UartTerminal::hasFunctionSelector() const
{
    return !deviceId().startsWith(QLatin1String("U4"));
}

void UartTerminal::selectFunction(const QString& function)
{
    if (function.isEmpty() || !hasFunctionSelector() || !checkControlRight())
        return;
    m_function = function;
    emit stateChanged();
    command(0x0801, TerminalCodec::serialFunctionPayload(function == QLatin1String("RS485")));
}

void UartTerminal::selectBaudRate(const QString& rate)
{
    if (rate.isEmpty() || !checkControlRight())
        return;
    setBaudRate(rate);
}

void UartTerminal::setBaudRate(const QString& rate)
{
    m_baudRate = rate;
    emit stateChanged();
    setSerialParams();
}

void UartTerminal::setParity(int parity)
{
    m_parity = parity;
    emit stateChanged();
    setSerialParams();
}

void UartTerminal::setStopBits(int stopBits)
{
    m_stopBits = stopBits;
    emit stateChanged();
    setSerialParams();
}

void UartTerminal::setDataBits(int dataBits)
{
    m_dataBits = dataBits;
    emit stateChanged();
    setSerialParams();
}

void UartTerminal::setSerialParams()
{
    command(0x0C01, TerminalCodec::serialParamsPayload(m_baudRate, m_parity, m_stopBits, m_dataBits));
}

void UartTerminal::setRxOption(bool UartRxOptions::*field, bool on)
{
    if (m_rxOptions.*field == on)
        return;
    m_rxOptions.*field = on;
    emit receiveReset();
    emit stateChanged();
    saveSettings();
}

void UartTerminal::setHexReceive(bool on)
{
    setRxOption(&UartRxOptions::hex, on);
}

void UartTerminal::setShowTime(bool on)
{
    setRxOption(&UartRxOptions::showTime, on);
}

void UartTerminal::setHexSpace(bool on)
{
    setRxOption(&UartRxOptions::hexSpace, on);
}

void UartTerminal::setPauseDisplay(bool on)
{
    m_pause = on;
    emit stateChanged();
}

void UartTerminal::setHexSend(bool on)
{
    m_hexSend = on;
    emit stateChanged();
    saveSettings();
}

void UartTerminal::setAddNewline(bool on)
{
    m_addNewline = on;
    emit stateChanged();
    saveSettings();
}

bool UartTerminal::sendNow()
{
    return checkControlRight() && sendData();
}

bool UartTerminal::sendData()
{
    const TerminalCodec::UartSend s = TerminalCodec::uartSendBytes(m_sendText, m_hexSend, m_addNewline);
    if (!s.errorKey.isEmpty()) {
        if (s.errorIsInfo)
            ToastUtil::showInfo(tr_(s.errorKey));
        else
            ToastUtil::showError(tr_(s.errorKey));
        return false;
    }
    QList<int> payload;
    payload.reserve(s.bytes.size());
    for (char b : s.bytes)
        payload << int(quint8(b));
    if (!userSend(0x0C07, payload))
        return false;
    addTx(s.bytes.size());
    m_history.add({ m_hexSend, m_hexSend ? m_sendText.toUpper() : m_sendText });
    return true;
}

bool UartTerminal::sendFromList(const UartSendItem& item)
{
    if (!checkControlRight())
        return false;
    m_sendText = item.data;
    emit sendTextChanged(m_sendText);
    m_hexSend = item.isHex;
    emit stateChanged();
    return sendData();
}

void UartTerminal::addToCommon(const UartSendItem& item)
{
    if (m_common.add(item))
        ToastUtil::showSuccess(tr_("added_to_common_list"));
    else
        ToastUtil::showInfo(tr_("record_already_exists"));
}

QList<UartSendItem> UartTerminal::defaultCommonList()
{
    return { { true, TerminalCodec::spacedHex(kDefaultText.toUtf8()) }, { false, kDefaultText } };
}

void UartTerminal::loadStored(QSettings* prefs)
{
    if (prefs) {
        m_hexSend = prefs->value(kHexTx, false).toBool();
        m_addNewline = prefs->value(kNewline, false).toBool();
        m_cyclePeriod = prefs->value(kPeriod, 1000).toInt();
        m_rxOptions.hex = prefs->value(kHexRx, false).toBool();
        m_rxOptions.showTime = prefs->value(kShowTime, false).toBool();
        m_rxOptions.hexSpace = prefs->value(kHexSpace, false).toBool();
    }
    m_common.load(prefs, kCommon, defaultCommonList());
    m_history.load(prefs, kHistory, {});
    emit stateChanged();
}

void UartTerminal::saveSettings()
{
    QSettings* prefs = preferences();
    if (!prefs)
        return;
    prefs->setValue(kHexTx, m_hexSend);
    prefs->setValue(kNewline, m_addNewline);
    prefs->setValue(kPeriod, m_cyclePeriod);
    prefs->setValue(kHexRx, m_rxOptions.hex);
    prefs->setValue(kShowTime, m_rxOptions.showTime);
    prefs->setValue(kHexSpace, m_rxOptions.hexSpace);
}

void UartTerminal::handleParameter(const QVariantMap& m)
{
    const QString type = m.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("serialParams")) {
        m_baudRate = TerminalCodec::uartBaudText(m.value(QStringLiteral("baudRate")).toInt());
        m_parity = m.value(QStringLiteral("parity"), 0).toInt();
        m_stopBits = m.value(QStringLiteral("stopBits"), 0).toInt();
        m_dataBits = m.value(QStringLiteral("dataBits"), 3).toInt();
        emit stateChanged();
    } else if (type == QLatin1String("serialSetParamResult")) {
        ToastUtil::showSuccess(tr_("set_success"));
    } else if (type == QLatin1String("serialRxData")) {
        if (m_pause)
            return;
        const QVariantList list = m.value(QStringLiteral("data")).toList();
        // A kilobyte a chunk, a thousand chunks a second: each byte written
        // in place, read without a conversion when it is an int.
        QByteArray bytes(list.size(), Qt::Uninitialized);
        char* out = bytes.data();
        for (const QVariant& v : list)
            *out++ = char(v.value<int>() & 0xFF);
        const int dropped = m_cache.append(now(), bytes);
        addRx(bytes.size());
        emit chunkReceived(dropped);
        if (isSignalConnected(QMetaMethod::fromSignal(&UartTerminal::chunkAppended)))
            emit chunkAppended(UartRxCache::renderChunk(m_cache.chunks().back(), m_rxOptions), dropped);
    }
}

void UartTerminal::clearLocal()
{
    m_cache.clear();
    emit receiveReset();
}
