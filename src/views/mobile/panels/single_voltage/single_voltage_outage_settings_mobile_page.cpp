#include "views/mobile/panels/single_voltage/single_voltage_outage_settings_mobile_page.h"

#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/mobile_setting_parts.h"
#include "widgets/toggle_switch.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace single_voltage_outage_settings_mobile_page
{
DeviceSettingPageSetup outageSetup()
{
    DeviceSettingPageSetup setup
        = MobileSettingParts::scaled({ .objectName = QStringLiteral("SingleVoltageOutageSettingsPage"),
            .titleKey = QStringLiteral("set_outage_report"),
            .descriptionKey = QStringLiteral("outage_description_1") });
    // A ring 20 square stands in for "Complete Settings" while it waits.
    setup.busyRingSide = int(ScreenUtil::w(20));
    return setup;
}
}

SingleVoltageOutageSettingsMobilePage::SingleVoltageOutageSettingsMobilePage(
    QString deviceId, QWidget* parent, PageServices services)
    : DeviceSettingPage(new OutageModel(std::move(deviceId)),
        single_voltage_outage_settings_mobile_page::outageSetup(), parent, std::move(services))
    , m_outage(static_cast<OutageModel*>(model()))
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The three paragraphs 8 apart, then 24 to the box and 24 from it to the
    // buttons: the body's own spacing is taken out so that these gaps hold.
    if (auto* list = qobject_cast<QVBoxLayout*>(body()->layout()))
        list->setSpacing(0);
    content()->setSpacing(0);
    for (const char* key : { "outage_description_2", "outage_description_3" }) {
        content()->addSpacing(int(ScreenUtil::h(8)));
        auto* line = new QLabel(tr_(key), body());
        line->setWordWrap(true);
        content()->addWidget(line);
    }
    // The description the frame made and these two: 13, the text colour at 80 %.
    const QString paragraph = QStringLiteral("QLabel { font-size: %1px; color: %2; }")
                                  .arg(ScreenUtil::spPx(13))
                                  .arg(cssColor(withAlpha(ext.textColor, 0.8)));
    for (QLabel* line : body()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        line->setObjectName(QStringLiteral("outageDescription"));
        line->setStyleSheet(paragraph);
    }
    const int pad = int(ScreenUtil::w(16));
    auto* box = new QFrame(body());
    box->setObjectName(QStringLiteral("outageBox"));
    // The header's colour, its labels in the header's text colour as far
    // from it as they need to read on it; the field filled, without a border
    // line.
    box->setStyleSheet(QStringLiteral("#outageBox { background: %1; border-radius: %2px; }"
                                      " #outageBox QLabel { color: %3; }"
                                      " #outageVoltage { background: %4; color: %5; border: none;"
                                      " border-radius: %2px; padding: 0 %6px; }")
                           .arg(cssColor(ext.headerBackgroundColor))
                           .arg(int(ScreenUtil::r(8)))
                           .arg(cssColor(readableOn(ext.headerForegroundColor, ext.headerBackgroundColor)),
                               cssColor(ext.inputBackgroundColor), cssColor(ext.textColor))
                           .arg(int(ScreenUtil::w(8))));
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(pad, pad, pad, pad);
    rows->setSpacing(pad);
    auto* switchRow = new QHBoxLayout();
    auto* switchLabel = new QLabel(tr_("power_outage_event_switch"), box);
    switchLabel->setWordWrap(true);
    switchRow->addWidget(switchLabel, 1);
    m_switch = new ToggleSwitch(box);
    m_switch->setObjectName(QStringLiteral("outageSwitch"));
    connect(m_switch, &QAbstractButton::toggled, m_outage, &OutageModel::setSwitchOn);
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
    rows->addLayout(voltageRow);
    content()->addSpacing(int(ScreenUtil::h(24)));
    content()->addWidget(box);
    content()->addSpacing(int(ScreenUtil::h(24)));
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
