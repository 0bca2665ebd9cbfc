// What leaves an answer for the log and the toasts: its shape, not its text.
#include "platform/json_summary.h"
#include "platform/toast_util.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace log_and_toast_bounds_test
{

// A code comes first in the summary, with data told by its size and a message left out. Objects
// without a code give their member count and a device id, which is cut when long, since it too
// comes from the answer.
TEST(JsonSummary, TellsCodesSizesAndIdsNeverContent)
{
    // 10 * 1024 * 1024 bytes, the 10485760 that the summary of the second case must give.
    const std::string big(10u * 1024 * 1024, 'x');
    const struct {
        nlohmann::json value;
        const char* summary;
    } cases[] = {
        { nlohmann::json::parse(R"({"code":0,"data":[{},{}]})"), "code 0, data: list of 2" },
        { { { "code", 200 }, { "data", big } }, "code 200, data: text of 10485760 bytes" },
        { { { "code", 5009 }, { "message", big } }, "code 5009" },
        { nlohmann::json::parse(R"({"deviceId":"D4A1000001","v":1,"t":2})"),
            "object of 3 members, deviceId D4A1000001" },
        { { { "device_id", big } }, "object of 1 members, device_id xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx" },
        { nlohmann::json::array({ 1, 2, 3 }), "list of 3" },
        { "abc", "text of 3 bytes" },
        { nullptr, "null" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(jsonlog::summary(c.value), QString::fromUtf8(c.summary));
}

// Stands in for the toast display and keeps each text in order of arrival. A titled snackbar adds
// two entries, title then message, so the three calls of the test below leave four. It reports no
// context, yet the messages still reach it.
class RecordingSink : public ToastUtil::Sink
{
public:
    bool hasContext() const override { return false; }
    bool bind(QString*) override { return false; }
    void showToast(ToastUtil::Kind, const QString& m) override { shown << m; }
    void showSnackbar(ToastUtil::Kind, const QString& m) override { shown << m; }
    void showTitledSnackbar(ToastUtil::Kind, const QString& t, const QString& m) override { shown << t << m; }
    void cancelToasts() override { }
    void closeSnackbars() override { }
    QStringList shown;
};

TEST(ToastUtilBound, AMessageOfAnyLengthIsCutToWhatAToastShows)
{
    RecordingSink sink;
    ToastUtil::setSink(&sink);
    const QString reason(10 * 1024 * 1024, QLatin1Char('r'));
    ToastUtil::showInfo(reason);
    ToastUtil::showTitledSnackbar(ToastUtil::Kind::Info, reason, reason);
    ToastUtil::showError(QStringLiteral("Request error"));
    // Taken out before the first assertion: ASSERT_EQ returns on failure, and ToastUtil would then
    // keep a pointer to a sink that no longer exists.
    ToastUtil::setSink(nullptr);
    ASSERT_EQ(sink.shown.size(), 4);
    for (int i = 0; i < 3; ++i) {
        // The ellipsis counts towards the limit, so a cut message is exactly kMaxMessageLength
        // long with U+2026 as its last character. The title is cut the same way as the message.
        EXPECT_EQ(sink.shown[i].size(), ToastUtil::kMaxMessageLength);
        EXPECT_TRUE(sink.shown[i].endsWith(QChar(0x2026)));
    }
    // A text within the limit passes unchanged and gets no ellipsis.
    EXPECT_EQ(sink.shown[3], QStringLiteral("Request error"));
}

}
