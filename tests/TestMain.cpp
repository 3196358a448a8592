#include "RunAllTests.h"
#include "TestEnvironment.h"
#include "TestTheme.h"

#include "Mac/MacMFC/Threads/WinApp.h"
#include "Resources/TextFontSubstitutes.h"

#include <QApplication>

#include <gtest/gtest.h>

// Every test program runs with a headless Qt application, the light theme,
// a profile of its own and the program's text-font substitutions, so tests
// of widgets, painting, events and settings need no set-up of their own.
int main(int argc, char** argv)
{
    TestEnvironment environment("OrvellaTest");
    if (!environment.IsValid())
        return 1;
    QApplication application(argc, argv);
    // As the program's application object does: numbers keep the decimal
    // point whatever the environment's language.
    ov::CWinApp::UseDecimalPointNumbers();
    ov::RegisterTextFontSubstitutes();
    TestThemeOwner theme;
    testing::InitGoogleTest(&argc, argv);
    return RunAllTestsAndSettle();
}
