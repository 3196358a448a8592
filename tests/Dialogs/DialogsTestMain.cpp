#include "Mac/MacMFC/Threads/WinApp.h"

#include "RunAllTests.h"
#include "TestEnvironment.h"
#include "TestTheme.h"

#include <gtest/gtest.h>

// The Properties dialog saves through the application object's profile, so
// this program makes the one CWinApp itself, with the profile in a folder of
// this run (set before the first settings store is made).
int main(int argc, char** argv)
{
    TestEnvironment environment("OrvellaDialogsTest");
    if (!environment.IsValid())
        return 1;
    ov::CWinApp application("OrvellaDialogsTest", argc, argv);
    TestThemeOwner theme;
    testing::InitGoogleTest(&argc, argv);
    return RunAllTestsAndSettle();
}
