#include "views/mobile/panels/single_voltage/single_voltage_outage_settings_mobile_page.h"

#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/mobile_setting_parts.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

SingleVoltageOutageSettingsMobilePage::SingleVoltageOutageSettingsMobilePage(
    QString deviceId, QWidget* parent, PageServices services)
    : DeviceSettingPage(new OutageModel(std::move(deviceId)),
        MobileSettingParts::scaled({ .objectName = QStringLiteral("SingleVoltageOutageSettingsPage"),
            .titleKey = QStringLiteral("set_outage_report"),
            .descriptionKey = QStringLiteral("outage_description_1") }),
        parent, std::move(services))
    , m_outage(static_cast<OutageModel*>(model()))
{
    for (const char* key : { "outage_description_2", "outage_description_3" }) {
        auto* line = new QLabel(tr_(key), body());
        line->setWordWrap(true);
        content()->addWidget(line);
    }
    const int pad = int(ScreenUtil::w(16));
    auto* box = new QFrame(body());
    box->setObjectName(QStringLiteral("outageBox"));
    box->setStyleSheet(QStringLiteral("#outageBox { background: %1; border-radius: %2px; }")
                           .arg(cssColor(AppThemeExtension::current().cardBackgroundColor))
                           .arg(int(ScreenUtil::r(8))));
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(pad, pad, pad, pad);
    rows->setSpacing(pad);
    auto* switchRow = new QHBoxLayout();
    auto* switchLabel = new QLabel(tr_("power_outage_event_switch"), box);
    switchLabel->setWordWrap(true);
    switchRow->addWidget(switchLabel, 1);
    m_switch = new QCheckBox(box);
    m_switch->setObjectName(QStringLiteral("outageSwitch"));
    connect(m_switch, &QCheckBox::toggled, m_outage, &OutageModel::setSwitchOn);
    switchRow->addWidget(m_switch);
    rows->addLayout(switchRow);
    auto* voltageRow = new QHBoxLayout();
    auto* voltageLabel = new QLabel(tr_("outage_voltage_1_5_range"), box);
    voltageLabel->setWordWrap(true);
    voltageRow->addWidget(voltageLabel, 1);
    m_field = new QLineEdit(m_outage->voltageText(), box);
    m_field->setObjectName(QStringLiteral("outageVoltage"));
    m_field->setFixedSize(int(ScreenUtil::w(80)), int(ScreenUtil::h(40)));
    m_field->setMaxLength(1);
    m_field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-5]?")), m_field));
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_field, &QLineEdit::textChanged, m_outage, &OutageModel::setVoltageText);
    voltageRow->addWidget(m_field);
    voltageRow->addWidget(new QLabel(QStringLiteral("V"), box));
    rows->addLayout(voltageRow);
    content()->addSpacing(pad);
    content()->addWidget(box);
    content()->addSpacing(pad);
    refresh();
    m_outage->open();
}

void SingleVoltageOutageSettingsMobilePage::updateControls(bool saving)
{
    const QSignalBlocker quiet(m_switch);
    m_switch->setChecked(m_outage->switchOn());
    m_switch->setEnabled(!saving);
    MobileSettingParts::showText(m_field, m_outage->voltageText(), saving);
}

void SingleVoltageOutageSettingsMobilePage::mousePressEvent(QMouseEvent* e)
{
    m_field->clearFocus();
    DeviceSettingPage::mousePressEvent(e);
}
