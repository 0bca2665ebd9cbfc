/*
 * Shows the offsets of up to three channels as cards and keeps no values of its own: typing and
 * the sign buttons change the DcOffsetModel, and updateControls() writes the model's state back.
 * The constructor creates a card for each of the three channels and hides those not shown, so a
 * channel has the same index in the model and in the widget arrays.
 */
#include "views/desktop/panels/dc/dc_collect_measure_offset_page.h"

#include "controllers/panel/template/panel_offsets.h"
#include "translations/app_translations.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString DCCollectMeasureOffsetPage::formatValue(int decimals, double value)
{
    return PanelOffsets::formatValue(decimals, value);
}

// The base class receives the model first; m_offsets is the same object under its own type, which
// makes the cast valid.
DCCollectMeasureOffsetPage::DCCollectMeasureOffsetPage(
    QString deviceId, DeviceSettings settings, QWidget* parent, PageServices services)
    : DeviceSettingPage(new DcOffsetModel(std::move(deviceId), settings),
        OffsetPageLook::setup(QStringLiteral("measureOffsetPage")), parent, std::move(services))
    , m_offsets(static_cast<DcOffsetModel*>(model()))
{
    for (int i = 0; i < 3; ++i) {
        const DcOffsetModel::ChannelSetup& setup = DcOffsetModel::channelSetup(i);
        // Each shown channel a card across the page holding its one line.
        auto* block = new QFrame(body());
        OffsetPageLook::styleCard(block, i);
        auto* row = new QHBoxLayout(block);
        row->setContentsMargins(12, 12, 12, 12);
        row->addWidget(new QLabel(tr_(setup.labelKey), block));
        m_signs[i] = new QPushButton(block);
        m_signs[i]->setObjectName(QStringLiteral("sign%1").arg(i));
        connect(m_signs[i], &QPushButton::clicked, this, [this, i] { m_offsets->toggleSign(i); });
        row->addWidget(m_signs[i]);
        m_fields[i] = new QLineEdit(block);
        m_fields[i]->setObjectName(QStringLiteral("field%1").arg(i));
        connect(m_fields[i], &QLineEdit::textChanged, this,
            [this, i](const QString& text) { m_offsets->setText(i, text); });
        row->addWidget(m_fields[i], 1);
        row->addWidget(new QLabel(QLatin1String(setup.unit), block));
        block->setVisible(m_offsets->channel(i).shown);
        m_blocks[i] = block;
        content()->addWidget(block);
    }
    // Comes after the loop, since updateControls() uses all three fields and sign buttons.
    refresh();
    m_offsets->open();
}

void DCCollectMeasureOffsetPage::updateControls(bool saving)
{
    for (int i = 0; i < 3; ++i) {
        const DcOffsetModel::Channel& c = m_offsets->channel(i);
        m_signs[i]->setText(tr_(c.negative ? "negative_sign" : "positive_sign"));
        // Setting equal text again would move the cursor to the end while the user types.
        if (m_fields[i]->text() != c.text)
            m_fields[i]->setText(c.text);
        m_fields[i]->setEnabled(!saving);
        m_signs[i]->setEnabled(!saving);
    }
}
