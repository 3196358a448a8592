#include "Orvella4.h"

#include "ApplicationProperties.h"
#include "Mac/MacMFC/AfxState.h"
#include "Mac/MacMFC/MdiKitServices.h"
#include "QtKit/LightTheme.h"
#include "UI/MainFrame.h"

#include "RunAllTests.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>

namespace ov {
namespace {

COrvella4App& App()
{
    return *static_cast<COrvella4App*>(AfxGetApp());
}

// The program's start-up and end. The cases share the one application
// object of the process: each starts from an empty profile and the
// settings' defaults.
class Orvella4AppTest : public testing::Test {
protected:
    void SetUp() override
    {
        QDir profile(qEnvironmentVariable("XDG_CONFIG_HOME"));
        ASSERT_FALSE(profile.path().isEmpty());
        ASSERT_TRUE(profile.removeRecursively());
        ASSERT_TRUE(profile.mkpath(QStringLiteral(".")));
        App().ResetToDefaults();
    }
};

TEST_F(Orvella4AppTest, StartsWithTheMainWindowAndEndsWhenItIsClosed)
{
    ASSERT_TRUE(App().InitApplication());
    ASSERT_TRUE(App().InitInstance());
    EXPECT_EQ(GetAppPropertiesOwner(), &App());
    auto* pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    ASSERT_NE(pMainFrame, nullptr);
    EXPECT_TRUE(pMainFrame->isVisible());
    EXPECT_FALSE(pMainFrame->menuBar()->actions().isEmpty());
    EXPECT_NE(pMainFrame->GetMDIArea(), nullptr);

    QTimer::singleShot(0, pMainFrame, [pMainFrame] { pMainFrame->close(); });
    App().Run();
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_FALSE(App().GetBinary(kSettingMainWindowPlacement).empty()) << "the placement is saved on closing";
}

TEST_F(Orvella4AppTest, OwnsTheLightThemeAndInstallsItsPalette)
{
    CTheme* theme = GetCurrentTheme();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme, App().GetTheme());
    EXPECT_NE(dynamic_cast<CLightTheme*>(theme), nullptr);
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Highlight), theme->GetColor(TC_HIGHLIGHT));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Window), theme->GetColor(TC_WINDOW));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ToolTipText), theme->GetColor(TC_TOOLTIP_TEXT));
}

TEST_F(Orvella4AppTest, KaraokeColoursAreOptionsWithVisibleDefaults)
{
    ASSERT_TRUE(App().InitInstance());
    CTheme* theme = GetCurrentTheme();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->GetColorSetting(kColorSettingKaraokeBackground), 0x00FFFFFFu);
    EXPECT_NE(theme->GetColorSetting(kColorSettingKaraokeText), theme->GetColorSetting(kColorSettingKaraokeBackground));
    theme->SetColorSetting(kColorSettingKaraokeSung, 0x00010203);
    EXPECT_EQ(App().GetOptionDword(1446), 0x00010203u);
    delete dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

TEST_F(Orvella4AppTest, SettingsOfTheWindowsAreDefinedWithTheirDefaults)
{
    ASSERT_TRUE(App().InitInstance());
    EXPECT_FALSE(App().GetBool(kSettingMdiTabbed));
    EXPECT_EQ(App().GetInt(kSettingMdiArrangement), kMdiColumns);
    EXPECT_TRUE(App().GetBinary(kSettingMainWindowPlacement).empty());
    auto* pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    ASSERT_NE(pMainFrame, nullptr);
    EXPECT_TRUE(pMainFrame->isMaximized()) << "without a saved placement the window opens maximised";
    delete pMainFrame;
}

} // namespace
} // namespace ov

// The program owns its application object; settings go to a folder of this
// run.
int main(int argc, char** argv)
{
    TestEnvironment environment("OrvellaTest");
    if (!environment.IsValid())
        return 1;
    ov::COrvella4App application("OrvellaTest", argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RunAllTestsAndSettle();
}
