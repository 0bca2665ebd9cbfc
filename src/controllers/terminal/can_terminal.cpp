#include "controllers/terminal/can_terminal.h"

#include "models/device_identity.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "utils/terminal_codec.h"

#include <QSettings>

namespace
{

const QString kCanPeriod = QStringLiteral("can_cycle_period");
const QString kCanBaud = QStringLiteral("can_baud_rate");
const QString kDefaultData = QStringLiteral("35 45 87 89 5A 1B 25 DE");

QString perDeviceKey(const QString& prefix, const QString& deviceId)
{
    return DeviceId::isSafeForPath(deviceId) ? prefix + deviceId : QString();
}

}

QString CanDataItem::copyText() const
{
    return time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(",帧类型:") + frameTypeText
        + QStringLiteral(",帧ID:") + frameIdText + QStringLiteral(",数据:") + dataText;
}

QString CanTerminal::guardToastKey()
{
    return QStringLiteral("share_permission_not_controllable");
}

CanTerminal::CanTerminal(DeviceModel device, TerminalLink link, QObject* parent)
    : BusTerminal(std::move(device), std::move(link),
        { 0x0D03, 0x0D09, guardToastKey(), tr_("min_cycle") + QStringLiteral("100ms") }, parent)
{
}

void CanTerminal::selectBaudRate(int code)
{
    if (!checkControlRight())
        return;
    setCanBaudRate(code);
}

void CanTerminal::setCanBaudRate(int code)
{
    m_baudCode = code;
    emit stateChanged();
    saveSettings();
    command(0x0D01, TerminalCodec::canBaudPayload(code));
}

void CanTerminal::setRxFrameFormat(int format)
{
    if (m_filterEnabled)
        return;
    m_rxFormat = format;
    emit stateChanged();
}

void CanTerminal::setRxFrameType(int type)
{
    if (m_filterEnabled)
        return;
    m_rxType = type;
    emit stateChanged();
}

void CanTerminal::editFilterId(const QString& text)
{
    if (const auto v = TerminalCodec::canFilterValue(text))
        m_filterId = *v;
}

void CanTerminal::editMaskId(const QString& text)
{
    if (const auto v = TerminalCodec::canFilterValue(text))
        m_maskId = *v;
}

void CanTerminal::switchFilter(bool on)
{
    if (!checkControlRight()) {
        emit stateChanged();
        return;
    }
    m_filterEnabled = on;
    emit stateChanged();
    sendFilter();
}

void CanTerminal::setFilter(quint32 filterId, quint32 mask, int format, int type, bool enabled)
{
    m_filterId = filterId;
    m_maskId = mask;
    m_rxFormat = format;
    m_rxType = type;
    m_filterEnabled = enabled;
    emit stateChanged();
    sendFilter();
}

void CanTerminal::sendFilter()
{
    command(
        0x0D01, TerminalCodec::canFilterPayload(m_rxFormat, m_rxType, m_filterId, m_maskId, m_filterEnabled));
}

void CanTerminal::setTxFrameFormat(int format)
{
    m_txFormat = format;
    emit fieldsChanged();
}

void CanTerminal::setTxFrameType(int type)
{
    m_txType = type;
    emit fieldsChanged();
}

bool CanTerminal::sendNow()
{
    return checkControlRight() && sendCanData();
}

bool CanTerminal::sendCanData()
{
    const TerminalCodec::CanSend s = TerminalCodec::canSendFrame(m_txId, m_txData);
    if (!s.errorKey.isEmpty()) {
        ToastUtil::showError(tr_(s.errorKey));
        return false;
    }
    if (!userSend(0x0D07, TerminalCodec::canSendPayload(s.id, m_txFormat, m_txType, s.data)))
        return false;
    addTx(1);
    const QString label = frameTypeLabel(m_txFormat, m_txType);
    CanDataItem row { true, tr_("send"), now(), label, TerminalCodec::canIdText(s.id),
        TerminalCodec::spacedHex(s.data) };
    m_history.add({ label, row.frameIdText, row.dataText });
    insertFrame(std::move(row));
    return true;
}

bool CanTerminal::sendFromList(const CanSendItem& item)
{
    if (!checkControlRight())
        return false;
    setCanDataFromItem(item);
    return sendCanData();
}

void CanTerminal::setCanDataFromItem(const CanSendItem& item)
{
    if (const auto kind = frameKindOf(item.type)) {
        m_txFormat = kind->first;
        m_txType = kind->second;
    }
    m_txId = item.id;
    m_txData = QString(item.data).remove(QLatin1Char(' '));
    emit fieldsChanged();
}

void CanTerminal::addCurrentToCommon()
{
    addToCommon({ frameTypeLabel(m_txFormat, m_txType), TerminalCodec::canListId(m_txId),
        TerminalCodec::canListData(m_txData) });
}

void CanTerminal::addToCommon(const CanSendItem& item)
{
    if (m_common.add(item))
        ToastUtil::showSuccess(tr_("added_to_common_list"));
    else
        ToastUtil::showInfo(tr_("record_already_exists"));
}

QString CanTerminal::frameTypeLabel(int format, int type)
{
    return tr_(TerminalCodec::canFrameTypeKey(format, type));
}

std::optional<std::pair<int, int>> CanTerminal::frameKindOf(const QString& label)
{
    // The label is stored translated; an entry made under another language
    // keeps its kind all the same.
    for (const TerminalCodec::CanFrameKind& k : TerminalCodec::canFrameKinds()) {
        const QString key = QString::fromLatin1(k.key);
        if (label == tr_(key))
            return std::pair { k.format, k.type };
        for (const QString& locale : AppTranslations::localeNames())
            if (label == AppTranslations::lookupIn(QLocale(locale), key))
                return std::pair { k.format, k.type };
    }
    return std::nullopt;
}

QList<CanSendItem> CanTerminal::defaultCommonList()
{
    return { { tr_("standard_data_frame"), QStringLiteral("00000011"), kDefaultData },
        { tr_("extended_data_frame"), QStringLiteral("00000022"), kDefaultData } };
}

QString CanTerminal::commonListKey(const QString& deviceId)
{
    return perDeviceKey(QStringLiteral("can_common_list_"), deviceId);
}

QString CanTerminal::historyListKey(const QString& deviceId)
{
    return perDeviceKey(QStringLiteral("can_history_list_"), deviceId);
}

void CanTerminal::loadStored(QSettings* prefs)
{
    if (prefs) {
        m_cyclePeriod = prefs->value(kCanPeriod, 1000).toInt();
        m_baudCode = prefs->value(kCanBaud, 8).toInt();
    }
    m_common.load(prefs, commonListKey(deviceId()), defaultCommonList());
    m_history.load(prefs, historyListKey(deviceId()), {});
    emit stateChanged();
}

void CanTerminal::saveSettings()
{
    QSettings* prefs = preferences();
    if (!prefs)
        return;
    prefs->setValue(kCanPeriod, m_cyclePeriod);
    prefs->setValue(kCanBaud, m_baudCode);
}

void CanTerminal::handleParameter(const QVariantMap& m)
{
    const QString type = m.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("canParams")) {
        if (m_paramsReceived)
            return;
        m_paramsReceived = true;
        m_baudCode = m.value(QStringLiteral("baudRate"), 8).toInt();
        m_rxFormat = m.value(QStringLiteral("frameFormat"), 0).toInt();
        m_rxType = m.value(QStringLiteral("frameType"), 0).toInt();
        m_filterId = quint32(m.value(QStringLiteral("filterId"), 0).toLongLong());
        m_maskId = quint32(m.value(QStringLiteral("maskId"), 0).toLongLong());
        m_filterEnabled = m.value(QStringLiteral("filterEnabled"), false).toBool();
        emit stateChanged();
        emit paramsApplied();
    } else if (type == QLatin1String("canSetParamResult")) {
        ToastUtil::showSuccess(tr_("can_params_set_success"));
    } else if (type == QLatin1String("canRxData")) {
        const QVariantList bytes = m.value(QStringLiteral("data")).toList();
        QList<int> data;
        data.reserve(bytes.size());
        for (const QVariant& v : bytes)
            data << (v.toInt() & 0xFF);
        addRx(1);
        insertFrame({ false, tr_("receive"), now(),
            frameTypeLabel(
                m.value(QStringLiteral("frameFormat")).toInt(), m.value(QStringLiteral("frameType")).toInt()),
            TerminalCodec::canIdText(quint32(m.value(QStringLiteral("frameId")).toLongLong())),
            TerminalCodec::spacedHex(data) });
    }
}

void CanTerminal::insertFrame(CanDataItem item)
{
    m_frames.push_front(std::move(item));
    int removed = 0;
    while (m_frames.size() > size_t(kMaxFrames)) {
        m_frames.pop_back();
        ++removed;
    }
    emit framesInserted(1, removed);
}

void CanTerminal::clearLocal()
{
    m_frames.clear();
    emit framesCleared();
}
