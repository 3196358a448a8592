/*
 * Opens the About box through DoModal and checks what it shows, how it ends and whether its timer
 * is gone afterwards. DoModal blocks, so a case that has to act on the open box makes a
 * ModalDriver beforehand; the driver's step gets the box's widget, reads it and then leaves it,
 * which lets DoModal return. Language and time-out are set before the box is made, and since both
 * outlast a case, the fixture puts them back.
 */
#include "UI/AboutDlg.h"

#include "LanguageManager.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Orvella4.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "TaskEventScope.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <vector>

namespace ov {
namespace {

COrvella4App& AboutApp()
{
    // The cast is unchecked, so these cases need a test program whose application object is a
    // COrvella4App.
    return *static_cast<COrvella4App*>(AfxGetApp());
}

// An About box that counts the times it plays its sound instead of playing.
class CCountingAboutDlg : public CAboutDlg {
public:
    using CAboutDlg::CAboutDlg;
    int m_nSounds = 0;

protected:
    void PlayOpeningSound() override { ++m_nSounds; }
};

// What the box showed while it was open.
struct TShown {
    // Values instead of widget pointers, so that they can be compared after DoModal has returned.
    QString title;
    QString version;
    QImage banner;
    QSize size;
};

// The step copies everything before it clicks OK, because the click ends the box. It writes
// through the pointer it captured, so shown must live until DoModal has returned. The strings
// given to findChild must match the object names of the box's widgets.
test::ModalDriver::Step RecordAndPressOk(TShown* shown)
{
    return [shown](QWidget* modal) {
        shown->title = modal->windowTitle();
        shown->version = modal->findChild<QLabel*>("versionLabel")->text();
        shown->banner = modal->findChild<QLabel*>("aboutLogo")->pixmap(Qt::ReturnByValue).toImage();
        shown->size = modal->size();
        modal->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    };
}

class AboutDlgTest : public testing::Test {
protected:
    void TearDown() override
    {
        // The duration is static: without this, a 20 ms time-out set by one case would also hold
        // for the timed boxes of the next.
        CAboutDlg::SetTimedFormDuration(CAboutDlg::kTimedFormMilliseconds);
        AboutApp().GetLanguageManager().SetLanguage(LanguageManager::kEnglish);
    }

    // The window timers tick through task events, which an earlier case's
    // end of the program no longer runs.
    test::TaskEventScope m_tasks;
};

TEST_F(AboutDlgTest, ShowsTheBannerOfTheLanguageTheVersionAndTheTitleUntilOk)
{
    struct Case {
        int language;
        const char* banner;
    };
    const Case cases[] = {{0, ":/logo/About_Pro.png"},
                          {LanguageManager::kEnglish, ":/logo/About_Pro_eng.png"},
                          {LanguageManager::kGerman, ":/logo/About_Pro_ger.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        AboutApp().GetLanguageManager().SetLanguage(c.language);
        const QImage expected(c.banner);
        // A missing resource would load as a null image, and two null images compare equal, so the
        // banner check could pass with no banner at all.
        ASSERT_FALSE(expected.isNull());
        CCountingAboutDlg dialog;
        TShown shown;
        test::ModalDriver driver({RecordAndPressOk(&shown)});
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
        EXPECT_EQ(shown.title, "About OrvellaTest");
        EXPECT_EQ(shown.version, "Version 4.0.0");
        // QImage's comparison also takes the pixel format into account, so both sides are brought
        // to the same one first.
        EXPECT_EQ(shown.banner.convertToFormat(QImage::Format_ARGB32),
                  expected.convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(shown.size, QSize(573, 488));
        EXPECT_EQ(dialog.m_nSounds, 1) << "the sound starts once as the box opens";
        // KillTimer gives FALSE when no timer of that id is running, which makes it a probe here.
        EXPECT_FALSE(dialog.KillTimer(CAboutDlg::kTimedFormTimer)) << "the command's box has no time-out";
    }
}

TEST_F(AboutDlgTest, TheTimedFormEndsAsOkAtItsTimeOut)
{
    CAboutDlg::SetTimedFormDuration(20);
    CCountingAboutDlg dialog(1);
    EXPECT_TRUE(dialog.IsTimed());
    // No driver presses anything in this case, so the box has to end by its 20 ms timer.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nSounds, 1);
}

TEST_F(AboutDlgTest, LeavingTheTimedFormEarlierStopsItsTimer)
{
    // A minute is far longer than the case takes, so the timer is still pending when the step
    // leaves the box.
    CAboutDlg::SetTimedFormDuration(60000);
    struct Case {
        const char* how;
        test::ModalDriver::Step leave;
        INT_PTR result;
    };
    const Case cases[] = {
        {"OK", [](QWidget* modal) {
             modal->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
         }, IDOK},
        {"close", [](QWidget* modal) { modal->close(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        CCountingAboutDlg dialog(1);
        test::ModalDriver driver({c.leave});
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(dialog.KillTimer(CAboutDlg::kTimedFormTimer)) << "the timer is gone";
    }
}

TEST_F(AboutDlgTest, TheOpeningSoundIsAShortWaveResource)
{
    QFile sound(":/About.wav");
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    const QByteArray bytes = sound.readAll();
    ASSERT_GT(bytes.size(), 44);
    EXPECT_EQ(bytes.left(4), "RIFF");
    // A RIFF file starts with its four-letter mark and a four-byte length; the form type follows
    // in bytes 8 to 11.
    EXPECT_EQ(bytes.mid(8, 4), "WAVE");
}

TEST_F(AboutDlgTest, TheAboutCommandShowsTheBoxWithoutTimeOut)
{
    std::vector<QString> titles;
    test::ModalDriver driver({[&titles](QWidget* modal) {
        titles.push_back(modal->windowTitle());
        modal->close();
    }});
    AboutApp().OnAppAbout();
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(driver.Stalled());
    EXPECT_EQ(titles, std::vector<QString>{"About OrvellaTest"});
}

} // namespace
} // namespace ov
