#include "views/desktop/panels/dc/set_dccj_samp_r_desktop_page.h"

#include "controllers/panel/template/panel_commands.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

const QList<int>& SetDccjSampRDesktopPage::ratings()
{
    static const QList<int> r { 20, 50, 100, 150, 200, 300, 400, 500, 600, 750, 1000, 1500, 2000, 3000 };
    return r;
}

QString SetDccjSampRDesktopPage::ratingText(int amperes)
{
    return QString::number(amperes) + QStringLiteral("A/75mV");
}

SetDccjSampRDesktopPage::SetDccjSampRDesktopPage(QString deviceId, QWidget* parent, PageServices services)
    : DeviceSettingPage(std::move(deviceId),
        { .objectName = QStringLiteral("setShuntPage"),
            .titleKey = QStringLiteral("set_shunt"),
            .descriptionKey = QStringLiteral("shunt_description"),
            .replyTypes = { QStringLiteral("setSampRResult") } },
        parent, std::move(services))
{
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(tr_("shunt_model"), body()), 1);
    m_list = new QComboBox(body());
    for (int a : ratings())
        m_list->addItem(ratingText(a), a);
    connect(
        m_list, &QComboBox::activated, this, [this](int index) { m_selected = ratings().value(index, 20); });
    row->addWidget(m_list);
    content()->addLayout(row);
    refresh();
    onQuery();
}

void SetDccjSampRDesktopPage::selectRating(int amperes)
{
    if (ratings().contains(amperes))
        m_selected = amperes;
    refresh();
}

void SetDccjSampRDesktopPage::onQuery()
{
    PanelCommands::send(deviceId(), 0x0A0B, {});
}

void SetDccjSampRDesktopPage::onConfirm()
{
    sendSetting(0x0A09, { (m_selected >> 8) & 0xFF, m_selected & 0xFF });
}

void SetDccjSampRDesktopPage::onMessage(const QVariantMap& message)
{
    const QString type = message.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("sampR")) {
        ToastUtil::showInfo(tr_("received_shunt_query"));
        bool ok = false;
        const int v = message.value(QStringLiteral("value")).toInt(&ok);
        if (ok && ratings().contains(v)) {
            m_selected = v;
            refresh();
        }
    }
}

void SetDccjSampRDesktopPage::updateControls(bool saving)
{
    const int index = ratings().indexOf(m_selected);
    m_list->setCurrentIndex(index >= 0 ? index : 0);
    m_list->setEnabled(!saving);
}
