#include "views/mobile/panels/dc/dc_collect_measure_offset_mobile_page.h"

#include "translations/app_translations.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DCCollectMeasureOffsetMobilePage::DCCollectMeasureOffsetMobilePage(
    QString deviceId, const DeviceSettings& settings, QWidget* parent, PageServices services)
    : DeviceSettingPage(new DcOffsetModel(std::move(deviceId), settings),
        MobileSettingParts::scaled({ .objectName = QStringLiteral("measureOffsetPage"),
            .titleKey = QStringLiteral("set_measure_offset"),
            .descriptionKey = QStringLiteral("measure_offset_description") }),
        parent, std::move(services))
    , m_offsets(static_cast<DcOffsetModel*>(model()))
{
    for (int i = 0; i < 3; ++i) {
        const DcOffsetModel::ChannelSetup& setup = DcOffsetModel::channelSetup(i);
        m_rows[i]
            = MobileSettingParts::makeOffsetRow(body(), i, tr_(setup.labelKey), QLatin1String(setup.unit));
        connect(m_rows[i].sign, &QPushButton::clicked, this, [this, i] { m_offsets->toggleSign(i); });
        connect(m_rows[i].field, &QLineEdit::textChanged, this,
            [this, i](const QString& text) { m_offsets->setText(i, text); });
        m_rows[i].frame->setVisible(m_offsets->channel(i).shown);
        content()->addWidget(m_rows[i].frame);
    }
    refresh();
    m_offsets->open();
}

void DCCollectMeasureOffsetMobilePage::updateControls(bool saving)
{
    for (int i = 0; i < 3; ++i) {
        const DcOffsetModel::Channel& c = m_offsets->channel(i);
        MobileSettingParts::showOffsetRow(m_rows[i], c.negative, c.text, saving);
    }
}
