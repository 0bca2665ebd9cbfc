/*
 * Lets the user edit the outage switch and the outage voltage held in an OutageModel. User edits
 * go straight to the model through the toggled and textChanged connections, and updateControls()
 * copies the model's state back into the controls. The two directions form a loop, which
 * updateControls() breaks by blocking the switch's signals and by leaving equal field text alone.
 */
#include "views/desktop/panels/single_voltage/single_voltage_outage_settings_page.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/toggle_switch.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

// The model is created in the base class call and fetched back through model(), since the members
// are initialised only after the base. The cast relies on the type created here.
SingleVoltageOutageSettingsPage::SingleVoltageOutageSettingsPage(
    QString deviceId, QWidget* parent, PageServices services)
    : DeviceSettingPage(new OutageModel(std::move(deviceId)),
        { .objectName = QStringLiteral("SingleVoltageOutageSettingsPage"),
            .titleKey = QStringLiteral("set_outage_report"),
            .descriptionKey = QStringLiteral("outage_description_1"),
            .centredTitle = true },
        parent, std::move(services))
    , m_outage(static_cast<OutageModel*>(model()))
{
    for (const char* key : { "outage_description_2", "outage_description_3" }) {
        auto* line = new QLabel(tr_(key), body());
        line->setWordWrap(true);
        content()->addWidget(line);
    }
    auto* box = new QFrame(body());
    box->setObjectName(QStringLiteral("outageBox"));
    box->setStyleSheet(QStringLiteral("#outageBox { background: %1; border-radius: 8px; }")
                           .arg(cssColor(AppThemeExtension::current().cardBackgroundColor)));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setVerticalSpacing(16);
    grid->addWidget(new QLabel(tr_("power_outage_event_switch"), box), 0, 0);
    m_switch = new ToggleSwitch(box);
    m_switch->setObjectName(QStringLiteral("outageSwitch"));
    connect(m_switch, &QAbstractButton::toggled, m_outage, &OutageModel::setSwitchOn);
    grid->addWidget(m_switch, 0, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(tr_("outage_voltage_1_5_range"), box), 1, 0);
    m_field = new QLineEdit(m_outage->voltageText(), box);
    m_field->setObjectName(QStringLiteral("outageVoltage"));
    m_field->setFixedSize(80, 40);
    m_field->setMaxLength(1);
    // The pattern also accepts empty text, so the digit can be deleted before another is typed: 3
    // is accepted, 6 is refused.
    m_field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-5]?")), m_field));
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_field, &QLineEdit::textChanged, m_outage, &OutageModel::setVoltageText);
    grid->addWidget(m_field, 1, 1, Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    content()->addSpacing(12);
    content()->addWidget(box);
    content()->addSpacing(12);
    // These two calls stay last because updateControls() dereferences m_switch and m_field, which
    // must exist by then.
    refresh();
    m_outage->open();
}

void SingleVoltageOutageSettingsPage::updateControls(bool saving)
{
    {
        // Without the blocker, setChecked() would emit toggled and write the value back into the
        // model as if the user had changed it.
        QSignalBlocker block(m_switch);
        m_switch->setChecked(m_outage->switchOn());
    }
    // Setting the text moves the cursor, so it is skipped when nothing differs. When it does
    // differ, textChanged hands the model the text it already holds.
    if (m_field->text() != m_outage->voltageText())
        m_field->setText(m_outage->voltageText());
    // Both controls are locked during a save, so the user cannot change the values meanwhile.
    m_switch->setEnabled(!saving);
    m_field->setEnabled(!saving);
}

void SingleVoltageOutageSettingsPage::mousePressEvent(QMouseEvent* e)
{
    // A click beside the field takes the keyboard focus from it.
    m_field->clearFocus();
    DeviceSettingPage::mousePressEvent(e);
}
