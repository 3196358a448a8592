// The time signature dialog: the text it opens with, the texts OK reads
// as a signature and those it leaves alone; run by the properties click on
// a time signature it records the result as one undo step, and Cancel
// records nothing.

#include "Dialogs/Notation/TimeSignaturePropertiesDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Score/Chunks/TimeSignatureChunk.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;

// OK always closes with IDOK here, even for a text it cannot use, in which case the opening 5/4
// stays. Denominator 0 stands for the symbols: 4 with 0 is C and 2 with 0 is C|. Surrounding
// blanks and the case of the letter do not matter.
TEST(TimeSignaturePropertiesDlgTest, TypedTextsAndTheSignatureTheyLeave)
{
    const struct {
        int numerator, denominator;
        const char* typed; // nullptr: left as opened
        std::string opened;
        int resultNumerator, resultDenominator;
    } cases[] = {
        { 5, 4, nullptr, "5/4", 5, 4 },
        { 4, 0, nullptr, "C", 4, 0 },
        { 2, 0, nullptr, "C|", 2, 0 },
        { 5, 4, " 7/8 ", "5/4", 7, 8 },
        { 5, 4, "c", "5/4", 4, 0 },
        { 5, 4, "C|", "5/4", 2, 0 },
        { 5, 4, "c|", "5/4", 2, 0 },
        { 5, 4, "6/5", "5/4", 5, 4 },
        { 5, 4, "0/4", "5/4", 5, 4 },
        { 5, 4, "/4", "5/4", 5, 4 },
        { 5, 4, "abc", "5/4", 5, 4 },
        { 5, 4, "-3/4", "5/4", 3, 4 },
        { 5, 4, "8", "5/4", 8, 8 },
        { 5, 4, "3/256", "5/4", 5, 4 },
        { 5, 4, "99999999999/4", "5/4", 5, 4 },
    };
    for (const auto& c : cases) {
        // Cases that type nothing have a null text, so the opening text names them in a failure
        // message.
        SCOPED_TRACE(c.typed != nullptr ? c.typed : c.opened.c_str());
        CTimeSignaturePropertiesDlg dialog;
        dialog.m_nNumerator = c.numerator;
        dialog.m_nDenominator = c.denominator;
        std::string opened;
        ModalDriver driver({ [&](QWidget* modal) {
            auto* combo = modal->findChild<QComboBox*>("combo1");
            opened = combo->currentText().toStdString();
            if (c.typed != nullptr)
                combo->setEditText(QString::fromLatin1(c.typed));
            ProgramDialogsFixture::Ok(modal);
        } });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(dialog.m_nNumerator, c.resultNumerator);
        EXPECT_EQ(dialog.m_nDenominator, c.resultDenominator);
    }
}

class TimeSignaturePropertiesDlgViewTest : public ProgramDialogsFixture {};

// The same chunk pointer is read after OK and again after Undo, so both must change the existing
// signature in place and not put another object into the measure.
TEST_F(TimeSignaturePropertiesDlgViewTest, OkRecordsTheSignatureAndCancelNothing)
{
    auto* signature = dynamic_cast<CTimeSignatureChunk*>(Measure(0)->GetTimeSignature());
    ASSERT_NE(signature, nullptr);
    const int numerator = signature->GetNumerator();
    const int denominator = signature->GetDenominator();
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undoCount = history.GetUndoCount();
    ClickProperties(Row(0, 0), *signature, [&](QWidget* modal) {
        Child<QComboBox>(modal, "combo1")->setEditText("6/8");
        Cancel(modal);
    });
    EXPECT_EQ(history.GetUndoCount(), undoCount);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
    EXPECT_EQ(signature->GetNumerator(), numerator);

    bool hidden = true;
    ClickProperties(Row(0, 0), *signature, [&](QWidget* modal) {
        // The check box is the negative of the chunk's flag. It is only read here, so OK must
        // leave the flag as it was and the comparison after closing still holds.
        hidden = Child<QCheckBox>(modal, "check1")->isChecked();
        Child<QComboBox>(modal, "combo1")->setEditText("6/8");
        Ok(modal);
    });
    EXPECT_EQ(hidden, !signature->ShowsAtLineEnd());
    EXPECT_EQ(signature->GetNumerator(), 6);
    EXPECT_EQ(signature->GetDenominator(), 8);
    EXPECT_EQ(history.GetUndoCount(), undoCount + 1);
    // The name id is the one the note dialog's test expects, so both properties dialogs label
    // their undo step alike.
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44164u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
    EXPECT_EQ(signature->GetDenominator(), denominator);
}

} // namespace
} // namespace ov
