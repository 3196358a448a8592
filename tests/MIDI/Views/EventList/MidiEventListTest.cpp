// The event list view in a document window over a small MIDI-only model:
// the filter check boxes, the text copy, the read-only actual playback,
// stepping through the tracks, the shown track removed, synchronised
// scrolling, new events through the scripted dialog, and a selected row's
// drawing.

#include "MIDI/Views/EventList/MidiEventList.h"

#include "MIDI/Events/MidiChannelPressure.h"
#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiKeyPressure.h"
#include "MIDI/Events/MidiPitchBend.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/MetaEvents/MidiLyricText.h"
#include "MIDI/MetaEvents/MidiMetaText.h"
#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Views/MidiViewCommands.h"
#include "MIDI/Views/MidiViewTestSupport.h"
#include "MIDI/Views/MidiViewWorldFixture.h"
#include "MIDI/MidiHints.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "UI/Frames/MainFrame.h"
#include "MIDI/Views/SynchronizeHint.h"
#include "UI/ViewWindowFixture.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QListWidget>

#include <string>
#include <vector>

namespace ov {
namespace {

// A view of the world's document that answers a synchronisation hint with
// one of its own back to the list.
class CEchoView : public test::CTestMidiView {
public:
    // Records the position of each synchronisation hint and, if a list is set, answers at once
    // with a hint for position 0. The answer arrives while the list is still inside its own
    // scroll, so a list that obeyed it would jump back to the top or start sending again.
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override
    {
        test::CTestMidiView::OnUpdate(sender, hint, object);
        if (const auto* sync = dynamic_cast<CSynchronizeHint*>(object)) {
            times.push_back(sync->GetPosition());
            if (list != nullptr) {
                CSynchronizeHint back(sync->GetPartId(), 0);
                list->OnUpdate(this, CSynchronizeHint::kHintKind, &back);
            }
        }
    }
    // Stays null until a test sets it, and then points to a view this class doesn't own. Without
    // it the hints are only recorded.
    CMidiEventList* list = nullptr;
    std::vector<int> times;
};

// Shows track 1 in a view that is part of the world's document, so the tests can use its buttons
// and command handlers as well as its list. Events are added directly to the model and appear
// after Refill.
class MidiEventListTest : public MidiViewWorldFixture<CMidiEventList> {
protected:
    MidiEventListTest() : MidiViewWorldFixture(RUNTIME_CLASS(CMidiEventList)) {}

    void SetUp() override
    {
        MidiViewWorldFixture::SetUp();
        SetClientSize(900, 400);
        view->OnInitialUpdate();
        view->SetTrack(world.m.part->GetTrack(1));
        Settle();
    }

    CMidiEventListBox& List() const { return view->GetList(); }
    QListWidget* ListWidget() const { return qobject_cast<QListWidget*>(List().GetSafeHwnd()); }
    template <class TEvent>
    TEvent* Add(TEvent* event, LONG tick, int trackIndex = 1)
    {
        // The tick must fall in an existing measure of the chosen track. The event is then stored
        // relative to that measure's start.
        CMidiMeasure& measure = *world.m.part->GetTrack(trackIndex)->GetMeasureAtTick(tick, false);
        const LONG within = tick - measure.GetSystem()->GetStartTick();
        event->SetTimes(within, within);
        measure.AddEvent(*event);
        return event;
    }
    std::vector<int> Statuses() const
    {
        std::vector<int> statuses;
        for (int row = 0; row < List().GetCount(); ++row)
            statuses.push_back(List().GetEventAt(row)->GetStatus());
        return statuses;
    }
    void Check(int nID, bool checked)
    {
        // Qt signals a toggle only when the state really changes, so checking a box that is
        // already checked does nothing.
        view->GetControl(nID)->setChecked(checked);
        Settle();
    }
    void Refill()
    {
        view->OnUpdate(nullptr, 0, nullptr);
        Settle();
    }
    // A note at the tick with the other channel kinds after it.
    void AddEveryKind()
    {
        // The events lie 10 ticks apart from 120 on, which fixes the order of the rows. The note's
        // off shares tick 120 with the control change and is listed before it.
        world.AddNote(1, 0, 60, 120, 90, false);
        Add(new CMidiControlEvent(world.m.model.NewId()), 120);
        Add(new CMidiProgramChange(world.m.model.NewId()), 130);
        Add(new CMidiKeyPressure(world.m.model.NewId()), 140);
        Add(new CMidiChannelPressure(world.m.model.NewId()), 150);
        Add(new CMidiPitchBend(world.m.model.NewId()), 160);
        Add(new CMidiMetaText(world.m.model.NewId(), 1), 170);
        Refill();
    }
};

TEST_F(MidiEventListTest, TheCheckBoxesChooseTheListedKinds)
{
    AddEveryKind();
    using E = CMidiTrackEvent;
    // The cases build on each other, since each changes one box and leaves the others as they
    // were. By the Meta case, Notes Off is on and Control is off, so only the note and its off
    // remain. The first case unchecks a box that is already clear and so tests the starting state.
    const struct {
        const char* name;
        int box;
        bool checked;
        std::vector<int> rows;
    } cases[] = {
        { "the default hides note-offs", CMidiEventList::kNotesOffId, false,
          { E::kNoteOn, E::kControlChange, E::kProgramChange, E::kKeyPressure, E::kChannelPressure, E::kPitchBend,
            E::kMeta } },
        { "Notes Off lists them", CMidiEventList::kNotesOffId, true,
          { E::kNoteOn, E::kNoteOff, E::kControlChange, E::kProgramChange, E::kKeyPressure, E::kChannelPressure,
            E::kPitchBend, E::kMeta } },
        { "Control hides its five kinds together", CMidiEventList::kControlId, false,
          { E::kNoteOn, E::kNoteOff, E::kMeta } },
        { "Meta", CMidiEventList::kMetaId, false, { E::kNoteOn, E::kNoteOff } },
        { "Notes On", CMidiEventList::kNotesOnId, false, { E::kNoteOff } },
    };
    EXPECT_EQ(List().GetFilter(), CMidiEventListBox::kDefaultFilter);
    EXPECT_FALSE(view->GetControl(CMidiEventList::kNotesOffId)->isChecked());
    EXPECT_TRUE(view->GetControl(CMidiEventList::kControlId)->isChecked());
    for (const auto& c : cases) {
        Check(c.box, c.checked);
        EXPECT_EQ(Statuses(), c.rows) << c.name;
    }
}

TEST_F(MidiEventListTest, CopyWritesAHeaderAndATabbedLinePerSelectedRow)
{
    test::ClipboardScope clipboard;
    world.AddNote(1, 0, 60, 120, 90, false);
    world.AddNote(1, 120, 62, 120, 90, false);
    // The bytes are the UTF-8 form of a word with an umlaut, so the copy is also tested on text
    // beyond ASCII.
    Add(new CMidiLyricText(world.m.model.NewId()), 240)->SetString(CString("gr\xC3\xA4n"));
    Refill();
    ASSERT_EQ(List().GetCount(), 3);
    List().SetSel(-1, TRUE);
    // SetSel changes only the rows, so the marks are brought into line with them before the copy.
    List().MarkSelection();
    auto state = test::CommandState(57634);
    view->OnUpdateEditCopy(&state);
    EXPECT_TRUE(state.m_bEnabled);
    view->OnEditCopy();

    const QString text = QGuiApplication::clipboard()->text();
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Three rows make five pieces: the header, the three lines, and an empty piece after the last
    // line feed.
    ASSERT_EQ(lines.size(), 5) << text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Type\tVoice\tTime\tDuration\tPitch\tVelocity"));
    // Nine tabs make ten cells, one for each list column, although the header names only six.
    for (int line = 1; line <= 3; ++line)
        EXPECT_EQ(lines[line].count(QLatin1Char('\t')), 9) << line;
    EXPECT_TRUE(lines[3].contains(QString::fromUtf8("gr\xC3\xA4n"))) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].isEmpty());
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
}

TEST_F(MidiEventListTest, ActualPlaybackEditsNothing)
{
    test::ClipboardScope clipboard;
    CMidiNote* note = world.AddNote(1, 0, 60, 120, 90, true);
    // The clipboard holds a track, so Paste has something to offer and must be disabled by the
    // playback mode, not by an empty clipboard.
    clipboard.clipboard.CopyTrack(*world.m.part->GetTrack(1));
    view->SetTimeMode(CMidiView::kTimeModeActual);
    Refill();
    List().SetSel(0, TRUE);
    // The two paste commands go to one update handler and the other three to the cut handler; all
    // five must be disabled.
    for (UINT nID : { 57637u, 22457u, 57635u, 57632u, 22465u }) {
        auto state = test::CommandState(nID);
        if (nID == 57637u || nID == 22457u)
            view->OnUpdateEditPaste(&state);
        else
            view->OnUpdateEditCut(&state);
        EXPECT_FALSE(state.m_bEnabled) << nID;
    }
    // The scripted dialog would choose a note if it were asked, so an unchanged note count shows
    // that the New button did nothing.
    world.dialogs.newEvent.status = CMidiTrackEvent::kNoteOn;
    view->GetControl(CMidiEventList::kNewId)->click();
    view->GetControl(CMidiEventList::kDeleteId)->click();
    Settle();
    EXPECT_EQ(world.Notes().size(), 1u);
    EXPECT_TRUE(note->IsMarked());
    EXPECT_EQ(world.history.GetUndoCount(), 0);
}

TEST_F(MidiEventListTest, TheDeleteButtonDeletesOnlyTheListsSelection)
{
    test::ClipboardScope clipboard;
    CMidiNote* listed = world.AddNote(1, 0, 60, 120, 90, false);
    world.AddNote(2, 0, 64, 120, 90, true);  // another view's mark
    Refill();
    // A note on track 2 is marked at this point but no row is selected, so a delete that went by
    // the model's marks would take the wrong note.
    view->GetControl(CMidiEventList::kDeleteId)->click();
    EXPECT_EQ(world.Notes().size(), 2u) << "nothing selected in the list";
    List().SetCurSel(List().FindRow(listed));
    view->GetControl(CMidiEventList::kDeleteId)->click();
    Settle();
    ASSERT_EQ(world.Notes().size(), 1u);
    // The first number in each entry of Notes is the track, so 2 means that the note on the other
    // track is the one left.
    EXPECT_EQ(world.Notes()[0][0], 2) << "the other track's marked note stays";
    EXPECT_EQ(world.history.GetUndoCount(), 1);
}

TEST_F(MidiEventListTest, AClickOnTheFormClearsEveryMark)
{
    // The marked note is on track 2 while the list shows track 1, so the click has to clear marks
    // beyond the listed track.
    CMidiNote* note = world.AddNote(2, 0, 64, 120, 90, true);
    QWidget* form = view->GetControl(CMidiEventList::kNotesOnId)->parentWidget();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(255, 235, 245)) << "the form's pink";
    // Sends a press and a release straight to the given widget, without Qt first looking up which
    // widget lies at the point.
    const auto press = [](QWidget* widget, QPoint at) {
        QMouseEvent down(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &up);
    };
    press(view->GetControl(CMidiEventList::kMetaId), QPoint(3, 3));
    EXPECT_TRUE(note->IsMarked()) << "a click on a control is the control's";
    press(form, QPoint(form->width() - 5, 5));
    EXPECT_FALSE(note->IsMarked());
}

TEST_F(MidiEventListTest, SteppingWrapsAroundTheTracks)
{
    CMidi& model = world.m.model;
    CMidiTrack* last = nullptr;
    // Walks the model's tracks until none follows, so the test needs no fixed number of tracks.
    for (CMidiTrack* track = model.GetFirstTrack(); track != nullptr; track = model.GetNextTrack(track))
        last = track;
    view->SetTrack(last);
    auto state = test::CommandState(32808);
    // The command is disabled at the last track, yet the handler called directly still wraps round
    // to the first. The same holds backwards from the first track to the last.
    view->OnUpdateNextTrack(&state);
    EXPECT_FALSE(state.m_bEnabled) << "no track follows the last";
    view->OnNextTrack();
    EXPECT_EQ(view->GetTrack(), model.GetFirstTrack());
    view->OnUpdatePrevTrack(&state);
    EXPECT_FALSE(state.m_bEnabled);
    view->OnPrevTrack();
    EXPECT_EQ(view->GetTrack(), last);
    // From the last track a step back is an ordinary one, to the track before it.
    view->OnPrevTrack();
    EXPECT_EQ(view->GetTrack(), model.GetPrevTrack(last));
}

TEST_F(MidiEventListTest, RemovingTheShownTrackShowsTheNextOne)
{
    CMidiTrack* shown = world.m.part->GetTrack(1);
    // The successor is looked up before the hint, and the note on track 2 then gives the refilled
    // list exactly one row.
    CMidiTrack* next = world.m.model.GetNextTrack(shown);
    world.AddNote(2, 0, 64, 120, 90, false);
    // Only the hint is sent and the track stays in the model, so the view must leave it on the
    // announcement alone.
    CMidiTrackRemoveHint hint(*shown, shown->GetId());
    view->OnUpdate(nullptr, IMidiDocument::kHintTrackRemoving, &hint);
    EXPECT_EQ(view->GetTrack(), next);
    EXPECT_EQ(List().GetTrack(), next);
    EXPECT_EQ(List().GetCount(), 1);
}

TEST_F(MidiEventListTest, ScrollingWithSynchronizeOnSendsTheTopRowsTime)
{
    // Row n starts at tick 10 * n, so a row can be turned into a time and back: row 20 is tick
    // 200, and tick 300 is row 30.
    for (int i = 0; i < 40; ++i)
        world.AddNote(1, 10 * i, 60, 10, 90, false);
    Refill();
    CEchoView echo;
    world.viewDocument.AddView(&echo);
    echo.list = view;
    IPropertiesOwner settings;
    settings.BeginValueDefinitions(false);
    settings.DefineBool(midi_view_commands::kSynchronizeSetting, false, true);
    // Puts the application's settings back when the test ends, even when an assertion returns
    // early. It is declared after settings and so is destroyed first, which means the application
    // never keeps a pointer to settings that are gone.
    struct Scope {
        IPropertiesOwner* previous = GetAppPropertiesOwner();
        ~Scope() { GetAppPropertiesOwner() = previous; }
    } scope;
    GetAppPropertiesOwner() = &settings;
    List().SetTopIndex(20);
    // The top row is read back because the list may not be able to scroll as far as asked. The
    // expected time uses the actual row.
    const int top = List().GetTopIndex();
    ASSERT_GT(top, 0);
    List().OnVScroll(SB_THUMBPOSITION, 0, nullptr);
    // Exactly one hint may arrive. A second would mean that the echo view's answer set off another
    // round.
    ASSERT_EQ(echo.times.size(), 1u);
    EXPECT_EQ(echo.times[0], 10 * top);
    EXPECT_EQ(List().GetTopIndex(), top) << "the hint that came back during the scroll moved nothing";
    // The echo view is a local of this test, so it leaves the document before it is destroyed.
    world.viewDocument.RemoveView(&echo);

    // This hint comes while the list isn't scrolling, so unlike the echo it has to be followed.
    // Time 300 belongs to row 30, which must then be wholly inside the viewport.
    CSynchronizeHint hint(0, 300);
    view->OnUpdate(nullptr, CSynchronizeHint::kHintKind, &hint);
    CRect shown;
    List().GetItemRect(30, &shown);
    EXPECT_GE(shown.top, 0) << "a hint from elsewhere scrolls the list to the time's row";
    EXPECT_LE(shown.bottom, ListWidget()->viewport()->height());
    EXPECT_NE(List().GetTopIndex(), top);
}

// The new-event dialog's choice made at the caret row's time.
TEST_F(MidiEventListTest, NewEventsFollowTheDialogsChoice)
{
    using E = CMidiTrackEvent;
    // The subtype is the controller number for a control change and the meta type for a meta
    // event: 47 is the end of track, 5 a lyric. Status 0 stands for a cancelled dialog. The last
    // field says whether an event, and with it one undo step, is expected.
    const struct {
        const char* name;
        int numerator, denominator;
        int status, subtype;
        bool made;
    } cases[] = {
        { "a note of one beat in 4/4", 4, 4, E::kNoteOn, 0, true },
        { "a note of one beat in 6/8", 6, 8, E::kNoteOn, 0, true },
        { "a control change of the chosen controller", 4, 4, E::kControlChange, 7, true },
        { "an end of track is never made", 4, 4, E::kMeta, 47, false },
        { "a lyric", 4, 4, E::kMeta, 5, true },
        { "Cancel", 4, 4, 0, 0, false },
    };
    for (const auto& c : cases) {
        // The time signature is set anew for each case, so the 6/8 of one case doesn't carry over
        // into the next.
        world.m.part->GetSystemAt(0)->ApplyTimeSignature(c.numerator, c.denominator, 24, 8);
        Refill();
        world.dialogs.newEvent.status = c.status;
        world.dialogs.newEvent.subtype = c.subtype;
        // Counted just before the click, so the check sees only what the New button recorded.
        const int undo = world.history.GetUndoCount();
        view->GetControl(CMidiEventList::kNewId)->click();
        Settle();
        // What the dialog was opened with is checked in every case, also when it is cancelled: a
        // note-on proposed, the list's own filter as the kinds, and no score link.
        EXPECT_EQ(world.dialogs.presetNewEvent.status, E::kNoteOn) << c.name;
        EXPECT_EQ(world.dialogs.presetNewEvent.kinds, CMidiEventListBox::kDefaultFilter) << c.name;
        EXPECT_FALSE(world.dialogs.presetNewEvent.scoreLinked) << c.name;
        ASSERT_EQ(world.history.GetUndoCount(), undo + (c.made ? 1 : 0)) << c.name;
        if (!c.made)
            continue;
        EXPECT_EQ(world.LastStepName(), CMidiEventListBox::kInsertEventName) << c.name;
        // The track is empty before each case, so the new event is the first in the first measure.
        const CMidiTrackEvent* made = world.m.part->GetTrack(1)->GetFirstMeasure()->GetEvents().front();
        EXPECT_EQ(static_cast<int>(made->GetStatus()), c.status) << c.name;
        if (c.status == E::kNoteOn) {
            // The length is one beat of the time signature: 480 / 4 = 120 ticks in 4/4 and 480 / 8
            // = 60 in 6/8. It comes last in the entry, after track, time, pitch and velocity.
            EXPECT_EQ(world.Notes().front(), (std::vector<LONG>{ 1, 0, 60, 85, c.denominator == 8 ? 60 : 120 }))
                << c.name;
        } else if (c.status == E::kControlChange) {
            EXPECT_EQ(dynamic_cast<const CMidiControlEvent*>(made)->GetController(), 7) << c.name;
        }
        // Taking the event back empties the track for the next case, which again expects its own
        // event at the front.
        ASSERT_EQ(world.history.Undo(), COperationHistory::EStepResult::Done) << c.name;
    }
}

TEST_F(MidiEventListTest, AScoresModelIsNeverOfferedNoteOffsOrSystemExclusive)
{
    // The list is attached to a model that belongs to a score. The dialogs are the world's
    // scripted ones, so what the list proposes can still be read from presetNewEvent.
    test::MidiScoreGrid score(1);
    score.document.midi = &score.model;
    score.midiDocument.recorder = &score.recorder;
    score.midiDocument.dialogs = &world.dialogs;
    score.midiDocument.model = &score.model;
    test::CMidiViewTestDocument document(&score.model);
    document.dialogs = &world.dialogs;
    world.viewDocument.RemoveView(view);
    document.AddView(view);
    view->SetTrack(score.MidiMeasure(0)->GetTrack());
    // Both kinds are switched on in the list first. Otherwise their bits would be missing from the
    // offer anyway and the test would show nothing.
    Check(CMidiEventList::kNotesOffId, true);
    Check(CMidiEventList::kSysExId, true);
    // Status 0 cancels the dialog, so only the proposal is tested and the score stays as it is.
    world.dialogs.newEvent.status = 0;
    view->OnNewEvent();
    EXPECT_EQ(world.dialogs.presetNewEvent.kinds & (CMidiEventListBox::kFilterNoteOff | CMidiEventListBox::kFilterSysEx),
              0);
    EXPECT_TRUE(world.dialogs.presetNewEvent.scoreLinked);
    // The track belongs to the local score, so the view drops it and returns to the world's
    // document before the score is destroyed.
    view->SetTrack(nullptr);
    document.RemoveView(view);
    world.viewDocument.AddView(view);
}

TEST_F(MidiEventListTest, BecomingActiveShowsTheMidiViewsPalettes)
{
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    ASSERT_NE(frame, nullptr);
    // The frame is put into score mode first, and the next line makes sure of it, so that the MIDI
    // mode seen at the end can only come from activating the view.
    frame->SetModeForDocument(kEditorDocumentScore, false);
    ASSERT_NE(frame->GetEditorMode(), kEditorModeMidi);
    view->OnActivateView(TRUE, view, nullptr);
    EXPECT_EQ(frame->GetEditorMode(), kEditorModeMidi);
}

TEST_F(MidiEventListTest, ASelectedRowIsDrawnInItsCellsWithSeparators)
{
    world.AddNote(1, 0, 60, 120, 90, false);
    Refill();
    List().SetSel(0, TRUE);
    Settle();
    // The picture is of the viewport alone, so its pixels share the coordinates of the item and
    // cell rectangles.
    const QImage picture = ListWidget()->viewport()->grab().toImage();
    CRect row;
    List().GetItemRect(0, &row);
    // Cell rectangles are known only once a row has been drawn, hence the check that this one
    // isn't empty before its corners are used.
    const CRect& pitch = List().GetCellRect(4);
    ASSERT_FALSE(pitch.IsRectEmpty()) << "the row was drawn";
    // A COLORREF keeps red in the lowest byte, then green, then blue, the reverse of Qt's order.
    // The form's pink of 255, 235, 245 would be 0x00F5EBFF.
    const auto colour = [](COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF).rgb(); };
    // Inside the cell, away from its text: the selected brush.
    EXPECT_EQ(picture.pixel(pitch.left + 2, row.top + 3), colour(CMidiEventListBox::kSelectedRowColour));
    // The cell's left edge: a separator.
    EXPECT_EQ(picture.pixel(pitch.left, row.top + 3), colour(CMidiEventListBox::kSeparatorColour));
    EXPECT_EQ(List().GetCellRect(5).right, row.right) << "the last column reaches the row's end";
}

} // namespace
} // namespace ov
