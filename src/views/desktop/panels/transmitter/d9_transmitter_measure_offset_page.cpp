#include "views/desktop/panels/transmitter/d9_transmitter_measure_offset_page.h"

#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/template/panel_commands.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
constexpr int kQuery = 0x130D;
constexpr int kWrite = 0x130B;
const char* const kLabels[2] = { "voltage_offset", "current_ma_offset" };
const char* const kUnits[2] = { "V", "mA" };
}

D9TransmitterMeasureOffsetPage::D9TransmitterMeasureOffsetPage(
    QString deviceId, QWidget* parent, PageServices services)
    : DeviceSettingPage(std::move(deviceId),
        { .objectName = QStringLiteral("d9MeasureOffsetPage"),
            .titleKey = QStringLiteral("set_measure_offset"),
            .descriptionKey = QStringLiteral("measure_offset_description"),
            .replyTypes = { QStringLiteral("setMeasureOffsetResult") } },
        parent, std::move(services))
{
    for (int i = 0; i < 2; ++i) {
        auto* block = new QFrame(body());
        auto* row = new QHBoxLayout(block);
        auto* label = new QLabel(tr_(kLabels[i]), block);
        label->setMinimumWidth(140);
        row->addWidget(label);
        m_signs[i] = new QPushButton(block);
        m_signs[i]->setObjectName(QStringLiteral("sign%1").arg(i));
        m_signs[i]->setMinimumWidth(110);
        connect(m_signs[i], &QPushButton::clicked, this, [this, i] { toggleSign(Row(i)); });
        row->addWidget(m_signs[i]);
        m_fields[i] = new QLineEdit(block);
        m_fields[i]->setObjectName(QStringLiteral("field%1").arg(i));
        m_fields[i]->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        row->addWidget(m_fields[i], 1);
        // One width for both units: the two fields line up.
        auto* unit = new QLabel(QLatin1String(kUnits[i]), block);
        unit->setFixedWidth(32);
        row->addWidget(unit);
        content()->addWidget(block);
    }
    refresh();
    onQuery();
}

QString D9TransmitterMeasureOffsetPage::text(Row row) const
{
    return m_fields[row]->text();
}

void D9TransmitterMeasureOffsetPage::setRow(Row row, bool negative, const QString& text)
{
    m_negative[row] = negative;
    m_fields[row]->setText(text);
    refresh();
}

void D9TransmitterMeasureOffsetPage::toggleSign(Row row)
{
    if (isSaving())
        return;
    m_negative[row] = !m_negative[row];
    refresh();
}

void D9TransmitterMeasureOffsetPage::onQuery()
{
    PanelCommands::send(deviceId(), kQuery, {});
}

void D9TransmitterMeasureOffsetPage::onConfirm()
{
    if (isSaving())
        return;
    const Result<QList<int>> payload = D9Transmitter::buildOffsetData(
        { m_negative[Voltage], text(Voltage) }, { m_negative[Current], text(Current) });
    if (!payload.ok()) {
        ToastUtil::showError(tr_("out_of_range_value") + QStringLiteral(": ") + payload.error());
        return;
    }
    sendSetting(kWrite, payload.value());
}

void D9TransmitterMeasureOffsetPage::onMessage(const QVariantMap& message)
{
    if (message.value(QStringLiteral("type")).toString() != QLatin1String("measureOffset"))
        return;
    ToastUtil::showInfo(tr_("received_offset_query"));
    // Fields the user has edited are overwritten: the device's values win.
    if (const auto rows = D9Transmitter::offsetsFromMessage(message)) {
        for (int i = 0; i < 2; ++i) {
            m_negative[i] = (*rows)[size_t(i)].negative;
            m_fields[i]->setText((*rows)[size_t(i)].text);
        }
        refresh();
    }
}

void D9TransmitterMeasureOffsetPage::updateControls(bool saving)
{
    for (int i = 0; i < 2; ++i) {
        m_signs[i]->setText(tr_(m_negative[i] ? "negative_sign" : "positive_sign"));
        m_signs[i]->setEnabled(!saving);
        m_fields[i]->setEnabled(!saving);
    }
}
