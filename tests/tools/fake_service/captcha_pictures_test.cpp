// The stand-in's click captcha as the sign-in dialog receives it: real
// pictures of the announced size, and a sign-in with the thumb's characters
// clicked where they stand on the master picture.
#include "captcha_images.h"
#include "services/api_service.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"
#include "widgets/auth/click_captcha_dialog.h"

#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <QSet>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace captcha_pictures_test
{

using testsupport::runTask;

namespace
{

QImage picture(const nlohmann::json& data, const char* key)
{
    return QImage::fromData(
        ClickCaptchaDialog::_base64ToImageBytes(ClickCaptchaDialog::_imageString(data, key)));
}

int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

bool hasStrongColourNear(const QImage& image, int cx, int cy)
{
    for (int y = cy - 12; y <= cy + 12; ++y)
        for (int x = cx - 12; x <= cx + 12; ++x)
            if (image.rect().contains(x, y) && QColor(image.pixel(x, y)).hsvSaturation() > 140)
                return true;
    return false;
}

class StandInCaptcha : public ::testing::Test
{
protected:
    testsupport::TempStorage storage;
    testsupport::FakeServiceFixture fake;
};

TEST_F(StandInCaptcha, PicturesHaveTheAnnouncedSizeAndShowSomething)
{
    const auto data = runTask(ApiService::instance().getCaptchaV2());
    ASSERT_TRUE(data);
    const QImage master = picture(*data, "masterImage");
    const QImage thumb = picture(*data, "thumbImage");
    ASSERT_FALSE(master.isNull());
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(master.size(), QSize((*data)["imageWidth"].get<int>(), (*data)["imageHeight"].get<int>()));
    EXPECT_EQ(master.size(), QSize(fake::kCaptchaWidth, fake::kCaptchaHeight));
    EXPECT_EQ(thumb.height(), 40) << "the dialog shows the thumb 40 high";
    EXPECT_GT(distinctColours(master), 50) << "a picture, not a blank";
    EXPECT_GT(distinctColours(thumb), 5);
    // The targets lie on the characters: strong colours near each of them,
    // where the background has only pale ones.
    for (const auto& p : fake::kCaptchaTargets)
        EXPECT_TRUE(hasStrongColourNear(master, p.x, p.y)) << p.x << "," << p.y;
    EXPECT_FALSE(hasStrongColourNear(master, 150, 20)) << "the sky is pale";
    // Two captchas are two ids with the same pictures.
    const auto again = runTask(ApiService::instance().getCaptchaV2());
    ASSERT_TRUE(again);
    EXPECT_NE((*again)["captchaId"], (*data)["captchaId"]);
}

TEST_F(StandInCaptcha, SignInWithTheTargetsClickedSucceedsAndTheCaptchaIsSingleUse)
{
    auto dots = [] {
        nlohmann::json d = nlohmann::json::array();
        for (const auto& p : fake::kCaptchaTargets)
            d.push_back({ p.x, p.y });
        return d;
    };
    const QString md5
        = QString::fromLatin1(QCryptographicHash::hash("demo123456", QCryptographicHash::Md5).toHex());
    const auto captcha = runTask(ApiService::instance().getCaptchaV2());
    ASSERT_TRUE(captcha);
    const QString id = QString::fromStdString((*captcha)["captchaId"].get<std::string>());
    auto ok = runTask(ApiService::instance().loginV2(id, dots(), md5, QStringLiteral("13800000001")));
    ASSERT_TRUE(ok.ok()) << ok.error().toStdString();
    EXPECT_EQ(ok.value().value("code", -1), 0);
    auto reused = runTask(ApiService::instance().loginV2(id, dots(), md5, QStringLiteral("13800000001")));
    ASSERT_TRUE(reused.ok());
    EXPECT_EQ(reused.value().value("code", -1), 5005) << "a captcha is single use";
}

}

} // namespace captcha_pictures_test
