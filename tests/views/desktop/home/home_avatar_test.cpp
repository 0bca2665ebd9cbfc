// The user menu's WeChat avatar: pictures fetched over HTTPS from a local file
// server through the file cache, the circular head and confirmation-row
// avatars, and the application icon where there is no picture.
#include "home_env.h"

#include "controllers/auth_controller.h"
#include "controllers/user_menu_controller.h"
#include "support/https_file_server.h"
#include "views/desktop/home/user_menu_desktop_drawer.h"
#include "widgets/network_image_cache.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace home_avatar_test
{

using namespace hometest;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

// Opaque and flat, so after the lossless PNG round trip the tests can compare the centre pixel of
// a scaled or cut picture for equality.
const QColor kAvatarColour(0xFFE91E63);

QByteArray png(const QColor& colour, int side = 64)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The image is in device pixels: at a ratio of 2 a 48-pixel avatar comes back 96 wide, so callers
// divide the size by devicePixelRatio() before comparing.
QImage shown(const QLabel* label)
{
    return label->pixmap().toImage();
}

// Adds to the home environment a file server with a good picture, a non-image and a missing file,
// and a picture cache in a temporary directory. Googletest makes a new fixture for each test, so
// the cache starts empty and the request counts start at zero.
class HomeAvatar : public HomeEnv
{
protected:
    // The base set-up comes first: it resets the registry, which would throw away controllers put
    // there earlier, and stores the phone number checked at the end.
    void SetUp() override
    {
        HomeEnv::SetUp();
        files.put("/avatar.png", png(kAvatarColour));
        files.put("/not_an_image.png", QByteArray("<html>nope</html>"));
        files.setStatus("/gone.png", 404);
        files.trustInThisProcess();
        NetworkImageCache::setInstance(std::make_unique<NetworkImageCache>(cacheDir.path()));
        Registry::instance().put(std::make_unique<UserMenuController>());
        auth = Registry::instance().put(std::make_unique<AuthController>());
        ASSERT_EQ(auth->userPhone(), kPhone);
    }
    // The registry's controllers go first, then the cache; the cache's directory is a fixture
    // member and is removed after both.
    void TearDown() override
    {
        HomeEnv::TearDown();
        NetworkImageCache::resetInstance();
    }
    // The stand-in answers the user information with these fields.
    void userInfo(int bind, const QString& avatar, const QString& nickname)
    {
        // WchatBind decides what the menu shows: in these tests 2 is a bound account, 1 a binding
        // waiting for confirmation and 0 none.
        nlohmann::ordered_json data { { "PhoneNumber", kPhone.toStdString() },
            { "NickName", nickname.toStdString() }, { "WchatBind", bind },
            { "HeadImgUrl", avatar.toStdString() } };
        // Has to run before the menu loads its information; a test that changes the answer clears
        // the faults first.
        fake.service().addFault({ .path = "/user/info-v2",
            .replyBody = nlohmann::ordered_json { { "code", 0 }, { "data", data } } });
    }
    QString url(const char* path) const { return files.baseUrl() + QLatin1String(path); }

    testsupport::HttpsFileServer files;
    QTemporaryDir cacheDir;
    AuthController* auth = nullptr;
};

} // namespace

TEST_F(HomeAvatar, CacheFetchesHttpsOnceAndStoresOnlyImages)
{
    NetworkImageCache& cache = NetworkImageCache::instance();
    const QImage first = runTask(cache.load(url("/avatar.png")));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.pixelColor(10, 10), kAvatarColour);
    EXPECT_TRUE(QFile::exists(cache.fileFor(url("/avatar.png"))));
    // The file names are digests: the address never becomes a path.
    EXPECT_FALSE(QFileInfo(cache.fileFor(url("/avatar.png"))).fileName().contains('/'));
    EXPECT_EQ(QFileInfo(cache.fileFor("https://x/../../etc/passwd")).dir().path(), cacheDir.path());

    const QImage again = runTask(cache.load(url("/avatar.png")));
    EXPECT_EQ(again.pixelColor(10, 10), kAvatarColour);
    EXPECT_EQ(files.requestCount("/avatar.png"), 1);

    struct Refused {
        const char* what;
        QString address;
    };
    // The first two point at the good picture, so the form of the address alone must get them
    // refused; the next two reach the server and fail on content or status.
    const Refused refused[] = {
        { "plain http", "http://" + files.host() + "/avatar.png" },
        { "no scheme", files.host() + "/avatar.png" },
        { "not an image", url("/not_an_image.png") },
        { "missing", url("/gone.png") },
        { "empty", QString() },
    };
    // fileFor() also answers for a refused address, even the empty one, which lets the loop check
    // that nothing was stored under that name.
    for (const auto& r : refused) {
        EXPECT_TRUE(runTask(cache.load(r.address)).isNull()) << r.what;
        EXPECT_FALSE(QFile::exists(cache.fileFor(r.address))) << r.what;
    }
    EXPECT_EQ(files.requestCount("/not_an_image.png"), 1);
    EXPECT_EQ(files.requestCount("/gone.png"), 1);

    cache.maxBytes = 64; // larger than the limit: not kept
    // A new address is needed, as /avatar.png is already stored. The picture is well over 64
    // bytes: a PNG's signature, header and end chunk take 8 + 25 + 12 = 45 before any pixel data.
    const QString big = url("/big.png");
    files.put("/big.png", png(Qt::blue, 256));
    EXPECT_TRUE(runTask(cache.load(big)).isNull());
    EXPECT_FALSE(QFile::exists(cache.fileFor(big)));
}

TEST_F(HomeAvatar, BoundAccountShowsItsCircularPicture)
{
    userInfo(2, url("/avatar.png"), "Nick");
    UserMenuDesktopDrawer menu(PageServices::fromRegistry());
    QSignalSpy loaded(&menu, &UserMenuDesktopDrawer::avatarLoaded);
    menu.resize(250, 700);
    menu.show();
    // Until the picture has arrived the head shows the application icon.
    EXPECT_EQ(menu.avatarLabel()->property("avatarSource").toString(), "app_icon");
    // QSignalSpy::wait() reports new emissions, so the count is looked at first in case the signal
    // has already come.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(8000));
    EXPECT_TRUE(loaded.first().first().toBool());
    EXPECT_EQ(menu.avatarLabel()->property("avatarSource").toString(), "network");
    const QImage head = shown(menu.avatarLabel());
    EXPECT_EQ(head.size() / head.devicePixelRatio(), QSize(48, 48));
    EXPECT_EQ(head.pixelColor(head.width() / 2, head.height() / 2), kAvatarColour);
    // The centre of pixel (1, 1) lies 22.5 across and 22.5 down from the middle at a ratio of 1,
    // about 31.8 away and so outside the circle.
    EXPECT_EQ(head.pixelColor(1, 1).alpha(), 0); // cut to a circle of radius 24
    EXPECT_TRUE(menu.nicknameLabel()->isVisibleTo(&menu));
    EXPECT_FALSE(menu.confirmBindRow()->isVisibleTo(&menu));
}

// While the binding waits, the same picture goes to the confirmation row and the head keeps the
// application icon.
TEST_F(HomeAvatar, PendingBindingShowsTheSmallAvatarInTheConfirmationRow)
{
    userInfo(1, url("/avatar.png"), "Nick");
    UserMenuDesktopDrawer menu(PageServices::fromRegistry());
    QSignalSpy loaded(&menu, &UserMenuDesktopDrawer::avatarLoaded);
    menu.resize(250, 700);
    menu.show();
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(8000));
    EXPECT_TRUE(menu.confirmBindRow()->isVisibleTo(&menu));
    EXPECT_EQ(menu.avatarLabel()->property("avatarSource").toString(), "app_icon");
    const QImage row = shown(menu.bindAvatarLabel());
    EXPECT_EQ(row.size() / row.devicePixelRatio(), QSize(28, 28));
    EXPECT_EQ(row.pixelColor(row.width() / 2, row.height() / 2), kAvatarColour);
    EXPECT_EQ(row.pixelColor(0, 0).alpha(), 0);
}

TEST_F(HomeAvatar, NoPictureFallsBackToTheApplicationIcon)
{
    struct Case {
        const char* what;
        int bind;
        QString avatar;
    };
    // Four ways to have no picture: nothing to load, a 404, a refused scheme, and a good address
    // on an account that is not bound.
    const Case cases[] = {
        { "bound without address", 2, QString() },
        { "address that fails", 2, url("/gone.png") },
        { "plain http address", 2, "http://" + files.host() + "/avatar.png" },
        { "not bound", 0, url("/avatar.png") },
    };
    for (const auto& c : cases) {
        fake.service().clearFaults();
        userInfo(c.bind, c.avatar, "Nick");
        UserMenuDesktopDrawer menu(PageServices::fromRegistry());
        QSignalSpy info(&menu, &UserMenuDesktopDrawer::userInfoLoaded);
        QSignalSpy loaded(&menu, &UserMenuDesktopDrawer::avatarLoaded);
        menu.show();
        ASSERT_TRUE(info.wait(8000)) << c.what;
        // avatarLoaded is awaited just where a bound account has an address to try; the signal
        // then means that the attempt has ended, and its flag is not checked.
        if (c.bind == 2 && !c.avatar.isEmpty()) {
            ASSERT_TRUE(loaded.count() > 0 || loaded.wait(8000)) << c.what;
        }
        EXPECT_EQ(menu.avatarLabel()->property("avatarSource").toString(), "app_icon") << c.what;
        EXPECT_EQ(
            shown(menu.avatarLabel()).size() / shown(menu.avatarLabel()).devicePixelRatio(), QSize(48, 48))
            << c.what;
    }
    EXPECT_EQ(
        files.requestCount("/avatar.png"), 0); // neither the http address nor the unbound one is fetched

    // The icon is also drawn directly, at a ratio of 1: the flag tells whether the packaged file
    // was found or a substitute was drawn.
    bool placeholder = false;
    const QPixmap icon
        = UserMenuDesktopDrawer::appIconAvatar(":/assets/images/icon_app.png", 1.0, &placeholder);
    EXPECT_FALSE(placeholder);
    const QPixmap person = UserMenuDesktopDrawer::appIconAvatar(":/no/such/icon.png", 1.0, &placeholder);
    EXPECT_TRUE(placeholder);
    EXPECT_EQ(person.size(), QSize(48, 48));
    const QImage circle = person.toImage();
    EXPECT_EQ(circle.pixelColor(0, 0).alpha(), 0);
    // Pixel (24, 4) is about 19.5 above the middle, inside the radius of 24, so the substitute
    // must be opaque there.
    EXPECT_EQ(circle.pixelColor(24, 4).alpha(), 255);
}

// Starts with the picture in place, so that the failed reload has something to take away.
TEST_F(HomeAvatar, AFailedReloadDropsTheAccountPicture)
{
    userInfo(2, url("/avatar.png"), "Nick");
    UserMenuDesktopDrawer menu(PageServices::fromRegistry());
    QSignalSpy loaded(&menu, &UserMenuDesktopDrawer::avatarLoaded);
    menu.show();
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(8000));
    ASSERT_EQ(menu.avatarLabel()->property("avatarSource").toString(), "network");
    fake.service().clearFaults();
    fake.service().addFault({ .path = "/user/info-v2", .code = 500 });
    runTask(menu._loadUserInfo());
    EXPECT_FALSE(menu.hasUserInfo());
    EXPECT_EQ(menu.avatarLabel()->property("avatarSource").toString(), "app_icon");
    EXPECT_FALSE(menu.nicknameLabel()->isVisibleTo(&menu));
    // The phone number stays, masked: 13800000001 keeps its first three and last four digits.
    EXPECT_EQ(menu.phoneLabel()->text(), "138****0001");
}

} // namespace home_avatar_test
