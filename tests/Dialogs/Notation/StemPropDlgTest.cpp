// The note and rest dialog: what it shows for a note or rest (head group,
// half-beam row, ornament rows, the articulation tabs and the one that
// opens), the number box and slider on the shared content, the options and
// defaults of each tab; run by the properties click on a note head it
// records its values as one undo step, only for the articulations present.

#include "Dialogs/Notation/StemPropDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Pagging/ScopedAppOptions.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;
using test::ScopedAppOptions;

// Fills the four amounts the tests rely on. Later checks tie 1064 to tenuto, 1066 to the fermata
// and 1068 to staccato. The values are stored raw, so the tenuto's 30 appears in the number box as
// 130. They equal the amounts in StemRequest, so a dialog opened on an unchanged request shows the
// same numbers as the settings.
void DefineAmounts(IPropertiesOwner& settings)
{
    settings.BeginValueDefinitions(false);
    settings.DefineInt(1064, false, 30);
    settings.DefineInt(1065, false, 15);
    settings.DefineInt(1066, false, 50);
    settings.DefineInt(1068, false, 50);
}

// What the dialog shows when it opens.
struct SStemShown {
    bool headGroup = false;
    bool halfBeam = false;
    bool halfBeamEnabled = false;
    bool ornament = false;
    std::string caption;
    bool up = false;
    bool down = false;
    std::vector<std::string> tabs;
    std::string current;
    int number = 0;
    bool sliderEnabled = false;
    bool dontUseEnabled = false;

    bool operator==(const SStemShown& other) const
    {
        return headGroup == other.headGroup && halfBeam == other.halfBeam && halfBeamEnabled == other.halfBeamEnabled &&
               ornament == other.ornament && caption == other.caption && up == other.up && down == other.down &&
               tabs == other.tabs && current == other.current && number == other.number &&
               sliderEnabled == other.sliderEnabled && dontUseEnabled == other.dontUseEnabled;
    }
};

// Picked up by gtest through argument lookup when EXPECT_EQ on two snapshots fails, so the message
// names the fields instead of dumping raw bytes.
std::ostream& operator<<(std::ostream& out, const SStemShown& shown)
{
    out << "head " << shown.headGroup << " half-beam " << shown.halfBeam << "/" << shown.halfBeamEnabled
        << " ornament " << shown.ornament << " '" << shown.caption << "' up " << shown.up << " down " << shown.down
        << " tabs";
    for (const std::string& tab : shown.tabs)
        out << " " << tab;
    return out << " on " << shown.current << " number " << shown.number << " slider " << shown.sliderEnabled
               << " don't use " << shown.dontUseEnabled;
}

// Must run while the dialog is open, from inside a step. Visibility is read with isHidden, which
// reports a widget's own hidden state and does not depend on whether its parents are on screen. A
// label and combo pair counts as shown only when both are.
SStemShown ReadStemDialog(QWidget* modal)
{
    SStemShown shown;
    const auto child = [modal](const char* name) { return ProgramDialogsFixture::Child<QWidget>(modal, name); };
    shown.headGroup = !child("static1")->isHidden() && !child("combo1")->isHidden();
    shown.halfBeam = !child("combo6")->isHidden() && !child("static2")->isHidden();
    // Read separately from visibility, because the two vary independently: a beamed quarter hides
    // the row but leaves it enabled, while an unbeamed eighth shows it disabled.
    shown.halfBeamEnabled = child("combo6")->isEnabled();
    shown.ornament = !child("staticMordent")->isHidden();
    shown.caption = ProgramDialogsFixture::Child<QGroupBox>(modal, "staticMordent")->title().toStdString();
    shown.up = !child("combo9")->isHidden() && !child("staticUp")->isHidden();
    shown.down = !child("combo10")->isHidden() && !child("staticDown")->isHidden();
    auto* tabs = ProgramDialogsFixture::Child<QTabWidget>(modal, "tabWidget");
    for (int index = 0; index < tabs->count(); ++index)
        shown.tabs.push_back(tabs->tabText(index).toStdString());
    shown.current = tabs->tabText(tabs->currentIndex()).toStdString();
    // The spin box, slider and check box are shared by all tabs, so these three values belong to
    // the tab that is current at this moment.
    shown.number = ProgramDialogsFixture::Child<QSpinBox>(modal, "spinBox")->value();
    shown.sliderEnabled = child("slider1")->isEnabled();
    shown.dontUseEnabled = child("dontuse")->isEnabled();
    return shown;
}

// Builds a note request with no articulation present and no ornament. Durations here count 1 for a
// whole note, 3 for a quarter and 4 for an eighth, one less than the duration code the chunks use
// in the view tests below (quarter 4, whole 2). A default SStemRequest without this helper serves
// as a rest.
SStemRequest StemRequest(int duration, bool beamed)
{
    SStemRequest request;
    request.hasStem = true;
    // False for duration 1 alone among the values used here, which is what hides the head group
    // for a whole note.
    request.hasNote = duration >= 2;
    request.beamed = beamed;
    request.duration = duration;
    request.articulations[SStemRequest::kStaccato].amount = 50;
    request.articulations[SStemRequest::kTenuto].amount = 30;
    request.articulations[SStemRequest::kAccents].amount = 15;
    request.articulations[SStemRequest::kFermata].amount = 50;
    return request;
}

// Runs the program's dialog on the request with the step.
bool RunStemDialog(SStemRequest& request, const std::function<void(QWidget*)>& step)
{
    // The driver has to exist before the call, since Stem returns only after the modal dialog has
    // closed and the step runs in between. Results are therefore read from the request after this
    // function returns. Finished catches a call that came back without the step having been
    // carried out.
    ModalDriver driver({ step });
    const bool ok = GetScoreDialogs().Stem(nullptr, request);
    EXPECT_TRUE(driver.Finished());
    return ok;
}

// The order is also the tab index used by the tests: 1 selects Tenuto and 3 selects Fermata. A
// rest has the single tab Fermata, so there these indexes do not apply.
const std::vector<std::string> kStemTabs = { "Staccato", "Tenuto", "Accents", "Fermata" };

// Each case changes one aspect of the request and compares the whole snapshot. The tab that opens
// is the first one, in tab order, whose articulation is present, or the first tab if none is. The
// slider and the check box are enabled only when that articulation is present.
TEST(StemPropDlgTest, WhatOpensForANoteOrARest)
{
    ScopedAppOptions options(DefineAmounts);
    SStemRequest whole = StemRequest(1, false);
    SStemRequest beamedQuarter = StemRequest(3, true);
    SStemRequest eighth = StemRequest(4, false);
    SStemRequest tenuto = StemRequest(4, true);
    tenuto.articulations[SStemRequest::kTenuto].present = true;
    SStemRequest rest;
    rest.duration = 3;
    rest.articulations[SStemRequest::kFermata].amount = 60;
    SStemRequest restFermata = rest;
    restFermata.articulations[SStemRequest::kFermata].present = true;
    SStemRequest turn = StemRequest(3, false);
    turn.turn = true;
    SStemRequest mordents = StemRequest(3, false);
    // Turn and inverted mordent are set together to fix the precedence: the expected caption is
    // the mordent's and only the upper accidental is shown, whereas a turn alone shows both.
    mordents.turn = true;
    mordents.invertedMordent = true;
    SStemRequest mordent = StemRequest(3, false);
    mordent.mordent = true;
    SStemRequest accent = StemRequest(3, false);
    accent.articulations[SStemRequest::kAccents].present = true;
    // Two articulations are present, so the expected tab shows that Accents wins over Fermata by
    // its earlier position. Its amount 15 appears as 115.
    accent.articulations[SStemRequest::kFermata].present = true;
    const struct {
        const char* name;
        SStemRequest request;
        SStemShown shown;
    } cases[] = {
        { "whole note", whole, { false, false, true, false, "", false, false, kStemTabs, "Staccato", 50 } },
        { "beamed quarter", beamedQuarter,
          { true, false, true, false, "", false, false, kStemTabs, "Staccato", 50 } },
        { "unbeamed eighth", eighth, { true, true, false, false, "", false, false, kStemTabs, "Staccato", 50 } },
        { "tenuto alone", tenuto,
          { true, true, true, false, "", false, false, kStemTabs, "Tenuto", 130, true, true } },
        { "rest", rest, { false, false, true, false, "", false, false, { "Fermata" }, "Fermata", 60 } },
        { "rest with a fermata", restFermata,
          { false, false, true, false, "", false, false, { "Fermata" }, "Fermata", 60, true, true } },
        { "turn", turn, { true, false, true, true, "Turn accidentals:", true, true, kStemTabs, "Staccato", 50 } },
        { "inverted mordent and turn", mordents,
          { true, false, true, true, "Mordent accidental:", true, false, kStemTabs, "Staccato", 50 } },
        { "mordent", mordent,
          { true, false, true, true, "Mordent accidental:", false, true, kStemTabs, "Staccato", 50 } },
        { "accent before fermata", accent,
          { true, false, true, false, "", false, false, kStemTabs, "Accents", 115, true, true } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is const and the dialog takes its request by non-const reference, so each run
        // works on a copy.
        SStemRequest request = c.request;
        SStemShown shown;
        RunStemDialog(request, [&](QWidget* modal) {
            shown = ReadStemDialog(modal);
            ProgramDialogsFixture::Cancel(modal);
        });
        EXPECT_EQ(shown, c.shown);
    }
}

// Edits two tabs in one session and checks that each keeps its own values although the controls
// are shared. Both articulations are present, so the dialog opens on Staccato, the earlier tab.
TEST(StemPropDlgTest, AmountsComeBackAsBytesWithTheirOptions)
{
    ScopedAppOptions options(DefineAmounts);
    SStemRequest request = StemRequest(4, true);
    request.articulations[SStemRequest::kStaccato].present = true;
    request.articulations[SStemRequest::kStaccato].amount = 60;
    request.articulations[SStemRequest::kTenuto].present = true;
    request.articulations[SStemRequest::kTenuto].amount = 30;
    ASSERT_TRUE(RunStemDialog(request, [](QWidget* modal) {
        auto* tabs = ProgramDialogsFixture::Child<QTabWidget>(modal, "tabWidget");
        // Staccato: don't use, keeping 60 in the low bits.
        ProgramDialogsFixture::Tick(modal, "dontuse");
        EXPECT_FALSE(ProgramDialogsFixture::Child<QSlider>(modal, "slider1")->isEnabled());
        // Tenuto: typed 142, applied to all, for future files.
        tabs->setCurrentIndex(1);
        // Changing the tab reloads the shared controls: 100 + 30 gives 130, and the check box
        // ticked for staccato must not carry over to tenuto.
        EXPECT_EQ(ProgramDialogsFixture::Child<QSpinBox>(modal, "spinBox")->value(), 130);
        EXPECT_FALSE(ProgramDialogsFixture::Child<QCheckBox>(modal, "dontuse")->isChecked());
        ProgramDialogsFixture::Child<QSpinBox>(modal, "spinBox")->setValue(142);
        EXPECT_EQ(ProgramDialogsFixture::Child<QSlider>(modal, "slider1")->value(), 142);
        ProgramDialogsFixture::Tick(modal, "applytoall");
        ProgramDialogsFixture::Tick(modal, "applytoall2");
        // Back on Staccato the edits are there.
        tabs->setCurrentIndex(0);
        // Leaving a tab stores its edits and returning loads them again. The ticks made on Tenuto
        // must not show up here, which would happen if the options were kept per dialog rather
        // than per tab.
        EXPECT_TRUE(ProgramDialogsFixture::Child<QCheckBox>(modal, "dontuse")->isChecked());
        EXPECT_FALSE(ProgramDialogsFixture::Child<QCheckBox>(modal, "applytoall")->isChecked());
        tabs->setCurrentIndex(1);
        EXPECT_EQ(ProgramDialogsFixture::Child<QSpinBox>(modal, "spinBox")->value(), 142);
        ProgramDialogsFixture::Ok(modal);
    }));
    const auto& result = request.articulations;
    // The top bit of the byte marks the articulation as not used and the low bits keep the amount,
    // so 60 comes back as 128 + 60 = 188. Ticking the option does not lose the number.
    EXPECT_EQ(result[SStemRequest::kStaccato].amount, 0x80 | 60);
    EXPECT_FALSE(result[SStemRequest::kStaccato].applyToAll);
    // The box's 142 is stored with the 100 taken off again.
    EXPECT_EQ(result[SStemRequest::kTenuto].amount, 42);
    EXPECT_TRUE(result[SStemRequest::kTenuto].applyToAll);
    EXPECT_TRUE(result[SStemRequest::kTenuto].remember);
    EXPECT_EQ(GetAppPropertiesOwner()->GetInt(1064), 42) << "written by OK";
    // Staccato was edited as well but its option for future files was not ticked, so its setting
    // keeps the 50 from DefineAmounts.
    EXPECT_EQ(GetAppPropertiesOwner()->GetInt(1068), 50);
}

// Covers the two default buttons, which work in opposite directions: one loads the setting into
// the controls, the other puts the setting back to its built-in value. Neither waits for OK, and
// Cancel does not restore the setting.
TEST(StemPropDlgTest, ResetDefaultsWritesAtOnceAndBackToDefaultLoadsIt)
{
    ScopedAppOptions options([](IPropertiesOwner& settings) {
        settings.BeginValueDefinitions(false);
        // Stored as 128 + 70 = 198, so loading it has to split the byte into the number 70 and a
        // ticked check box.
        settings.DefineInt(1068, false, 0x80 | 70);
    });
    SStemRequest request = StemRequest(4, true);
    request.articulations[SStemRequest::kStaccato].present = true;
    request.articulations[SStemRequest::kStaccato].amount = 40;
    int remembered = 0;
    bool dontUse = false;
    int reset = 0;
    RunStemDialog(request, [&](QWidget* modal) {
        ProgramDialogsFixture::Tick(modal, "btnBackToDefault");
        remembered = ProgramDialogsFixture::Child<QSpinBox>(modal, "spinBox")->value();
        dontUse = ProgramDialogsFixture::Child<QCheckBox>(modal, "dontuse")->isChecked();
        ProgramDialogsFixture::Tick(modal, "btnResetDefaults");
        // Loading once more after the reset shows that the value comes from the rewritten setting:
        // the same button gave 70 before and gives 50 now.
        ProgramDialogsFixture::Tick(modal, "btnBackToDefault");
        reset = ProgramDialogsFixture::Child<QSpinBox>(modal, "spinBox")->value();
        ProgramDialogsFixture::Cancel(modal);
    });
    EXPECT_EQ(remembered, 70);
    EXPECT_TRUE(dontUse);
    EXPECT_EQ(reset, 50);
    EXPECT_EQ(GetAppPropertiesOwner()->GetInt(1068), 50) << "kept after Cancel";
}

// The fermata slider is drawn mirrored, and the test drives it with a real key press so that the
// drawn direction and the change in value are checked together.
TEST(StemPropDlgTest, OnTheFermataTabTheHandleMovesRightAsTheNumberFalls)
{
    ScopedAppOptions options(DefineAmounts);
    SStemRequest request;
    request.duration = 3;
    // Present has to be true here: the slider is disabled for an absent articulation, and a
    // disabled widget does not act on key presses. The amount is 60 and both options are off.
    request.articulations[SStemRequest::kFermata] = { true, 60, false, false };
    int before = 0;
    int after = 0;
    RunStemDialog(request, [&](QWidget* modal) {
        auto* slider = ProgramDialogsFixture::Child<QSlider>(modal, "slider1");
        EXPECT_TRUE(slider->invertedAppearance());
        before = ProgramDialogsFixture::Child<QSpinBox>(modal, "spinBox")->value();
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the spin box can be read on the next
        // line. With an inverted appearance Qt turns the right arrow into a step down.
        QCoreApplication::sendEvent(slider, &right);
        after = ProgramDialogsFixture::Child<QSpinBox>(modal, "spinBox")->value();
        ProgramDialogsFixture::Ok(modal);
    });
    EXPECT_EQ(before, 60);
    // Only the direction is fixed, not the size of a step, and the amount returned by OK is
    // compared with whatever number the box showed.
    EXPECT_LT(after, before);
    EXPECT_EQ(request.articulations[SStemRequest::kFermata].amount, after);
}

class StemPropDlgViewTest : public ProgramDialogsFixture {
protected:
    // Finds the first event of the measure whose voice 0 holds a stem. Events with something else
    // or nothing in that voice are passed over by the dynamic_cast. Returns null when the measure
    // has no such stem, so callers assert on the result before using it, and a column outside the
    // row throws from at().
    CStemChunk* FirstStem(int row, int column)
    {
        CMeasure* measure = Row(0, row)->GetMeasures().at(static_cast<std::size_t>(column));
        for (CVerticalEventChunk* event : EventsOf(*measure)) {
            if (auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(0)))
                return stem;
        }
        return nullptr;
    }

    static CNoteChunk* Head(CStemChunk& stem) { return stem.GetNoteHead(0); }
};

// Makes the same head change twice, first cancelled and then confirmed, and compares the undo
// count and the saved bytes. The bytes would reveal a change that was made without an undo step.
TEST_F(StemPropDlgViewTest, OkIsOneStepAndCancelRecordsNothing)
{
    ScopedAppOptions options(DefineAmounts);
    CStemChunk* stem = FirstStem(0, 0);
    ASSERT_NE(stem, nullptr);
    // The half-beam checks below need a beamed stem, so the precondition is asserted rather than
    // left to show up as a confusing failure later.
    ASSERT_TRUE(stem->IsBeamed());
    const int staccato = stem->GetParam(CStemChunk::kParamStaccatoLength);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undoCount = history.GetUndoCount();
    ClickProperties(Row(0, 0), *Head(*stem), [](QWidget* modal) {
        Child<QComboBox>(modal, "combo1")->setCurrentIndex(3);
        Cancel(modal);
    });
    EXPECT_EQ(history.GetUndoCount(), undoCount);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    SStemShown shown;
    ClickProperties(Row(0, 0), *Head(*stem), [&](QWidget* modal) {
        shown = ReadStemDialog(modal);
        Child<QComboBox>(modal, "combo1")->setCurrentIndex(3);
        Child<QComboBox>(modal, "combo6")->setCurrentIndex(0);
        // The number can be typed although the slider is disabled. It is changed to prove that OK
        // leaves the amount of an absent staccato as it was.
        Child<QSpinBox>(modal, "spinBox")->setValue(80);
        Ok(modal);
    });
    EXPECT_TRUE(shown.halfBeam && shown.halfBeamEnabled) << "a beamed eighth";
    EXPECT_FALSE(shown.sliderEnabled) << "no staccato";
    EXPECT_EQ(Head(*stem)->GetHeadShape(), 3);
    EXPECT_EQ(stem->GetParam(CStemChunk::kParamHalfBeamDirection), 0);
    EXPECT_EQ(stem->GetParam(CStemChunk::kParamStaccatoLength), staccato) << "no staccato: nothing recorded";
    // Head shape and half-beam side were both changed, yet the count rises by one, so a single
    // Undo has to bring back both.
    ASSERT_EQ(history.GetUndoCount(), undoCount + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44164u);
    history.Undo();
    // The layout is redone after the undo and before saving, so that the bytes are compared for a
    // score in the same laid-out state.
    part->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

// Two opposite rules for hidden controls: the half-beam combo is recorded even while its row is
// hidden, whereas the head combo is ignored for a whole note.
TEST_F(StemPropDlgViewTest, AHiddenRowStillRecordsAndAWholeNoteKeepsItsHead)
{
    ScopedAppOptions options(DefineAmounts);
    CStemChunk* quarter = FirstStem(1, 0);
    ASSERT_NE(quarter, nullptr);
    ASSERT_EQ(quarter->GetDurationCode(), 4);
    ASSERT_FALSE(quarter->IsBeamed());
    // The side has to start at 1, otherwise choosing index 0 below would change nothing and the
    // check after it would prove nothing.
    ASSERT_EQ(quarter->GetParam(CStemChunk::kParamHalfBeamDirection), 1);
    SStemShown shown;
    ClickProperties(Row(0, 1), *Head(*quarter), [&](QWidget* modal) {
        shown = ReadStemDialog(modal);
        Child<QComboBox>(modal, "combo6")->setCurrentIndex(0);
        Ok(modal);
    });
    EXPECT_FALSE(shown.halfBeam);
    EXPECT_EQ(quarter->GetParam(CStemChunk::kParamHalfBeamDirection), 0) << "the hidden row's side";

    // Turns the same stem into a whole note directly, outside the dialog and its undo steps. The
    // shape is read only after the new layout, so it is the one the dialog must leave alone.
    quarter->SetParamRaw(CDurationChunk::kParamDurationCode, 2);
    part->Relayout();
    view->PaintAllPages();
    const int shape = Head(*quarter)->GetHeadShape();
    ClickProperties(Row(0, 1), *Head(*quarter), [&](QWidget* modal) {
        shown = ReadStemDialog(modal);
        Child<QComboBox>(modal, "combo1")->setCurrentIndex(5);
        Ok(modal);
    });
    EXPECT_FALSE(shown.headGroup);
    EXPECT_EQ(Head(*quarter)->GetHeadShape(), shape);
    // The code written above must survive OK as well: the dialog edits the note's look, not its
    // duration.
    EXPECT_EQ(quarter->GetDurationCode(), 2);
}

// Follows amounts from the dialog into the score for a stem with both a tenuto and a fermata, and
// checks that a value applied to all reaches a stem in another row.
TEST_F(StemPropDlgViewTest, PresentAmountsAndTheFermataApplyToAll)
{
    ScopedAppOptions options(DefineAmounts);
    CStemChunk* stem = FirstStem(0, 0);
    CStemChunk* other = FirstStem(1, 2);
    ASSERT_NE(stem, nullptr);
    ASSERT_NE(other, nullptr);
    CArticulationSet marks = stem->GetArticulations();
    marks[CArticulationSet::kTenuto] = 1;
    stem->ApplyArticulations(marks);
    stem->SetParamRaw(CDurationChunk::kParamFermata, 1);
    part->Relayout();
    view->PaintAllPages();
    // Taken after the marks were added, so the undo at the end must lead back to the score with
    // tenuto and fermata, not to the fixture's initial one.
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    ClickProperties(Row(0, 0), *Head(*stem), [](QWidget* modal) {
        EXPECT_EQ(Child<QTabWidget>(modal, "tabWidget")->currentIndex(), 1) << "Tenuto";
        Child<QSpinBox>(modal, "spinBox")->setValue(120);
        // The tenuto edit is left behind on its own tab. OK must still record it, and since the
        // two options are ticked after this switch they apply to the fermata alone.
        Child<QTabWidget>(modal, "tabWidget")->setCurrentIndex(3);
        Child<QSpinBox>(modal, "spinBox")->setValue(35);
        Tick(modal, "applytoall");
        Tick(modal, "applytoall2");
        Ok(modal);
    });
    // The box showed 120 and the stem stores 120 - 100 = 20. The fermata has no such offset, so 35
    // stays 35.
    EXPECT_EQ(stem->GetParam(CStemChunk::kParamTenutoLength), 20);
    EXPECT_EQ(stem->GetFermataLength(), 35);
    EXPECT_EQ(other->GetFermataLength(), 35) << "every stem";
    EXPECT_EQ(GetAppPropertiesOwner()->GetInt(1066), 35);
    // One Undo must revert the tenuto length, the fermata length and the copies made on other
    // stems together.
    history.Undo();
    part->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

} // namespace
} // namespace ov
