/*
 * Builds one row per offset input and keeps the rows in step with the offset model. Sign clicks
 * and edits go to the model, and updateControls carries the model's state back into the widgets
 * and locks them during a save. A Row value is also the index into m_signs and m_fields, so the
 * enum has to run from 0 to 1.
 */
#include "views/desktop/panels/transmitter/d9_transmitter_measure_offset_page.h"

#include "translations/app_translations.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The model is created in the base initialiser and fetched back through model(), because m_offsets
// cannot be set before the base is constructed. The static_cast holds as long as the object made
// here is a D9OffsetModel.
D9TransmitterMeasureOffsetPage::D9TransmitterMeasureOffsetPage(
    QString deviceId, QWidget* parent, PageServices services)
    : DeviceSettingPage(new D9OffsetModel(std::move(deviceId)),
        OffsetPageLook::setup(QStringLiteral("d9MeasureOffsetPage")), parent, std::move(services))
    , m_offsets(static_cast<D9OffsetModel*>(model()))
{
    for (int i = 0; i < 2; ++i) {
        const Row row = Row(i);
        auto* block = new QFrame(body());
        OffsetPageLook::styleCard(block, i);
        auto* line = new QHBoxLayout(block);
        line->setContentsMargins(12, 12, 12, 12);
        auto* label = new QLabel(tr_(D9OffsetModel::labelKey(row)), block);
        label->setMinimumWidth(140);
        line->addWidget(label);
        m_signs[i] = new QPushButton(block);
        m_signs[i]->setObjectName(QStringLiteral("sign%1").arg(i));
        m_signs[i]->setMinimumWidth(110);
        connect(m_signs[i], &QPushButton::clicked, this, [this, row] { toggleSign(row); });
        line->addWidget(m_signs[i]);
        m_fields[i] = new QLineEdit(block);
        m_fields[i]->setObjectName(QStringLiteral("field%1").arg(i));
        m_fields[i]->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // textChanged also fires when updateControls sets the text, so the model then receives its
        // own text back.
        connect(m_fields[i], &QLineEdit::textChanged, this,
            [this, row](const QString& text) { m_offsets->setText(row, text); });
        line->addWidget(m_fields[i], 1);
        // One width for both units: the two fields line up.
        auto* unit = new QLabel(QLatin1String(D9OffsetModel::unit(row)), block);
        unit->setFixedWidth(32);
        line->addWidget(unit);
        content()->addWidget(block);
    }
    // This comes after the loop because updateControls dereferences both entries of m_signs and
    // m_fields.
    refresh();
    m_offsets->open();
}

QString D9TransmitterMeasureOffsetPage::text(Row row) const
{
    return m_fields[row]->text();
}

void D9TransmitterMeasureOffsetPage::updateControls(bool saving)
{
    for (int i = 0; i < 2; ++i) {
        const Row row = Row(i);
        m_signs[i]->setText(tr_(m_offsets->isNegative(row) ? "negative_sign" : "positive_sign"));
        m_signs[i]->setEnabled(!saving);
        // An equal text is not set again: setText moves the cursor to the end and clears the undo
        // history, which would disturb someone typing in the middle of a number.
        if (m_fields[i]->text() != m_offsets->text(row))
            m_fields[i]->setText(m_offsets->text(row));
        m_fields[i]->setEnabled(!saving);
    }
}
