/*
 * Holds the sign and typed magnitude of the two offset rows and moves them between view and
 * device. query() asks for the stored offsets, onMessage() replaces both rows with the answer, and
 * confirm() encodes both into one write.
 */
#include "controllers/panel/families/transmitter/d9_offset_model.h"

#include "platform/toast_util.h"
#include "translations/app_translations.h"

const char* D9OffsetModel::labelKey(Row row)
{
    return row == Voltage ? "voltage_offset" : "current_ma_offset";
}

const char* D9OffsetModel::unit(Row row)
{
    return row == Voltage ? "V" : "mA";
}

D9OffsetModel::D9OffsetModel(QString deviceId, QObject* parent)
    : DeviceSettingModel(
        std::move(deviceId), { .replyTypes = { QStringLiteral("setMeasureOffsetResult") } }, parent)
{
}

void D9OffsetModel::setRow(Row row, bool negative, const QString& text)
{
    m_rows[size_t(row)] = { negative, text };
    emit changed();
}

// Emits no changed(), unlike setRow, so typing does not trigger a refresh of the view.
void D9OffsetModel::setText(Row row, const QString& text)
{
    m_rows[size_t(row)].text = text;
}

void D9OffsetModel::toggleSign(Row row)
{
    if (isSaving())
        return;
    m_rows[size_t(row)].negative = !m_rows[size_t(row)].negative;
    emit changed();
}

void D9OffsetModel::query()
{
    sendQuery(kQuery);
}

void D9OffsetModel::confirm()
{
    // A second confirm during a running save is dropped. The voltage must come first, as
    // buildOffsetData encodes by position.
    if (!isSaving())
        sendBuilt(kWrite, D9Transmitter::buildOffsetData(m_rows[Voltage], m_rows[Current]));
}

void D9OffsetModel::onMessage(const QVariantMap& message)
{
    if (message.value(QStringLiteral("type")).toString() != QLatin1String("measureOffset"))
        return;
    ToastUtil::showInfo(tr_("received_offset_query"));
    // An answer with fewer than two channels leaves both rows untouched.
    if (const auto rows = D9Transmitter::offsetsFromMessage(message)) {
        m_rows = *rows;
        emit changed();
    }
}
