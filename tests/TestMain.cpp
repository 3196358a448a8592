#include <QApplication>

#include <gtest/gtest.h>

// Every test program runs with a headless Qt application, so tests of
// widgets, painting and events need no set-up of their own.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("OV_NOT_IMPLEMENTED"))
        qputenv("OV_NOT_IMPLEMENTED", "ignore");
    QApplication::setOrganizationName(QStringLiteral("KandrelTest"));
    QApplication::setApplicationName(QStringLiteral("OrvellaTest"));
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
