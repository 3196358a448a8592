// The properties click: each kind opens its dialog through the seam with
// its presets; OK records the result as one undo step and remembers what
// the dialog asks; Cancel records and remembers nothing. The staff marker
// opens the staff dialog, a multi-measure rest its count.

#include "Score/Pagging/ScoreContextEditFixture.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/PageLayout/Pages/StaffPositionRecord.h"
#include "Score/Pagging/ScopedAppOptions.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Dynamics/RelativeDynamicChunkData.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <functional>
#include <memory>
#include <string>

namespace ov {
namespace {

using test::ScopedAppOptions;
using test::ScoreContextEditFixture;

// Drives the properties click with scripted dialogs in place of real ones. A test inserts or finds
// a chunk, switches the palette to properties mode and hands the chunk's box, or a point on the
// page, to the context. The context fills a request; the script keeps a copy as the preset,
// applies the test's edit and answers OK or Cancel. The test then compares the preset, the chunk,
// the undo history, the settings and often the saved bytes after an undo. Scripts keep their edit
// and answer between clicks until a test replaces them.
constexpr UINT kPropertiesStep = 44164;
constexpr UINT kToolPianoDynamic = 16510;
constexpr UINT kToolThreeFlats = 16492;
constexpr UINT kToolLargo = 16518;
constexpr UINT kToolLarghetto = 16519;
constexpr UINT kToolDecrescendoHairpin = 16505;

// One dialog of the seam: how often it opened, what it was preset with,
// what the user changes and whether OK ends it.
template <typename Request>
struct SDialogScript {
    int opened = 0;
    // Value-initialized, so that the plain int of the multi-rest script starts at 0 too.
    Request preset{};
    std::function<void(Request&)> edit;
    bool ok = true;

    // The copy is taken before the edit, so preset shows what the context offered and not what the
    // user made of it. The edit works on the caller's request even when ok is false; a cancelled
    // dialog thus hands back changed fields, which the caller has to ignore.
    bool Run(Request& request)
    {
        ++opened;
        preset = request;
        if (edit)
            edit(request);
        return ok;
    }
};

// Gives the dialogs of the properties click one script apiece, so a test can set and count them
// independently. Dynamics, tempo words, hairpins and slurs share the range script, and its counter
// and preset cover them together.
class ScriptedPropertyDialogs : public test::ScriptedEditDialogs {
public:
    bool RangeProperties(CWnd*, SRangePropertiesRequest& request) override { return range.Run(request); }
    bool KeySignature(CWnd*, SKeySignatureRequest& request) override { return key.Run(request); }
    bool Tuplet(CWnd*, STupletRequest& request) override { return tuplet.Run(request); }
    bool Stem(CWnd*, SStemRequest& request) override { return stem.Run(request); }
    bool Barline(CWnd*, SBarlineRequest& request) override { return barline.Run(request); }
    bool MultiRest(CWnd*, int& count) override { return multiRest.Run(count); }
    // Returns a code and not a bool because there are more than two ways out: besides OK and
    // Cancel there is kStaffSpacingResult. The request is recorded but not edited.
    int StaffProperties(CWnd*, SStaffPropertiesRequest& request) override
    {
        ++staffOpened;
        staffPreset = request;
        return staffResult;
    }

    SDialogScript<SRangePropertiesRequest> range;
    SDialogScript<SKeySignatureRequest> key;
    SDialogScript<STupletRequest> tuplet;
    SDialogScript<SStemRequest> stem;
    SDialogScript<SBarlineRequest> barline;
    SDialogScript<int> multiRest;
    int staffOpened = 0;
    SStaffPropertiesRequest staffPreset;
    // Cancel until a test asks for another way out.
    int staffResult = IDCANCEL;
};

class ScoreContextPropertiesTest : public ScoreContextEditFixture {
protected:
    void SetUp() override
    {
        ScoreContextEditFixture::SetUp();
        // The context gets the address of a fixture member, so what a test changes in the scripts
        // later counts from the next click on.
        Context().SetDialogs(&scripted);
    }

    void InsertMode() { GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert); }
    void PropertiesMode()
    {
        // Tools go first, then the mode, then the repaint: boxes and staff markers are looked up
        // by their painted rectangles, and the markers are drawn in this mode.
        GetPaletteManager().ClearTools(true);
        GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeProperties);
        view->PaintAllPages();
    }

    // A click with a tool in Insert mode.
    void InsertWith(UINT tool, CPoint point)
    {
        // Tools are cleared before the check so that the given one is alone, and again after the
        // click so that it doesn't act on a later one. The palette stays in Insert mode, so a test
        // calls PropertiesMode once its insertions are done.
        InsertMode();
        GetPaletteManager().ClearTools(true);
        Check(tool);
        Click(point);
        GetPaletteManager().ClearTools(true);
    }

    // The box of the row whose chunk is the object, or a span piece of it.
    static CChunkBox* BoxOf(CENFStaff* row, const CScoreObject& object)
    {
        CChunkBoxPool& pool = row->GetBoxPool();
        // Barline boxes are kept in a list of their own, so both lists are searched.
        for (const std::vector<int>* list : { &row->GetChunkBoxes(), &row->GetBarlineBoxes() }) {
            for (const int index : *list) {
                CChunkBox* box = pool.FindRecord(index);
                CChunk* chunk = box != nullptr ? box->GetChunk() : nullptr;
                // A span such as a slur has no box itself; its pieces have, and they point back to
                // the span data. The first piece found in the row stands for the whole span.
                const auto* piece = dynamic_cast<const CLongChunk*>(chunk);
                if (chunk == &object || (piece != nullptr && piece->GetSpanData() == &object))
                    return box;
            }
        }
        return nullptr;
    }

    // The properties click on the object's box in the row, handed to the
    // context with the box current; whether it was taken.
    bool ClickProperties(CENFStaff* row, const CScoreObject& object)
    {
        CChunkBox* box = BoxOf(row, object);
        // ASSERT_NE can't be used in a function that returns a value, so the failure is recorded
        // here and the early return keeps the null box from being used.
        EXPECT_NE(box, nullptr);
        if (box == nullptr)
            return false;
        Context().SetCurrentBox(box);
        // The click lies in the middle of the box, from the rectangle of the last layout or paint;
        // after a change or an undo a test repaints before it clicks again.
        const CRect& rect = box->GetRect();
        return Context().ShowProperties({ 0, 0, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, 0 });
    }

    template <typename Chunk>
    static std::vector<Chunk*> ChunksIn(const CMeasure& measure)
    {
        std::vector<Chunk*> chunks;
        for (CScoreObject* object : measure.GetChunks()) {
            // The cast is the filter: chunks of other types are left out, and the order of the
            // measure is kept.
            if (auto* chunk = dynamic_cast<Chunk*>(object))
                chunks.push_back(chunk);
        }
        return chunks;
    }

    template <typename Span>
    static Span* FirstSpan(const CStaff& staff, DWORD kind)
    {
        for (CScoreObject* object : staff.GetSpanData()) {
            // The kind decides which span is taken and the cast only converts it, so a kind that
            // doesn't belong to Span gives null, as does a staff without such a span.
            if (object->GetKind() == kind)
                return dynamic_cast<Span*>(object);
        }
        return nullptr;
    }

    // A piano dynamic in the first measure with its hidden partner in the
    // lower staff.
    CDynaSymbolChunk* InsertPiano()
    {
        InsertWith(kToolPianoDynamic, At(XIn(0, 900), 0x7FF8 | kOwn));
        // Null when the click inserted nothing, so callers assert on the result before they use
        // it.
        const auto symbols = ChunksIn<CDynaSymbolChunk>(*Measure(0));
        return symbols.empty() ? nullptr : symbols.front();
    }

    CDynaSymbolChunk* PartnerOf(const CDynaSymbolChunk& symbol) const
    {
        // The partner is looked for in the first measure of the lower row by equal type; the
        // symbol itself is skipped, so it can't be returned as its own partner.
        const auto symbols = ChunksIn<CDynaSymbolChunk>(*Row(0, 1)->GetMeasures().front());
        for (CDynaSymbolChunk* candidate : symbols) {
            if (candidate != &symbol && candidate->GetType() == symbol.GetType())
                return candidate;
        }
        return nullptr;
    }

    ScriptedPropertyDialogs scripted;
};

// Seven kinds of object are clicked with five dialogs that all answer Cancel. After each click one
// dialog more has opened, while the undo count and the saved bytes are as before.
TEST_F(ScoreContextPropertiesTest, CancelInEveryDialogRecordsAndRemembersNothing)
{
    // The insertions come before PropertiesMode because InsertWith leaves the palette in Insert
    // mode.
    CDynaSymbolChunk* symbol = InsertPiano();
    ASSERT_NE(symbol, nullptr);
    InsertWith(kToolThreeFlats, At(XIn(0, 50), 0x8004 | kOwn));
    CKeySignatureChunk* key = Measure(0)->GetKeySignature();
    ASSERT_NE(key, nullptr);
    PropertiesMode();
    CStaff* upper = Measure(0)->GetStaff();
    CStaff* lower = Row(0, 1)->GetStaff();
    auto* slur = FirstSpan<CSlurChunkData>(*upper, MakeKind("slu-"));
    auto* hairpin = FirstSpan<CRelativeDynamicChunkData>(*upper, MakeKind("dyn-"));
    auto* tuplet = FirstSpan<CTupletChunkData>(*lower, MakeKind("tup-"));
    ASSERT_NE(slur, nullptr);
    ASSERT_NE(hairpin, nullptr);
    ASSERT_NE(tuplet, nullptr);
    const CStemChunk* stem = nullptr;
    // The loop runs to the end, so the last stem of voice 0 in the measure is the one clicked,
    // through its first note.
    for (CVerticalEventChunk* event : EventsOf(*Measure(0))) {
        if (auto* candidate = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(0)))
            stem = candidate;
    }
    ASSERT_NE(stem, nullptr);
    ASSERT_GT(stem->GetNoteCount(), 0);
    CBarlineChunk* barline = Measure(0)->GetSystem()->GetRightBarline();
    ASSERT_NE(barline, nullptr);

    struct Case {
        const char* name;
        CENFStaff* row;
        const CScoreObject* object;
        // A function and not a number, since the counter has to be read before and after the
        // click. Dynamic, slur and hairpin read the same counter, hence the comparison with before
        // + 1.
        std::function<int()> opened;
    };
    const Case cases[] = {
        { "dynamic", Row(0, 0), symbol, [&] { return scripted.range.opened; } },
        { "slur", Row(0, 0), slur, [&] { return scripted.range.opened; } },
        { "hairpin", Row(0, 0), hairpin, [&] { return scripted.range.opened; } },
        { "tuplet", Row(0, 1), tuplet, [&] { return scripted.tuplet.opened; } },
        { "key", Row(0, 0), key, [&] { return scripted.key.opened; } },
        { "note", Row(0, 0), stem->GetNote(0), [&] { return scripted.stem.opened; } },
        { "barline", Row(0, 0), barline, [&] { return scripted.barline.opened; } },
    };
    scripted.range.ok = scripted.tuplet.ok = scripted.key.ok = scripted.stem.ok = scripted.barline.ok = false;
    // The script still changes the request before it cancels: 99 and the remember switch are in it
    // when the dialog returns, so a caller that ignored the answer would show up in the settings
    // or the saved bytes.
    scripted.range.edit = [](SRangePropertiesRequest& request) {
        request.start = 99;
        request.remember = true;
    };
    // ScopedAppOptions has already opened the option set, so 1036 becomes an option; 1027 follows
    // the switch to the value set. The object must live until the last look at the settings.
    ScopedAppOptions options([](IPropertiesOwner& settings) {
        settings.DefineInt(1036, false, 60);
        settings.BeginValueDefinitions(false);
        settings.DefineInt(1027, false, 25);
    });
    // Taken after the insertions, which change the score and the history themselves.
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undone = history.GetUndoCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = c.opened();
        EXPECT_TRUE(ClickProperties(c.row, *c.object));
        EXPECT_EQ(c.opened(), before + 1);
        EXPECT_EQ(history.GetUndoCount(), undone);
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
    }
    // Neither setting took over the 99 that the edit asked to remember.
    EXPECT_EQ(GetAppPropertiesOwner()->GetOptionInt(1036), 60);
    EXPECT_EQ(GetAppPropertiesOwner()->GetInt(1027), 25);
}

TEST_F(ScoreContextPropertiesTest, ADecrescendoShowsItsLevelsInPercentAndRecordsThemInTenths)
{
    // The band that draws the hairpin runs from the first to the last stem of voice 0, so two
    // stems are needed.
    std::vector<CStemChunk*> stems;
    for (CVerticalEventChunk* event : EventsOf(*Measure(0))) {
        if (auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(0)))
            stems.push_back(stem);
    }
    ASSERT_GE(stems.size(), 2u);
    InsertMode();
    Check(kToolDecrescendoHairpin);
    const CChunkBox* first = stems.front()->FindBox(Row(0, 0));
    const CChunkBox* last = stems.back()->FindBox(Row(0, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    const CENFStaff* row = Row(0, 0);
    // The band starts four units left of the first box and four steps beyond the top step, and
    // ends as far past the last box and the bottom step, so both stems lie inside.
    Band(At(first->GetRect().left - 4, (row->GetTopStep() + 4) | kOwn),
         At(last->GetRect().right + 4, (row->GetBottomStep() - 4) | kOwn));
    CRelativeDynamicChunkData* decrescendo = nullptr;
    // The staff already has a span of this kind with subtype 1, which FirstSpan could return; the
    // subtype 2 picks out the new one.
    for (CScoreObject* object : Measure(0)->GetStaff()->GetSpanData()) {
        auto* span = dynamic_cast<CRelativeDynamicChunkData*>(object);
        if (span != nullptr && span->GetKind() == MakeKind("dyn-") && span->GetSubType() == 2)
            decrescendo = span;
    }
    ASSERT_NE(decrescendo, nullptr);
    PropertiesMode();

    // Cancel lets the presets be looked at while the levels stay as inserted.
    scripted.range.ok = false;
    ASSERT_TRUE(ClickProperties(Row(0, 0), *decrescendo));
    // A reference into the script: the next click overwrites what it shows, so these checks have
    // to come before it.
    const SRangePropertiesRequest& preset = scripted.range.preset;
    EXPECT_EQ(preset.titleId, 61450u);
    EXPECT_EQ(preset.applyTextId, 61447u);
    EXPECT_EQ(preset.startLabelId, 61448u);
    EXPECT_EQ(preset.endLabelId, 61449u);
    EXPECT_EQ(preset.minimum, 10);
    EXPECT_EQ(preset.maximum, 200);
    EXPECT_EQ(preset.builtInStart, 130);
    EXPECT_EQ(preset.builtInEnd, 70);
    EXPECT_FALSE(preset.nameShown) << "hairpins have no name";
    EXPECT_FALSE(preset.applyToAll);
    // The span stores tenths of a percent and the dialog shows whole percent, hence the division
    // by ten.
    EXPECT_EQ(preset.start, decrescendo->GetBeginPermille() / 10);
    EXPECT_EQ(preset.end, decrescendo->GetEndPermille() / 10);

    // This recorder has no history, so the new levels are a starting point and not a step to undo.
    // 130 and 70 in tenths show as 13 and 7 percent; they are easily mistaken for the built-in 130
    // and 70, which are percent already.
    COperationRecorder direct(&document, nullptr, &document.idCounter);
    decrescendo->SetBeginEndPermille(direct, 130, 70);
    ASSERT_TRUE(ClickProperties(Row(0, 0), *decrescendo));
    EXPECT_EQ(scripted.range.preset.start, 13);
    EXPECT_EQ(scripted.range.preset.end, 7);

    scripted.range.ok = true;
    scripted.range.edit = [](SRangePropertiesRequest& request) {
        request.start = 90;
        request.end = 40;
    };
    // On OK 90 and 40 percent are stored as 900 and 400, in one step. The undo goes back to 130
    // and 70, the levels set directly above, and not to those of the insertion.
    const int undone = history.GetUndoCount();
    ASSERT_TRUE(ClickProperties(Row(0, 0), *decrescendo));
    EXPECT_EQ(decrescendo->GetBeginPermille(), 900);
    EXPECT_EQ(decrescendo->GetEndPermille(), 400);
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44104u);
    history.Undo();
    EXPECT_EQ(decrescendo->GetBeginPermille(), 130);
    EXPECT_EQ(decrescendo->GetEndPermille(), 70);
}

// Three edits of the same tuplet, each undone before the next. A number of 0 or 1 is stored as 1
// with the text "1"; 5 in the space of 4 with the ratio on is stored as 5 and reads "5:4".
TEST_F(ScoreContextPropertiesTest, ATupletNumberBelowTwoStoresOne)
{
    CStaff* lower = Row(0, 1)->GetStaff();
    auto* tuplet = FirstSpan<CTupletChunkData>(*lower, MakeKind("tup-"));
    ASSERT_NE(tuplet, nullptr);
    PropertiesMode();
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    struct Case {
        int number;
        bool ratio;
        int stored;
        const char* text;
    };
    for (const Case& c : { Case{ 1, false, 1, "1" }, Case{ 0, false, 1, "1" }, Case{ 5, true, 5, "5:4" } }) {
        SCOPED_TRACE(c.number);
        // The edit holds a reference to the loop's case, so it is valid for this pass and is
        // replaced at the start of the next.
        scripted.tuplet.edit = [&c](STupletRequest& request) {
            request.number = c.number;
            request.inSpaceOf = 4;
            request.ratio = c.ratio;
        };
        ASSERT_TRUE(ClickProperties(Row(0, 1), *tuplet));
        // The preset is 3 in the space of 2 in every pass, which also shows that the undo of the
        // pass before reached the tuplet.
        EXPECT_EQ(scripted.tuplet.preset.number, 3);
        EXPECT_EQ(scripted.tuplet.preset.inSpaceOf, 2);
        EXPECT_FALSE(scripted.tuplet.preset.ratio);
        EXPECT_EQ(tuplet->GetFirstNumber(), c.stored);
        EXPECT_EQ(tuplet->GetText(), CString(c.text));
        EXPECT_EQ(history.GetCurrent()->GetNameId(), kPropertiesStep);
        history.Undo();
        // The paint brings the boxes in line with the undone tuplet before the next click looks
        // one up.
        view->PaintAllPages();
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
    }
}

// The index behaves as if counted from 7, flats down and sharps up: three flats give 7 - 3 = 4,
// and 9 = 7 + 2 gives two sharps. The range 0 to 14 leaves room for seven of either.
TEST_F(ScoreContextPropertiesTest, ThreeFlatsOpenOnIndexFourAndIndexNineRecordsTwoSharps)
{
    InsertWith(kToolThreeFlats, At(XIn(0, 50), 0x8004 | kOwn));
    CKeySignatureChunk* key = Measure(0)->GetKeySignature();
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->GetCount(), 3);
    PropertiesMode();
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undone = history.GetUndoCount();

    // 15 is the first index past the end. The dialog answers OK here, so it is the index and not a
    // Cancel that keeps the history and the score unchanged.
    scripted.key.edit = [](SKeySignatureRequest& request) { request.index = 15; };
    ASSERT_TRUE(ClickProperties(Row(0, 0), *key));
    EXPECT_EQ(scripted.key.preset.index, 4);
    EXPECT_EQ(history.GetUndoCount(), undone) << "an index outside 0 to 14 records nothing";
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    scripted.key.edit = [](SKeySignatureRequest& request) { request.index = 9; };
    // The key is still three flats, since the first edit recorded nothing; the second click starts
    // from the same state.
    view->PaintAllPages();
    ASSERT_TRUE(ClickProperties(Row(0, 0), *key));
    EXPECT_EQ(key->GetCount(), 2);
    EXPECT_EQ(key->GetAccidentalKind(), CKeySignatureChunk::kSharps);
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kPropertiesStep);
    history.Undo();
    EXPECT_EQ(key->GetCount(), 3);
    EXPECT_EQ(key->GetAccidentalKind(), CKeySignatureChunk::kFlats);
    // The slurs' curves follow the layout: the view lays the part out after
    // an undo.
    part->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextPropertiesTest, ADynamicsVolumeReachesThePianoPartnerUnlessDynamicsKeepToOneStaff)
{
    CDynaSymbolChunk* symbol = InsertPiano();
    ASSERT_NE(symbol, nullptr);
    CDynaSymbolChunk* partner = PartnerOf(*symbol);
    ASSERT_NE(partner, nullptr);
    // Read before any edit: it is what the partner must still have in the case where dynamics keep
    // to one staff.
    const int volume = partner->GetVelocity();
    // The switch 8388 is read from the document's own settings, so the document gets an owner with
    // that one option, which the loop turns off and then on.
    document.settings = std::make_unique<IPropertiesOwner>();
    document.settings->BeginOptionDefinitions(false);
    document.settings->DefineBool(8388, false, false);
    PropertiesMode();
    // The dialog offers apply-to-all switched on and the edit turns it off, so a change of the
    // partner comes from the pairing of the staves and not from apply-to-all.
    scripted.range.edit = [](SRangePropertiesRequest& request) {
        request.start = 100;
        request.applyToAll = false;
    };
    struct Case {
        bool oneStaff;
        int partnerVolume;
    };
    // With the switch off both symbols go to 100; with it on the clicked one goes to 100 and the
    // partner keeps its volume. The undo at the end of a pass resets both.
    for (const Case& c : { Case{ false, 100 }, Case{ true, volume } }) {
        SCOPED_TRACE(c.oneStaff);
        document.settings->SetOptionBool(8388, c.oneStaff);
        view->PaintAllPages();
        const std::vector<BYTE> saved = test::SavedScoreBytes(score);
        ASSERT_TRUE(ClickProperties(Row(0, 0), *symbol));
        EXPECT_EQ(scripted.range.preset.titleId, 61459u);
        EXPECT_EQ(scripted.range.preset.endLabelId, 0u) << "one value";
        EXPECT_EQ(scripted.range.preset.builtInStart, 60);
        EXPECT_TRUE(scripted.range.preset.applyToAll);
        EXPECT_EQ(symbol->GetVelocity(), 100);
        EXPECT_EQ(partner->GetVelocity(), c.partnerVolume);
        // Range dialogs name their undo step by the kind of object: 44109 here, 44104 for a
        // hairpin, 44105 for a slur and 44111 for a tempo word. The key, tuplet, note and
        // multi-rest steps use kPropertiesStep.
        EXPECT_EQ(history.GetCurrent()->GetNameId(), 44109u);
        history.Undo();
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
    }
}

TEST_F(ScoreContextPropertiesTest, ApplyToAllReachesEveryTempoWordOfTheType)
{
    // Two words of one type and one of another, in three columns, so that a change can be told
    // apart by type.
    InsertWith(kToolLargo, At(XIn(0, 900), 0x8010 | kOwn));
    InsertWith(kToolLargo, At(XIn(1, 900), 0x8010 | kOwn));
    InsertWith(kToolLarghetto, At(XIn(2, 900), 0x8010 | kOwn));
    std::vector<CTempoSymbolChunk*> words;
    for (int column = 0; column < 3; ++column) {
        const auto found = ChunksIn<CTempoSymbolChunk>(*Measure(column));
        ASSERT_EQ(found.size(), 1u);
        words.push_back(found.front());
    }
    const int otherTempo = words[2]->GetTempoValue();
    PropertiesMode();
    // The edit leaves applyToAll as it came, so the second Largo changes because the dialog offers
    // the switch turned on. A preset with it off would fail the check of words[1].
    scripted.range.edit = [](SRangePropertiesRequest& request) {
        request.start = 150;
        request.isDefault = false;
    };
    ASSERT_TRUE(ClickProperties(Row(0, 0), *words[0]));
    EXPECT_EQ(scripted.range.preset.titleId, 61456u);
    EXPECT_EQ(scripted.range.preset.defaultStateLabelId, 63508u);
    EXPECT_EQ(scripted.range.preset.builtInStart, 30) << "type 1 x 30";
    EXPECT_EQ(words[0]->GetTempoValue(), 150);
    EXPECT_EQ(words[1]->GetTempoValue(), 150);
    EXPECT_EQ(words[2]->GetTempoValue(), otherTempo);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44111u);
}

// Three clicks share one settings owner: the first remembers 80 and 140, the second resets them to
// 70 and 130, the third remembers the slur's value. Their order matters, as the second preset must
// show the 80 of the first.
TEST_F(ScoreContextPropertiesTest, RememberStoresTheLevelsAndResetTheBuiltInOnes)
{
    ScopedAppOptions options([](IPropertiesOwner& settings) {
        settings.DefineInt(1028, false, 70);
        settings.DefineInt(1029, false, 130);
        settings.BeginValueDefinitions(false);
        settings.DefineInt(1027, false, 25);
    });
    auto* crescendo = FirstSpan<CRelativeDynamicChunkData>(*Measure(0)->GetStaff(), MakeKind("dyn-"));
    auto* slur = FirstSpan<CSlurChunkData>(*Measure(0)->GetStaff(), MakeKind("slu-"));
    ASSERT_NE(crescendo, nullptr);
    ASSERT_NE(slur, nullptr);
    ASSERT_EQ(crescendo->GetSubType(), 1);
    PropertiesMode();
    IPropertiesOwner& settings = *GetAppPropertiesOwner();

    scripted.range.edit = [](SRangePropertiesRequest& request) {
        request.start = 80;
        request.end = 140;
        request.remember = true;
    };
    // The settings keep percent while the span keeps tenths: 80 goes into option 1028 as it is and
    // becomes 800 in the hairpin.
    ASSERT_TRUE(ClickProperties(Row(0, 0), *crescendo));
    EXPECT_EQ(scripted.range.preset.titleId, 61450u);
    EXPECT_EQ(settings.GetOptionInt(1028), 80);
    EXPECT_EQ(settings.GetOptionInt(1029), 140);
    EXPECT_EQ(crescendo->GetBeginPermille(), 800);

    // This edit sets just the reset switch and leaves the remember switch as offered, so the
    // return to 70 and 130 is due to the reset.
    scripted.range.edit = [](SRangePropertiesRequest& request) { request.reset = true; };
    view->PaintAllPages();
    ASSERT_TRUE(ClickProperties(Row(0, 0), *crescendo));
    EXPECT_EQ(scripted.range.preset.rememberedStart, 80);
    EXPECT_EQ(settings.GetOptionInt(1028), 70);
    EXPECT_EQ(settings.GetOptionInt(1029), 130);

    scripted.range.edit = [](SRangePropertiesRequest& request) {
        request.start = 40;
        request.flag = true;
        request.remember = true;
        request.applyToAll = false;
    };
    view->PaintAllPages();
    ASSERT_TRUE(ClickProperties(Row(0, 0), *slur));
    EXPECT_EQ(scripted.range.preset.titleId, 61480u);
    // One integer carries both parts: 40 in the low seven bits plus 128 for the switch makes 168.
    // The slur itself keeps them apart, as the duration 40 and a flag.
    EXPECT_EQ(settings.GetInt(1027), 40 | 0x80) << "bit 7 the switch";
    EXPECT_EQ(slur->GetExtendDuration(), 40);
    EXPECT_TRUE(slur->IsExtendDurationOff());
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44105u);
}

// One OK changes the head, the value, the dots and several articulation amounts. Each amount has
// its own switches: staccato is remembered but stays on this stem, the accent reaches other stems
// but isn't remembered, and the tenuto is ignored because the stem has none.
TEST_F(ScoreContextPropertiesTest, TheNoteDialogSetsHeadValueAndStemSettingsAndRemembersThem)
{
    ScopedAppOptions options([](IPropertiesOwner& settings) {
        settings.BeginValueDefinitions(false);
        settings.DefineInt(1068, false, 50);
        settings.DefineInt(1065, false, 15);
    });
    std::vector<CStemChunk*> stems;
    for (int column = 0; column < 2; ++column) {
        for (CVerticalEventChunk* event : EventsOf(*Measure(column))) {
            if (auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(0)))
                stems.push_back(stem);
        }
    }
    ASSERT_GE(stems.size(), 2u);
    // The stems come from two columns; the last one serves to see how far an amount spreads.
    CStemChunk* stem = stems.front();
    CStemChunk* other = stems.back();
    ASSERT_EQ(stem->GetDurationCode(), 5) << "an eighth offers its head type";
    auto* head = dynamic_cast<CNoteChunk*>(stem->GetNote(0));
    ASSERT_NE(head, nullptr);
    // A staccato and an accent on the clicked stem: their amounts apply.
    CArticulationSet marks = stem->GetArticulations();
    // The set is a copy of the stem's own marks with two added, and is then applied as a whole.
    marks[CArticulationSet::kStaccato] = 1;
    marks[CArticulationSet::kAccent] = 1;
    stem->ApplyArticulations(marks);
    PropertiesMode();
    // Saved with the staccato and accent already on the stem, so the undo has to come back to a
    // stem that still has them.
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undone = history.GetUndoCount();
    scripted.stem.edit = [](SStemRequest& request) {
        request.headType = 2;
        request.duration = 3;
        request.dots = 1;
        request.articulations[SStemRequest::kStaccato].amount = 70;
        request.articulations[SStemRequest::kStaccato].remember = true;
        request.articulations[SStemRequest::kAccents].amount = 20;
        request.articulations[SStemRequest::kAccents].applyToAll = true;
        request.articulations[SStemRequest::kTenuto].amount = 40;
        request.ornamentAccidentals = { 1, 3 };
    };
    ASSERT_TRUE(ClickProperties(Row(0, 0), *head));
    const SStemRequest& preset = scripted.stem.preset;
    EXPECT_TRUE(preset.hasStem);
    EXPECT_TRUE(preset.hasNote);
    EXPECT_TRUE(preset.articulations[SStemRequest::kStaccato].present);
    EXPECT_TRUE(preset.articulations[SStemRequest::kAccents].present);
    EXPECT_FALSE(preset.articulations[SStemRequest::kTenuto].present);
    // The dialog counts values one lower than the stem's duration code: code 5 is shown as 4, and
    // the chosen 3 is stored as 4.
    EXPECT_EQ(preset.duration, 4);
    EXPECT_EQ(head->GetHeadShape(), 2);
    EXPECT_EQ(stem->GetDurationCode(), 4);
    EXPECT_EQ(stem->GetDots(), 1);
    EXPECT_EQ(stem->GetParam(CStemChunk::kParamStaccatoLength), 70);
    EXPECT_EQ(stem->GetParam(CStemChunk::kParamAccentVelocity), 20);
    EXPECT_EQ(other->GetParam(CStemChunk::kParamAccentVelocity), 20) << "applied to every stem";
    EXPECT_NE(other->GetParam(CStemChunk::kParamStaccatoLength), 70);
    EXPECT_NE(stem->GetParam(CStemChunk::kParamTenutoLength), 40) << "no tenuto on the stem";
    // The choices 1 and 3 are kept in the articulation set as 128 and 8. The cast to BYTE makes
    // the comparison hold even if the element type is signed, where 128 would read as -128.
    EXPECT_EQ(static_cast<BYTE>(stem->GetArticulations()[CArticulationSet::kOrnamentAccidentalAbove]), 128);
    EXPECT_EQ(static_cast<BYTE>(stem->GetArticulations()[CArticulationSet::kOrnamentAccidentalBelow]), 8);
    EXPECT_EQ(GetAppPropertiesOwner()->GetInt(1068), 70);
    // The accent's setting is still 15, since its remember switch was left off although the amount
    // 20 was applied.
    EXPECT_EQ(GetAppPropertiesOwner()->GetInt(1065), 15);
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kPropertiesStep);
    history.Undo();
    // As for the key signature, the layout is redone after the undo before the bytes are compared.
    part->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

// The same marker is clicked with three answers in turn. Messages and posted commands add up over
// the clicks, so each check also says what the earlier answers left behind.
TEST_F(ScoreContextPropertiesTest, TheStaffMarkerOpensTheStaffDialog)
{
    PropertiesMode();
    CENFSystem* line = part->GetPage(0)->GetSystem(0);
    // The record of the lower staff is used; its marker rectangle is filled by the paint in
    // PropertiesMode and would be empty without it.
    const CStaffPositionRecord* record = line->FindStaffPosition(Row(0, 1)->GetStaff());
    ASSERT_NE(record, nullptr);
    ASSERT_FALSE(record->GetMarkerRect().IsRectEmpty()) << "drawn in properties mode";
    const CPoint marker = record->GetMarkerRect().CenterPoint();

    scripted.staffResult = IDCANCEL;
    Click(marker);
    ASSERT_EQ(scripted.staffOpened, 1);
    EXPECT_EQ(scripted.staffPreset.staffType, SStaffPropertiesRequest::kTypeNormal);
    EXPECT_EQ(scripted.staffPreset.lineCount, 5);
    EXPECT_TRUE(document.messages.empty());

    // This answer posts a command to the view; the single message counted after the OK below shows
    // that neither it nor the Cancel before produced one.
    scripted.staffResult = IScoreDialogs::kStaffSpacingResult;
    Click(marker);
    ASSERT_EQ(scripted.staffOpened, 2);
    ASSERT_FALSE(view->postedCommands.empty());
    EXPECT_EQ(view->postedCommands.back(), 35025u);

    scripted.staffResult = IDOK;
    Click(marker);
    ASSERT_EQ(scripted.staffOpened, 3);
    ASSERT_EQ(document.messages.size(), 1u);
    EXPECT_EQ(document.messages.front(), "Processing.\nPlease wait...");

    // Called directly and not through a click, because a click can't pass the second argument. It
    // turns on the guitar tab preset in the request while the staff type is still the normal one.
    Context().StaffPropertiesAt(marker, true);
    ASSERT_EQ(scripted.staffOpened, 4);
    EXPECT_EQ(scripted.staffPreset.staffType, SStaffPropertiesRequest::kTypeNormal);
    EXPECT_TRUE(scripted.staffPreset.guitarTabPreset);
    EXPECT_TRUE(scripted.staffPreset.rowShown);
}

TEST_F(ScoreContextPropertiesTest, AMultiMeasureRestTakesItsNewCountAsOneStep)
{
    CSystem* system = Measure(1)->GetSystem();
    COperationRecorder direct(&document, nullptr, &document.idCounter);
    // The rest of 4 is set through a recorder without a history and laid out before the mode's
    // paint, so it belongs to the starting state that the undo returns to.
    system->SetMultiRest(direct, 4);
    part->Relayout();
    PropertiesMode();
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undone = history.GetUndoCount();
    scripted.multiRest.edit = [](int& count) { count = 7; };
    const CPoint spot = At(XIn(1, 950), 0x8004 | kOwn);

    Click(spot);
    // The spot lies in the measure of the rest; the zero counters show that no other dialog opened
    // on the way to the count.
    EXPECT_EQ(scripted.barline.opened, 0);
    EXPECT_EQ(scripted.stem.opened, 0);
    EXPECT_EQ(scripted.range.opened, 0);
    ASSERT_EQ(scripted.multiRest.opened, 1);
    EXPECT_EQ(scripted.multiRest.preset, 4);
    EXPECT_EQ(system->GetMultiRest(), 7);
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kPropertiesStep);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    // The counter stays at 1 from the click above, as a click in the preview opens no dialog.
    view->preview = true;
    Click(spot);
    EXPECT_EQ(scripted.multiRest.opened, 1) << "nothing in the preview";
}

} // namespace
} // namespace ov
