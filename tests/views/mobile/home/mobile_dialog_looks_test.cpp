// What the phone's share dialogs and the drawer's action sheet draw, measured
// on the widgets shown at 375 × 812 in both themes.
#include "mobile_home_env.h"

#include "controllers/device_actions_model.h"
#include "controllers/language_controller.h"
#include "views/mobile/home/device_action_sheet.h"
#include "views/mobile/home/device_list_mobile_drawer.h"
#include "views/mobile/home/mobile_device_dialogs.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/home/home_icons.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace mobile_dialog_looks_test
{

using namespace mobilehometest;
using testsupport::waitUntil;

namespace
{

QImage grabbed(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The darkest (light theme) or lightest (dark theme) pixel: where a glyph
// covers it wholly, the colour its text is drawn in.
QColor inkOf(const QImage& img, bool dark)
{
    QColor best = img.pixelColor(0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (dark ? c.lightness() > best.lightness() : c.lightness() < best.lightness())
                best = c;
        }
    return best;
}

QColor over(const QColor& top, qreal alpha, const QColor& under)
{
    auto mix = [&](int a, int b) { return int(std::lround(a * alpha + b * (1 - alpha))); };
    return QColor(
        mix(top.red(), under.red()), mix(top.green(), under.green()), mix(top.blue(), under.blue()));
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

QString pngBase64()
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return QString::fromLatin1("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

class MobileDialogLooks : public MobileHomeEnv
{
protected:
    void TearDown() override
    {
        closeDialogs();
        AppTheme::setCurrentDark(false);
        MobileHomeEnv::TearDown();
    }
};

}

// The result dialog: the device box's name on one line cut with "…", the QR
// picture 280 × 280 design units whole inside the dialog, the valid-until
// lines beside a grey clock, and the copy confirmed in a snackbar.
TEST_F(MobileDialogLooks, TheShareResultDrawsItsPictureClockAndOneLineName)
{
    const QString longName = QStringLiteral("Pump house north wing second floor meter");
    DeviceListMobileDrawer::_showShareResult(
        &host, longName, "D7A1000001", QStringLiteral("D7A1000001,TARN-x,p"), pngBase64());
    QDialog* d = waitDialog("shareResultDialog");
    ASSERT_TRUE(d);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));

    auto* image = d->findChild<QLabel*>("qrImage");
    ASSERT_TRUE(image);
    const int side = int(std::lround(ScreenUtil::w(280)));
    EXPECT_EQ(image->size(), QSize(side, side));
    const QRect inDialog(image->mapTo(d, QPoint(0, 0)), image->size());
    EXPECT_TRUE(d->rect().contains(inDialog))
        << inDialog.x() << "+" << inDialog.width() << " in " << d->width();

    auto* name = d->findChild<QLabel*>("shareName");
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
    EXPECT_TRUE(name->font().bold());
    auto* box = d->findChild<QWidget*>("deviceBox");
    EXPECT_LE(name->mapTo(box, QPoint(name->width(), 0)).x(), box->width());

    auto* valid = d->findChild<QLabel*>("validUntil");
    auto* clock = d->findChild<QLabel*>("validClock");
    ASSERT_TRUE(valid && clock);
    const QRect clockAt(clock->mapTo(d, QPoint(0, 0)), clock->size());
    const QRect validAt(valid->mapTo(d, QPoint(0, 0)), valid->size());
    EXPECT_LT(clockAt.right(), validAt.left());
    EXPECT_TRUE(clockAt.top() < validAt.bottom() && validAt.top() < clockAt.bottom());
    // The clock's strokes are grey: equal channels, neither black nor white.
    const QImage clockPixels = grabbed(clock);
    int inked = 0;
    for (int y = 0; y < clockPixels.height(); ++y)
        for (int x = 0; x < clockPixels.width(); ++x) {
            const QColor c = clockPixels.pixelColor(x, y);
            if (std::abs(c.lightness() - d->palette().color(QPalette::Window).lightness()) < 40)
                continue;
            ++inked;
            EXPECT_LE(std::abs(c.red() - c.blue()), 6);
        }
    EXPECT_GT(inked, 10);

    auto* copy = d->findChild<QPushButton*>("copyShareCode");
    ASSERT_TRUE(copy);
    toasts.toasts.clear();
    toasts.snackbars.clear();
    tap(copy);
    ASSERT_EQ(toasts.snackbars.size(), 1);
    EXPECT_EQ(toasts.snackbars.last().second, tr_("share_code_copied"));
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

// The share dialog's device id is the name's colour at half strength.
TEST_F(MobileDialogLooks, TheShareDialogsIdIsHalfTransparent)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        MobileDeviceDialogs::share(
            &host, PageServices::fromRegistry(), record("D4A1000001"), MobileDeviceDialogs::From::Card);
        QDialog* d = waitDialog("shareDialog");
        ASSERT_TRUE(d);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        QLabel* id = nullptr;
        QLabel* name = nullptr;
        for (auto* l : d->findChildren<QLabel*>()) {
            if (l->text() == "D4A1000001")
                id = l;
            if (l->text() == record("D4A1000001").deviceName)
                name = l;
        }
        ASSERT_TRUE(id && name);
        const QImage dialogPixels = grabbed(d);
        const QColor ground = dialogPixels.pixelColor(id->mapTo(d, QPoint(id->width() - 2, 1)));
        const QColor nameInk = inkOf(grabbed(name), dark);
        const QColor idInk = inkOf(grabbed(id), dark);
        EXPECT_TRUE(near(idInk, over(nameInk, 0.5, ground), 14))
            << idInk.name().toStdString() << " for " << over(nameInk, 0.5, ground).name().toStdString();
        closeDialogs();
        ASSERT_TRUE(waitUntil([&] { return !dialog("shareDialog"); }));
    }
}

// The action sheet's entries: 14 above and below their content, the address
// entry marked with a location marker.
TEST_F(MobileDialogLooks, TheActionSheetsEntriesHaveTheirPaddingAndIcons)
{
    DeviceListMobileDrawer* drawer = DeviceListMobileDrawer::open(&host, PageServices::fromRegistry());
    drawer->_showDeviceMenu(record("D4A1000001"));
    DeviceActionSheet* sheet = drawer->actionSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitUntil([&] { return sheet->isVisible() && sheet->height() > 200; }));
    QFont title = sheet->font();
    title.setPixelSize(16);
    QFont sub = sheet->font();
    sub.setPixelSize(12);
    const int titleH = QFontMetrics(title).height();
    const int subH = QFontMetrics(sub).height();
    for (QAbstractButton* e : sheet->entries()) {
        const bool withSubtitle
            = e->objectName() == "action_enter_panel" || e->objectName() == "action_add_to_home";
        const int content = std::max(36, withSubtitle ? titleH + 2 + subH : titleH);
        EXPECT_EQ(e->height(), 14 + content + 14) << e->objectName().toStdString();
    }

    // A soft shadow reaches up from the sheet's top: 5 up, blurred over 20,
    // over the barrier; well above it the barrier alone.
    auto* bottom = qobject_cast<BottomSheet*>(sheet->parentWidget());
    ASSERT_TRUE(bottom);
    const QImage over = grabbed(bottom);
    const qreal r = over.devicePixelRatio();
    const int top = bottom->contentGeometry().top();
    const int x = int(bottom->width() / 2 * r);
    const QColor near12 = over.pixelColor(x, int((top - 12) * r));
    const QColor far = over.pixelColor(x, int((top - 60) * r));
    EXPECT_LE(near12.lightness(), far.lightness() - 3)
        << near12.name().toStdString() << " " << far.name().toStdString();
    EXPECT_GE(near12.lightness(), far.lightness() * 85 / 100); // soft: at most about 10 % more black

    // The address entry's square holds the location marker in purple.
    QAbstractButton* address = sheet->entry("edit_address");
    ASSERT_TRUE(address);
    const QImage shown = grabbed(address);
    const qreal dpr = shown.devicePixelRatio();
    QImage expected(shown.size(), QImage::Format_ARGB32);
    expected.setDevicePixelRatio(dpr);
    expected.fill(Qt::transparent);
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF square(16, (address->height() - 36) / 2.0, 36, 36);
        HomeIcons::paint(p, HomeIcons::Kind::Location, square.adjusted(8, 8, -8, -8), QColor(0xFF9C27B0));
    }
    // The icon's strokes where the marker's are: pixels that stand off the
    // square's tint, against the marker painted in the same place.
    const QColor tint = shown.pixelColor(int(19 * dpr), int(address->height() / 2.0 * dpr));
    int both = 0, either = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = int(16 * dpr); x < int(52 * dpr); ++x) {
            const bool want = expected.pixelColor(x, y).alpha() > 100;
            const bool ink = !near(shown.pixelColor(x, y), tint, 50);
            both += want && ink;
            either += want || ink;
        }
    ASSERT_GT(either, 8);
    EXPECT_GE(both * 10, either * 7) << both << " of " << either;
}

// The expiry is chosen on year, month and day wheels under the picker's own
// cancel and done, in the picker's language; it never goes before today, and
// done with today sends today.
TEST_F(MobileDialogLooks, TheExpiryPickerTurnsWheelsFromTodayOn)
{
    const struct {
        const char* language;
        const char* cancel;
        const char* done;
    } cases[] = {
        { "en_US", "Cancel", "Done" },
        { "zh_TW", "取消", "完成" },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.language);
        LanguageController language(storage.storage(), QString::fromLatin1(k.language));
        PageServices services = PageServices::fromRegistry();
        services.language = &language;
        MobileDeviceDialogs::share(&host, services, record("D4A1000001"), MobileDeviceDialogs::From::Card);
        QDialog* d = waitDialog("shareDialog");
        ASSERT_TRUE(d);
        tap(d->findChild<QPushButton*>("expireDate"));
        QDialog* picker = waitDialog("datePicker");
        ASSERT_TRUE(picker);
        auto* cancel = picker->findChild<QPushButton*>("pickerCancel");
        auto* done = picker->findChild<QPushButton*>("pickerDone");
        ASSERT_TRUE(cancel && done);
        EXPECT_EQ(cancel->text(), QString::fromUtf8(k.cancel));
        EXPECT_EQ(done->text(), QString::fromUtf8(k.done));
        auto* year = picker->findChild<QSpinBox*>("pickerYear");
        auto* month = picker->findChild<QSpinBox*>("pickerMonth");
        auto* day = picker->findChild<QSpinBox*>("pickerDay");
        ASSERT_TRUE(year && month && day);
        const QDate in30 = QDateTime::currentDateTime().addSecs(2592000).date();
        EXPECT_EQ(QDate(year->value(), month->value(), day->value()), in30);
        // Back to today, then a day further back: the wheels stop at today.
        const QDate today = QDate::currentDate();
        year->setValue(today.year());
        month->setValue(today.month());
        day->setValue(today.day());
        day->stepDown();
        EXPECT_GE(QDate(year->value(), month->value(), day->value()), today);
        EXPECT_EQ(year->minimum(), today.year());
        day->setValue(today.day());
        // Turning the wheels changed nothing yet.
        EXPECT_EQ(d->findChild<QPushButton*>("expireDate")->text(),
            DeviceActionsModel::formatDate(QDateTime::currentDateTime().addSecs(2592000)));
        tap(picker->findChild<QPushButton*>("pickerDone"));
        const QString todayText = DeviceActionsModel::formatDate(QDateTime(today, QTime(12, 0)));
        EXPECT_EQ(d->findChild<QPushButton*>("expireDate")->text(), todayText);
        tap(d->findChild<QPushButton*>("confirm"));
        ASSERT_TRUE(waitUntil(
            [&] { return lastField("/v2/bind/share/create", "ExpireDate") == todayText.toStdString(); }));
        closeDialogs();
        ASSERT_TRUE(waitUntil([&] { return !dialog("shareResultDialog") && !dialog("shareDialog"); }));
    }
}

} // namespace mobile_dialog_looks_test
