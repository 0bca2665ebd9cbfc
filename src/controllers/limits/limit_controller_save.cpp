// Validating the limit rows and posting the whole configuration.
#include "controllers/limits/limit_controller.h"

#include "controllers/device_controller.h"
#include "models/exceed_limit.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "utils/families/exceed_function_code.h"

#include <algorithm>
#include <cmath>

namespace
{
// The raw value of a limit field: unparsable text (empty, "-", "1.2.3") is
// 0 as before; a number too large for the service's 64-bit integer is none.
std::optional<qint64> limitSaveRaw(const QString& text, qint64 factor)
{
    // Text that fails this test ends here as 0, so none can come only from the conversion below
    // and the caller may treat it as a refusal.
    if (!ExceedFunctionCode::isDecimalText(text))
        return qint64(0);
    return ExceedFunctionCode::displayTextToRawByFactor(text, factor);
}

// The raw value of a row's displayed value, through its shortest text so
// that 1.005 is the decimal 1.005 (1 005 000 µV, not 1 004 999); none when
// the value is not finite or the result is beyond 64 bits.
std::optional<qint64> limitValueRaw(double value, qint64 factor)
{
    // limitValueText writes zero as an empty text, so zero, negative zero included, is answered
    // before the conversion.
    if (value == 0)
        return qint64(0);
    if (!std::isfinite(value))
        return std::nullopt;
    return ExceedFunctionCode::displayTextToRawByFactor(limitValueText(value), factor);
}

int rowOfCode(const QList<ChannelConfig>& rows, qint64 code)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].exceedFun == code)
            return i;
    return -1;
}

// A chosen contact wins over the typed text. Typed text loses its surrounding blanks, a contact's
// value is taken as it is, and an empty result of either becomes none.
std::optional<QString> limitSaveTarget(
    const std::optional<NotificationContact>& selected, const QString& text)
{
    const QString value = selected ? selected->value : text.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    return value;
}
}

// The result runs parallel to rows: entry i is the (upper, lower) pair of rows[i], and
// channelEntries and savedRecord index it that way.
std::optional<QList<std::pair<qint64, qint64>>> LimitController::readRowsForSave(const QList<int>& rows)
{
    QList<std::pair<qint64, qint64>> raw;
    for (int at : rows) {
        ChannelConfig& row = m_channels[at];
        // Raw values are displayed values times this factor: with a factor of 1000000 the text
        // "1.5" becomes 1500000, and the division below brings it back to 1.5.
        const qint64 factor = m_family.factor(row.exceedFun);
        const bool fromRows = m_family.valueSource == LimitValueSource::Rows;
        // For a Rows family the text serves only the refusal message, as the raw value comes from
        // the row's number. For the others a key missing from the texts reads as empty and so as
        // 0.
        const QString upperText = fromRows ? limitValueText(row.upperValue)
                                           : m_limitTexts.value(row.channelName + QStringLiteral("_upper"));
        const QString lowerText = fromRows ? limitValueText(row.lowerValue)
                                           : m_limitTexts.value(row.channelName + QStringLiteral("_lower"));
        const auto upper = fromRows ? limitValueRaw(row.upperValue, factor) : limitSaveRaw(upperText, factor);
        const auto lower = fromRows ? limitValueRaw(row.lowerValue, factor) : limitSaveRaw(lowerText, factor);
        if (!upper || !lower) {
            // When both sides are refused the upper one is named, since the lower text is picked
            // only if the upper side converted.
            const QString bad = (upper ? lowerText : upperText).trimmed();
            ToastUtil::showError(tr_("save_failed") + QStringLiteral(": ")
                + QStringLiteral("%1: %2 is out of range").arg(m_family.channelLabel(row.channelName), bad));
            return std::nullopt;
        }
        // The rows take over what the texts were read as, so "-" leaves 0.0 in the row. This comes
        // before the order check, so a row refused there already holds its typed values.
        if (!fromRows) {
            row.upperValue = double(*upper) / double(factor);
            row.lowerValue = double(*lower) / double(factor);
        }
        // The raw integers are compared, and equal limits are refused too: 5000000 against 5000000
        // fails. With either side switched off the pair passes in any order.
        if (row.upperEnabled && row.lowerEnabled && *lower >= *upper) {
            ToastUtil::showError(trParams(QStringLiteral("lower_must_be_less_than_upper"),
                { { QStringLiteral("channel"), m_family.channelLabel(row.channelName) } }));
            return std::nullopt;
        }
        raw.append({ *upper, *lower });
    }
    return raw;
}

nlohmann::ordered_json LimitController::channelEntries(
    const QList<int>& rows, const QList<std::pair<qint64, qint64>>& raw) const
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int i = 0; i < rows.size(); ++i) {
        const ChannelConfig& row = m_channels[rows[i]];
        // Each inner brace is a pair starting with a string, which makes nlohmann::json build an
        // object instead of an array. The ordered type keeps the keys in the order written here.
        list.push_back({ { "channel_name", row.channelName.toStdString() }, { "exceed_fun", row.exceedFun },
            { "exceed_upper_b", row.upperEnabled ? 1 : 0 }, { "exceed_upper_value", raw[i].first },
            { "exceed_lower_b", row.lowerEnabled ? 1 : 0 }, { "exceed_lower_value", raw[i].second } });
    }
    return list;
}

ExceedLimitV2 LimitController::savedRecord(
    const QList<int>& rows, const QList<std::pair<qint64, qint64>>& raw) const
{
    // Fields not assigned below keep their loaded values, or their defaults when no record was
    // loaded.
    ExceedLimitV2 saved = m_loadedRecord.value_or(ExceedLimitV2 {});
    saved.deviceId = m_device->deviceId;
    saved.exceedFreq = m_exceedFreq;
    saved.exceedEmail = limitSaveTarget(m_selectedEmailContact, m_emailText);
    saved.onlineAlertEnable = m_onlineAlertEnable;
    saved.offlineAlertEnable = m_offlineAlertEnable;
    saved.emailPushEnable = m_emailPushEnable;
    saved.wechatPushEnable = m_wechatPushEnable;
    saved.phoneNotifyEnable = m_phoneNotifyEnable;
    saved.smsNotifyEnable = m_smsNotifyEnable;
    saved.smsNotifyPhone = limitSaveTarget(m_selectedSmsContact, m_smsPhoneText);
    saved.phoneNotifyPhone = limitSaveTarget(m_selectedCallContact, m_callPhoneText);
    const bool someRows = rows.size() < m_channels.size();
    if (!someRows)
        saved.channels.clear();
    for (int i = 0; i < rows.size(); ++i) {
        const ChannelConfig& row = m_channels[rows[i]];
        const ExceedLimitChannel posted { row.channelName, row.exceedFun, row.upperEnabled, raw[i].first,
            row.lowerEnabled, raw[i].second };
        // When the whole table was posted this never matches, so rows sharing a code, such as
        // three phase voltages, are appended one by one instead of overwriting each other. After a
        // partial post the stored channel of that code is replaced where it stands, or the row is
        // appended if there is none.
        const auto same = std::find_if(saved.channels.begin(), saved.channels.end(),
            [&](const ExceedLimitChannel& c) { return someRows && c.exceedFun == row.exceedFun; });
        if (same != saved.channels.end())
            *same = posted;
        else
            saved.channels.append(posted);
    }
    return saved;
}

QCoro::Task<void> LimitController::saveSettings()
{
    // The coroutine frame holds this pointer, so the members used after each co_await still exist.
    auto keep = shared_from_this();
    if (!m_device || !m_firstLoadEnded)
        co_return;
    // A gear page sends the gear it shows, and nothing when that is no row.
    QList<int> rows;
    // This test has to come before the saveScope one: the phone gear families set both, and the
    // second branch would pick the row by m_selectedGearIndex instead of by code.
    if (m_family.gearSelection == LimitGearSelection::FirstMatchedCode) {
        // The phone gear pages: the first row of the gear code shown.
        const int at = rowOfCode(m_channels, m_selectedGearCode);
        if (at < 0) {
            ToastUtil::showError(tr_("gear_config_not_found"));
            co_return;
        }
        rows << at;
    } else if (m_family.saveScope == LimitSaveScope::SelectedGear) {
        if (m_selectedGearIndex < 0 || m_selectedGearIndex >= m_channels.size()) {
            ToastUtil::showError(tr_("gear_config_not_found"));
            co_return;
        }
        rows << m_selectedGearIndex;
    } else {
        for (int i = 0; i < m_channels.size(); ++i)
            rows << i;
    }
    // Validation ends before the busy state begins, so a refused row sends nothing and leaves no
    // spinner to clear.
    const auto raw = readRowsForSave(rows);
    if (!raw)
        co_return;
    m_isBusy = true;
    emit updated();
    bool accepted = false;
    const nlohmann::ordered_json entries = channelEntries(rows, *raw);
    try {
        const auto result = co_await m_api->modifyDeviceExceedLimitV2(entries, m_device->deviceId,
            m_emailPushEnable, limitSaveTarget(m_selectedEmailContact, m_emailText), int(m_exceedFreq),
            m_offlineAlertEnable, m_onlineAlertEnable, m_phoneNotifyEnable,
            limitSaveTarget(m_selectedCallContact, m_callPhoneText), m_smsNotifyEnable,
            limitSaveTarget(m_selectedSmsContact, m_smsPhoneText), m_wechatPushEnable);
        // Failed requests and malformed answers are thrown to the catch below and share its
        // "save_failed" prefix; a refusal by the service shows its own message instead.
        if (!result.ok())
            throw std::runtime_error(result.error().toStdString());
        const nlohmann::json& answer = result.value();
        if (!answer.is_object())
            throw std::runtime_error("answer is not an object");
        const auto code = answer.find("code");
        // The number 0 or 200, however it is written (200.0 too); the text "0" is no code.
        if (code != answer.end() && code->is_number()
            && (code->get<double>() == 0 || code->get<double>() == 200)) {
            accepted = true;
        } else {
            // A missing or null message falls back to the general text, while one of another type,
            // such as a number, counts as a malformed answer.
            const auto message = answer.find("message");
            if (message != answer.end() && !message->is_null() && !message->is_string())
                throw std::runtime_error("message is not a text");
            ToastUtil::showError(message != answer.end() && message->is_string()
                    ? QString::fromStdString(message->get<std::string>())
                    : tr_("settings_save_failed"));
        }
    } catch (const std::exception& e) {
        ToastUtil::showError(tr_("save_failed") + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    if (accepted) {
        // What was saved reaches every view of the device at once, even when
        // the reload below fails; a reload that succeeds then gives the
        // service's own record.
        if (m_devices)
            m_devices->takeSavedExceedLimit(m_device->deviceId, savedRecord(rows, *raw));
        m_saving = true;
        co_await loadExceedLimit();
        m_saving = false;
        ToastUtil::showSuccess(tr_("settings_saved"));
        // A page that closed while the requests ran is not left a second time, which would take
        // the router back from some other page.
        if (!m_closed) {
            m_closed = true;
            Router::back(true);
        }
    }
    m_isBusy = false;
    emit updated();
}
