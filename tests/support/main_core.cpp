// GoogleTest entry for tests of the core: a QCoreApplication with an event loop.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/local_time_zone.h"

#include "support/temp_storage.h"
#include "support/test_environment.h"

int main(int argc, char** argv)
{
    testsupport::applyTestEnvironment();
    LocalTimeZone::readOnce();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    testsupport::removeKeychainItemsMade();
    return status;
}
