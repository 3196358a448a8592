#include "Mac/MacMFC/Threads/WinApp.h"

#include "RunAllTests.h"
#include "TestEnvironment.h"
#include "TestTheme.h"

#include <gtest/gtest.h>

// The settings store saves through the application object's profile, so
// this program makes the one CWinApp itself. The profile goes to a folder of
// this run, never to the user's: the variable is set before the first
// settings store is made, which is when Qt reads it.
int main(int argc, char** argv)
{
    TestEnvironment environment("OrvellaSettingsTest");
    if (!environment.IsValid())
        return 1;
    ov::CWinApp application("OrvellaSettingsTest", argc, argv);
    TestThemeOwner theme;
    testing::InitGoogleTest(&argc, argv);
    return RunAllTestsAndSettle();
}
