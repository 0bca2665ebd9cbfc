/*
 * Checks the translation tables in two ways: by reading their contents directly, and by looking
 * texts up as the program does. The direct checks go through keys() and keyOrder(), where no
 * fallback can hide a gap. The lookup checks go through tr_, trParams and lookup, which follow the
 * locale last given to setLocale, or through lookupIn, which is handed its locale. The tests lean
 * on one another when the tables change: a new key alters the expected sizes, and if its text
 * holds a placeholder it also needs a row in kPlaceholders, which one test uses as a list of
 * requirements and another as a list of exceptions.
 */
#include "translations/app_translations.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>

namespace app_translations_test
{

namespace
{

// The chosen locale is static state that outlives a test, so every test here uses this fixture to
// leave none set behind it, even when an ASSERT ends the test early.
class AppTranslationsTest : public ::testing::Test
{
protected:
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }
};

// Gives the keys as a set so that two languages can be subtracted from each other, whatever order
// their tables are in.
QSet<QString> keySet(const QString& locale)
{
    // Both iterators below must come from the same table. Binding the result of value() once
    // ensures that, and the const reference keeps a returned temporary alive until the set is
    // built.
    const auto& texts = AppTranslations::keys().value(locale);
    return QSet<QString>(texts.keyBegin(), texts.keyEnd());
}

// The sizes alone would not notice one key swapped for another, so the sets are also subtracted in
// both directions. With 1201 English keys and only "power" lacking, the simplified table must come
// to 1200.
TEST_F(AppTranslationsTest, LocalesHoldTheirKeyCountsAndLackExactlyTheListedKeys)
{
    // This is a list comparison, so the order of the names counts as well as their presence.
    EXPECT_EQ(AppTranslations::localeNames(), (QStringList { "zh_CN", "zh_TW", "en_US" }));
    const QSet<QString> all = keySet("en_US");
    EXPECT_EQ(all.size(), 1201);
    EXPECT_EQ(keySet("zh_CN").size(), 1200);
    EXPECT_EQ(keySet("zh_TW").size(), 1201);
    EXPECT_EQ(all - keySet("zh_CN"), (QSet<QString> { "power" }));
    EXPECT_TRUE((all - keySet("zh_TW")).isEmpty());
    // The reverse differences catch a key that exists in a Chinese table but not in the English
    // one, which the two checks above cannot see.
    EXPECT_TRUE((keySet("zh_CN") - all).isEmpty());
    EXPECT_TRUE((keySet("zh_TW") - all).isEmpty());
    // Keys the serial terminal looks up that have no text: they show as themselves.
    for (const char* key : { "min_cycle_100ms", "parity_always0", "parity_always1", "stop_bits_1_5", "back" })
        EXPECT_EQ(tr_(key), QString::fromLatin1(key)) << key;
}

TEST_F(AppTranslationsTest, DataFilesKeepOneKeyOrder)
{
    // The simplified table's order is the full order without its one missing
    // key; the traditional table's is the full order.
    const QStringList full = AppTranslations::keyOrder("en_US");
    // Stops the test here on a wrong size, since first() below must not be called on an empty
    // list.
    ASSERT_EQ(full.size(), 1201);
    EXPECT_EQ(full.first(), "app_name");
    QStringList withoutPower = full;
    withoutPower.removeAll("power");
    // Comparing lists rather than sets makes a moved or repeated key fail, even if the same keys
    // are all present.
    EXPECT_EQ(AppTranslations::keyOrder("zh_CN"), withoutPower);
    EXPECT_EQ(AppTranslations::keyOrder("zh_TW"), full);
    // A locale without a table gives an empty order, not the order of the fallback language.
    EXPECT_TRUE(AppTranslations::keyOrder("fr_FR").isEmpty());
}

// A null text and an empty one mean different things here: null demands that the key be absent,
// while "" demands that it be present with an empty text, as for the English
// "cancellation_warning_2".
struct QuotedRow {
    const char* key;
    const char* zhCN; // nullptr: missing from the table
    const char* zhTW;
    const char* enUS;
};

// Reads the tables themselves instead of calling tr_, because a lookup would cover a gap: "power"
// asked for in zh_CN answers with the traditional text although the simplified table has no such
// key.
TEST_F(AppTranslationsTest, QuotedTextsAreStoredExactly)
{
    const QuotedRow rows[] = {
        { "theme_system", "随系统", "隨系統", "System" },
        { "save_fail", "保存失败", "保存失敗", "Save failed" },
        { "celsius", "℃", "℃", "℃" },
        { "transform_value_out_of_range", "转换值：超出范围", "轉換值：超出範圍",
            "Conversion: out of range" },
        { "theme_light", "亮色", "亮色", "Light" },
        { "theme_dark", "暗色", "暗色", "Dark" },
        { "language_system", "随系统", "隨系統", "System" },
        { "language_zh_cn", "中文简体", "中文簡體", "Simplified Chinese" },
        { "language_zh_tw", "中文繁体", "中文繁體", "Traditional Chinese" },
        { "language_en", "英文", "英文", "English" },
        { "learn_more", "了解详情", "了解詳情", "Learn More" },
        { "cannot_open_link", "无法打开链接", "無法打開鏈接", "Cannot open link" },
        { "power", nullptr, "功率", "Power" },
        { "measurement_panel", "测量面板", "測量面板", "Measurement Panel" },
        { "device_info_error", "设备信息错误", "設備信息錯誤", "Device Info Error" },
        { "pwm", "PWM", "PWM", "PWM" },
        { "minutes_ago", "@count分钟前", "@count分鐘前", "@count minutes ago" },
        { "device_id_label", "设备ID: {deviceId}", "設備ID: {deviceId}", "Device ID: {deviceId}" },
        { "end_time_must_be_greater", "截止时间须大于起始时间", "截止時間須大於起始時間",
            "End time must be greater than start time" },
        // The two-channel DC panel's texts, added where the table had none.
        { "mark_success_db_fail", "已标记，云端保存失败", "已標記，雲端保存失敗",
            "Marked, but saving to the cloud failed" },
        { "interval_1_minute", "1分钟", "1分鐘", "1 minute" },
        { "duration_hour_unit_short", "小时", "小時", "h" },
        { "day_unit_short", "日", "日", "D" },
        { "transform_value_colon", "转换值：", "轉換值：", "Conversion: " },
        { "cancellation_warning_2", "账号", "賬號", "" },
        // The phone's live-panel texts, added where the table had none.
        { "no_data_ellipsis", "暂无数据...", "暫無數據...", "No data..." },
        { "remark_info", "备注", "備註", "Remark" },
        { "device_info_not_exist_cloud", "设备信息不存在，无法查看云端数据",
            "設備信息不存在，無法查看雲端數據", "Device info does not exist, cannot open the cloud data" },
        { "received_acquisition_frequency", "收到采集间隔", "收到採集間隔", "Received sampling interval" },
    };
    const auto& keys = AppTranslations::keys();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        // Pairs each column with its locale name so that one loop can check all three languages.
        const std::pair<const char*, const char*> cells[]
            = { { "zh_CN", row.zhCN }, { "zh_TW", row.zhTW }, { "en_US", row.enUS } };
        for (const auto& [locale, text] : cells) {
            SCOPED_TRACE(locale);
            const auto& table = keys.value(locale);
            // Must come before the text is converted: a null pointer would turn into an empty
            // QString, which equals what value() gives for a missing key.
            if (!text) {
                EXPECT_FALSE(table.contains(row.key));
                continue;
            }
            // value() gives an empty string for an absent key, so without this check a row
            // expecting "" would pass on a table that lacks the key.
            ASSERT_TRUE(table.contains(row.key));
            EXPECT_EQ(table.value(row.key), QString::fromUtf8(text));
        }
    }
}

// The parameters are a list of pairs and not a map because they are applied in the order given,
// and that order can change the result.
struct LookupCase {
    QLocale locale;
    const char* key;
    QList<QPair<QString, QString>> params;
    const char* expected;
};

// The cases together show where a search ends. French reads the zh_CN table and goes no further,
// so "power" comes back as the key, whereas zh_CN itself goes on to zh_TW and finds 功率.
TEST_F(AppTranslationsTest, LookupFollowsTheLocaleRule)
{
    const QLocale zhCN(QLocale::Chinese, QLocale::China);
    const QLocale zhTW(QLocale::Chinese, QLocale::Taiwan);
    const QLocale zhHK(QLocale::Chinese, QLocale::HongKong);
    const QLocale zhSG(QLocale::Chinese, QLocale::Singapore);
    const QLocale enUS(QLocale::English, QLocale::UnitedStates);
    const QLocale enGB(QLocale::English, QLocale::UnitedKingdom);
    const QLocale frFR(QLocale::French, QLocale::France);
    // In the last case, a=1 turns "@a+@a=@b" into "1+1=@b", then b=@a gives "1+1=@a"; the "@a" put
    // in by the second pair stays, as the pass for a is over. The rows before it show that only
    // "@name" marks are filled: "{deviceId}" is left as it stands, and so is an "@channel" for
    // which no value is given.
    const LookupCase cases[] = {
        // exact locale
        { zhCN, "theme_system", {}, "随系统" },
        { zhTW, "theme_system", {}, "隨系統" },
        { enUS, "theme_system", {}, "System" },
        { enUS, "cancellation_warning_2", {}, "" }, // an empty text is still a hit
        { zhCN, "measurement_panel", {}, "测量面板" },
        { zhCN, "device_info_error", {}, "设备信息错误" },
        { zhTW, "pwm", {}, "PWM" },
        // zh_CN lacks it: the later Chinese table answers
        { zhCN, "power", {}, "功率" },
        // other Chinese territories read traditional, other English ones English
        { zhHK, "theme_system", {}, "隨系統" },
        { zhSG, "language_zh_cn", {}, "中文簡體" },
        { enGB, "theme_system", {}, "System" },
        { enGB, "pwm", {}, "PWM" },
        // another language reads the fallback
        { frFR, "theme_system", {}, "随系统" },
        { frFR, "measurement_panel", {}, "测量面板" },
        { frFR, "power", {}, "power" },
        // found nowhere: the key itself
        { enUS, "unit", {}, "unit" },
        { zhCN, "unit", {}, "unit" },
        // parameters
        { enUS, "minutes_ago", { { "count", "5" } }, "5 minutes ago" },
        { zhCN, "minutes_ago", { { "count", "5" } }, "5分钟前" },
        { enUS, "voltage_value", { { "value", "3.3" }, { "unit", "V" } }, "Voltage: 3.3 V" },
        { enUS, "minutes_ago", { { "missing", "x" } }, "@count minutes ago" },
        { enUS, "exceed_upper_limit_channel", { { "limit", "5.000V" } },
            "@channel above upper limit 5.000V" },
        { enUS, "device_id_label", { { "deviceId", "D4" } }, "Device ID: {deviceId}" },
        // every occurrence, in the pairs' order (an unknown key is its own text)
        { enUS, "@a+@a=@b", { { "a", "1" }, { "b", "@a" } }, "1+1=@a" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.key);
        // trParams, tr_ and lookup take no locale, so it has to be set anew for each case before
        // they are called.
        AppTranslations::setLocale(c.locale);
        EXPECT_EQ(trParams(c.key, c.params), QString::fromUtf8(c.expected));
        // lookupIn fills no parameters, so c.expected fits it only when there are none. For
        // "minutes_ago" with count=5 the expected text is "5 minutes ago" but the stored one is
        // "@count minutes ago"; such cases are compared with lookup() under the same locale
        // instead.
        EXPECT_EQ(AppTranslations::lookupIn(c.locale, c.key),
            c.params.isEmpty() ? QString::fromUtf8(c.expected) : AppTranslations::lookup(c.key));
        // tr_ takes no parameters, so only the plain cases can be checked through it, once for
        // each kind of key argument it accepts.
        if (c.params.isEmpty()) {
            EXPECT_EQ(tr_(c.key), QString::fromUtf8(c.expected));
            EXPECT_EQ(tr_(QString::fromUtf8(c.key)), QString::fromUtf8(c.expected));
        }
    }
}

// Having no locale differs from having one without a table: French falls back to simplified
// Chinese, while no locale at all gives the bare key.
TEST_F(AppTranslationsTest, NoLocaleYieldsTheKey)
{
    AppTranslations::setLocale(std::nullopt);
    EXPECT_FALSE(AppTranslations::locale().has_value());
    EXPECT_EQ(tr_("theme_system"), "theme_system");
    // The result is the key, which holds no "@count", so the parameter has nothing to replace.
    EXPECT_EQ(trParams("minutes_ago", { { "count", "5" } }), "minutes_ago");

    AppTranslations::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Reading through an empty optional is undefined, so the test must stop here if no locale was
    // stored.
    ASSERT_TRUE(AppTranslations::locale().has_value());
    EXPECT_EQ(AppTranslations::locale()->name(), "en_US");
    EXPECT_EQ(tr_("theme_system"), "System");
}

// Several of these differ from existing keys by only a few letters, such as "load_file_list_fail"
// beside "load_file_list_failed" or "power1" beside "power", so they also show that a lookup needs
// the whole key to match. Giving one of them a text means taking it off this list.
TEST_F(AppTranslationsTest, KeysTheCodeUsesButTheTableLacksStayAbsent)
{
    const char* absent[] = { "add_to_group_success", "back", "current1", "current2", "delete_file_fail",
        "ensure_probes_short", "get_verification_code_failed", "load_file_list_fail", "no_group_hint",
        "out_of_range_0.2_60", "portrait_fullscreen", "power1", "power2", "remove_from_group_success",
        "series1", "series2", "share_file_fail", "unit", "voltage1", "voltage2", "write_fail",
        // The two-channel DC energy lines' labels, Chinese words used as keys:
        // they read as written in every language.
        "今日", "昨日", "总" };
    ASSERT_EQ(std::size(absent), 24u);
    for (const char* key : absent) {
        SCOPED_TRACE(key);
        for (const QString& locale : AppTranslations::localeNames()) {
            // Needed beside the lookup check below, which would also pass if the table held the
            // key with its own name as the text.
            EXPECT_FALSE(AppTranslations::keys().value(locale).contains(QString::fromUtf8(key)));
            EXPECT_EQ(
                AppTranslations::lookupIn(QLocale(locale), QString::fromUtf8(key)), QString::fromUtf8(key));
        }
    }
}

// The names keep their "@" or braces, since they are searched for in the texts as written. Each
// row needs at least one name, because the first decides which kind the row is counted as.
struct PlaceholderKey {
    const char* key;
    QStringList names;
};

// Every "@name" key with its names, then every "{name}" key (marked by braces in the names).
const PlaceholderKey kPlaceholders[] = {
    { "function_fun", { "@fun" } },
    { "measurement_time", { "@time" } },
    { "offline_since", { "@time" } },
    { "days_ago", { "@count" } },
    { "hours_ago", { "@count" } },
    { "minutes_ago", { "@count" } },
    { "current_group", { "@name" } },
    { "receive_value", { "@value" } },
    { "baud_rate_value", { "@value" } },
    { "voltage_value", { "@value", "@unit" } },
    { "current_value", { "@value", "@unit" } },
    { "frequency_value", { "@value", "@unit" } },
    { "active_power_value", { "@value", "@unit" } },
    { "share_expire_date", { "@date" } },
    { "share_expires", { "@date" } },
    { "original_name", { "@name" } },
    { "device_name_too_long", { "@count" } },
    { "remark_address_too_long", { "@count" } },
    { "update_failed_with_reason", { "@reason" } },
    { "create_share_failed_with_reason", { "@reason" } },
    { "verify_share_code_failed_with_reason", { "@reason" } },
    { "accept_share_failed_with_reason", { "@reason" } },
    { "exceed_upper_limit", { "@limit" } },
    { "exceed_lower_limit", { "@limit" } },
    { "exceed_upper_limit_channel", { "@channel", "@limit" } },
    { "exceed_lower_limit_channel", { "@channel", "@limit" } },
    { "cell_voltage_exceed_upper", { "@index", "@measured", "@limit" } },
    { "cell_voltage_exceed_lower", { "@index", "@measured", "@limit" } },
    { "cell_voltage_exceed", { "@index", "@measured" } },
    { "cell_number", { "@index" } },
    { "cell_voltage_value", { "@index", "@value" } },
    { "cell_voltage_count", { "@count" } },
    { "current_series_count", { "@count" } },
    { "series_count_label", { "@count" } },
    { "sent_today_count", { "@count" } },
    { "storage_term_months", { "@count" } },
    { "current_count", { "@count" } },
    { "countdown_can_delete", { "@count" } },
    { "click_captcha_clicked_count", { "@count" } },
    { "max_timer_tasks", { "@count" } },
    { "query_success_with_count", { "@count" } },
    { "selected_count", { "@count" } },
    { "lower_must_be_less_than_upper", { "@channel" } },
    { "upgrade_progress", { "@progress" } },
    { "over_limit_body", { "@deviceName" } },
    { "device_added_success_body", { "@deviceName" } },
    { "feature_under_development", { "@deviceType" } },
    { "mark_success_db_error", { "@error" } },
    { "failed_to_load_file_list", { "@error" } },
    { "open_directory_failed", { "@error" } },
    { "share_failed", { "@error" } },
    { "delete_failed", { "@error" } },
    { "delete_file_failed", { "@error" } },
    { "download_failed", { "@error" } },
    { "query_failed", { "@error" } },
    { "send_failed", { "@error" } },
    { "file_size", { "@size" } },
    { "file_size_label", { "@size" } },
    { "answer_too_large", { "@size" } },
    { "set_acquisition_rate", { "@rate" } },
    { "save_success", { "@path" } },
    { "set_step_value", { "@value" } },
    { "voltage_v_value", { "@value" } },
    { "current_ma_value", { "@value" } },
    { "frequency_hz_value", { "@value" } },
    { "duty_cycle_value", { "@value" } },
    { "outage_voltage_value", { "@value" } },
    { "measured_value_colon", { "@value" } },
    { "seconds_suffix", { "@value" } },
    { "outage_report_switch", { "@status" } },
    { "value_time_tooltip", { "@value", "@time" } },
    { "value_time_tooltip_series", { "@series", "@value", "@time" } },
    { "query_total_time_interval", { "@time", "@interval" } },
    { "last_query_range", { "@start", "@end" } },
    { "share_file_with_name", { "@fileName" } },
    { "relay_num", { "@num" } },
    { "jog_duration", { "@seconds" } },
    { "jog_time_range", { "@min", "@max" } },
    { "jog_time_invalid", { "@min", "@max" } },
    { "device_count", { "{count}" } },
    { "group_name_too_long", { "{count}" } },
    { "delete_group_confirm", { "{name}" } },
    { "assigned_to_group", { "{name}" } },
    { "confirm_cancel_share", { "{name}" } },
    { "device_id_label", { "{deviceId}" } },
    { "accept_share_failed", { "{error}" } },
    { "load_file_list_failed", { "{error}" } },
    { "share_file_failed", { "{error}" } },
    { "cancel_share_failed_with_error", { "{error}" } },
    { "load_contacts_failed", { "{error}" } },
    { "add_failed_with_error", { "{error}" } },
    { "delete_failed_with_error", { "{error}" } },
    { "share_file", { "{fileName}" } },
    { "shared_to_user", { "{phone}" } },
    { "expire_date_label", { "{date}" } },
    { "current_expire_date", { "{date}" } },
    { "select_date", { "{date}" } },
    { "allow_control_label", { "{status}" } },
};

TEST_F(AppTranslationsTest, PlaceholdersArePresentInEveryLanguage)
{
    int atKeys = 0;
    for (const auto& p : kPlaceholders)
        atKeys += p.names.first().startsWith('@') ? 1 : 0;
    // The two totals, 79 and 19, make up the 98 rows of the list, so a row added or dropped fails
    // here until the matching number is changed.
    EXPECT_EQ(atKeys, 79);
    EXPECT_EQ(static_cast<int>(std::size(kPlaceholders)) - atKeys, 19);

    for (const auto& p : kPlaceholders) {
        SCOPED_TRACE(p.key);
        for (const QString& locale : AppTranslations::localeNames()) {
            SCOPED_TRACE(locale.toStdString());
            const auto& table = AppTranslations::keys().value(locale);
            // Ends the test at the first missing key; otherwise the name checks would run on an
            // empty string and report the wrong cause.
            ASSERT_TRUE(table.contains(p.key));
            for (const QString& name : p.names)
                EXPECT_TRUE(table.value(p.key).contains(name)) << name.toStdString();
        }
    }
}

// The counterpart of the test above: every key outside kPlaceholders must have a text without
// placeholders in all the languages, so a new text with one fails here until its key is listed.
TEST_F(AppTranslationsTest, OtherTextsHoldNoPlaceholder)
{
    // A stray "@" or "{name}" in a text that no caller fills would show as is.
    QSet<QString> withPlaceholders;
    for (const auto& p : kPlaceholders)
        withPlaceholders.insert(p.key);
    // Matches an "@" directly followed by a Latin letter, or braces holding nothing but Latin
    // letters. "@count" and "{name}" match, while a lone "@", "@5" and "{}" do not.
    const QRegularExpression placeholder(QStringLiteral(R"(@[A-Za-z]|\{[A-Za-z]+\})"));
    for (const QString& locale : AppTranslations::localeNames()) {
        const auto& table = AppTranslations::keys().value(locale);
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            // The whole key is skipped, not just its listed names, so an additional placeholder in
            // a listed key's text is not reported here.
            if (withPlaceholders.contains(it.key()))
                continue;
            EXPECT_FALSE(it.value().contains(placeholder))
                << locale.toStdString() << " " << it.key().toStdString();
        }
    }
}

} // namespace

} // namespace app_translations_test
