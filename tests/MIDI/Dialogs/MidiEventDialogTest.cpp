// The MIDI event dialog on real events: the rows each kind offers and the
// window's title, the Delete button, and what OK and Cancel apply (one
// step "Change midi event" that undo takes back; the views updated for a
// note's pitch too, which the applying does not count as a change).

#include "MIDI/Dialogs/MidiEventDialog.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MidiFileTestSupport.h"
#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Views/MidiViewTestSupport.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/Windows/Wnd.h"
#include "MIDI/Params/MidiParam.h"
#include "Mac/MacMFC/Controls/Edit.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;

// A MIDI-only document whose recorder keeps a history and whose view hears
// the document's updates.
class CEventDialogDocument : public test::CMidiViewTestDocument {
public:
    // Hands out the recorder set from outside. It is null until EventWorld or a test assigns one.
    COperationRecorder* GetRecorder() const override { return recorder; }
    COperationRecorder* recorder = nullptr;
};

// A small document with one part, one added track and one system in 4/4, wired to a recorder, an
// undo history and a view that collects update hints. Tests read the track's events, the history
// and the hints to see what the dialog applied.
struct EventWorld {
    EventWorld()
    {
        instrument.SetChannel(0);
        // The document and the model refer to each other: the model got the document's address
        // when it was constructed, and the way back is set here.
        document.model = &model;
        document.recorder = &recorder;
        operations.midi = &model;
        part = model.InsertNewPart(0);
        part->AppendTrack(std::make_unique<CMidiTrack>(model.NewId(), part, false));
        part->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
        document.AddView(&view);
    }
    // The added track is track 1 of the part, and the tests put their events into its measure of
    // the first system.
    CMidiMeasure& Measure() const { return *part->GetSystemAt(0)->GetTrackMeasure(*part->GetTrack(1)); }
    template <typename Event>
    Event* Add(Event* event, LONG time)
    {
        // The times are set before the event is added to the measure. The concrete type is
        // returned so that a test can go on to call methods such as StoreController.
        event->SetTimes(time, time);
        Measure().AddEvent(*event);
        return event;
    }
    CMidiNote* AddNote(int pitch)
    {
        auto* note = new CMidiNote(model.NewId(), pitch, 100, 0, 0);
        note->SetInstrument(&instrument);
        Measure().AddEvent(*note);
        // The duration is set through the track once the note is in its measure, not on the loose
        // note.
        part->GetTrack(1)->SetNoteDuration(*note, 120);
        return note;
    }
    // A text form of the track's events, compared before and after a dialog run to show that
    // nothing changed or that undo restored everything.
    std::string Events() const { return test::TrackEvents(*part->GetTrack(1)); }

    test::DocumentWindowsScope windows;
    CMidiInstrument instrument;
    CEventDialogDocument document;
    // Members are constructed in the order they are declared, so the document has to stand above
    // the model, and the operations and history above the recorder that takes their addresses.
    CMidi model{ &document };
    test::FakeScoreDocument operations;
    COperationHistory history;
    COperationRecorder recorder{ &operations, &history, &document.idCounter };
    test::CTestMidiView view;
    CMidiPart* part = nullptr;
};

// The window's title and the titles of the rows shown, in row order.
struct Shown {
    std::string title;
    std::vector<std::string> rows;
    bool deleteShown = false;
};

Shown Look(QWidget* modal)
{
    Shown shown;
    shown.title = modal->windowTitle().toStdString();
    // The nine label names are listed in row order, which gives the rows their order in the
    // result. A label that is missing or hidden is left out.
    for (const char* name : { "labelChannel", "labelTime", "labelDuration", "labelPitch", "labelP2", "labelP3",
                              "labelP4", "labelP5", "labelP6" }) {
        auto* label = modal->findChild<QLabel*>(QString::fromLatin1(name));
        // isVisible is true only while the parents are shown as well, so Look has to run inside
        // the modal loop. After the dialog closes, no row would be reported.
        if (label != nullptr && label->isVisible())
            shown.rows.push_back(label->text().toStdString());
    }
    shown.deleteShown = modal->findChild<QPushButton*>(QStringLiteral("deleteBtn"))->isVisible();
    return shown;
}

// Runs the dialog on the event: the step acts, then the button ends it
// (none: the step ends it).
int RunEventDialog(CMidiTrackEvent& event, bool allowDelete, const std::function<void(QWidget*)>& step,
                   QDialogButtonBox::StandardButton end = QDialogButtonBox::Cancel)
{
    CMidiEventDialog dialog(&event, nullptr, allowDelete);
    ModalDriver driver({ [&](QWidget* modal) {
        step(modal);
        if (end != QDialogButtonBox::NoButton)
            modal->findChild<QDialogButtonBox*>()->button(end)->click();
    } });
    // The result tells how the dialog ended: IDOK, IDCANCEL or kDeleteResult.
    return dialog.DoModal();
}

// Opens the dialog, takes a copy of what it shows and cancels, so the event is left as it was.
Shown LookAt(CMidiTrackEvent& event, bool allowDelete = false)
{
    Shown shown;
    RunEventDialog(event, allowDelete, [&shown](QWidget* modal) { shown = Look(modal); });
    return shown;
}

TEST(MidiEventDialogTest, EachKindShowsItsOwnRows)
{
    EventWorld world;
    const Shown note = LookAt(*world.AddNote(60));
    EXPECT_EQ(note.title, "Note On");
    EXPECT_EQ(note.rows, (std::vector<std::string>{ "Channel", "Time", "Duration", "Pitch", "Velocity" }));

    auto* tempo = world.Add(new CMidiTempo(world.model.NewId(), 500000, &world.model), 0);
    const Shown tempoShown = LookAt(*tempo);
    EXPECT_EQ(tempoShown.title, "# Tempo");
    // A tempo has no Channel row, unlike the note and the control events.
    EXPECT_EQ(tempoShown.rows, (std::vector<std::string>{ "Time", "Tempo" }));

    auto* sustain = world.Add(new CMidiControlEvent(world.model.NewId()), 0);
    // The two control events differ in their controller alone: this one gets a single Value row,
    // while the volume controller gets its value split into MSB and LSB rows.
    sustain->StoreController(64);
    const Shown sustainShown = LookAt(*sustain);
    EXPECT_EQ(sustainShown.title, sustain->GetParamText(0, 1).ToStdString()) << "the event's own name";
    EXPECT_EQ(sustainShown.rows, (std::vector<std::string>{ "Channel", "Time", "Value" }));
    auto* volume = world.Add(new CMidiControlEvent(world.model.NewId()), 0);
    volume->StoreController(CMidiControlEvent::kVolumeController);
    const Shown volumeShown = LookAt(*volume);
    EXPECT_EQ(volumeShown.rows, (std::vector<std::string>{ "Channel", "Time", "MSB", "LSB" }));
}

TEST(MidiEventDialogTest, ANoteOfAScoreShowsItsVoice)
{
    test::MidiScoreGrid grid(1);
    CStemChunk* stem = grid.Chord(0, 0, { test::MidiScoreGrid::kG4 });
    CMidiNote* note = grid.MidiNoteFor(*test::MidiScoreGrid::Head(stem), 0, 0, 120);
    ASSERT_NE(note, nullptr);
    const Shown shown = LookAt(*note);
    EXPECT_EQ(shown.title, "Note On");
    // For a note that belongs to a notehead, the first row is Voice where the note without a score
    // had Channel.
    EXPECT_EQ(shown.rows, (std::vector<std::string>{ "Voice", "Time", "Duration", "Pitch", "Velocity" }));
}

// An event of many indexes, each with an edit box.
class CWideParam : public CMidiParam {
public:
    using CMidiParam::CMidiParam;
    // Any text is accepted, so validation cannot be the reason for a row to be left out.
    bool IsValid(const CString&) const override { return true; }
    bool SetFromText(const CString&) override { return true; }
    std::unique_ptr<CWnd> CreateEditor(const CRect& rect, CWnd* parent, UINT id) override
    {
        auto edit = std::make_unique<CEdit>();
        edit->Create(WS_CHILD | WS_VISIBLE, rect, parent, id);
        return edit;
    }
};

class CWideEvent : public test::TestMidiEvent {
public:
    using test::TestMidiEvent::TestMidiEvent;
    // More indexes than the dialog has rows, so that the limit is reached.
    int GetParamCount() const override { return 14; }
    CMidiParam* CreateParam(int column) override { return new CWideParam(this, column, CString()); }
    CString GetColumnTitle(int column) const override
    {
        CString title;
        title.Format("Index %d", column);
        return title;
    }
};

TEST(MidiEventDialogTest, AtMostNineRowsWhateverTheEventOffers)
{
    EventWorld world;
    auto* wide = world.Add(new CWideEvent(world.model.NewId(), CMidiTrackEvent::kMeta, 1), 0);
    const Shown shown = LookAt(*wide);
    ASSERT_EQ(shown.rows.size(), 9u);
    // Index 0 gets no row. Indexes 1 to 9 fill the nine rows, and the later ones are not shown.
    EXPECT_EQ(shown.rows.front(), "Index 1");
    EXPECT_EQ(shown.rows.back(), "Index 9");
}

TEST(MidiEventDialogTest, DeleteIsOfferedForAProgramChangeOfItsOwnWhenAllowed)
{
    EventWorld world;
    auto* own = world.Add(new CMidiProgramChange(world.model.NewId()), 0);
    // The same event is opened with and without permission, so the flag alone decides whether the
    // button shows.
    EXPECT_TRUE(LookAt(*own, true).deleteShown);
    EXPECT_FALSE(LookAt(*own, false).deleteShown);
    const std::string before = world.Events();
    // The click on Delete ends the dialog itself, so no end button is passed. The dialog reports
    // kDeleteResult and leaves both the track and the undo history alone.
    EXPECT_EQ(RunEventDialog(
                  *own, true,
                  [](QWidget* modal) { modal->findChild<QPushButton*>(QStringLiteral("deleteBtn"))->click(); },
                  QDialogButtonBox::NoButton),
              CMidiEventDialog::kDeleteResult);
    EXPECT_EQ(world.Events(), before) << "the opener deletes";
    EXPECT_EQ(world.history.GetUndoCount(), 0);
}

// Moves the choice by a number of list entries, not by semitones upwards. The list runs from high
// to low, so -2 takes pitch 60 to 62 and a positive step lowers the note.
void ChoosePitch(QWidget* modal, int steps)
{
    // The search starts from the pitch row's frame so that a combo box of another row is not
    // picked up.
    auto* pitches = modal->findChild<QFrame*>(QStringLiteral("framePitch"))->findChild<QComboBox*>();
    ASSERT_NE(pitches, nullptr);
    pitches->setCurrentIndex(pitches->currentIndex() + steps);
}

TEST(MidiEventDialogTest, OkAppliesAPitchAsOneStepAndShowsIt)
{
    EventWorld world;
    CMidiNote* note = world.AddNote(60);
    const std::string before = world.Events();

    // OK without an edit must leave neither an undo step nor a view update. This comes first,
    // while the history and the hints are still empty.
    EXPECT_EQ(RunEventDialog(*note, false, [](QWidget*) {}, QDialogButtonBox::Ok), IDOK);
    EXPECT_EQ(world.history.GetUndoCount(), 0) << "nothing changed";
    EXPECT_TRUE(world.view.hints.empty()) << "no views updated";

    // The same edit as in the OK case below, but cancelled, so the two runs differ in the button
    // alone.
    EXPECT_EQ(RunEventDialog(*note, false, [](QWidget* modal) { ChoosePitch(modal, -2); }), IDCANCEL);
    EXPECT_EQ(world.Events(), before) << "Cancel";
    EXPECT_EQ(world.history.GetUndoCount(), 0);

    EXPECT_EQ(RunEventDialog(*note, false, [](QWidget* modal) { ChoosePitch(modal, -2); }, QDialogButtonBox::Ok), IDOK);
    EXPECT_NE(world.Events(), before);
    EXPECT_EQ(note->GetPitch(), 62);
    // The ASSERT makes sure that there is a current step before its name is read.
    ASSERT_EQ(world.history.GetUndoCount(), 1);
    EXPECT_EQ(world.history.GetCurrent()->GetNameId(), 44149u) << "Change midi event";
    EXPECT_FALSE(world.view.hints.empty()) << "the views show the new pitch";
    world.history.Undo();
    EXPECT_EQ(world.Events(), before);
}

TEST(MidiEventDialogTest, AScoreNotesPitchIsOneStepThatUndoTakesBack)
{
    test::MidiScoreGrid grid(1);
    // Without this the grid's MIDI document has no link to the recorder whose history is checked
    // below. It has to be set before the dialog runs.
    grid.midiDocument.recorder = &grid.recorder;
    CStemChunk* stem = grid.Chord(0, 0, { test::MidiScoreGrid::kG4 });
    CMidiNote* note = grid.MidiNoteFor(*test::MidiScoreGrid::Head(stem), 0, 0, 120);
    ASSERT_NE(note, nullptr);
    const int pitch = note->GetPitch();
    // The saved bytes take in the notation, which a comparison of the MIDI events alone would not
    // cover. Equal bytes after Undo mean that notehead and MIDI note went back together.
    const std::vector<BYTE> saved = grid.Save();
    EXPECT_EQ(RunEventDialog(*note, false, [](QWidget* modal) { ChoosePitch(modal, 1); }, QDialogButtonBox::Ok), IDOK);
    EXPECT_NE(note->GetPitch(), pitch);
    EXPECT_NE(grid.Save(), saved) << "the notation has the new pitch";
    ASSERT_EQ(grid.history.GetUndoCount(), 1);
    EXPECT_EQ(grid.history.GetCurrent()->GetNameId(), 44149u);
    grid.history.Undo();
    EXPECT_EQ(grid.Save(), saved);
}

} // namespace
} // namespace ov
