#include "views/desktop/panels/ac_shared/current_transformer_page.h"

#include "controllers/panel/families/ac_shared/ac_panel_parameters.h"
#include "controllers/panel/template/panel_commands.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

QList<int> bigEndian(int value)
{
    return { (value >> 8) & 0xFF, value & 0xFF };
}

CurrentTransformerSelector phaseSelector(const char* labelKey)
{
    return { QString::fromLatin1(labelKey), {}, QStringLiteral("turnsRatio"), true };
}

DeviceSettingPageSetup pageSetup(const char* successKey, const char* timeoutKey)
{
    return { .objectName = QStringLiteral("currentTransformerPage"),
        .titleKey = QStringLiteral("set_current_transformer"),
        .descriptionKey = QStringLiteral("current_transformer_description"),
        .replyTypes = { QStringLiteral("setTurnsRatioResult") },
        .successToastKey = QString::fromLatin1(successKey),
        .timeoutToastKey = QString::fromLatin1(timeoutKey) };
}

}

CurrentTransformerSetup CurrentTransformerSetup::singlePhase()
{
    CurrentTransformerSetup s;
    s.page = pageSetup("settings_saved", "operation_timeout");
    s.queryCommand = 0x0A0B;
    s.setCommand = 0x0A09;
    s.selectors = { phaseSelector("current_transformer") };
    s.payload = [](const QList<int>& r) { return bigEndian(r.value(0)); };
    return s;
}

CurrentTransformerSetup CurrentTransformerSetup::threePhase()
{
    CurrentTransformerSetup s;
    s.page = pageSetup("set_success", "set_timeout");
    s.queryCommand = 0x0F03;
    s.setCommand = 0x0F01;
    s.selectors = { phaseSelector("current_transformer") };
    s.payload = [](const QList<int>& r) {
        return QList<int> { 0xFF, 0xFF } + bigEndian(r.value(0)) + QList { 0xFF };
    };
    return s;
}

CurrentTransformerSetup CurrentTransformerSetup::threePhaseWithNeutral()
{
    CurrentTransformerSetup s = threePhase();
    s.selectors = { phaseSelector("fire_line_current_transformer"),
        { QStringLiteral("neutral_current_transformer"),
            QStringLiteral("neutral_current_transformer_description"), QStringLiteral("nbbRatio"), false } };
    s.payload = [](const QList<int>& r) {
        return QList<int> { 0xFF, 0xFF } + bigEndian(r.value(0)) + QList { 0xFF } + bigEndian(r.value(1));
    };
    return s;
}

const QList<CurrentTransformerPage::Rating>& CurrentTransformerPage::ratings()
{
    static const QList<Rating> r = [] {
        QList<Rating> out;
        for (int amperes : { 50, 100, 150, 200, 300, 400, 500, 600, 800, 1000, 1500, 2000, 2500, 3000, 4000,
                 5000, 6000, 8000, 10000 })
            out.append({ QStringLiteral("%1A/5A").arg(amperes), amperes / 5 });
        return out;
    }();
    return r;
}

CurrentTransformerPage::CurrentTransformerPage(
    QString deviceId, CurrentTransformerSetup setup, QWidget* parent, PageServices services)
    : DeviceSettingPage(std::move(deviceId), setup.page, parent, std::move(services))
    , m_ctSetup(std::move(setup))
{
    for (qsizetype i = 0; i < m_ctSetup.selectors.size(); ++i) {
        const CurrentTransformerSelector& s = m_ctSetup.selectors[i];
        if (!s.descriptionKey.isEmpty()) {
            auto* text = new QLabel(tr_(s.descriptionKey), body());
            text->setWordWrap(true);
            content()->addWidget(text);
        }
        auto* row = new QHBoxLayout();
        row->addWidget(new QLabel(tr_(s.labelKey), body()), 1);
        auto* list = new QComboBox(body());
        list->setObjectName(QStringLiteral("ratio%1").arg(i));
        for (const Rating& r : ratings())
            list->addItem(r.label, r.ratio);
        connect(list, &QComboBox::activated, this, [this, i](int index) {
            if (index >= 0 && index < ratings().size())
                m_ratios[i] = ratings()[index].ratio;
        });
        row->addWidget(list);
        content()->addLayout(row);
        m_lists.append(list);
        m_ratios.append(ratings().first().ratio);
    }
    refresh();
    onQuery();
}

void CurrentTransformerPage::setRatio(int selector, int ratio)
{
    if (selector < 0 || selector >= m_ratios.size())
        return;
    m_ratios[selector] = ratio;
    refresh();
}

void CurrentTransformerPage::onQuery()
{
    PanelCommands::send(deviceId(), m_ctSetup.queryCommand, {});
}

void CurrentTransformerPage::onConfirm()
{
    sendSetting(m_ctSetup.setCommand, m_ctSetup.payload(m_ratios));
}

void CurrentTransformerPage::onMessage(const QVariantMap& message)
{
    const QString type = message.value(QStringLiteral("type")).toString();
    for (qsizetype i = 0; i < m_ctSetup.selectors.size(); ++i) {
        const CurrentTransformerSelector& s = m_ctSetup.selectors[i];
        if (type != s.messageType)
            continue;
        if (s.toastsOnReport)
            ToastUtil::showInfo(tr_("received_device_response"));
        const QVariant value = message.value(QStringLiteral("value"));
        if (AcPanelParameters::isInteger(value))
            setRatio(int(i), value.toInt());
    }
}

void CurrentTransformerPage::updateControls(bool saving)
{
    for (qsizetype i = 0; i < m_lists.size(); ++i) {
        int index = 0;
        for (qsizetype r = 0; r < ratings().size(); ++r)
            if (ratings()[r].ratio == m_ratios[i])
                index = int(r);
        m_lists[i]->setCurrentIndex(index);
        m_lists[i]->setEnabled(!saving);
    }
}
