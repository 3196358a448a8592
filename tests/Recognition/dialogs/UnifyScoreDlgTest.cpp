/*
 * Drives the unify dialog through its named widgets and checks which choices are enabled, what the
 * caller's settings show on opening, and what the members hold afterwards. Each test sets up the
 * dialog, queues one ModalDriver step, then calls DoModal, during which the step runs and closes
 * the box with OK or Cancel. Widget states are copied into locals inside the step and compared
 * once DoModal has returned.
 */
#include "Recognition/dialogs/UnifyScoreDlg.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace ov {
namespace {

// Finds a child by both type and object name. The check is EXPECT_NE because gtest's ASSERT macros
// need a function returning void; a failure prints the name.
template <typename T>
T* UnifyChild(QWidget* dialog, const char* name)
{
    T* child = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// QAbstractButton is the common base of check boxes and radio buttons, so one lookup serves both.
bool UnifyEnabled(QWidget* dialog, const char* name)
{
    return UnifyChild<QAbstractButton>(dialog, name)->isEnabled();
}

TEST(UnifyScoreDlgTest, ChoicesAreEnabledWithTheirUnification)
{
    CUnifyScoreDlg dialog;
    std::vector<bool> opening;
    std::vector<bool> after;
    test::ModalDriver driver({ [&](QWidget* modal) {
        for (const char* name : { "unifyKeySignaturesCheckBox", "unifyTimeSignaturesCheckBox",
                                  "unifyClefSignsCheckBox", "unifySystemCheckBox" })
            opening.push_back(UnifyChild<QCheckBox>(modal, name)->isChecked());
        for (const char* name : { "topMostStaffLineRadioButton", "firstMeasureRadioButton", "parseForChangesCheckBox",
                                  "activeSystemRadioButton", "firstSystemRadioButton" })
            opening.push_back(UnifyEnabled(modal, name));
        // These clicks toggle: clefs and system go from off to on, key signatures from on to off.
        UnifyChild<QCheckBox>(modal, "unifyClefSignsCheckBox")->click();
        UnifyChild<QCheckBox>(modal, "unifyKeySignaturesCheckBox")->click();
        UnifyChild<QCheckBox>(modal, "unifySystemCheckBox")->click();
        for (const char* name : { "topMostStaffLineRadioButton", "firstMeasureRadioButton", "parseForChangesCheckBox",
                                  "activeSystemRadioButton", "firstSystemRadioButton" })
            after.push_back(UnifyEnabled(modal, name));
        // Has to follow the click on the system box, since Qt ignores click() on a disabled
        // button.
        UnifyChild<QRadioButton>(modal, "firstSystemRadioButton")->click();
        UnifyChild<QDialogButtonBox>(modal, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    // The first four values are the ticks, with only key signatures on; the other five are enabled
    // states, where just the two key choices are true.
    EXPECT_EQ(opening, (std::vector<bool>{ true, false, false, false, true, true, false, false, false }));
    EXPECT_EQ(after, (std::vector<bool>{ false, false, true, true, true }));
    EXPECT_EQ(dialog.m_options.unifyKeySignatures, 0);
    EXPECT_EQ(dialog.m_options.unifyClefs, 1);
    EXPECT_EQ(dialog.m_options.unifySpacing, 1);
    EXPECT_EQ(dialog.m_options.spacingBasis, CUnifyOptions::kSpacingFromFirst);
}

TEST(UnifyScoreDlgTest, TheKeyBasisAndTheLaunchBoxOpenAsTheCallerSays)
{
    struct Case {
        int keyBasis;
        int doNotLaunch;
        bool ok;
    } cases[] = { { CUnifyOptions::kKeysByStaff, 1, false }, { CUnifyOptions::kKeysByColumn, 0, true } };
    // Staff basis with 1 is cancelled and column basis with 0 is accepted, so both values and both
    // ways out are covered in two runs.
    for (const Case& c : cases) {
        CUnifyScoreDlg dialog;
        dialog.m_options.keyBasis = c.keyBasis;
        dialog.m_nDoNotLaunch = c.doNotLaunch;
        bool firstMeasure = false;
        bool launchBox = false;
        test::ModalDriver driver({ [&](QWidget* modal) {
            firstMeasure = UnifyChild<QRadioButton>(modal, "firstMeasureRadioButton")->isChecked();
            launchBox = UnifyChild<QCheckBox>(modal, "doNotLaunchCheckBox")->isChecked();
            UnifyChild<QDialogButtonBox>(modal, "buttonBox")
                ->button(c.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        } });
        EXPECT_EQ(dialog.DoModal(), c.ok ? IDOK : IDCANCEL);
        EXPECT_EQ(firstMeasure, c.keyBasis == CUnifyOptions::kKeysByStaff);
        EXPECT_EQ(launchBox, c.doNotLaunch == 1);
        // The step never clicks the launch box, so the member must come back unchanged after OK as
        // well as Cancel.
        EXPECT_EQ(dialog.m_nDoNotLaunch, c.doNotLaunch) << "the box kept its state";
    }
}

} // namespace
} // namespace ov
