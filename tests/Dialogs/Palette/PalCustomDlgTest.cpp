/*
 * Checks the palette windows for a custom multiple-measure rest, time signature and rhythmic
 * group, first modeless and then modal. The modeless tests set a window's members and its change
 * handler before CreateFromId, which loads the members into the spin boxes without a report. After
 * that a changed spin value is stored in its member and the handler is called. The second box of
 * the time signature moves odd values above 1 to an even neighbour before they are stored. The
 * last test goes through GetScoreDialogs, where the count travels in and out by reference.
 */
#include "Dialogs/Palette/PalCustomRestDlg.h"
#include "Dialogs/Palette/PalCustomRhytmicGroupDlg.h"
#include "Dialogs/Palette/PalCustomTimeSignatureDlg.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace ov {
namespace {

// Gives null when the form has no spin box of that name; the first test relies on this for the
// rest window, which has one box.
OVQtSpinBox* SpinBox(CDialog& dialog, const char* name)
{
    return dialog.GetDialogWidget()->findChild<OVQtSpinBox*>(QLatin1String(name));
}

TEST(PalCustomDlgTest, FormsRangesAndTitles)
{
    CPalCustomRestDlg rest;
    CPalCustomTimeSignatureDlg timeSignature;
    CPalCustomRhytmicGroupDlg group;
    // One row per window: the form to build, its title, the number of spin boxes and the upper end
    // of their range. The lower end is 1 throughout.
    struct Case {
        CPalCustomDlg* pDialog;
        UINT nIDTemplate;
        const char* title;
        int nSpins;
        int nMaximum;
    };
    const Case cases[] = {{&rest, CPalCustomRestDlg::IDD, "Multiple-measure Rest", 1, 127},
                          {&timeSignature, CPalCustomTimeSignatureDlg::IDD, "Time Signature", 2, 64},
                          {&group, CPalCustomRhytmicGroupDlg::IDD, "Rhythmic Groups", 2, 64}};
    for (const Case& test : cases) {
        // CreateFromId builds the form but does not show it, as the visibility check below
        // confirms. The assertion stops the test here because the widget is used right after.
        ASSERT_TRUE(test.pDialog->CreateFromId(test.nIDTemplate)) << test.title;
        QDialog* pWidget = test.pDialog->GetDialogWidget();
        EXPECT_EQ(pWidget->windowTitle(), QLatin1String(test.title));
        EXPECT_TRUE(pWidget->windowFlags().testFlag(Qt::Tool)) << test.title;
        EXPECT_FALSE(pWidget->isVisible());
        // Ties the object name of a spin box to two dialog item ids: one leads to the spin box
        // itself, the other to the edit that belongs to it.
        const std::pair<const char*, std::pair<int, int>> spins[] = {
            {"scrollBar1", {CPalCustomDlg::kIdFirstSpin, CPalCustomDlg::kIdFirstText}},
            {"scrollBar2", {CPalCustomDlg::kIdSecondSpin, CPalCustomDlg::kIdSecondText}}};
        for (int nSpin = 0; nSpin < 2; ++nSpin) {
            OVQtSpinBox* pSpinBox = SpinBox(*test.pDialog, spins[nSpin].first);
            // For the rest, with nSpins 1, the second pass has to find no box at all.
            if (nSpin >= test.nSpins) {
                EXPECT_EQ(pSpinBox, nullptr) << test.title;
                continue;
            }
            ASSERT_NE(pSpinBox, nullptr) << test.title;
            EXPECT_EQ(pSpinBox->minimum(), 1) << test.title;
            EXPECT_EQ(pSpinBox->maximum(), test.nMaximum) << test.title;
            EXPECT_EQ(test.pDialog->GetDlgItem(spins[nSpin].second.first)->GetSafeHwnd(), pSpinBox);
            EXPECT_EQ(test.pDialog->GetDlgItem(spins[nSpin].second.second)->GetSafeHwnd(),
                      pSpinBox->GetBuddyEdit());
        }
    }
    ASSERT_NE(group.GetDialogWidget()->findChild<QLabel*>(QStringLiteral("static2")), nullptr);
    EXPECT_EQ(group.GetDialogWidget()->findChild<QLabel*>(QStringLiteral("static2"))->text(), QLatin1String(":"));
}

TEST(PalCustomDlgTest, ChangesAreSavedThenReported)
{
    CPalCustomRhytmicGroupDlg group;
    group.m_nDivisions = 3;
    group.m_nValue = 1;
    int nReports = 0;
    // Installed before the window is created, so a report sent while the values are loaded would
    // be counted.
    group.SetChangeHandler([&] { ++nReports; });
    ASSERT_TRUE(group.CreateFromId(CPalCustomRhytmicGroupDlg::IDD));
    EXPECT_EQ(SpinBox(group, "scrollBar1")->value(), 3) << "loaded without a report";
    EXPECT_EQ(nReports, 0);
    // From 3 two steps up lead to 5 in one change, so this and the next line make two reports, not
    // three.
    SpinBox(group, "scrollBar1")->stepBy(2);
    SpinBox(group, "scrollBar2")->setValue(2);
    EXPECT_EQ(group.m_nDivisions, 5);
    EXPECT_EQ(group.m_nValue, 2);
    EXPECT_EQ(nReports, 2);

    CPalCustomRestDlg rest;
    // The rest window counts on in the same variable, which stands at 2 here.
    rest.SetChangeHandler([&] { ++nReports; });
    ASSERT_TRUE(rest.CreateFromId(CPalCustomRestDlg::IDD));
    // The member holds 0, which lies outside the range 1 to 127. Creating the window does not
    // replace it with the box's minimum.
    EXPECT_EQ(rest.m_nCount, 0) << "not loaded";
    SpinBox(rest, "scrollBar1")->setValue(127);
    EXPECT_EQ(rest.m_nCount, 127);
    // 300 is cut to 127, the value the box already has, so nothing changes and no report follows;
    // the count ends at 3.
    SpinBox(rest, "scrollBar1")->setValue(300);
    EXPECT_EQ(rest.m_nCount, 127) << "the spin range keeps values inside";
    EXPECT_EQ(nReports, 3);
}

TEST(PalCustomDlgTest, DenominatorSkipsOddValues)
{
    CPalCustomTimeSignatureDlg timeSignature;
    timeSignature.m_nNumerator = 3;
    timeSignature.m_nDenominator = 2;
    int nReports = 0;
    timeSignature.SetChangeHandler([&] { ++nReports; });
    ASSERT_TRUE(timeSignature.CreateFromId(CPalCustomTimeSignatureDlg::IDD));
    OVQtSpinBox* pDenominator = SpinBox(timeSignature, "scrollBar2");

    // One step up from 2 would be 3, which moves on in the same direction to 4. The step back from
    // 4 passes 3 again and ends at 2.
    pDenominator->stepBy(1);
    EXPECT_EQ(timeSignature.m_nDenominator, 4) << "up from 2";
    EXPECT_EQ(pDenominator->value(), 4);
    pDenominator->stepBy(-1);
    EXPECT_EQ(timeSignature.m_nDenominator, 2) << "down from 4";
    pDenominator->setValue(8);
    // The direction comes from the value before: 7 lies below 8, so it goes down to 6, not back
    // up. The edit has to show the corrected number too.
    pDenominator->setValue(7);
    EXPECT_EQ(timeSignature.m_nDenominator, 6) << "7 typed over 8";
    EXPECT_EQ(pDenominator->GetBuddyEdit()->text(), QLatin1String("6"));
    // 1 is the one odd value that is kept. The step up from it reaches 2, which is even and needs
    // no correction.
    pDenominator->setValue(1);
    EXPECT_EQ(timeSignature.m_nDenominator, 1);
    pDenominator->stepBy(1);
    EXPECT_EQ(timeSignature.m_nDenominator, 2);
    // Coming from 2, the odd 63 goes up to 64, the top of the range.
    pDenominator->setValue(63);
    EXPECT_EQ(timeSignature.m_nDenominator, 64);
    EXPECT_EQ(timeSignature.m_nNumerator, 3);
    // The seven are 4, 2, 8, 6, 1, 2 and 64. The odd values passed on the way, such as the 7, do
    // not reach the handler.
    EXPECT_EQ(nReports, 7) << "only even values and 1 are reported";
}

// The properties click on a multi-measure rest runs the rest window
// modally through the program's dialogs: it opens on the count and answers
// the count chosen; Cancel leaves the count alone.
TEST(PalCustomDlgTest, TheRestWindowRunsModallyForTheProgramsDialogs)
{
    struct Case {
        bool accept;
        int count;
    };
    for (const Case& c : { Case{ true, 9 }, Case{ false, 4 } }) {
        SCOPED_TRACE(c.accept);
        int shown = 0;
        test::ModalDriver driver({ [&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            auto* spin = dialog->findChild<OVQtSpinBox*>(QStringLiteral("scrollBar1"));
            ASSERT_NE(spin, nullptr);
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            shown = spin->value();
            // Both cases enter the same 9, so the button pressed is all that decides whether 9 or
            // the old 4 comes back.
            spin->setValue(9);
            buttons->button(c.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        } });
        // The variable is both input and result: the box has to open on this 4, and only OK may
        // overwrite it.
        int count = 4;
        EXPECT_EQ(GetScoreDialogs().MultiRest(nullptr, count), c.accept);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(shown, 4);
        EXPECT_EQ(count, c.count);
    }
}

} // namespace
} // namespace ov
