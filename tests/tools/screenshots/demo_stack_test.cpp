// The screenshot stack's web host: the application fetches the carousel and
// splash images over HTTPS only, so the stack must serve them that way for the
// pictures to show the carousel.
#include "demo_stack.h"

#include "services/image_service.h"
#include "support/coro.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace demo_stack_test
{

TEST(DemoStackWebHost, TheApplicationDownloadsEveryCarouselImageFromIt)
{
    DemoStack stack(QStringLiteral(CORVANE_DEMO_SEED));
    ASSERT_TRUE(stack.start()) << stack.error().toStdString();
    QTemporaryDir documents;
    ImageService images(documents.path());
    images.downloadTimeoutMs = 5000; // a loopback host answers at once
    testsupport::runTask(images.checkAndUpdateCarouselImages(), std::chrono::seconds(60));
    for (const QString& name : ImageService::imageFileNames()) {
        QFile file(images.imageFolder() + QLatin1Char('/') + name);
        EXPECT_TRUE(file.exists()) << name.toStdString();
        QFile packaged(QStringLiteral(CORVANE_DEMO_IMAGES "/") + name);
        EXPECT_EQ(file.size(), packaged.size()) << name.toStdString();
    }
}

}
