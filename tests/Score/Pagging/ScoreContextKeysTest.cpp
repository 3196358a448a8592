// Keys typed on the page view, sent as QTest key clicks to the test view:
// fret numbers typed onto a tablature note, lyric syllables typed note by
// note and verse by verse, and texts and rehearsal marks typed in place
// and committed as one undo step each.

#include "Score/Pagging/ScoreContext.h"

#include "Resources/NotationFont.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/LyricSyllable.h"
#include "Score/Chunks/Marks/RehearsalChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/Pagging/ScopedAppOptions.h"
#include "Score/Pagging/ScoreTestView.h"
#include "Score/PageLayout/Texts/TextEditor.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "piano-score/PianoScoreGenerator.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::FakeScoreDocument;
using test::ScoreTestView;

// These ids are compared with LastStepName(), which yields 0 when the history has no current step,
// so a missing step can't pass for one of them.
constexpr UINT kKeysSetLyric = 44129;
constexpr UINT kKeysInsertText = 44125;
constexpr UINT kKeysInsertRehearsal = 44039;
// Two lines of the piano part; seven lines fill a page and reach the next.
constexpr int kKeysMeasures = 10;
// At five measures a line this fills seven lines. The test that uses it still asserts a page count
// of at least two before it picks its notes.
constexpr int kKeysTwoPageMeasures = 35;
// Verses are addressed in two ways: the editor's text kind counts up from this value, while the
// stored lyrics count from 0. Kind kKeysFirstVerse + 4 is therefore verse 4 of an event.
constexpr int kKeysFirstVerse = ScoreContext::kTextFirstVerse;

// The application's fret-entry timeout while the object lives.
class KeysFretTimeout : public test::ScopedAppOptions {
public:
    // The setting is defined through the function given to the base class, so an object must exist
    // before the fret entry begins and stay in scope while the entry reads it.
    explicit KeysFretTimeout(int seconds)
        : ScopedAppOptions([seconds](IPropertiesOwner& settings) {
            settings.DefineInt(ScoreContext::kSettingFretEntrySeconds, false, seconds);
        })
    {
    }
};

// Fixture with one score, its undo history and two recorders. Setup edits go through `direct`,
// which has no history, so the undo counts the tests compare reflect only what the typed keys did.
// A test calls Open() first, since `part` and `view` are null until then.
class ScoreContextKeysTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(RegisterNotationFont());
        score.SetDocument(&document);
        // The link is needed both ways: the score was given its document above, and the document
        // now gets its score.
        document.score = &score;
        history.SetDocument(&document);
        // The mode flags belong to the palette manager, not to this fixture, so they are kept here
        // and put back in TearDown; otherwise one test's modes would carry over into the next.
        savedModes = GetPaletteManager().GetModeFlags();
    }

    void TearDown() override
    {
        // The view stays null when Open() was not reached or stopped at its first assertion.
        if (view != nullptr)
            view->Close();
        // The first argument has every bit set, so the whole saved set goes back and not just
        // single flags.
        GetPaletteManager().SetModeFlags(~DWORD(0), savedModes);
    }

    // The piano part of the measures on loose-leaf pages, the view on its
    // first row, every page painted so that the rows have their boxes.
    void Open(int measures = kKeysMeasures)
    {
        part = sample::BuildPianoPart(score, measures);
        ASSERT_NE(part, nullptr);
        // Page mode and template are set before the relayout, so that the pages are built from
        // them.
        part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
        part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
        score.Relayout(nullptr);
        // The last argument, 2.0, is the factor the text tests repeat when they turn page
        // positions into view points (x * 2.0 / 100). Change it here and those points miss their
        // measures.
        view = ScoreTestView::Open(score, &recorder, CSize(800, 600), 2.0);
        Context().SetIndexes(0, 0, 0);
        ASSERT_TRUE(Context().Refresh());
        view->PaintAllPages();
    }

    // Dereferences the view, so it may only be used after Open().
    ScoreContext& Context() { return view->Context(); }
    // All three indexes start at 0 and are looked up anew on each call, so no row pointer is kept
    // in the fixture across a relayout.
    CENFStaff* Row(int line, int row, int page = 0) const { return part->GetPage(page)->GetSystem(line)->GetRow(row); }

    // The keys reach the view's widget; their characters follow as posted
    // events.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view->Viewport(), key, modifiers);
        // Draining the queue here lets a test check the result right after the call.
        QCoreApplication::processEvents();
    }
    void Type(const char* text)
    {
        // The whole string is sent in one call and the queue is drained once after it, so checks
        // made after Type() see the effect of the last character, not of those in between.
        QTest::keyClicks(view->Viewport(), QString::fromUtf8(text));
        QCoreApplication::processEvents();
    }

    // The vertical events of the row that hold notes, in order.
    std::vector<CVerticalEventChunk*> EventsOf(const CENFStaff& row)
    {
        // The tests index this list to name the neighbours the editor should move to. Events
        // without notes and grace notes are left out, so position i + 1 is the note that follows
        // position i on the row. The pointers are borrowed from the measures.
        std::vector<CVerticalEventChunk*> events;
        for (CMeasure* measure : row.GetMeasures()) {
            for (CScoreObject* object : measure->GetChunks()) {
                // A measure's chunks are of mixed kinds; the cast gives null for those that are
                // not vertical events.
                auto* event = dynamic_cast<CVerticalEventChunk*>(object);
                if (event != nullptr && event->CountNotes() > 0 && !event->IsGrace())
                    events.push_back(event);
            }
        }
        return events;
    }

    void OpenLyric(CVerticalEventChunk* event, int kind)
    {
        // An event has a box only once its row has been painted. Without one the assertion returns
        // from this helper, which is why it is a void function.
        CChunkBox* box = event->FindBox(nullptr);
        ASSERT_NE(box, nullptr);
        Context().OpenLyricEditor(box, kind);
        ASSERT_NE(Context().GetTextEditor(), nullptr);
    }

    // The vertical event the open lyric editor edits, or none.
    CVerticalEventChunk* EditedEvent()
    {
        // Both checks matter: a box may be current with no editor open, and the cast gives null
        // when the box belongs to some other kind of chunk.
        const CChunkBox* box = Context().GetCurrentBox();
        return Context().GetTextEditor() != nullptr && box != nullptr
            ? dynamic_cast<CVerticalEventChunk*>(box->GetChunk())
            : nullptr;
    }

    static std::string TextOf(const CLyricSyllable& syllable) { return syllable.text.ToStdString(); }

    void SetSyllable(CVerticalEventChunk& event, int verse, const char* text, char separator = ' ')
    {
        // No recorder is involved, so syllables prepared this way add no undo step. The verse,
        // counted from 0, is given twice: inside the syllable and as the slot it goes to.
        event.SetLyric(CLyricSyllable(CString(text), separator, verse), verse);
    }

    // A tablature note on string 2 with the fret, in a new column of the
    // lower staff's first measure; made without undo history.
    CTabulatureNoteChunk* TabNote(int fret)
    {
        CMeasure* measure = part->GetSystemManager()->GetSystem(0)->GetMeasure(1);
        // The counter gives every note its own position: 0x6000 for the first, 0x6100 for the
        // second, and so on. Notes made in a loop thus never share a column.
        CVerticalEventChunk* event = CVerticalEventChunk::Insert(direct, *measure, 0x6000 + 0x100 * tabNotes++);
        auto* stem = event != nullptr
            ? dynamic_cast<CTabulatureStemChunk*>(CTabulatureStemChunk::Insert(&direct, *event, 0, 4))
            : nullptr;
        // Each stage is tried only if the one before it succeeded, so a failure anywhere comes
        // back as null for the caller to assert on.
        CTabulatureNoteChunk* note = stem != nullptr ? CTabulatureNoteChunk::Insert(direct, *stem, 2) : nullptr;
        if (note != nullptr)
            note->SetParamRaw(CTabulatureNoteChunk::kParamFret, fret);
        return note;
    }

    UINT LastStepName() const { return history.GetCurrent() != nullptr ? history.GetCurrent()->GetNameId() : 0; }

    FakeScoreDocument document;
    CScore score;
    COperationHistory history;
    // Edits made through this recorder land in the history. It holds the addresses of the document
    // and the history, so it is declared after both.
    COperationRecorder recorder{ &document, &history, &document.idCounter };
    // Has a null history, so its edits can't be undone or counted. It shares the id counter with
    // `recorder`, which keeps both drawing ids from one sequence.
    COperationRecorder direct{ &document, nullptr, &document.idCounter };
    CPart* part = nullptr;
    ScoreTestView* view = nullptr;
    DWORD savedModes = 0;
    // Number of tablature notes asked for so far; TabNote() derives the next column from it.
    int tabNotes = 0;
};

// ---- fret entry ----

TEST_F(ScoreContextKeysTest, FretDigitsReplaceThenAppendAndDeleteDigits)
{
    struct Case {
        const char* name;
        int fret;
        std::vector<Qt::Key> keys;
        int expected;
    };
    // For the first case the fret goes 7, 1, 12, 23: the first digit replaces the old value, the
    // next ones append, and a third digit pushes out the oldest. In the third case it goes 0, 4,
    // 45, and Delete takes the last digit off, leaving 4.
    const Case cases[] = {
        { "1, 2, 3 keep the last two digits", 7, { Qt::Key_1, Qt::Key_2, Qt::Key_3 }, 23 },
        { "Backspace on 7", 7, { Qt::Key_Backspace }, 0 },
        { "Delete after two digits", 0, { Qt::Key_4, Qt::Key_5, Qt::Key_Delete }, 4 },
        { "the first digit replaces", 12, { Qt::Key_9 }, 9 },
    };
    Open();
    for (const Case& c : cases) {
        CTabulatureNoteChunk* note = TabNote(c.fret);
        ASSERT_NE(note, nullptr) << c.name;
        Context().BeginFretEntry(note, true);
        EXPECT_EQ(note->GetEditing(), CTabulatureNoteChunk::kJustFocused) << c.name;
        // Counted after the entry has begun, so only the keys themselves are measured.
        const int undone = history.GetUndoCount();
        for (const Qt::Key key : c.keys)
            Key(key);
        EXPECT_EQ(note->GetFret(), c.expected) << c.name;
        EXPECT_EQ(Context().GetFretNote(), note) << c.name << ": the entry goes on";
        EXPECT_EQ(note->GetEditing(), CTabulatureNoteChunk::kTyping) << c.name;
        // Every key is a step of its own: three digits add three steps, a lone Backspace adds one.
        EXPECT_EQ(history.GetUndoCount(), undone + static_cast<int>(c.keys.size())) << c.name;
        // The test view collects in passedKeys the keys the context did not consume. The list is
        // not cleared between cases, so a key passed on in an earlier case would show up here too.
        EXPECT_TRUE(view->passedKeys.empty()) << c.name << ": every key was consumed";
        // Ending the entry lets the next case start from kJustFocused, the state in which a digit
        // replaces the fret.
        Context().EndFretEntry();
    }
}

TEST_F(ScoreContextKeysTest, EnterEscapeAndSpaceEndTheFretEntryUnconsumed)
{
    Open();
    for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape }) {
        CTabulatureNoteChunk* note = TabNote(5);
        ASSERT_NE(note, nullptr);
        Context().BeginFretEntry(note, true);
        // Cleared for every key, because each one is expected to be passed on and the size check
        // below wants exactly one.
        view->passedKeys.clear();
        Key(key);
        EXPECT_EQ(Context().GetFretNote(), nullptr) << key;
        EXPECT_EQ(note->GetEditing(), CTabulatureNoteChunk::kNotEditing) << key;
        EXPECT_EQ(view->passedKeys.size(), 1u) << key << ": the view handles the key itself";
        EXPECT_EQ(note->GetFret(), 5) << key;
    }
}

TEST_F(ScoreContextKeysTest, FretEntryTimerFollowsTheSetting)
{
    struct Case {
        int seconds;
        bool started;
    };
    Open();
    // A setting of 70 seconds must start a timer of 70 * 1000 = 70000 ms, while 0 must start none,
    // leaving the entry without a time limit.
    for (const Case c : { Case{ 70, true }, Case{ 0, false } }) {
        KeysFretTimeout timeout(c.seconds);
        view->startedTimers.clear();
        CTabulatureNoteChunk* note = TabNote(3);
        ASSERT_NE(note, nullptr);
        Context().BeginFretEntry(note, true);
        // Each started timer is a pair of id and interval; the lambda picks the entry with id 7.
        const auto started = std::find_if(view->startedTimers.begin(), view->startedTimers.end(),
                                          [](const auto& timer) { return timer.first == 7; });
        // This has to be a fatal check: the interval is read through the iterator below, which
        // must not happen when nothing was found.
        ASSERT_EQ(started != view->startedTimers.end(), c.started) << c.seconds;
        if (c.started) {
            EXPECT_EQ(started->second, 70000u);
        }

        // The timer's expiry ends the entry.
        view->stoppedTimers.clear();
        // The expiry is delivered by a direct call, so the test never waits. It runs for the zero
        // setting as well, where the entry must still end and the timer still be stopped though
        // none was started.
        Context().OnTimer(IScoreContextView::kTimerFretEntry);
        EXPECT_EQ(Context().GetFretNote(), nullptr);
        EXPECT_EQ(note->GetEditing(), CTabulatureNoteChunk::kNotEditing);
        EXPECT_NE(std::find(view->stoppedTimers.begin(), view->stoppedTimers.end(), 7u), view->stoppedTimers.end());
    }
}

TEST_F(ScoreContextKeysTest, AnEntryOnAnotherNoteEndsThePreviousOne)
{
    Open();
    CTabulatureNoteChunk* first = TabNote(1);
    CTabulatureNoteChunk* second = TabNote(2);
    ASSERT_NE(second, nullptr);
    Context().BeginFretEntry(first, true);
    Context().BeginFretEntry(second, true);
    EXPECT_EQ(first->GetEditing(), CTabulatureNoteChunk::kNotEditing);
    EXPECT_EQ(Context().GetFretNote(), second);
    // The digit has to reach the second note only: its fret goes from 2 to 8 while the first keeps
    // 1.
    Key(Qt::Key_8);
    EXPECT_EQ(first->GetFret(), 1);
    EXPECT_EQ(second->GetFret(), 8);
}

TEST_F(ScoreContextKeysTest, AFretEntryWhoseNoteWasUndoneEnds)
{
    Open();
    CMeasure* measure = part->GetSystemManager()->GetSystem(0)->GetMeasure(1);
    // Event, stem and note are recorded as a single step, so the one Undo below takes away the
    // note together with everything it hangs on.
    recorder.Begin(44007);
    CVerticalEventChunk* event = CVerticalEventChunk::Insert(recorder, *measure, 0x7000);
    ASSERT_NE(event, nullptr);
    auto* stem = dynamic_cast<CTabulatureStemChunk*>(CTabulatureStemChunk::Insert(&recorder, *event, 0, 4));
    ASSERT_NE(stem, nullptr);
    CTabulatureNoteChunk* note = CTabulatureNoteChunk::Insert(recorder, *stem, 2);
    recorder.End();
    ASSERT_NE(note, nullptr);
    Context().BeginFretEntry(note, true);

    // The entry is still open on the note when its insertion is undone. The state is checked only
    // after the next key, so the test holds whether the undo or the key ends the entry.
    history.Undo();
    view->passedKeys.clear();
    Key(Qt::Key_5);
    EXPECT_EQ(Context().GetFretNote(), nullptr);
    EXPECT_EQ(view->passedKeys.size(), 1u) << "no entry takes the digit";
}

// ---- lyrics ----

TEST_F(ScoreContextKeysTest, ASeparatorStoresTheSyllableAndMovesToTheNextNote)
{
    struct Case {
        const char* name;
        const char* typed;
        const char* stored;
        char separator;
        // Where the editor goes: the event so many notes on.
        int movesBy;
        // The syllable "_" under the next note.
        bool extension;
    };
    // A typed separator closes the syllable and is stored beside it, not in its text. Typed into
    // an empty syllable, a hyphen or underscore becomes the text as well. After "la_" the next
    // note receives the extension "_", so the editor goes on to the second note; an underscore
    // typed first moves it by just one.
    const Case cases[] = {
        { "Space", "la ", "la", ' ', 1, false },
        { "a hyphen", "la-", "la", '-', 1, false },
        { "an underscore", "la_", "la", '_', 2, true },
        { "a hyphen typed first", "-", "-", '-', 1, false },
        { "an underscore typed first", "_", "_", '_', 1, false },
    };
    Open();
    const std::vector<CVerticalEventChunk*> events = EventsOf(*Row(0, 0));
    ASSERT_GE(events.size(), 8u);
    int at = 0;
    for (const Case& c : cases) {
        OpenLyric(events[at], kKeysFirstVerse);
        const int undone = history.GetUndoCount();
        Type(c.typed);
        // Lyric 0 is the verse that the kind kKeysFirstVerse stands for.
        const CLyricSyllable stored = events[at]->GetLyric(0);
        EXPECT_EQ(TextOf(stored), c.stored) << c.name;
        EXPECT_EQ(stored.separator, c.separator) << c.name;
        if (c.extension) {
            EXPECT_EQ(TextOf(events[at + 1]->GetLyric(0)), "_") << c.name;
            EXPECT_EQ(events[at + 1]->GetLyric(0).separator, '_') << c.name;
        }
        EXPECT_EQ(EditedEvent(), events[at + c.movesBy]) << c.name;
        EXPECT_EQ(Context().GetTextKind(), kKeysFirstVerse) << c.name;
        // GetEditedVerse() gives the verse index being edited, or -1 for none, so the mark must
        // have left the old note and arrived at the new one.
        EXPECT_EQ(events[at + c.movesBy]->GetEditedVerse(), 0) << c.name;
        EXPECT_EQ(events[at]->GetEditedVerse(), -1) << c.name;
        // One step even for "la_", which changes the syllables of two notes.
        ASSERT_EQ(history.GetUndoCount(), undone + 1) << c.name << ": one step";
        EXPECT_EQ(LastStepName(), kKeysSetLyric) << c.name;
        // Commits the editor the separator opened on the following note, so that the next case
        // starts with its own.
        Context().CommitText(false);
        // Moves past the note the editor ended on, so every case starts on an untouched one: the
        // starting indexes are 0, 2, 4, 7 and 9.
        at += c.movesBy + 1;
    }
}

TEST_F(ScoreContextKeysTest, TabMovesOnWithoutStoringAnUntouchedSyllable)
{
    Open();
    const std::vector<CVerticalEventChunk*> events = EventsOf(*Row(0, 0));
    // The hyphen makes an unwanted store visible: had Tab written the syllable back the way Space
    // does, the separator would be a blank.
    SetSyllable(*events[0], 0, "do", '-');
    OpenLyric(events[0], kKeysFirstVerse);
    const int undone = history.GetUndoCount();
    Key(Qt::Key_Tab);
    EXPECT_EQ(EditedEvent(), events[1]);
    EXPECT_EQ(TextOf(events[0]->GetLyric(0)), "do");
    EXPECT_EQ(events[0]->GetLyric(0).separator, '-');
    EXPECT_EQ(history.GetUndoCount(), undone);
}

TEST_F(ScoreContextKeysTest, UpAndDownMoveOverTheTenVerses)
{
    struct Case {
        int kind;
        Qt::Key key;
        int expected;
    };
    // The last two cases are the limits: Down on the last verse and Up on the first leave the kind
    // as it is.
    const Case cases[] = {
        { kKeysFirstVerse + 4, Qt::Key_Up, kKeysFirstVerse + 3 },
        { kKeysFirstVerse + 4, Qt::Key_Down, kKeysFirstVerse + 5 },
        { ScoreContext::kTextLastVerse, Qt::Key_Down, ScoreContext::kTextLastVerse },
        { kKeysFirstVerse, Qt::Key_Up, kKeysFirstVerse },
    };
    Open();
    CVerticalEventChunk* event = EventsOf(*Row(0, 0))[2];
    for (const Case& c : cases) {
        OpenLyric(event, c.kind);
        view->passedKeys.clear();
        Key(c.key);
        EXPECT_EQ(Context().GetTextKind(), c.expected) << c.kind << " " << c.key;
        EXPECT_EQ(EditedEvent(), event) << c.kind;
        // The kind minus the first verse's kind is the event's verse index, so a move from
        // kKeysFirstVerse + 4 up must show 3 here.
        EXPECT_EQ(event->GetEditedVerse(), c.expected - kKeysFirstVerse) << c.kind;
        EXPECT_TRUE(view->passedKeys.empty()) << c.kind << ": consumed even when nothing moves";
        Context().CommitText(false);
    }
}

TEST_F(ScoreContextKeysTest, ShiftEnterInsertsAVerseWhileFewerThanTen)
{
    struct Case {
        int verses;
        bool inserted;
    };
    Open();
    const std::vector<CVerticalEventChunk*> events = EventsOf(*Row(0, 0));
    // With two verses, "one" and "two", a blank one is put in between and "two" moves from index 1
    // to 2. With ten there is no room, so the syllables stay and only the editor moves. The second
    // case overwrites all verses the first one left behind.
    for (const Case c : { Case{ 2, true }, Case{ 10, false } }) {
        for (CVerticalEventChunk* event : events) {
            for (int verse = 0; verse < c.verses; ++verse)
                SetSyllable(*event, verse, verse == 0 ? "one" : "two");
        }
        // Confirms that the row itself counts the verses just set, before the key acts on them.
        ASSERT_EQ(Row(0, 0)->GetLyricLineCount(), c.verses);
        OpenLyric(events[3], kKeysFirstVerse);
        Key(Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(EditedEvent(), events[0]) << c.verses << ": back to the row's first note";
        EXPECT_EQ(Context().GetTextKind(), kKeysFirstVerse + 1) << c.verses;
        EXPECT_EQ(static_cast<int>(events[3]->GetLyrics().size()), c.inserted ? c.verses + 1 : c.verses);
        EXPECT_EQ(TextOf(events[3]->GetLyric(1)), c.inserted ? "" : "two") << c.verses;
        // Index 2 reads "two" in both cases for different reasons: after an insertion it is the
        // old verse 1 moved down, otherwise it is verse 2 as it was set.
        EXPECT_EQ(TextOf(events[3]->GetLyric(2)), c.inserted ? "two" : "two") << c.verses;
        Context().CommitText(false);
    }
}

TEST_F(ScoreContextKeysTest, BackspaceAtTheStartJoinsThePreviousSyllable)
{
    Open();
    const std::vector<CVerticalEventChunk*> events = EventsOf(*Row(0, 0));
    SetSyllable(*events[0], 0, "Hel", '-');
    SetSyllable(*events[1], 0, "lo");
    OpenLyric(events[1], kKeysFirstVerse);
    // Backspace reaches the previous note only from the start of the syllable, so the caret
    // position is a precondition here.
    ASSERT_TRUE(Context().GetTextEditor()->IsAtStart());
    const int undone = history.GetUndoCount();
    Key(Qt::Key_Backspace);
    // Joining changes the previous syllable's separator from a hyphen to a blank. Its text stays
    // "Hel", and the editor goes to the end of it.
    EXPECT_EQ(events[0]->GetLyric(0).separator, ' ');
    EXPECT_EQ(TextOf(events[0]->GetLyric(0)), "Hel");
    EXPECT_EQ(EditedEvent(), events[0]);
    EXPECT_TRUE(Context().GetTextEditor()->IsAtEnd());
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(LastStepName(), kKeysSetLyric);
}

TEST_F(ScoreContextKeysTest, BackspaceOnTheRowsFirstNoteRemovesAVerseNoNoteKeeps)
{
    Open();
    const std::vector<CVerticalEventChunk*> events = EventsOf(*Row(0, 0));
    SetSyllable(*events[0], 0, "a");
    // Only verses 0 and 2 get text, so verse 1, opened below, is empty on every note and can be
    // removed. "third" then moves from index 2 to 1.
    SetSyllable(*events[4], 2, "third");
    OpenLyric(events[0], kKeysFirstVerse + 1);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Context().GetTextEditor(), nullptr) << "no note before the part's first";
    EXPECT_EQ(TextOf(events[4]->GetLyric(1)), "third") << "the verse below moved up";
    EXPECT_EQ(TextOf(events[0]->GetLyric(0)), "a");

    // A verse that some note keeps stays.
    OpenLyric(events[0], kKeysFirstVerse + 1);
    // Verse 1 now holds "third" on the fifth note, so the same key in the same place must leave it
    // alone.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(TextOf(events[4]->GetLyric(1)), "third");
}

TEST_F(ScoreContextKeysTest, LeftAndRightAtTheEndsMoveToTheNeighbours)
{
    Open();
    const std::vector<CVerticalEventChunk*> events = EventsOf(*Row(0, 0));
    SetSyllable(*events[2], 0, "mi");
    // This note has no syllable, so the caret is at its start and end at once and a single Left
    // leaves it.
    OpenLyric(events[3], kKeysFirstVerse);
    Key(Qt::Key_Left);
    EXPECT_EQ(EditedEvent(), events[2]);
    EXPECT_TRUE(Context().GetTextEditor()->IsAtEnd());
    // The caret was at the end of "mi", so this press only moves it between the two letters.
    Key(Qt::Key_Left);
    EXPECT_EQ(EditedEvent(), events[2]) << "inside the syllable the caret moves";
    // Right moves on only from the end of the syllable, so the caret is put back there first.
    Key(Qt::Key_End);
    Key(Qt::Key_Right);
    EXPECT_EQ(EditedEvent(), events[3]);
}

TEST_F(ScoreContextKeysTest, TheLastNoteOfAPageMovesTheEditorOntoTheNextPage)
{
    Open(kKeysTwoPageMeasures);
    ASSERT_GE(part->GetPageCount(), 2);
    CENFPage* first = part->GetPage(0);
    CENFPage* second = part->GetPage(1);
    // The second page was never drawn: its rows have no boxes yet.
    for (int line = 0; line < second->GetSystemCount(); ++line)
        second->GetSystem(line)->ResetStaffRows();
    const std::vector<CVerticalEventChunk*> last = EventsOf(*first->GetSystem(first->GetSystemCount() - 1)->GetRow(0));
    const std::vector<CVerticalEventChunk*> next = EventsOf(*second->GetSystem(0)->GetRow(0));
    // Open() painted every page, and the loop above dropped this page's boxes again. An editor
    // needs a box, so reaching this note further down shows that the move itself gets the row its
    // boxes.
    ASSERT_EQ(next.front()->FindBox(nullptr), nullptr);

    OpenLyric(last.back(), kKeysFirstVerse);
    Type("end ");
    EXPECT_EQ(TextOf(last.back()->GetLyric(0)), "end");
    EXPECT_EQ(EditedEvent(), next.front());
    // The context's current page has to follow the editor, not stay on the page where typing
    // began.
    EXPECT_EQ(Context().GetPage(), second);
}

TEST_F(ScoreContextKeysTest, TheLastNoteOfTheStaffLeavesTheEditorClosed)
{
    Open();
    // The second line is the last one of the ten measures, so its last note has no successor for
    // the editor to go to.
    const std::vector<CVerticalEventChunk*> events = EventsOf(*Row(1, 0));
    OpenLyric(events.back(), kKeysFirstVerse);
    Type("fin ");
    EXPECT_EQ(TextOf(events.back()->GetLyric(0)), "fin");
    EXPECT_EQ(Context().GetTextEditor(), nullptr);
    EXPECT_EQ(Context().GetTextKind(), ScoreContext::kTextNone);
}

TEST_F(ScoreContextKeysTest, PastedTextGoesIntoTheOpenEditor)
{
    Open();
    QGuiApplication::clipboard()->setText(QStringLiteral("Fine"));
    // With no editor open, pasting must not open one.
    Context().PasteText();
    EXPECT_EQ(Context().GetTextEditor(), nullptr) << "nothing to paste into";

    const std::vector<CVerticalEventChunk*> events = EventsOf(*Row(0, 0));
    OpenLyric(events[0], kKeysFirstVerse);
    Context().PasteText();
    // Space stores the pasted syllable, just as it does a typed one.
    Key(Qt::Key_Space);
    // The clipboard is shared with the whole application, so the text is removed once it has been
    // used.
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(TextOf(events[0]->GetLyric(0)), "Fine");
}

// ---- texts ----

TEST_F(ScoreContextKeysTest, ANewTextIsInsertedInTheMeasureUnderTheEditor)
{
    struct Case {
        int kind;
        UINT step;
        int style;
    };
    Open();
    CENFStaff* row = Row(0, 0);
    CMeasure* measure = row->GetMeasures()[1];
    CScoreDrawContext& dc = Context().GetDrawContext();
    // The draw context works out heights relative to its current row, so the row has to be set
    // before StepToY is asked for a point.
    dc.SetStaffRow(row);
    // Halfway into the row's second measure, above the staff.
    const int x = static_cast<int>((row->GetLeftX() + measure->GetDrawnX() + measure->GetWidth() / 2) * 2.0 / 100);
    const CPoint at(x, dc.StepToY(0x8010 | CScoreDrawContext::kRowSelf));
    for (const Case c : { Case{ ScoreContext::kTextNew, kKeysInsertText, 0 },
                          Case{ ScoreContext::kTextNewRehearsal, kKeysInsertRehearsal, CRehearsalChunk::kStyle } }) {
        const std::size_t chunksBefore = measure->GetChunks().size();
        Context().OpenNewTextEditor(at, c.kind);
        EXPECT_EQ(Context().GetTextKind(), c.kind);
        EXPECT_EQ(Context().GetTextEditor()->GetText().GetStyle(), c.style);
        Type("Coda");
        // Taken after typing, so what is measured is the commit alone: Escape keeps the text and
        // records it as one step.
        const int undone = history.GetUndoCount();
        Key(Qt::Key_Escape);
        EXPECT_EQ(Context().GetTextEditor(), nullptr);
        ASSERT_EQ(history.GetUndoCount(), undone + 1) << c.kind;
        EXPECT_EQ(LastStepName(), c.step);
        ASSERT_EQ(measure->GetChunks().size(), chunksBefore + 1);
        CTextChunk* text = nullptr;
        for (CScoreObject* object : measure->GetChunks()) {
            auto* candidate = dynamic_cast<CTextChunk*>(object);
            // The two tests differ exactly when the chunk is of the wanted kind: a plain text for
            // kTextNew, a rehearsal mark for the other. The second round needs this, since the
            // measure then holds the text of the first round too, and a rehearsal mark also passes
            // the cast to CTextChunk.
            if (candidate != nullptr && (c.kind == ScoreContext::kTextNew) != (dynamic_cast<CRehearsalChunk*>(object) != nullptr))
                text = candidate;
        }
        ASSERT_NE(text, nullptr) << c.kind;
        EXPECT_EQ(Ucs4ToUtf8(text->GetText().GetLine(0)), "Coda");
        EXPECT_EQ(text->GetStyle(), c.style);
        // Only the staff selector bits of the pitch are compared; the rest holds the height, which
        // depends on the point clicked.
        EXPECT_EQ(text->GetPitch() & CMeasureSimplePosChunk::kStaffSelectorMask, CMeasureSimplePosChunk::kOwnStaff);
        // The click was in the middle of the measure, so the position must lie strictly inside the
        // bounds and not at the measure's start.
        EXPECT_GT(text->GetPosition(), 0);
        EXPECT_LT(text->GetPosition(), 0x8000);
        EXPECT_TRUE(measure->IsVisible());
    }
}

TEST_F(ScoreContextKeysTest, ANewTextOutsideEveryMeasureRecordsNothing)
{
    Open();
    CENFStaff* row = Row(0, 0);
    CScoreDrawContext& dc = Context().GetDrawContext();
    dc.SetStaffRow(row);
    // Left of the row, in the page's margin.
    const CPoint at(static_cast<int>((row->GetLeftX() - 300) * 2.0 / 100), dc.StepToY(0x8004 | CScoreDrawContext::kRowSelf));
    // 300 units left of the row is 6 pixels at this scale (300 * 2.0 / 100). The editor takes
    // typing even there; that no measure lies under it only matters at the commit.
    Context().OpenNewTextEditor(at, ScoreContext::kTextNew);
    Type("Lost");
    const int undone = history.GetUndoCount();
    // The commit closes the editor and drops the text, since there is no measure to insert it in,
    // so no empty step may appear in the history.
    Context().CommitText(true);
    EXPECT_EQ(history.GetUndoCount(), undone);
    EXPECT_EQ(Context().GetTextEditor(), nullptr);
}

TEST_F(ScoreContextKeysTest, AnEmptiedTextIsDeletedInOneStep)
{
    Open();
    CMeasure* measure = Row(0, 0)->GetMeasures()[0];
    // Created and filled without history, so the Undo at the end can revert nothing but the
    // deletion.
    CTextChunk* text = CreateText(direct, *measure, 0x2000);
    ASSERT_NE(text, nullptr);
    text->SetTextDirect(CTextData(U"ab", 0));
    text->SetPitchDirect(CTextChunk::kDefaultPitch);
    // The id is kept because the text is looked up by it after the deletion and again after the
    // undo, without relying on the old pointer.
    const DWORD id = text->GetId();
    // The text was added after Open() had painted the pages. It gets a box only once the part is
    // laid out again, the context refreshed and the pages repainted, in this order.
    part->Relayout();
    Context().RefreshIfStale();
    view->PaintAllPages();
    CChunkBox* box = text->FindBox(nullptr);
    ASSERT_NE(box, nullptr);

    CScoreDrawContext& dc = Context().GetDrawContext();
    dc.SetStaffRow(box->GetRow());
    // Two pixels right of and below the text's anchor, so that the point falls on the text and not
    // on its edge.
    const CPoint inside(static_cast<int>((box->GetRow()->GetLeftX() + box->GetAnchor()) * 2.0 / 100) + 2,
                        dc.PositionToY(text->GetPitch()) + 2);
    EXPECT_TRUE(Context().OpenTextEditorOnChunk(inside, box, ScoreContext::kTextExisting));
    EXPECT_TRUE(text->IsEditing());
    // From the end, two Backspaces empty the two-letter text.
    Key(Qt::Key_End);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    const int undone = history.GetUndoCount();
    Key(Qt::Key_Escape);
    EXPECT_EQ(measure->FindChunk(id), nullptr);
    ASSERT_EQ(history.GetUndoCount(), undone + 1);

    history.Undo();
    // Looked up again by id: the undo has to bring back the chunk under its old id, with its text
    // and without the editing state it had when it was deleted.
    auto* restored = dynamic_cast<CTextChunk*>(measure->FindChunk(id));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(Ucs4ToUtf8(restored->GetText().GetLine(0)), "ab");
    EXPECT_FALSE(restored->IsEditing());
}

} // namespace
} // namespace ov
