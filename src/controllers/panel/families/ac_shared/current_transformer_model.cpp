/*
 * Models the dialog that reads and sets current-transformer ratios. A CurrentTransformerSetup
 * holds what differs between the meters: command codes, selectors and the function that packs the
 * chosen ratios into payload bytes. The model keeps one ratio per selector, matched by index; the
 * user's choice and the device's report both go through setRatio, and confirm sends the set
 * command.
 */
#include "controllers/panel/families/ac_shared/current_transformer_model.h"

#include "controllers/panel/families/ac_shared/ac_panel_parameters.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"

namespace
{

// High byte first: the ratio 2000 (0x07D0) becomes 7, 208. Only the low 16 bits are sent, so a
// ratio must not exceed 65535.
QList<int> bigEndian(int value)
{
    return { (value >> 8) & 0xFF, value & 0xFF };
}

CurrentTransformerSelector phaseSelector(const char* labelKey)
{
    return { QString::fromLatin1(labelKey), {}, QStringLiteral("turnsRatio"), true };
}

DeviceSettingReplies turnsRatioReplies(const char* successKey, const char* timeoutKey)
{
    return { .replyTypes = { QStringLiteral("setTurnsRatioResult") },
        .successToastKey = QString::fromLatin1(successKey),
        .timeoutToastKey = QString::fromLatin1(timeoutKey) };
}

}

CurrentTransformerSetup CurrentTransformerSetup::singlePhase()
{
    CurrentTransformerSetup s;
    s.replies = turnsRatioReplies("settings_saved", "operation_timeout");
    s.queryCommand = 0x0A0B;
    s.setCommand = 0x0A09;
    s.selectors = { phaseSelector("current_transformer") };
    // value(0) gives 0 for an empty list instead of reading out of range.
    s.payload = [](const QList<int>& r) { return bigEndian(r.value(0)); };
    s.boxInHeaderColours = true;
    return s;
}

CurrentTransformerSetup CurrentTransformerSetup::threePhase()
{
    CurrentTransformerSetup s;
    s.replies = turnsRatioReplies("set_success", "set_timeout");
    s.queryCommand = 0x0F03;
    s.setCommand = 0x0F01;
    s.selectors = { phaseSelector("current_transformer") };
    // The ratio sits between fixed bytes: 500A/5A has the ratio 100 and gives FF FF 00 64 FF.
    s.payload = [](const QList<int>& r) {
        return QList<int> { 0xFF, 0xFF } + bigEndian(r.value(0)) + QList { 0xFF };
    };
    return s;
}

CurrentTransformerSetup CurrentTransformerSetup::threePhaseWithNeutral()
{
    // Takes over the commands and replies of the three-phase setup and replaces only the selectors
    // and the payload.
    CurrentTransformerSetup s = threePhase();
    s.selectors = { phaseSelector("fire_line_current_transformer"),
        { QStringLiteral("neutral_current_transformer"),
            QStringLiteral("neutral_current_transformer_description"), QStringLiteral("nbbRatio"), false } };
    // The second ratio follows the closing FF of the first, making seven bytes. The indexes 0 and
    // 1 are the positions in the selector list above, so the two must be changed together.
    s.payload = [](const QList<int>& r) {
        return QList<int> { 0xFF, 0xFF } + bigEndian(r.value(0)) + QList { 0xFF } + bigEndian(r.value(1));
    };
    return s;
}

const QList<CurrentTransformerModel::Rating>& CurrentTransformerModel::ratings()
{
    static const QList<Rating> r = [] {
        QList<Rating> out;
        // Every rating divides by 5 without remainder, so the ratios, from 10 to 2000, are exact.
        for (int amperes : { 50, 100, 150, 200, 300, 400, 500, 600, 800, 1000, 1500, 2000, 2500, 3000, 4000,
                 5000, 6000, 8000, 10000 })
            out.append({ QStringLiteral("%1A/5A").arg(amperes), amperes / 5 });
        return out;
    }();
    return r;
}

int CurrentTransformerModel::ratingIndex(int ratio)
{
    for (qsizetype i = 0; i < ratings().size(); ++i)
        if (ratings()[i].ratio == ratio)
            return int(i);
    // A ratio outside the table selects the first rating, the same result as for 50A/5A.
    return 0;
}

// The base class is initialised first, so it reads setup.replies before the setup is moved into
// the member.
CurrentTransformerModel::CurrentTransformerModel(
    QString deviceId, CurrentTransformerSetup setup, QObject* parent)
    : DeviceSettingModel(std::move(deviceId), setup.replies, parent)
    , m_setup(std::move(setup))
{
    // One entry per selector, starting at the first rating's ratio of 10, so that each selector
    // has a valid value before the device reports.
    for (qsizetype i = 0; i < m_setup.selectors.size(); ++i)
        m_ratios.append(ratings().first().ratio);
}

void CurrentTransformerModel::setRatio(int selector, int ratio)
{
    // An index without a selector is ignored and no signal is sent; a valid one signals even when
    // the ratio stays the same.
    if (selector < 0 || selector >= m_ratios.size())
        return;
    m_ratios[selector] = ratio;
    emit changed();
}

void CurrentTransformerModel::query()
{
    sendQuery(m_setup.queryCommand);
}

void CurrentTransformerModel::confirm()
{
    send(m_setup.setCommand, payload());
}

void CurrentTransformerModel::onMessage(const QVariantMap& message)
{
    const QString type = message.value(QStringLiteral("type")).toString();
    for (qsizetype i = 0; i < m_setup.selectors.size(); ++i) {
        const CurrentTransformerSelector& s = m_setup.selectors[i];
        if (type != s.messageType)
            continue;
        // With a neutral selector only the phase report shows the toast. It appears before the
        // value is checked, so an answer with an unusable value is still announced but leaves the
        // ratio as it was.
        if (s.toastsOnReport)
            ToastUtil::showInfo(tr_("received_device_response"));
        const QVariant value = message.value(QStringLiteral("value"));
        if (AcPanelParameters::isInteger(value))
            setRatio(int(i), value.toInt());
    }
}
