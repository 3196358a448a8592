// The track properties dialog: which buttons each kind of track offers,
// renaming and transposing as two undo steps, a new track, a view opened
// on the track, and the transposition field's rules.

#include "MIDI/Dialogs/MidiTrackDialog.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Views/MidiViewTestSupport.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "QtKit/Controls/OVQtSpinBox.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;
using test::MidiViewWorld;
using test::ModalDriver;

// Runs the track properties dialog on one track of a MIDI world or a score grid and checks both
// the track and the undo history afterwards. RunTrackDialog hands the track over in m_pTrack
// before the dialog opens, and the same member tells afterwards which track is current: the new
// one after New Track, null after Delete Track. The helpers find widgets by object name and edit
// them as typing would. CRecordingTrackDialog stands in where a button would open a real view.
template <typename Widget>
Widget* TrackChild(QWidget* modal, const char* name)
{
    return modal->findChild<Widget*>(QString::fromLatin1(name));
}

// New Track, Delete Track and the view buttons are not reached this way; the tests click those by
// name, and each closes the dialog with IDOK itself.
void PressTrackButton(QWidget* modal, QDialogButtonBox::StandardButton button)
{
    modal->findChild<QDialogButtonBox*>()->button(button)->click();
}

// Selecting everything first makes the insertion replace the old name instead of adding to it.
void TypeName(QWidget* modal, const char* name)
{
    auto* field = TrackChild<QLineEdit>(modal, "lineEditName");
    field->selectAll();
    field->insert(QString::fromLatin1(name));
}

// The spin box holds more than one line edit, and its buddy is one of them. The field typed into
// is the first that is not the buddy; null means there was none.
QLineEdit* TransposeEditor(QWidget* modal)
{
    auto* spin = TrackChild<OVQtSpinBox>(modal, "spinBoxTranspose");
    for (QLineEdit* edit : spin->findChildren<QLineEdit*>()) {
        if (edit != spin->GetBuddyEdit())
            return edit;
    }
    return nullptr;
}

// The text goes into the inner editor and not through setValue, so that the checks on typed text
// take part.
void TypeTranspose(QWidget* modal, const char* text)
{
    QLineEdit* editor = TransposeEditor(modal);
    editor->selectAll();
    editor->insert(QString::fromLatin1(text));
}

// The track must be set before DoModal, since the dialog fills its fields from it on opening. The
// return value is the code the dialog closed with.
int RunTrackDialog(CMidiTrackDialog& dialog, CMidiTrack* track, const std::function<void(QWidget*)>& act)
{
    dialog.m_pTrack = track;
    ModalDriver driver({ [&](QWidget* modal) { act(modal); } });
    return static_cast<int>(dialog.DoModal());
}

// Finds the first track of part 0 that belongs to a staff, because a score part may also have
// tracks without one. Returns null if no track has a staff.
CMidiTrack* StaffTrack(const MidiScoreGrid& grid)
{
    CMidiPart* part = grid.model.GetPart(0);
    for (int index = 0; index < part->GetTrackCount(); ++index) {
        if (part->GetTrack(index)->GetStaff() != nullptr)
            return part->GetTrack(index);
    }
    return nullptr;
}

// Piano Roll, Delete Track, New Track, Event List and the transposition.
using Enabled = std::vector<bool>;

// The order of the flags is fixed by the list of names, with the transposition last, and the
// expected rows below must follow it.
Enabled ReadEnabled(QWidget* modal)
{
    Enabled enabled;
    for (const char* name : { "btnPianoRoll", "btnDelete", "btnNew", "btnEventList" })
        enabled.push_back(TrackChild<QWidget>(modal, name)->isEnabled());
    enabled.push_back(TrackChild<QWidget>(modal, "spinBoxTranspose")->isEnabled());
    return enabled;
}

// Each row prepares a fresh world and compares five flags. The first track keeps New Track and
// Event List. A file of format 0 loses New Track. A track that is not editable loses Delete Track
// and the transposition.
TEST(MidiTrackDialogTest, EachKindOfTrackOffersWhatItCanTake)
{
    struct Case {
        const char* what;
        // Runs before the dialog opens, as the buttons are expected to reflect the model's state
        // at that moment.
        std::function<void(MidiViewWorld&)> prepare;
        int track;
        Enabled enabled;
    };
    const Case cases[] = {
        { "the fixed first track of a multi-track file", [](MidiViewWorld&) {}, 0,
          { false, false, true, true, false } },
        { "a further track", [](MidiViewWorld&) {}, 1, { true, true, true, true, true } },
        { "a single-track file's track", [](MidiViewWorld& world) { world.m.model.SetFileFormat(0); }, 1,
          { true, true, false, true, true } },
        { "the automatic drum track", [](MidiViewWorld& world) { world.m.part->GetTrack(1)->SetEditable(false); }, 1,
          { true, false, true, true, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MidiViewWorld world;
        c.prepare(world);
        CMidiTrackDialog dialog;
        Enabled enabled;
        EXPECT_EQ(RunTrackDialog(dialog, world.m.part->GetTrack(c.track),
                                 [&](QWidget* modal) {
                                     enabled = ReadEnabled(modal);
                                     PressTrackButton(modal, QDialogButtonBox::Cancel);
                                 }),
                  IDCANCEL);
        EXPECT_EQ(enabled, c.enabled);
    }

    // The score part needs a different model, so it is checked apart from the table. Its one staff
    // track can be transposed but not deleted.
    MidiScoreGrid grid(1);
    grid.midiDocument.recorder = &grid.recorder;
    CMidiTrackDialog dialog;
    Enabled enabled;
    RunTrackDialog(dialog, StaffTrack(grid), [&](QWidget* modal) {
        enabled = ReadEnabled(modal);
        PressTrackButton(modal, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(enabled, (Enabled{ true, false, true, true, true })) << "a score part with one staff";
}

// OK with a new name and a transposition records the name first and the transposition second, so
// undo meets them in the opposite order.
TEST(MidiTrackDialogTest, RenameAndTransposeAreTwoStepsThatUndoTakesBack)
{
    MidiScoreGrid grid(1);
    // Connects the MIDI document to the grid's recorder, so that the dialog's changes arrive in
    // grid.history.
    grid.midiDocument.recorder = &grid.recorder;
    CStemChunk* stem = grid.Chord(0, 0, { MidiScoreGrid::kG4 });
    CMidiNote* note = grid.MidiNoteFor(*MidiScoreGrid::Head(stem), 0, 0, 120);
    ASSERT_NE(note, nullptr);
    // The pitch is set outside the undo history, as the count of exactly two steps below requires.
    // At 120 a transposition by 12 would give 132, which is past the top pitch of 127.
    note->SetPitch(grid.direct, 120);
    ASSERT_EQ(note->GetPitch(), 120);
    CMidiTrack* track = StaffTrack(grid);
    ASSERT_NE(track, nullptr);
    // Saved after the pitch was prepared, so this is the state that two undos must restore byte
    // for byte.
    const std::vector<BYTE> saved = grid.Save();

    CMidiTrackDialog dialog;
    EXPECT_EQ(RunTrackDialog(dialog, track,
                             [](QWidget* modal) {
                                 TypeName(modal, "Violin");
                                 TypeTranspose(modal, "12");
                                 PressTrackButton(modal, QDialogButtonBox::Ok);
                             }),
              IDOK);
    EXPECT_EQ(std::string(track->GetName()), "Violin");
    EXPECT_EQ(std::string(track->GetStaff()->GetOwnAbbreviation()), "Violin") << "the abbreviation too";
    EXPECT_EQ(note->GetPitch(), 127);
    ASSERT_EQ(grid.history.GetUndoCount(), 2);
    EXPECT_EQ(grid.history.GetCurrent()->GetNameId(), 44184u) << "Transpose";
    grid.history.Undo();
    // Undo brings back the stored pitch. Transposing 127 down by 12 would give 115 and lose the
    // original value.
    EXPECT_EQ(note->GetPitch(), 120);
    EXPECT_EQ(grid.history.GetCurrent()->GetNameId(), 44133u) << "Change staff name";
    grid.history.Undo();
    EXPECT_EQ(grid.Save(), saved);
    EXPECT_FALSE(grid.midiDocument.hints.empty()) << "the views were updated";
}

// Name and transposition are both typed before Cancel, so neither may reach the track or leave an
// undo step.
TEST(MidiTrackDialogTest, CancelKeepsTheOldName)
{
    MidiViewWorld world;
    CMidiTrack* track = world.m.part->GetTrack(1);
    track->SetOwnName("Bass");
    CMidiTrackDialog dialog;
    std::string shown;
    EXPECT_EQ(RunTrackDialog(dialog, track,
                             [&](QWidget* modal) {
                                 shown = TrackChild<QLineEdit>(modal, "lineEditName")->text().toStdString();
                                 TypeName(modal, "Lead");
                                 TypeTranspose(modal, "5");
                                 PressTrackButton(modal, QDialogButtonBox::Cancel);
                             }),
              IDCANCEL);
    EXPECT_EQ(shown, "Bass");
    EXPECT_EQ(std::string(track->GetName()), "Bass");
    EXPECT_EQ(world.history.GetUndoCount(), 0);
}

// New Track takes the name from the dialog but leaves the typed transposition of 5 unapplied: the
// list of notes is the same before and after.
TEST(MidiTrackDialogTest, NewTrackCarriesTheNameAndNoNotes)
{
    MidiViewWorld world;
    world.AddNote(1, 0, 60, 120);
    const auto notes = world.Notes();
    CMidiTrack* track = world.m.part->GetTrack(1);
    track->SetOwnName("Bass");
    const int count = world.m.part->GetTrackCount();
    CMidiTrackDialog dialog;
    EXPECT_EQ(RunTrackDialog(dialog, track,
                             [](QWidget* modal) {
                                 TypeTranspose(modal, "5");
                                 TrackChild<QPushButton>(modal, "btnNew")->click();
                             }),
              IDOK);
    ASSERT_EQ(world.m.part->GetTrackCount(), count + 1);
    // The new track goes to the end of the part, so its index equals the old track count.
    CMidiTrack* added = world.m.part->GetTrack(count);
    EXPECT_EQ(dialog.m_pTrack, added);
    EXPECT_EQ(std::string(added->GetName()), "Bass");
    // A track needs one measure for each system of the part, even when it has no notes.
    EXPECT_EQ(added->GetMeasureCount(), world.m.part->GetSystemCount());
    EXPECT_EQ(world.Notes(), notes) << "no note changes";
    EXPECT_EQ(world.LastStepName(), 44170u) << "Add midi track";
}

// Overrides the step that opens a view, so that a test can see which kind was asked for without
// creating a window. m_pTrack must still point to a track when it is called.
class CRecordingTrackDialog : public CMidiTrackDialog {
public:
    std::vector<int> kinds;
    std::string nameAtOpening;

protected:
    void OpenTrackView(int kind) override
    {
        kinds.push_back(kind);
        nameAtOpening = std::string(m_pTrack->GetName());
    }
};

// A view button applies the typed name just as OK does, in one undo step, and then closes the
// dialog.
TEST(MidiTrackDialogTest, AViewButtonOpensTheTrackAndAppliesTheName)
{
    MidiViewWorld world;
    CMidiTrack* track = world.m.part->GetTrack(2);
    CRecordingTrackDialog dialog;
    EXPECT_EQ(RunTrackDialog(dialog, track,
                             [](QWidget* modal) {
                                 TypeName(modal, "Strings");
                                 TrackChild<QPushButton>(modal, "btnPianoRoll")->click();
                             }),
              IDOK);
    EXPECT_EQ(dialog.kinds, (std::vector<int>{ CMidiTrackDialog::kPianoRollView }));
    EXPECT_EQ(std::string(track->GetName()), "Strings");
    EXPECT_EQ(world.LastStepName(), 44133u);

    // The fixed first track offers the event list but not the piano roll, so the second button is
    // tried on that track.
    CRecordingTrackDialog list;
    EXPECT_EQ(RunTrackDialog(list, world.m.part->GetTrack(0),
                             [](QWidget* modal) { TrackChild<QPushButton>(modal, "btnEventList")->click(); }),
              IDOK);
    EXPECT_EQ(list.kinds, (std::vector<int>{ CMidiTrackDialog::kEventListView }));
}

// After deletion the dialog clears m_pTrack, so a caller must check it before using the track
// again.
TEST(MidiTrackDialogTest, DeleteTrackRemovesIt)
{
    MidiViewWorld world;
    const int count = world.m.part->GetTrackCount();
    CMidiTrackDialog dialog;
    EXPECT_EQ(RunTrackDialog(dialog, world.m.part->GetTrack(2),
                             [](QWidget* modal) { TrackChild<QPushButton>(modal, "btnDelete")->click(); }),
              IDOK);
    EXPECT_EQ(world.m.part->GetTrackCount(), count - 1);
    EXPECT_EQ(dialog.m_pTrack, nullptr);
    EXPECT_EQ(world.LastStepName(), 44171u) << "Remove midi track";
}

TEST(MidiTrackDialogTest, TheTranspositionFieldKeepsToItsRange)
{
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The field accepts -64 to 64. A number outside that range, an empty text or a lone minus sign
    // leaves the earlier 3 in place.
    const Case cases[] = { { "65", "3" }, { "-65", "3" }, { "", "3" }, { "-", "3" }, { "-64", "-64" }, { "12", "12" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        MidiViewWorld world;
        CMidiTrackDialog dialog;
        std::string shown;
        RunTrackDialog(dialog, world.m.part->GetTrack(1), [&](QWidget* modal) {
            // Typing 3 first gives the field a known valid value, different from its opening
            // state, to fall back on.
            TypeTranspose(modal, "3");
            TypeTranspose(modal, c.typed);
            shown = TransposeEditor(modal)->text().toStdString();
            PressTrackButton(modal, QDialogButtonBox::Cancel);
        });
        EXPECT_EQ(shown, c.shown);
    }

    MidiViewWorld world;
    CMidiTrackDialog dialog;
    std::vector<int> ends;
    RunTrackDialog(dialog, world.m.part->GetTrack(1), [&](QWidget* modal) {
        auto* spin = TrackChild<OVQtSpinBox>(modal, "spinBoxTranspose");
        // Stepping past either end must stay at the end and not wrap round to the other: 64 stays
        // 64 and -64 stays -64.
        spin->setValue(64);
        spin->stepUp();
        ends.push_back(spin->value());
        spin->setValue(-64);
        spin->stepDown();
        ends.push_back(spin->value());
        PressTrackButton(modal, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(ends, (std::vector<int>{ 64, -64 }));
    // A leading plus sign is accepted, but letters after the digits are not.
    EXPECT_TRUE(CMidiTrackDialog::IsTransposeText("+7"));
    EXPECT_FALSE(CMidiTrackDialog::IsTransposeText("7a"));
}

} // namespace
} // namespace ov
