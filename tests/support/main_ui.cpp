// GoogleTest entry for widget tests: a QApplication on the offscreen platform
// unless the environment names another (the Xvfb tests do).
#include <QApplication>

#include <gtest/gtest.h>

#include "support/test_environment.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testsupport::applyTestEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
