#include "Mac/MacMFC/Threads/WinApp.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

// The settings store saves through the application object's profile, so
// this program makes the one CWinApp itself. The profile goes to a folder of
// this run, never to the user's: the variable is set before the first
// settings store is made, which is when Qt reads it.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("OV_NOT_IMPLEMENTED"))
        qputenv("OV_NOT_IMPLEMENTED", "ignore");
    QTemporaryDir configFolder;
    if (!configFolder.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", configFolder.path().toUtf8());
    QApplication::setOrganizationName(QStringLiteral("KandrelTest"));
    QApplication::setApplicationName(QStringLiteral("OrvellaSettingsTest"));
    ov::CWinApp application("OrvellaSettingsTest", argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
