// The line under a live panel's top bar: the end of a share, only while the
// device is someone else's and its share has an end.
#include "widgets/panel/share_expiry_label.h"

#include "models/device_model.h"
#include "translations/app_translations.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

namespace share_expiry_label_test
{

TEST(ShareExpiryLabel, ShowsTheEndOfAShareOnlyWhileThereIsOne)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    const QDateTime end(QDate(2027, 1, 5), QTime(23, 59));
    struct Case {
        const char* what;
        bool shared;
        std::optional<QDateTime> expires;
        QString text;
    };
    const Case cases[] = {
        { "shared until a date", true, end, QStringLiteral("Share expires: 2027-01-05") },
        { "own device", false, end, QString() },
        { "shared without an end", true, std::nullopt, QString() },
        { "shared again", true, end.addDays(1), QStringLiteral("Share expires: 2027-01-06") },
    };
    ShareExpiryLabel label;
    label.show();
    for (const Case& c : cases) {
        DeviceModel device(QStringLiteral("D4A1000001"), QStringLiteral("Bench"), QStringLiteral("D4"));
        device.isShared = c.shared;
        device.expireDate = c.expires;
        label.showFor(device);
        EXPECT_EQ(label.text(), c.text) << c.what;
        EXPECT_EQ(label.isVisible(), !c.text.isEmpty()) << c.what;
    }
}

} // namespace share_expiry_label_test
