// GoogleTest entry for tests of the core: a QCoreApplication with an event loop.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "support/test_environment.h"

int main(int argc, char** argv)
{
    testsupport::applyTestEnvironment();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
