#include <QApplication>

#include <gtest/gtest.h>

// Every test program runs with a headless Qt application, so tests of
// widgets, painting and events need no set-up of their own.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication::setOrganizationName(QStringLiteral("KandrelTest"));
    QApplication::setApplicationName(QStringLiteral("OrvellaTest"));
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
