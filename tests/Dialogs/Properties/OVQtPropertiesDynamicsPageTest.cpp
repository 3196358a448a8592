// The Dynamics page on the program's option set: the coupled hairpin
// boxes, stored values shown as stored, the hidden rows kept, and a new
// mark taking the value OK stored for its kind.

#include "Dialogs/Properties/OVQtPropertiesDynamicsPage.h"

#include "Dialogs/SettingsPageFixture.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"

#include <gtest/gtest.h>

#include <QtWidgets/QSpinBox>

namespace ov {
namespace {

// Drives the Dynamics page through RunProgramPreferences, which opens the dialog at the given page
// id and hands the modal widget to a step that edits boxes and presses OK. One id serves as both
// control id and option id, so a constant reaches a spin box while the dialog is open and its
// stored value afterwards. Values read inside a step go into locals and are compared once the
// dialog has closed.
constexpr UINT kCrescendoStart = 1028;
constexpr UINT kCrescendoEnd = 1029;
constexpr UINT kDecrescendoStart = 1024;
constexpr UINT kDecrescendoEnd = 1023;
constexpr UINT kPiano = 1036;
// The kind given to the mark's constructor; its velocity is expected to come from option kPiano.
constexpr int kPianoKind = 5;

class OVQtPropertiesDynamicsPageTest : public test::SettingsPageTest {};

// Each box is read right after its partner changes, because the coupling has to act during editing
// and not just when OK stores.
TEST_F(OVQtPropertiesDynamicsPageTest, AChangeNeverLeavesAHairpinOutOfOrder)
{
    int crescendoEnd = 0, decrescendoEnd = 0, crescendoStart = 0;
    EXPECT_EQ(RunProgramPreferences({[&](QWidget* modal) {
                                        Control<QSpinBox>(modal, kCrescendoStart)->setValue(150);
                                        crescendoEnd = Control<QSpinBox>(modal, kCrescendoEnd)->value();
                                        Control<QSpinBox>(modal, kDecrescendoStart)->setValue(60);
                                        decrescendoEnd = Control<QSpinBox>(modal, kDecrescendoEnd)->value();
                                        // The first edit left both crescendo boxes at 150, so an
                                        // end of 40 now lies below the start and pulls it from 150
                                        // down to 40.
                                        Control<QSpinBox>(modal, kCrescendoEnd)->setValue(40);
                                        crescendoStart = Control<QSpinBox>(modal, kCrescendoStart)->value();
                                        BoxButton(modal, QDialogButtonBox::Ok)->click();
                                    }},
                                    OVQtPropertiesDynamicsPage::kPageId),
              IDOK);
    EXPECT_EQ(crescendoEnd, 150);
    EXPECT_EQ(decrescendoEnd, 60);
    EXPECT_EQ(crescendoStart, 40) << "lowering the end takes the start along";
    EXPECT_EQ(Options().GetInt(kCrescendoStart), 40);
    EXPECT_EQ(Options().GetInt(kCrescendoEnd), 40);
    EXPECT_EQ(Options().GetInt(kDecrescendoStart), 60);
    EXPECT_EQ(Options().GetInt(kDecrescendoEnd), 60);
}

TEST_F(OVQtPropertiesDynamicsPageTest, StoredValuesShowAsStoredAndTheHiddenRowsAreKept)
{
    // A crescendo from 120 to 100 is out of order. Loading must not run the coupling, or one of
    // the two would be changed before the user touched anything.
    StoreInt(kCrescendoStart, 120);
    StoreInt(kCrescendoEnd, 100);
    int start = 0, end = 0;
    EXPECT_EQ(RunProgramPreferences({[&](QWidget* modal) {
                                        start = Control<QSpinBox>(modal, kCrescendoStart)->value();
                                        end = Control<QSpinBox>(modal, kCrescendoEnd)->value();
                                        BoxButton(modal, QDialogButtonBox::Ok)->click();
                                    }},
                                    OVQtPropertiesDynamicsPage::kPageId),
              IDOK);
    EXPECT_EQ(start, 120);
    EXPECT_EQ(end, 100);
    // A spin box clamps to its minimum, so passing these zeros through one on OK would overwrite
    // them with a larger number.
    for (const UINT hidden : {1031u, 1032u, 1033u})
        EXPECT_EQ(Options().GetInt(hidden), 0) << hidden << ": below the boxes' range, kept";
}

TEST_F(OVQtPropertiesDynamicsPageTest, ANewMarkTakesTheValueOfItsKind)
{
    EXPECT_EQ(RunProgramPreferences({[](QWidget* modal) {
                                        Control<QSpinBox>(modal, kPiano)->setValue(66);
                                        BoxButton(modal, QDialogButtonBox::Ok)->click();
                                    }},
                                    OVQtPropertiesDynamicsPage::kPageId),
              IDOK);
    // The mark takes its default from the application's current owner, so the fixture's owner is
    // put in place before the mark is built. The check below is an EXPECT, which carries on after
    // a failure, so the previous owner is still put back.
    IPropertiesOwner* previous = GetAppPropertiesOwner();
    GetAppPropertiesOwner() = &Owner();
    CDynaSymbolChunk mark(1, kPianoKind);
    EXPECT_EQ(mark.GetVelocity(), 66);
    GetAppPropertiesOwner() = previous;
}

} // namespace
} // namespace ov
