// ScoreContext: the spans the span tools make over the notes a rubber band
// caught: slurs, arpeggio chains, hairpins and crescendo words, tempo
// lines, tuplets (with the offer to repeat a tuplet over similar groups),
// ottava lines, trills and pedal lines. Each family is one undo step.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Collections/ResString.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/ChunkListManager.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ObjectIds.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Pagging/SelectionRect.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/Pedals/LongPedalChunkData.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/RhythmPattern.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace ov {

namespace {

// Document settings.
constexpr UINT kSpanOneStaffDynamics = 8388; // no hidden copy in the piano partner
constexpr UINT kSpanAutoTuplets = 8253;      // offer a repeated tuplet to similar groups

constexpr UINT kSpanLegato = 16436;
constexpr UINT kSpanArpeggio = 16556;
constexpr UINT kSpanTrill = 16440;
constexpr UINT kSpanLegatoStep = 44054;   // "Insert legato"
constexpr UINT kSpanTupletStep = 44081;   // "Insert tuplet"
constexpr UINT kSpanPedalStep = 44131;    // "Insert pedal"

// Strings of the auto-tuplet question.
constexpr UINT kSpanAskTupletsText = 25100;
// The tuplet's number is added directly, so the accepted numbers 2 to 15 reach strings 25115 to
// 25128, just short of the title's id.
constexpr UINT kSpanRestsWord = 25113;      // + the tuplet's number: 25115 "duplets" ...
constexpr UINT kSpanAskTupletsTitle = 25130;
constexpr UINT kSpanAskTupletsCheck = 25131;

// Vertical codes (steps x 256 with the own-row selector): six steps under
// the bottom line and six over the top line of a five-line staff.
constexpr int kSpanLowestAbove = 0x8800E00;
// The step part 0x7FFA is 0x8000, the bottom line, minus 6. Its counterpart above has 0x800E,
// which is 0x8000 plus 14, or six over the top line at 0x8008.
constexpr int kSpanHighestBelow = 0x87FFA00;
constexpr int kSpanOwnRow = CScoreDrawContext::kRowSelf;

} // namespace

// A span family made from the collected chunks: its tool, transaction,
// kinds, subtype, minimum count and the offsets of its height below and
// above the notes.
struct SSpanFamily {
    // Which chunks the family collects.
    enum EChunks { kStems, kEvents };
    // Which voice its span takes: the selection's common voice, none (the
    // span's own), voice 0.
    enum EVoice { kCommonVoice, kNoVoice, kFirstVoice };

    UINT tool;
    UINT step;
    // Four characters and the terminator, turned into a numeric kind by MakeKind. A span has one
    // kind for its data and one for each of its two end markers.
    char dataKind[5];
    char startKind[5];
    char endKind[5];
    int subType;
    EChunks chunks;
    // With fewer collected chunks than this no span is made and no undo step is opened.
    int minimum;
    // With kNoVoice, SetVoice is not called at all, which differs from setting voice 0.
    EVoice voice;
    // Offsets are in 256ths of a step, like the vertical codes they are added to: 0x500 is five
    // steps and 0x300 is three.
    int belowOffset;
    int aboveOffset;
    // Overrides the direction of the rubber band, which otherwise picks the side.
    bool alwaysAbove;
    // Asks for a copy of the span in the partner staff, subject to a document setting, and also
    // for the hint posted after the span is finished.
    bool mirrorToPartner;
};

namespace {

// The two hairpins differ only in tool, undo step and subtype. They need two stems, since a single
// one gives no stretch to cover.
constexpr SSpanFamily kSpanHairpins[] = {
    { 16504, 44062, "dyn-", "dyn[", "dyn]", 1, SSpanFamily::kStems, 2, SSpanFamily::kCommonVoice, 0x500, 0x500, false, true },
    { 16505, 44064, "dyn-", "dyn[", "dyn]", 2, SSpanFamily::kStems, 2, SSpanFamily::kCommonVoice, 0x500, 0x500, false, true },
};
// Shares its undo steps and subtypes with the hairpins; the kinds and the smaller offset set it
// apart.
constexpr SSpanFamily kSpanCrescendoWords[] = {
    { 16506, 44062, "cre-", "cre[", "cre]", 1, SSpanFamily::kStems, 2, SSpanFamily::kCommonVoice, 0x300, 0x300, false, true },
    { 16507, 44064, "cre-", "cre[", "cre]", 2, SSpanFamily::kStems, 2, SSpanFamily::kCommonVoice, 0x300, 0x300, false, true },
};
// Collected from events instead of stems, and one event is enough. The lines belong to no
// particular voice.
constexpr SSpanFamily kSpanTempoLines[] = {
    { 16526, 44056, "acc-", "acc[", "acc]", 9, SSpanFamily::kEvents, 1, SSpanFamily::kNoVoice, 0x300, 0x300, false, false },
    { 16527, 44058, "acc-", "acc[", "acc]", 3, SSpanFamily::kEvents, 1, SSpanFamily::kNoVoice, 0x300, 0x300, false, false },
    { 16552, 44060, "acc-", "acc[", "acc]", 4, SSpanFamily::kEvents, 1, SSpanFamily::kNoVoice, 0x300, 0x300, false, false },
};
// The offset is larger below the notes than above them, five steps against three.
constexpr SSpanFamily kSpanOttavaLines[] = {
    { 16546, 44072, "al8-", "al8[", "al8]", 5, SSpanFamily::kStems, 1, SSpanFamily::kCommonVoice, 0x500, 0x300, false, false },
    { 16547, 44074, "al8-", "al8[", "al8]", 6, SSpanFamily::kStems, 1, SSpanFamily::kCommonVoice, 0x500, 0x300, false, false },
};
// With alwaysAbove set, the offset for the lower side has no effect here.
constexpr SSpanFamily kSpanTrills[] = {
    { kSpanTrill, 44076, "tri-", "tri[", "tri]", 0, SSpanFamily::kStems, 1, SSpanFamily::kFirstVoice, 0x300, 0x300, true,
      false },
};

// Returns a pointer into the constant table, so it stays valid for good. Null means the tool is
// not in this family, and the callers then do nothing.
template <std::size_t N>
const SSpanFamily* FindFamily(const SSpanFamily (&families)[N], UINT tool)
{
    for (const SSpanFamily& family : families) {
        if (family.tool == tool)
            return &family;
    }
    return nullptr;
}

// A tuplet tool's ratio and text; false for another tool.
struct STupletTool {
    UINT tool;
    int first;
    int second;
};
// Only the first number of the ratio becomes the tuplet's text, so tool 16501 records 5:4 and
// shows "5".
constexpr STupletTool kSpanTupletTools[] = {
    { 16498, 2, 3 }, { 16499, 3, 2 }, { 16500, 4, 3 }, { 16501, 5, 4 }, { 16502, 6, 4 }, { 16561, 7, 4 },
};

// Where a collected chunk stands: a duration chunk at its event's place.
bool SpanPlaceOf(const CChunk& chunk, CMeasure*& measure, int& position)
{
    if (const auto* voice = dynamic_cast<const CDurationChunk*>(&chunk)) {
        measure = voice->GetMeasure();
        position = voice->GetPosition();
    } else if (const auto* placed = dynamic_cast<const CMeasureChunk*>(&chunk)) {
        measure = placed->GetMeasure();
        position = placed->GetPosition();
    } else {
        // The null measure is the failure signal; position is left untouched and must not be read.
        measure = nullptr;
    }
    return measure != nullptr;
}

// The span's two places: just before the first and just after the last
// collected chunk, within their measures.
struct SSpanRange {
    CMeasure* firstMeasure = nullptr;
    int firstPosition = 0;
    CMeasure* lastMeasure = nullptr;
    int lastPosition = 0;
};

// Expects a sorted list, since the first and last entries are taken as the span's ends. Fails on
// an empty list or when either end has no measure.
bool SpanRangeOf(const CChunkListManager& list, SSpanRange& range)
{
    if (list.GetCount() == 0 || !SpanPlaceOf(*list.First(), range.firstMeasure, range.firstPosition)
        || !SpanPlaceOf(*list.Last(), range.lastMeasure, range.lastPosition))
        return false;
    // Widening by one puts the outer chunks inside the span. A first chunk at 48 gives 47, one at
    // 0 stays at 0, and the last position is held at the measure's end.
    range.firstPosition = std::max(range.firstPosition - 1, 0);
    range.lastPosition = std::min(range.lastPosition + 1, static_cast<int>(CMeasureChunk::kMeasureEnd));
    return true;
}

// The height of a span by side: below the lowest or above the highest
// notes by the offset, at least six steps clear of the staff's middle.
int SpanHeight(bool below, int lowest, int highest, int belowOffset, int aboveOffset)
{
    // The clamp keeps spans over low notes off the staff. With the highest note on the top line,
    // 0x8800800 plus 0x300 is 0x8800B00 and is raised to 0x8800E00; a note at 0x8801000 gives
    // 0x8801300 and passes unchanged.
    return below ? std::min(lowest - belowOffset, kSpanHighestBelow) : std::max(highest + aboveOffset, kSpanLowestAbove);
}

// A step (own-row selector added) as a vertical code.
int SpanStepCode(int step)
{
    // The selector is merged in before the shift, so a plain step number must be passed, not one
    // already scaled by 256.
    return (step | kSpanOwnRow) << 8;
}

} // namespace

// Without a band this is false, which the span methods treat as the upper side. An upward drag
// puts a span below the notes, and gives an arpeggio its upward roll.
bool ScoreContext::IsBandUpward() const
{
    return m_pRubberBand && m_pRubberBand->IsUpward();
}

// The type of list passed in decides which of the selected chunks are kept. They are then cut down
// to the current row's staff and sorted, because SpanRangeOf relies on their order.
int ScoreContext::CollectSpanChunks(CChunkListManager& list, const CScoreSelection& selection) const
{
    const std::vector<CChunk*>& chunks = selection.GetChunks();
    list.Collect(CScoreObjectList(chunks.begin(), chunks.end()));
    list.KeepStaff(m_pStaffRow != nullptr ? m_pStaffRow->GetStaff() : nullptr);
    list.Sort();
    return list.GetCount();
}

// Expects an open undo step and closes it before the part is laid out. The context is refreshed
// last because the layout may have made its row and line pointers stale.
void ScoreContext::FinishSpan(CStaff* staff)
{
    m_pRecorder->End();
    if (staff != nullptr)
        staff->UpdateSpans();
    m_pPart->Relayout();
    RefreshIfStale();
}

// Must run inside a step the caller has begun. On null the caller cancels that step. The span
// belongs to the staff of the first measure, even if it ends in a later one.
CLongChunkData* ScoreContext::CreateSpan(DWORD dataKind, DWORD startKind, DWORD endKind, CMeasure& firstMeasure,
                                         int firstPosition, CMeasure& lastMeasure, int lastPosition, int subType)
{
    CStaff* staff = firstMeasure.GetStaff();
    if (staff == nullptr || m_pRecorder == nullptr)
        return nullptr;
    // Ids come from the shared counter when there is one, otherwise from the recorder. Each call
    // draws a new one, so the span and its two ends get separate ids.
    const auto newId = [this] { return m_pIdCounter != nullptr ? NextObjectId(*m_pIdCounter) : m_pRecorder->NewId(); };
    const DWORD id = newId();
    if (!m_pRecorder->Perform(std::make_unique<COpLongChunkCreate>(*staff, dataKind, id, subType)))
        return nullptr;
    // The operation does not hand back what it made, so the new span is looked up by the id chosen
    // for it.
    auto* span = dynamic_cast<CLongChunkData*>(staff->FindSpanData(id));
    if (span == nullptr)
        return nullptr;
    m_pRecorder->Perform(std::make_unique<COpLongChunkEndCreate>(*span, firstMeasure, startKind, newId(), firstPosition));
    m_pRecorder->Perform(std::make_unique<COpLongChunkEndCreate>(*span, lastMeasure, endKind, newId(), lastPosition));
    return span;
}

// Runs through the span tools and makes a span for each active one. The tests are independent, so
// several active tools give several spans, each with its own undo step. The recorder, part and row
// are checked here because most of the methods called rely on them.
void ScoreContext::CreateSpanFromSelection()
{
    RefreshIfStale();
    if (m_pRecorder == nullptr || m_pPart == nullptr || m_pStaffRow == nullptr)
        return;
    // Must come before the families, which read the direction through IsBandUpward.
    if (m_pRubberBand)
        m_pRubberBand->UpdateDirection();
    // Each family may lay the part out: the selection is held by value. A
    // pedal band below the staff may have caught nothing.
    const CScoreSelection selection = m_pSelection ? *m_pSelection : CScoreSelection();
    CPaletteManager& palette = GetPaletteManager();
    const bool hidden = AreHiddenSymbolsShown();
    // Gives the checked tool of a range, or 0 when there is none or it is not active; the tests
    // below take 0 as nothing to do.
    const auto active = [&palette](UINT first, UINT last) {
        const UINT tool = palette.FindCheckedTool(first, last);
        return tool != 0 && palette.IsToolActive(tool) ? tool : 0u;
    };
    if (palette.IsToolActive(kSpanLegato))
        CreateSlur(selection, hidden);
    if (palette.IsToolActive(kSpanArpeggio))
        CreateArpeggio(selection, hidden);
    if (const UINT tool = active(16504, 16505))
        CreateHairpin(selection, tool, hidden);
    if (const UINT tool = active(16506, 16507))
        CreateCrescendoWords(selection, tool, hidden);
    // These ids do not form one unbroken range, so each is tested by itself.
    for (const UINT tool : { 16526u, 16527u, 16552u }) {
        if (palette.IsToolActive(tool))
            CreateTempoSpan(selection, tool, hidden);
    }
    for (const UINT tool : { 16498u, 16499u, 16500u, 16501u, 16502u, 16503u, 16561u }) {
        // The custom numbers are passed for every tuplet tool, but CreateTuplet replaces them with
        // table values for the fixed ratios.
        if (palette.IsToolActive(tool))
            CreateTuplet(selection, tool, palette.GetCustomDivisions(), palette.GetCustomDivisionValue(), hidden);
    }
    if (const UINT tool = active(16546, 16547))
        CreateOttavaLine(selection, tool, hidden);
    if (palette.IsToolActive(kSpanTrill))
        CreateTrill(selection, hidden);
    for (const UINT tool : { CLongPedalChunkData::kNotchedCommandId, CLongPedalChunkData::kBracketCommandId }) {
        if (palette.IsToolActive(tool))
            CreatePedalLine(tool, hidden);
    }
}

// Kept apart from the table-driven families because a slur works out its own placement from the
// side, where the others are given a height.
void ScoreContext::CreateSlur(const CScoreSelection& selection, bool hidden)
{
    CStemListManager stems;
    SSpanRange range;
    // A slur needs two stems. Leaving before Begin means there is no step to cancel.
    if (CollectSpanChunks(stems, selection) < 2 || !SpanRangeOf(stems, range))
        return;
    m_pRecorder->Begin(kSpanLegatoStep);
    auto* slur = dynamic_cast<CSlurChunkData*>(CreateSpan(MakeKind("slu-"), MakeKind("slu["), MakeKind("slu]"),
                                                         *range.firstMeasure, range.firstPosition,
                                                         *range.lastMeasure, range.lastPosition, 0));
    // Also taken when the created data is not a slur, so the half-made span is dropped with the
    // cancelled step.
    if (slur == nullptr) {
        m_pRecorder->Cancel();
        return;
    }
    slur->SetVoice(*m_pRecorder, selection.GetCommonVoice());
    if (hidden)
        slur->SetHidden(*m_pRecorder, true);
    slur->PlaceAboveOrBelow(*m_pRecorder, IsBandUpward());
    m_pRecorder->End();
    m_pPart->Relayout();
    RefreshIfStale();
}

// Makes the span for one table entry: collect chunks, find the range, create the span, then set
// voice, visibility and height within the same undo step. A new tool of this sort needs only a
// table entry and a call from CreateSpanFromSelection.
void ScoreContext::CreateFamilySpan(const SSpanFamily& family, const CScoreSelection& selection, bool hidden)
{
    std::unique_ptr<CChunkListManager> list;
    int lowest = 0;
    int highest = 0;
    if (family.chunks == SSpanFamily::kStems) {
        auto stems = std::make_unique<CStemListManager>();
        CollectSpanChunks(*stems, selection);
        // The heights are read while the list's concrete type is at hand; from here on it is used
        // through the base class.
        lowest = stems->GetLowestBottom();
        highest = stems->GetHighestTop();
        list = std::move(stems);
    } else {
        auto events = std::make_unique<CVeListManager>();
        CollectSpanChunks(*events, selection);
        lowest = events->GetLowestBottom();
        highest = events->GetHighestTop();
        list = std::move(events);
    }
    SSpanRange range;
    if (list->GetCount() < family.minimum || !SpanRangeOf(*list, range))
        return;
    CStaff* staff = range.firstMeasure->GetStaff();
    m_pRecorder->Begin(family.step);
    CLongChunkData* span = CreateSpan(MakeKind(family.dataKind), MakeKind(family.startKind), MakeKind(family.endKind),
                                      *range.firstMeasure, range.firstPosition, *range.lastMeasure,
                                      range.lastPosition, family.subType);
    if (span == nullptr) {
        m_pRecorder->Cancel();
        return;
    }
    if (family.voice == SSpanFamily::kCommonVoice)
        span->SetVoice(*m_pRecorder, selection.GetCommonVoice());
    else if (family.voice == SSpanFamily::kFirstVoice)
        span->SetVoice(*m_pRecorder, 0);
    if (hidden)
        span->SetHidden(*m_pRecorder, true);
    // An upward drag selects the lower side, except for families fixed above the notes.
    const bool below = !family.alwaysAbove && IsBandUpward();
    span->SetBasePitch(*m_pRecorder, SpanHeight(below, lowest, highest, family.belowOffset, family.aboveOffset));
    // The copy is made from the span's start marker, so a span without one is not mirrored. The
    // setting turns mirroring off and counts as false when absent.
    const bool mirror = family.mirrorToPartner && span->GetStartMarker() != nullptr
        && !CDrawSettings(m_pScore->GetDocumentProperties()).Bool(kSpanOneStaffDynamics, false);
    // Done before FinishSpan closes the step, so one undo removes both the span and its copy.
    if (mirror)
        m_pPart->GetSystemManager()->MirrorDynamicToPartner(*m_pRecorder, *span->GetStartMarker());
    FinishSpan(staff);
    // Depends on the family alone, so the hint is posted even when the setting prevented the copy.
    if (family.mirrorToPartner)
        PostPianoDynamicsHint();
}

void ScoreContext::CreateHairpin(const CScoreSelection& selection, UINT tool, bool hidden)
{
    if (const SSpanFamily* family = FindFamily(kSpanHairpins, tool))
        CreateFamilySpan(*family, selection, hidden);
}

void ScoreContext::CreateCrescendoWords(const CScoreSelection& selection, UINT tool, bool hidden)
{
    if (const SSpanFamily* family = FindFamily(kSpanCrescendoWords, tool))
        CreateFamilySpan(*family, selection, hidden);
}

void ScoreContext::CreateTempoSpan(const CScoreSelection& selection, UINT tool, bool hidden)
{
    if (const SSpanFamily* family = FindFamily(kSpanTempoLines, tool))
        CreateFamilySpan(*family, selection, hidden);
}

void ScoreContext::CreateOttavaLine(const CScoreSelection& selection, UINT tool, bool hidden)
{
    if (const SSpanFamily* family = FindFamily(kSpanOttavaLines, tool))
        CreateFamilySpan(*family, selection, hidden);
}

void ScoreContext::CreateTrill(const CScoreSelection& selection, bool hidden)
{
    // The family has a single entry, so no lookup by tool is needed.
    CreateFamilySpan(kSpanTrills[0], selection, hidden);
}

// The numbers passed in count only for the custom tool; a fixed tool overwrites them from the
// table, and an unknown one ends the call before anything is recorded.
void ScoreContext::CreateTuplet(const CScoreSelection& selection, UINT tool, int first, int second, bool hidden)
{
    CString text;
    if (tool == kToolCustomRhythmicGroup) {
        // A custom group shows both numbers, such as "7:5", where the fixed tools show one.
        text.Format("%i:%i", first, second);
    } else {
        const auto found = std::find_if(std::begin(kSpanTupletTools), std::end(kSpanTupletTools),
                                        [tool](const STupletTool& entry) { return entry.tool == tool; });
        if (found == std::end(kSpanTupletTools))
            return;
        first = found->first;
        second = found->second;
        text.Format("%i", first);
    }
    CDurationChunkListManager chunks;
    SSpanRange range;
    // One chunk is enough, but both ends must lie in the same measure, so a selection crossing a
    // barline makes no tuplet.
    if (CollectSpanChunks(chunks, selection) < 1 || !SpanRangeOf(chunks, range)
        || range.firstMeasure != range.lastMeasure)
        return;
    CMeasure& measure = *range.firstMeasure;
    CStaff* staff = measure.GetStaff();
    m_pRecorder->Begin(kSpanTupletStep);
    auto* tuplet = dynamic_cast<CTupletChunkData*>(CreateSpan(MakeKind("tup-"), MakeKind("tup["), MakeKind("tup]"),
                                                             measure, range.firstPosition, measure,
                                                             range.lastPosition, 0));
    if (tuplet == nullptr) {
        m_pRecorder->Cancel();
        return;
    }
    const int voice = selection.GetCommonVoice();
    tuplet->SetVoice(*m_pRecorder, voice);
    if (hidden)
        tuplet->SetHidden(*m_pRecorder, true);
    if (measure.IsTablature()) {
        const int bottom = measure.GetParam(CMeasure::kBottomLine);
        // Voice 0 goes above and the other voices below, whatever the band's direction. With six
        // lines the upper bracket is 17 steps over the bottom line. At two steps between lines
        // that is seven over the top line, matching the seven steps below the staff.
        const int step = voice == 0 ? bottom + 2 * measure.GetParam(CMeasure::kLineCount) + 5 : bottom - 7;
        for (const int end : { 0, 1 })
            tuplet->RecordBracketHeight(*m_pRecorder, end, SpanStepCode(step));
    } else {
        CDurationChunkListManager& list = chunks;
        // The starting values lose to any member. If none is found, SpanHeight's limits still give
        // a valid height on either side.
        int lowest = INT_MAX;
        int highest = 0;
        for (const CChunk* chunk : list.GetChunks()) {
            if (const auto* member = dynamic_cast<const CDurationChunk*>(chunk)) {
                lowest = std::min(lowest, member->GetBottom());
                highest = std::max(highest, member->GetTop());
            }
        }
        const int height = SpanHeight(IsBandUpward(), lowest, highest, 0x300, 0x300);
        // Both ends get the same height first; the automatic fit may then change them.
        for (const int end : { 0, 1 })
            tuplet->RecordBracketHeight(*m_pRecorder, end, height);
        // The recorded fit: the heights clear the members on the chosen
        // side, so that undo takes it back with the tuplet.
        tuplet->AutoBracketHeights(m_pRecorder);
    }
    tuplet->RecordRatio(*m_pRecorder, first, second, text);
    // Beams and spacing follow the new ratio and are adjusted before FinishSpan ends the step.
    AutoBeamAndSpace(measure, true);
    FinishSpan(staff);

    // The question can name only numbers from 2 to 15. Other tuplets are made, but are neither
    // offered for repetition nor remembered.
    if (first < 2 || first > 15)
        return;
    const std::vector<CDurationChunk*>& members = tuplet->GetMembers();
    const std::string pattern = CStaff::RhythmText(std::vector<CChunk*>(members.begin(), members.end()));
    // The offer comes when the same tool, ratio and rhythm are used twice running: a second 3:2
    // triplet of equal rhythm triggers it, while a different one in between starts the comparison
    // afresh. An empty pattern never counts as repeated.
    const bool repeated = !pattern.empty() && pattern == m_lastTupletPattern && tool == m_lastTupletTool
        && second == m_lastTupletSecond && first == m_lastTupletFirst;
    const int grouping = tuplet->GetBeamGroupingMode();
    // Taken from the members where possible, since the selection's common voice is just the
    // fallback for a tuplet without any.
    const int memberVoice = members.empty() ? voice : members.front()->GetVoice();
    if (!repeated)
        m_lastTupletPattern = pattern;
    m_lastTupletTool = tool;
    m_lastTupletFirst = first;
    m_lastTupletSecond = second;
    if (repeated) {
        // Pattern, grouping and voice were read beforehand, so nothing below needs the selection.
        // The copy held by CreateSpanFromSelection is unaffected.
        ClearSelection(true);
        AskAutoTuplets(pattern, first, second, text, grouping, memberVoice);
    }
}

void ScoreContext::AskAutoTuplets(const std::string& pattern, int first, int second, const CString& text,
                                  int grouping, int voice)
{
    IPropertiesOwner* settings = m_pScore->GetDocumentProperties();
    // The offer is on unless the document turned it off. The range is checked again because the
    // string id below is computed from it.
    if (!CDrawSettings(settings).Bool(kSpanAutoTuplets, true) || first < 2 || first > 15 || m_pRecorder == nullptr)
        return;
    CString question;
    // The pattern holds two characters for each member, so half its length is the number of notes
    // and rests: six characters describe three.
    question.Format(LoadResString(kSpanAskTupletsText),
                    static_cast<const char*>(LoadResString(kSpanRestsWord + static_cast<UINT>(first))),
                    static_cast<int>(pattern.size() / 2), static_cast<const char*>(DescribeRhythmPattern(CString(pattern.c_str()))));
    bool stop = false;
    const int answer = GetDialogs().Ask(m_pView->GetContextWindow(), LoadResString(kSpanAskTupletsTitle), question,
                                        LoadResString(kSpanAskTupletsCheck), MB_YESNO | MB_ICONQUESTION, &stop);
    // Opens a step of its own, so undoing the repeats leaves the tuplet that prompted them in
    // place.
    if (answer == IDYES) {
        m_pRecorder->Begin(kSpanTupletStep);
        m_pScore->ApplyTupletPattern(*m_pRecorder, pattern, voice, grouping, first, second, text);
        // The new ratios change durations, so timing is brought up to date before the step ends
        // and the part is laid out.
        m_pScore->UpdateAllTiming();
        m_pRecorder->End();
    }
    // The check box counts with either answer: Yes together with it applies the pattern once and
    // stops later questions.
    if (stop && settings != nullptr)
        settings->SetBool(kSpanAutoTuplets, false);
    m_pPart->Relayout();
    RefreshIfStale();
}

// Takes its shape from the band's two corners instead of from selected chunks, so it works where
// the band caught nothing.
void ScoreContext::CreatePedalLine(UINT tool, bool hidden)
{
    if (!m_pRubberBand || m_pStaffRow == nullptr)
        return;
    struct SCorner {
        CMeasure* measure;
        int position;
        int code;
    };
    SCorner corners[2];
    const CViewPoint* points[2] = { &m_pRubberBand->GetAnchor(), &m_pRubberBand->GetCurrent() };
    for (int index = 0; index < 2; ++index) {
        int offset = 0;
        // Both corners are looked up in the current row. If either misses a measure the method
        // returns before a step is opened.
        CMeasure* measure = m_pStaffRow->FindMeasureAt(points[index]->model.x, false, offset);
        if (measure == nullptr)
            return;
        // The clamp keeps a corner dragged past the measure's contents at a position the measure
        // can hold.
        const int position = std::clamp(MeasurePositionAt(*measure, offset), 0,
                                        static_cast<int>(CMeasureChunk::kMeasureEnd));
        corners[index] = { measure, position, RowPositionAt(points[index]->pixel.y, false, kSpanOwnRow << 8) };
    }
    // Orders corners by system first and by position within it. Without the system, a corner at
    // position 10 of system 3 would wrongly come before one at 50 of system 2.
    const auto later = [](const SCorner& a, const SCorner& b) {
        const int systemA = a.measure->GetSystem() != nullptr ? a.measure->GetSystem()->GetIndex() : 0;
        const int systemB = b.measure->GetSystem() != nullptr ? b.measure->GetSystem()->GetIndex() : 0;
        return systemA != systemB ? systemA > systemB : a.position > b.position;
    };
    // A drag from right to left is turned round here, so the first corner is the line's start from
    // now on.
    if (later(corners[0], corners[1]))
        std::swap(corners[0], corners[1]);
    const int kind = tool == CLongPedalChunkData::kBracketCommandId ? CLongPedalChunkData::kBracket
                                                                     : CLongPedalChunkData::kNotched;
    CStaff* staff = corners[0].measure->GetStaff();
    m_pRecorder->Begin(kSpanPedalStep);
    CLongPedalChunkData* line = CLongPedalChunkData::Create(*m_pRecorder, kind, *corners[0].measure,
                                                            corners[0].position, *corners[1].measure,
                                                            corners[1].position);
    if (line == nullptr) {
        m_pRecorder->Cancel();
        return;
    }
    if (hidden)
        line->SetHidden(*m_pRecorder, true);
    // The lower corner gives the base and the distance between the two is recorded beside it.
    // Corners at 0x87FF800 and 0x87FF400 give a base of 0x87FF400 and a distance of 0x400, or four
    // steps.
    line->SetBasePitch(*m_pRecorder, std::min(corners[0].code, corners[1].code));
    line->RecordProperty0(*m_pRecorder, std::abs(corners[0].code - corners[1].code));
    FinishSpan(staff);
}

// Walks the staves in order, gives each run of selected notes one arpeggio and links it to the one
// before, so that a chord across staves forms a single chain in one undo step.
void ScoreContext::CreateArpeggio(const CScoreSelection& selection, bool)
{
    CSystemManager* grid = m_pPart->GetSystemManager();
    if (grid == nullptr)
        return;
    const std::vector<CChunk*>& chosen = selection.GetChunks();
    const CScoreObjectList source(chosen.begin(), chosen.end());
    const int type = IsBandUpward() ? CArpeggioChunk::kRollUp : CArpeggioChunk::kRollDown;
    m_pRecorder->Begin(CArpeggioChunk::kInsertStep);
    CArpeggioChunk* previous = nullptr;
    for (int index = 0; index < grid->GetStaffCount(); ++index) {
        CNoteChunkListManager notes;
        // Collected afresh for each staff, because KeepStaff removes the notes of the other staves
        // from the list.
        notes.Collect(source);
        if (notes.KeepStaff(grid->GetStaff(index)) == 0) {
            // Staves before the first notes are skipped, but a gap after them ends the chain:
            // notes on staves 1, 2 and 4 give arpeggios on 1 and 2 only.
            if (previous != nullptr)
                break;
            continue;
        }
        notes.Sort();
        auto* head = dynamic_cast<CNoteChunk*>(notes.First());
        CVerticalEventChunk* event = head != nullptr ? head->GetVerticalEvent() : nullptr;
        if (event == nullptr)
            break;
        if (previous != nullptr) {
            const CVerticalEventChunk* above = previous->GetVerticalEvent();
            // A chain stays within one system, since its arpeggios have to stand in line on the
            // page.
            if (above == nullptr || above->GetMeasure() == nullptr || event->GetMeasure() == nullptr
                || above->GetMeasure()->GetSystem() != event->GetMeasure()->GetSystem())
                break;
            // Moves this staff's event to the position of the one above when they differ. The move
            // is recorded, so undo restores it along with the arpeggios.
            if (event->GetPosition() != above->GetPosition()
                && !event->MoveToPosition(*m_pRecorder, above->GetPosition()))
                break;
        }
        CArpeggioChunk* arpeggio = CArpeggioChunk::InsertArpeggio(*m_pRecorder, *event, type);
        if (arpeggio == nullptr)
            break;
        int lowest = 0;
        int highest = 0;
        // The extent comes from this staff's notes alone; the link below is what joins the pieces
        // across staves.
        notes.GetStepRange(lowest, highest);
        CArpeggioChunk::SetExtentRecorded(*arpeggio, *m_pRecorder, highest, lowest);
        if (previous != nullptr)
            CArpeggioChunk::LinkRecorded(*previous, *m_pRecorder, *arpeggio);
        previous = arpeggio;
    }
    // Leaving the loop early keeps the arpeggios already linked, so the step is ended here and not
    // cancelled.
    m_pRecorder->End();
    m_pPart->Relayout();
    RefreshIfStale();
}

} // namespace ov
