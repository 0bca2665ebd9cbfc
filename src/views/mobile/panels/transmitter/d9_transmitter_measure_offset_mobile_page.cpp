#include "views/mobile/panels/transmitter/d9_transmitter_measure_offset_mobile_page.h"

#include "translations/app_translations.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

D9TransmitterMeasureOffsetMobilePage::D9TransmitterMeasureOffsetMobilePage(
    QString deviceId, QWidget* parent, PageServices services)
    : DeviceSettingPage(new D9OffsetModel(std::move(deviceId)),
        MobileSettingParts::scaled({ .objectName = QStringLiteral("d9MeasureOffsetPage"),
            .titleKey = QStringLiteral("set_measure_offset"),
            .descriptionKey = QStringLiteral("measure_offset_description") }),
        parent, std::move(services))
    , m_offsets(static_cast<D9OffsetModel*>(model()))
{
    for (int i = 0; i < 2; ++i) {
        const auto row = D9OffsetModel::Row(i);
        m_rows[i] = MobileSettingParts::makeOffsetRow(
            body(), i, tr_(D9OffsetModel::labelKey(row)), QLatin1String(D9OffsetModel::unit(row)));
        connect(m_rows[i].sign, &QPushButton::clicked, this, [this, row] { m_offsets->toggleSign(row); });
        connect(m_rows[i].field, &QLineEdit::textChanged, this,
            [this, row](const QString& text) { m_offsets->setText(row, text); });
        content()->addWidget(m_rows[i].frame);
    }
    refresh();
    m_offsets->open();
}

void D9TransmitterMeasureOffsetMobilePage::updateControls(bool saving)
{
    for (int i = 0; i < 2; ++i) {
        const auto row = D9OffsetModel::Row(i);
        MobileSettingParts::showOffsetRow(
            m_rows[i], m_offsets->isNegative(row), m_offsets->text(row), saving);
    }
}
