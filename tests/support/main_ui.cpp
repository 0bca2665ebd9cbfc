// GoogleTest entry for widget tests: a QApplication on the offscreen platform
// unless the environment names another (the Xvfb tests do).
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/local_time_zone.h"

#include "support/temp_storage.h"
#include "support/test_environment.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testsupport::applyTestEnvironment();
    LocalTimeZone::readOnce();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    testsupport::removeKeychainItemsMade();
    return status;
}
