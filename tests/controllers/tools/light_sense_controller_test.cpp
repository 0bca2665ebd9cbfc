/*
 * Checks how a network name and password become a flashed bit sequence, and how a controller plays
 * that sequence on the screen. The first tests call pure functions: frameOf builds the bits,
 * shownAt and nextTickMs turn the time since the start into a colour, a text and a wait. The
 * fixture tests then drive a whole controller whose clock moves only through at(), so no test
 * waits for real time. The backlight root and the environment are shared by the process, which is
 * why tests that change them put them back.
 */
#include "controllers/tools/light_sense_controller.h"
#include "platform/phone_services.h"
#include "support/toast_recorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace light_sense_controller_test
{
namespace
{

using LS = LightSenseController;

// Most significant bit first, the order in which a byte is flashed: 0x07 gives 0 0 0 0 0 1 1 1.
QList<int> bitsOf(int byte)
{
    QList<int> out;
    // The mask is shifted until it falls to zero, which makes eight rounds. Bits above the lowest
    // eight are ignored.
    for (int mask = 0x80; mask; mask >>= 1)
        out << ((byte & mask) ? 1 : 0);
    return out;
}

TEST(LightSenseFrame, AbcWithoutPasswordIsTheFiftySevenBitsOfItsFrame)
{
    const LS::Frame f = LS::frameOf("abc", "");
    // The elements are N, the name's length, 254 for the empty password, the characters and the
    // checksum. N is 3 characters plus 4, and the checksum is the sum of all before it: 7 + 3 +
    // 254 + 97 + 98 + 99 = 558.
    EXPECT_EQ(f.elements, QList<int>({ 7, 3, 254, 97, 98, 99, 558 }));
    EXPECT_EQ(f.checksum, 558);
    // The leading 0 is the start bit. Of the checksum only the low byte is flashed: 558 - 2 * 256
    // = 46, which is 0x2E. One start bit and seven bytes make 57 bits.
    QList<int> expected { 0 };
    for (int byte : { 0x07, 0x03, 0xFE, 0x61, 0x62, 0x63, 0x2E })
        expected << bitsOf(byte);
    EXPECT_EQ(f.bits, expected);
    EXPECT_EQ(f.bits.size(), 57);
}

TEST(LightSenseFrame, LengthsAndChecksumTravelModulo256)
{
    // 252 characters in all give N = 256, flashed as 0.
    const LS::Frame f = LS::frameOf(QString(200, 'x'), QString(52, 'y'));
    // The element keeps the full value and only the flashed byte wraps, so the bit count still
    // follows from 256 and not from 0.
    EXPECT_EQ(f.elements.first(), 256);
    EXPECT_EQ(f.bits.size(), 1 + 8 * 256);
    EXPECT_EQ(f.bits.mid(1, 8), bitsOf(0));
    EXPECT_EQ(f.elements.at(2), 52) << "a password's own length, not 254";
    EXPECT_EQ(f.bits.mid(f.bits.size() - 8), bitsOf(f.checksum & 0xFF));
}

TEST(LightSenseFrame, WhatTheAreaShowsFollowsTheTimeSinceTheStart)
{
    const LS::Frame f = LS::frameOf("abc", "");
    // Four seconds of countdown come first, then 100 ms for each bit. At 4600 bit index 6 shows,
    // the sixth bit of 0x07, a 1 and so white. The 57 bits end at 4000 + 57 * 100 = 9700.
    const struct {
        qint64 t;
        quint32 colour;
        const char* status;
        bool finished;
    } cases[] = {
        { 0, LS::kWhite, "倒计时: 4", false },
        { 999, LS::kWhite, "倒计时: 4", false },
        { 1000, LS::kWhite, "倒计时: 3", false },
        { 3999, LS::kWhite, "倒计时: 1", false },
        { 4000, LS::kBlack, "", false }, // the start bit
        { 4100, LS::kBlack, "", false }, // 0x07's top bit
        { 4600, LS::kWhite, "", false }, // 0x07's bit 2
        { 9699, LS::kBlack, "", false }, // 0x2E's lowest bit
        { 9700, LS::kBlack, "感应区域", true },
    };
    for (const auto& c : cases) {
        const LS::Shown s = LS::shownAt(f, c.t);
        EXPECT_EQ(s.colour, c.colour) << c.t;
        EXPECT_EQ(s.status, QString::fromUtf8(c.status)) << c.t;
        EXPECT_EQ(s.finished, c.finished) << c.t;
    }
}

TEST(LightSenseFrame, TheTickerLandsOnEachChange)
{
    // The wait is 16 ms, or less when a change comes sooner. Changes fall on full seconds in the
    // countdown and on every 100 ms after it, so 990 waits 10 for 1000 and 4090 waits 10 for 4100.
    const struct {
        qint64 t;
        qint64 wait;
    } cases[]
        = { { 0, 16 }, { 990, 10 }, { 3999, 1 }, { 4000, 16 }, { 4090, 10 }, { 4099, 1 }, { 4100, 16 } };
    for (const auto& c : cases)
        EXPECT_EQ(LS::nextTickMs(c.t), c.wait) << c.t;
}

TEST(LightSenseFrame, OnlyTextWhoseCharactersFitOneByteCanBeSent)
{
    EXPECT_TRUE(LS::canTransmit("abc"));
    // Both accented letters lie below U+0100, with ÿ at U+00FF as the last that fits. The euro
    // sign is U+20AC, so one such character is enough to refuse a text.
    EXPECT_TRUE(LS::canTransmit(QString::fromUtf8("café ÿ")));
    EXPECT_FALSE(LS::canTransmit(QString::fromUtf8("办公室")));
    EXPECT_FALSE(LS::canTransmit(QString::fromUtf8("a€")));
}

TEST(LightSenseFrame, VideoAddressesAreHttpOrHttpsSettings)
{
    const struct {
        const char* value;
        const char* address;
    } cases[] = {
        { nullptr, "" },
        { "https://videos.example.org/h4a.mp4", "https://videos.example.org/h4a.mp4" },
        { "http://videos.example.org/h4a.mp4", "http://videos.example.org/h4a.mp4" },
        { "file:///etc/passwd", "" },
        { "javascript:alert(1)", "" },
        { "not a link", "" },
    };
    for (const auto& c : cases) {
        if (c.value)
            qputenv("CORVANE_LIGHT_SENSE_VIDEO_H4A", c.value);
        else
            qunsetenv("CORVANE_LIGHT_SENSE_VIDEO_H4A");
        EXPECT_EQ(LS::videoAddress("H4A"), QString::fromLatin1(c.address)) << (c.value ? c.value : "(unset)");
    }
    // The environment outlives the test, so the last value is taken out again.
    qunsetenv("CORVANE_LIGHT_SENSE_VIDEO_H4A");
}

// A controller on a clock the test moves, with a backlight in a folder of
// its own at 40 of 100.
class LightSense : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(root.path()).mkpath("panel0"));
        write("max_brightness", "100");
        write("brightness", "40");
        PhoneServices::ScreenBrightness::setBacklightRoot(root.path());
        // With the ticker off, the state moves only when at() calls tick().
        c.setTickerEnabled(false);
        // The clock counts microseconds, while at() takes milliseconds after startUs.
        c.setClock([this] { return nowUs; });
    }
    // The root is a static setting and would otherwise point later tests at a deleted folder.
    void TearDown() override { PhoneServices::ScreenBrightness::setBacklightRoot("/sys/class/backlight"); }

    void write(const char* name, const QByteArray& value)
    {
        QFile f(root.path() + "/panel0/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(value);
    }
    QByteArray brightness()
    {
        QFile f(root.path() + "/panel0/brightness");
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    }
    void at(qint64 ms)
    {
        nowUs = startUs + ms * 1000;
        c.tick();
    }

    // The controller is declared last and so destroyed first, while the clock value its lambda
    // reads and the folder still exist.
    QTemporaryDir root;
    testsupport::ToastRecorder toasts;
    qint64 startUs = 5'000'000;
    qint64 nowUs = startUs;
    LightSenseController c;
};

TEST_F(LightSense, ATransmissionCountsDownFlashesAndEndsIdleWithTheBrightnessBack)
{
    c.setSsid("abc");
    c.startconfigure();
    EXPECT_TRUE(c.isRunning());
    EXPECT_EQ(brightness(), "100");
    EXPECT_EQ(c.areaColor(), LS::kWhite);
    EXPECT_EQ(c.statusText(), QString::fromUtf8("倒计时: 4"));
    at(3999);
    EXPECT_EQ(c.statusText(), QString::fromUtf8("倒计时: 1"));
    at(4000);
    EXPECT_EQ(c.areaColor(), LS::kBlack) << "the first bit shown is the black start bit";
    EXPECT_EQ(c.statusText(), "");
    at(4600);
    EXPECT_EQ(c.areaColor(), LS::kWhite);
    at(9700);
    EXPECT_FALSE(c.isRunning());
    EXPECT_EQ(c.areaColor(), LS::kBlack);
    EXPECT_EQ(c.statusText(), QString::fromUtf8("感应区域"));
    EXPECT_EQ(brightness(), "40");
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

TEST_F(LightSense, StartingAgainRestartsTheCountdownWithTheNewTexts)
{
    c.setSsid("abc");
    c.startconfigure();
    at(5000);
    EXPECT_EQ(c.statusText(), "");
    c.setSsid("net");
    c.setPassword("pw");
    // at() counts from startUs, so a test that starts again later has to move it to the present.
    startUs = nowUs;
    c.startconfigure();
    EXPECT_EQ(c.statusText(), QString::fromUtf8("倒计时: 4"));
    // Five characters plus 4 give 9, which shows that the frame was built from the new texts.
    EXPECT_EQ(c.frame().elements.first(), 9);
    at(999);
    EXPECT_EQ(c.statusText(), QString::fromUtf8("倒计时: 4"));
    c.stopconfiguree();
    // The backlight already stood at 100 at the second start. A level saved there would leave 100
    // behind.
    EXPECT_EQ(brightness(), "40") << "the level of before the first start";
}

TEST_F(LightSense, ClosingDuringTheCountdownOrTheFlashingRestoresTheBrightness)
{
    // The first time lies in the countdown, the second 2000 ms into the flashing.
    for (qint64 when : { 1000, 6000 }) {
        write("brightness", "40");
        c.setSsid("abc");
        startUs = nowUs;
        c.startconfigure();
        at(when);
        EXPECT_EQ(brightness(), "100");
        c.onClose();
        EXPECT_FALSE(c.isRunning()) << when;
        EXPECT_EQ(c.areaColor(), LS::kBlack) << when;
        EXPECT_EQ(brightness(), "40") << when;
    }
}

TEST_F(LightSense, RefusedTextsStartNothing)
{
    const struct {
        const char* ssid;
        const char* password;
        const char* warning;
    } cases[] = {
        { "", "secret", "WIFI名称不能为空" },
        { "办公室", "", "WIFI名称或密码含有无法传输的字符" },
        { "office", "密码", "WIFI名称或密码含有无法传输的字符" },
    };
    for (const auto& k : cases) {
        // The recorder collects over all rounds, and the count below is for one refusal.
        toasts.toasts.clear();
        c.setSsid(QString::fromUtf8(k.ssid));
        c.setPassword(QString::fromUtf8(k.password));
        c.startconfigure();
        EXPECT_FALSE(c.isRunning()) << k.ssid;
        EXPECT_EQ(brightness(), "40") << k.ssid;
        EXPECT_EQ(c.statusText(), QString::fromUtf8("感应区域"));
        ASSERT_EQ(toasts.toasts.size(), 1) << k.ssid;
        EXPECT_EQ(toasts.toasts.first().first, ToastUtil::Kind::Warning);
        EXPECT_EQ(toasts.toasts.first().second, QString::fromUtf8(k.warning));
    }
}

TEST_F(LightSense, WithoutABacklightTheTransmissionStillRuns)
{
    PhoneServices::ScreenBrightness::setBacklightRoot(root.path() + "/none");
    c.setSsid("abc");
    c.startconfigure();
    EXPECT_TRUE(c.isRunning());
    c.stopconfiguree();
    EXPECT_FALSE(c.isRunning());
}

TEST_F(LightSense, AnEmptyPasswordIsAllowed)
{
    c.setSsid("abc");
    c.setPassword("");
    c.startconfigure();
    EXPECT_TRUE(c.isRunning());
    // The marker takes the place of a length, so no password differs from one with a length of its
    // own.
    EXPECT_EQ(c.frame().elements.at(2), LS::kNoPassword);
}

} // namespace
} // namespace light_sense_controller_test
