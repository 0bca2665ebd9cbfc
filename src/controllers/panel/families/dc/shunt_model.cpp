/*
 * Keeps one shunt rating, chosen by the user or reported by the device, and sends it as two bytes.
 * Both ways in check the fixed list, so confirm() needs no test of its own.
 */
#include "controllers/panel/families/dc/shunt_model.h"

#include "platform/toast_util.h"
#include "translations/app_translations.h"

const QList<int>& ShuntModel::ratings()
{
    static const QList<int> r { 20, 50, 100, 150, 200, 300, 400, 500, 600, 750, 1000, 1500, 2000, 3000 };
    return r;
}

QString ShuntModel::ratingText(int amperes)
{
    return QString::number(amperes) + QStringLiteral("A/75mV");
}

QList<int> ShuntModel::payload(int amperes)
{
    // 750 A is 0x02EE and goes out as 2, 238.
    return { (amperes >> 8) & 0xFF, amperes & 0xFF };
}

ShuntModel::ShuntModel(QString deviceId, QObject* parent)
    : DeviceSettingModel(std::move(deviceId), { .replyTypes = { QStringLiteral("setSampRResult") } }, parent)
{
}

void ShuntModel::selectRating(int amperes)
{
    if (ratings().contains(amperes))
        m_selected = amperes;
    // Also emitted when the rating was not taken, so a view can return to the selection still
    // held.
    emit changed();
}

void ShuntModel::query()
{
    sendQuery(kQuery);
}

void ShuntModel::confirm()
{
    send(kWrite, payload(m_selected));
}

void ShuntModel::onMessage(const QVariantMap& message)
{
    if (message.value(QStringLiteral("type")).toString() != QLatin1String("sampR"))
        return;
    ToastUtil::showInfo(tr_("received_shunt_query"));
    bool ok = false;
    const int v = message.value(QStringLiteral("value")).toInt(&ok);
    if (ok && ratings().contains(v)) {
        m_selected = v;
        emit changed();
    }
}
