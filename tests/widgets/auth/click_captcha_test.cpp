/*
 * Checks the click captcha from its static helpers up to the whole dialog. The helpers scale
 * clicks to picture pixels and decode the service's picture texts, and are tested on plain values.
 * The dialog tests run against a fake service: the dialog gets a loader function, fetches a
 * captcha through it, gathers points pressed on the picture and gives them out as its result on
 * confirming. Since loading is asynchronous, each of them waits until isLoading() is false before
 * it touches the picture.
 */
#include "widgets/auth/click_captcha_dialog.h"

#include "services/api_service.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"
#include "translations/app_translations.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <nlohmann/json.hpp>

namespace click_captcha_test
{

using testsupport::runTask;
using testsupport::waitUntil;

namespace
{
// The captcha of the stand-in service the fixture runs.
QCoro::Task<ApiResult> serviceCaptcha()
{
    // Hands the task on as it is. The dialog is given this function and not one finished answer,
    // so it can ask again on a refresh.
    return ApiService::instance().getCaptchaV2();
}

TEST(ClickCaptcha, ClickMappingOfShownPictures)
{
    // A click in the shown picture's coordinates, and the pixel of the full picture it has to
    // become. At 640 shown as 320 the factor is 2: 100.25 becomes 200.5 and rounds to 201. A click
    // at x = 400 would be 800 and is held at 640, the width itself being allowed; y = -3 is held
    // at 0.
    struct Case {
        int w, h;
        QPointF click;
        QSizeF shown;
        QPoint expected;
    } cases[] = {
        { 300, 220, { 300, 110 }, { 300, 220 }, { 300, 110 } }, // right edge
        { 300, 220, { 0, 0 }, { 300, 220 }, { 0, 0 } }, // top-left corner
        { 640, 480, { 100, 50 }, { 320, 240 }, { 200, 100 } }, // reduced picture
        { 640, 480, { 100.25, 50.25 }, { 320, 240 }, { 201, 101 } },
        { 640, 480, { 400, -3 }, { 320, 240 }, { 640, 0 } }, // clamped to the picture
    };
    for (const auto& c : cases) {
        // 320 is the widest a picture may be shown. 640 x 480 shrinks to 320 x 240 in proportion,
        // while 300 x 220 fits and stays as it is.
        EXPECT_EQ(ClickCaptchaDialog::shownSize(c.w, c.h, 320), c.shown);
        EXPECT_EQ(ClickCaptchaDialog::mapClick(c.click, c.shown, c.w, c.h), c.expected)
            << c.click.x() << "," << c.click.y();
    }
    EXPECT_EQ(ClickCaptchaDialog::shownSize(200, 100, 320), QSizeF(200, 100)) << "never enlarged";
}

TEST(ClickCaptcha, PictureTextsDecode)
{
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    const QString b64 = QString::fromLatin1(png.toBase64());
    // These two bytes are chosen because their text needs both characters in which the URL-safe
    // alphabet differs from the standard one: "-_8=" here, "+/8=" there.
    QString urlSafe
        = QString::fromLatin1(QByteArray::fromHex("fbff").toBase64(QByteArray::Base64UrlEncoding));
    // Besides plain text, a data-URL prefix and a line break in the middle must be accepted. Bad,
    // empty and absent text all give empty bytes, so a caller has one failure value to check.
    struct Case {
        std::optional<QString> text;
        QByteArray expected;
    } cases[] = {
        { b64, png },
        { "data:image/png;base64," + b64, png },
        { b64.left(4) + "\n" + b64.mid(4), png },
        { urlSafe, QByteArray::fromHex("fbff") },
        { QString("not base64!"), QByteArray() },
        { QString(""), QByteArray() },
        { std::nullopt, QByteArray() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClickCaptchaDialog::_base64ToImageBytes(c.text), c.expected)
            << (c.text ? c.text->toStdString() : "none");

    const auto data = nlohmann::json { { "MasterImage", "abc" }, { "thumbImage", 5 } };
    EXPECT_EQ(ClickCaptchaDialog::_imageString(data, "masterImage"), QString("abc")) << "capitalised form";
    EXPECT_EQ(ClickCaptchaDialog::_imageString(data, "thumbImage"), QString("5")) << "other values as text";
    // An absent key gives no value at all, which differs from an empty text.
    EXPECT_FALSE(ClickCaptchaDialog::_imageString(data, "other"));
}

// Gives the dialog tests English texts, temporary storage and the fake service. The storage is
// declared first, so it exists before the service starts and outlasts it.
class CaptchaDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }
    testsupport::TempStorage storage;
    testsupport::FakeServiceFixture fake;
};

TEST_F(CaptchaDialogTest, LoadsCollectsClicksAndConfirmsThem)
{
    ClickCaptchaDialog dialog(serviceCaptcha);
    dialog.show();
    ASSERT_TRUE(waitUntil([&] { return !dialog.isLoading(); }));
    EXPECT_TRUE(dialog.errorText().isEmpty());
    EXPECT_EQ(dialog.imageSize(), QSize(300, 220));
    QWidget* area = dialog.masterArea();
    ASSERT_EQ(area->size(), QSize(300, 220));
    // Presses at x = 10, 30, 50, 70 and 90 with no release, so a point has to be taken on the
    // press. The picture is shown at its full 300 x 220, so the points are kept unscaled.
    for (int i = 0; i < 5; ++i)
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(10 + 20 * i, 30));
    EXPECT_EQ(dialog.dots().size(), 5);
    EXPECT_EQ(dialog.dots().first(), QPoint(10, 30));
    EXPECT_TRUE(dialog.countText().contains("5"));
    dialog.confirm();
    ASSERT_TRUE(dialog.result());
    EXPECT_FALSE(dialog.result()->captchaId.isEmpty());
    EXPECT_EQ(dialog.result()->dots.size(), 5);
}

TEST_F(CaptchaDialogTest, RefreshEmptiesThePointsAndAFailedLoadOffersRetry)
{
    ClickCaptchaDialog dialog(serviceCaptcha);
    dialog.show();
    ASSERT_TRUE(waitUntil([&] { return !dialog.isLoading(); }));
    QTest::mousePress(dialog.masterArea(), Qt::LeftButton, {}, QPoint(5, 5));
    // The fault is used up by one request: the next load gets status 500 and the one after it
    // succeeds, which stands for a retry.
    fake.service().addFault({ .path = "/user/captcha/v2", .status = 500, .times = 1 });
    runTask(dialog._loadCaptcha());
    EXPECT_TRUE(dialog.dots().isEmpty());
    EXPECT_FALSE(dialog.errorText().isEmpty()) << "the failure text with the retry button";
    dialog.confirm();
    EXPECT_FALSE(dialog.result()) << "nothing to confirm without a captcha";
    runTask(dialog._loadCaptcha());
    EXPECT_TRUE(dialog.errorText().isEmpty());
}

TEST_F(CaptchaDialogTest, ThePictureShowsWholeWithoutScrollingCentredOverTheWindow)
{
    for (const QSize windowSize : { QSize(1200, 800), QSize(800, 800) }) {
        SCOPED_TRACE(windowSize.width());
        // Opened from the sign-in form on the window's right-hand side.
        QWidget window;
        window.resize(windowSize);
        auto* form = new QWidget(&window);
        // The form fills the right half. In the 1200 wide window its centre is x = 900 and the
        // window's is 600, so a dialog centred on its parent would be 300 off.
        form->setGeometry(windowSize.width() / 2, 0, windowSize.width() / 2, windowSize.height());
        window.show();
        ClickCaptchaDialog dialog(serviceCaptcha, form);
        dialog.show();
        ASSERT_TRUE(waitUntil([&] { return !dialog.isLoading() && dialog.hasMasterPicture(); }));
        QCoreApplication::processEvents();

        QWidget* area = dialog.masterArea();
        EXPECT_EQ(area->size(), QSize(300, 220));
        // The visible region is smaller than the widget's rectangle as soon as a parent clips it,
        // so equality means that no part is cut off.
        EXPECT_EQ(area->visibleRegion(), QRegion(area->rect())) << "every part of the picture is clickable";
        for (const QScrollBar* bar : dialog.findChildren<QScrollBar*>())
            EXPECT_FALSE(bar->isVisible());
        const QRect box = dialog.frameGeometry();
        EXPECT_TRUE(window.frameGeometry().contains(box));
        const QPoint off = box.center() - window.frameGeometry().center();
        // The sum of both offsets may be 2, since centres of even-sized rectangles are rounded to
        // whole pixels.
        EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
    }
}

TEST_F(CaptchaDialogTest, TheThumbIsFortyHighWithCornersRoundedBySix)
{
    ClickCaptchaDialog dialog(serviceCaptcha);
    dialog.show();
    ASSERT_TRUE(waitUntil([&] { return !dialog.isLoading() && dialog.hasThumbPicture(); }));
    QCoreApplication::processEvents();
    auto* thumb = dialog.findChild<QLabel*>("thumbPicture");
    ASSERT_TRUE(thumb && thumb->isVisible());
    ASSERT_FALSE(thumb->pixmap().isNull());
    const QSize shown = thumb->pixmap().deviceIndependentSize().toSize();
    EXPECT_EQ(shown.height(), 40);
    // The whole dialog is grabbed, so see-through corners of the thumb show the dialog's
    // background.
    const QImage shot = dialog.grab().toImage();
    const QPoint at = thumb->mapTo(&dialog, QPoint(0, 0));
    // Four pixels left of the thumb and half-way down its 40 rows.
    const QColor background = shot.pixelColor(at + QPoint(-4, 20));
    const QColor inside = shot.pixelColor(at + QPoint(shown.width() / 2, 2));
    // If both colours were equal, the corner checks below would pass even for square corners.
    ASSERT_NE(inside.rgb(), background.rgb()) << "the picture stands out from the dialog";
    // Each corner pixel lies outside the rounding and shows the dialog through.
    for (const QPoint corner :
        { QPoint(0, 0), QPoint(shown.width() - 1, 0), QPoint(0, 39), QPoint(shown.width() - 1, 39) })
        EXPECT_EQ(shot.pixelColor(at + corner).rgb(), background.rgb()) << corner.x() << "," << corner.y();
}

TEST_F(CaptchaDialogTest, CancelGivesNothing)
{
    // Two levels: the outer value is set when the dialog's task ends, the inner one when a captcha
    // was confirmed. Cancelling must fill the outer and leave the inner empty.
    std::optional<std::optional<CaptchaResult>> got;
    QWidget parent;
    parent.show();
    showClickCaptchaDialog(&parent, serviceCaptcha).then([&](std::optional<CaptchaResult> r) { got = r; });
    ClickCaptchaDialog* dialog = nullptr;
    // The call returns no handle to the dialog, so it is looked for among the parent's children
    // until it is there.
    ASSERT_TRUE(waitUntil([&] { return (dialog = parent.findChild<ClickCaptchaDialog*>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !dialog->isLoading(); }));
    auto* cancel = dialog->findChild<QPushButton*>("cancelButton");
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->has_value());
}

}

} // namespace click_captcha_test
