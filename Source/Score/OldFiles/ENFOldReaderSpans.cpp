// CENFOldReader: the span records of a staff block. Each span becomes span
// data of the staff, with start and end markers in the measures where it
// begins and ends, or tied to the chunks it joins (the stems of a beam, the
// notes of a tie, the vertical event of an arpeggio). Records that continue
// a span later in the part find it by their span id.

#include "Score/OldFiles/ENFOldReader.h"

#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/OldFiles/ENFOldRecord.h"
#include "Score/ScoreLogging.h"
#include "Score/Spans/All8ChunkData.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Arcs/TieChunkData.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/Dynamics/AccelerandoChunkData.h"
#include "Score/Spans/Dynamics/CrescendoChunkData.h"
#include "Score/Spans/Dynamics/HairpinChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/Pedals/LongPedalChunkData.h"
#include "Score/Spans/Pedals/LongPedalStepChunk.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

// The record values that choose a span's variant.
constexpr int kOldAccelerandoValue = 4;
constexpr int kOldOttavaAltaValue = 0x1000;
// Serves both "cres" and "dyna" records: this value selects variant 1, any other variant 2.
constexpr int kOldCrescendoValue = 1;
// On a "pedd" record it selects variant 8 instead of 7; a "ped^" record adds a step only when it
// has this value.
constexpr int kOldPedalStepValue = 16;

} // namespace

// Takes the records that ConvertStaffBlock has no handler of its own for. False ends the whole
// load of the block and comes only from spans whose markers cannot be placed. Beams, ties, tuplets
// and arpeggios that do not fit are left out, and the walk goes on.
bool CENFOldReader::ConvertSpan(int row, const CENFOldRecord& record, int lineSpace)
{
    const std::string kind = KindToText(record.kind);
    if (kind == "acct" || kind == "ritt" || kind == "all8" || kind == "cres" || kind == "dyna" || kind == "tril")
        return ConvertMarkedSpan(row, record, lineSpace);
    if (kind == "slur")
        return ConvertSlur(row, record, lineSpace);
    if (kind == "beam") {
        auto* beam = new CBeamChunkData(NextId());
        AddSpanData(row, *beam);
        // Must be stored before AttachStemToBeam, which finds the beam by this id. A later "beam"
        // record with the same id takes over the entry, so "bea~" records after it join the newer
        // beam.
        m_beams[record.spanId] = beam;
        AttachStemToBeam(record, lineSpace);
    } else if (kind == "bea~") {
        AttachStemToBeam(record, lineSpace);
    } else if (kind == "tieb" || kind == "tie-") {
        ConvertTie(row, record);
    } else if (kind == "tupl") {
        ConvertTuplet(row, record, lineSpace);
    } else if (kind == "tup~") {
        ConvertTupletEnd(record);
    } else if (kind == "arpg") {
        ConvertArpeggio(record, lineSpace);
    } else if (kind == "pedd") {
        return ConvertPedalLine(row, record, lineSpace);
    } else if (kind == "ped^") {
        return ConvertPedalStep(row, record);
    }
    // Every other kind (pieces of spans, barlines, line ends ...) makes
    // nothing here.
    return true;
}

// Registers the span with the loader and ties it to its staff in both directions by id. The row is
// used without a check because ReadSystem has already refused rows beyond m_staves.
void CENFOldReader::AddSpanData(int row, CLongChunkData& data)
{
    m_loaded.push_back(&data);
    CStaff* staff = m_staves[static_cast<std::size_t>(row)];
    staff->AddSpanDataId(data.GetId());
    data.SetStaffId(staff->GetId());
}

// The marker learns its span first, then PlaceInMeasure finds the measure under x and records the
// marker as loaded, even when the placing fails.
bool CENFOldReader::PlaceSpanMarker(int row, CLongChunkData& data, CLongChunkEnd& marker, int x)
{
    marker.SetSpanDataId(data.GetId());
    return PlaceInMeasure(row, marker, x);
}

// Each x finds its own measure, so a span may begin in one column and end in another. The span
// receives the marker ids only once both markers have been placed.
bool CENFOldReader::AddSpanMarkers(int row, CLongChunkData& data, int x1, int x2, DWORD startKind, DWORD endKind)
{
    auto* start = new CLongChunkEnd(startKind, NextId());
    if (!PlaceSpanMarker(row, data, *start, x1))
        return false;
    auto* end = new CLongChunkEnd(endKind, NextId());
    if (!PlaceSpanMarker(row, data, *end, x2))
        return false;
    data.SetMarkerIds(start->GetId(), end->GetId());
    return true;
}

// Builds the kinds of span that differ only in their data class, variant and marker kinds. The
// branches choose these; the common tail then sets voice, height and hidden state and places the
// markers at the left and right edge of the record's rectangle.
bool CENFOldReader::ConvertMarkedSpan(int row, const CENFOldRecord& record, int lineSpace)
{
    const std::string kind = KindToText(record.kind);
    CLongChunkData* data = nullptr;
    bool hasVoice = true;
    int y = record.rect.bottom;
    // The trill is the last branch and sets no marker kinds, so it relies on these starting
    // values; the other branches replace them.
    DWORD startKind = MakeKind("tri[");
    DWORD endKind = MakeKind("tri]");
    if (kind == "acct" || kind == "ritt") {
        // A "ritt" record is a ritenuto whatever its value is. An "acct" record is an accelerando
        // for the value 4 and a decelerando for any other.
        int variant = CAccelerandoChunkData::kDecelerando;
        if (kind == "ritt")
            variant = CAccelerandoChunkData::kRitenuto;
        else if (record.value == kOldAccelerandoValue)
            variant = CAccelerandoChunkData::kAccelerando;
        data = new CAccelerandoChunkData(NextId(), variant);
        hasVoice = false;
        startKind = MakeKind("acc[");
        endKind = MakeKind("acc]");
    } else if (kind == "all8") {
        data = new CAll8ChunkData(NextId(), record.value == kOldOttavaAltaValue ? 5 : 6);
        startKind = MakeKind("al8[");
        endKind = MakeKind("al8]");
    } else if (kind == "cres") {
        data = new CCrescendoChunkData(NextId(), record.value == kOldCrescendoValue ? 1 : 2);
        startKind = MakeKind("cre[");
        endKind = MakeKind("cre]");
    } else if (kind == "dyna") {
        data = new CHairpinChunkData(NextId(), record.value == kOldCrescendoValue ? 1 : 2);
        // A hairpin is placed by its middle, not by its bottom edge: a top of 100 and a bottom of
        // 140 give 120.
        y = (record.rect.top + record.rect.bottom) / 2;
        startKind = MakeKind("dyn[");
        endKind = MakeKind("dyn]");
    } else {
        auto* trill = new CTrillChunkData(NextId());
        // Kind() is a method of the record and not the field kind that chose this branch.
        trill->SetAccidentalDirect(record.Kind());
        data = trill;
    }
    AddSpanData(row, *data);
    if (hasVoice)
        data->SetVoiceDirect(record.Voice());
    data->SetBasePitchDirect(OwnStaffVerticalCode(y, lineSpace));
    if (record.IsHidden())
        data->SetHiddenState(true);
    return AddSpanMarkers(row, *data, record.rect.left, record.rect.right, startKind, endKind);
}

// Rebuilds the curve from the four recorded points: 0 and 3 are its ends, 1 and 2 shape the arc
// between them. The horizontal place comes from the markers alone, so the ends take over only
// their heights.
bool CENFOldReader::ConvertSlur(int row, const CENFOldRecord& record, int lineSpace)
{
    auto* slur = new CSlurChunkData(NextId());
    AddSpanData(row, *slur);
    slur->SetVoiceDirect(record.Voice());
    if (record.IsHidden())
        slur->SetHiddenState(true);
    const SOldSlurSegment& points = record.points;
    const int startY = OwnStaffVerticalCode(points[0].y, lineSpace);
    const int endY = OwnStaffVerticalCode(points[3].y, lineSpace);
    // The end points are read back and only y is replaced, which keeps the x the slur gave them.
    SArcPoint start = slur->GetPoint(0);
    start.y = startY;
    SArcPoint end = slur->GetPoint(3);
    end.y = endY;
    slur->SetArcPoint(0, start);
    // The inner points are stored relative to the end they belong to, and both x offsets count
    // inwards. With x at 100, 130, 170 and 200, point 1 gets 200's counterpart, 130 - 100 = 30,
    // and point 2 gets 200 - 170 = 30.
    slur->SetArcPoint(1, { points[1].x - points[0].x, OwnStaffVerticalCode(points[1].y, lineSpace) - startY });
    slur->SetArcPoint(2, { points[3].x - points[2].x, OwnStaffVerticalCode(points[2].y, lineSpace) - endY });
    slur->SetArcPoint(3, end);
    // The start marker stands a line space before the slur's left edge.
    return AddSpanMarkers(row, *slur, record.rect.left - lineSpace, record.rect.right, MakeKind("slu["),
                          MakeKind("slu]"));
}

// Joins the reader's current stem to the beam the record names. The stem comes from m_stem and not
// from the record, so the order of records in the block decides which stem is beamed. Without a
// current stem nothing happens.
void CENFOldReader::AttachStemToBeam(const CENFOldRecord& record, int lineSpace)
{
    const auto found = m_beams.find(record.spanId);
    if (found == m_beams.end()) {
        qCWarning(lcScore) << "old score file: a beam continues beam" << record.spanId << "that was never begun";
        return;
    }
    if (m_stem.stem == nullptr)
        return;
    // A stem belongs to one beam, and the first to claim it wins. The insert comes after the two
    // tests above so that a record without a known beam does not mark the stem as taken.
    if (!m_beamedStems.insert(m_stem.stem).second) {
        qCWarning(lcScore) << "old score file: stem" << m_stem.stem->GetId() << "is already beamed; beam"
                           << record.spanId << "leaves it out";
        return;
    }
    CBeamChunkData* beam = found->second;
    beam->AddAssociatedId(m_stem.stem->GetId());
    const int height = OwnStaffVerticalCode(m_stem.up ? m_stem.top : m_stem.bottom, lineSpace);
    // The count already includes the stem just added. The first stem sets the start height, and
    // every later one overwrites the end height, so of three stems the third one's value stays. A
    // beam of one stem gets no end height here.
    beam->SetBeamHeight(beam->GetAssociatedIdCount() == 1 ? CBeamChunkData::kStartHeight : CBeamChunkData::kEndHeight,
                      height);
}

// A "tieb" record starts a tie at the reader's current note, and a "tie-" record ends the tie with
// the same span id at the note that is current by then. Without a current note the record is
// skipped.
void CENFOldReader::ConvertTie(int row, const CENFOldRecord& record)
{
    if (m_pNote == nullptr)
        return;
    if (record.kind == MakeKind("tieb")) {
        if (m_pNote->GetTieOut() != nullptr) {
            qCWarning(lcScore) << "old score file: note" << m_pNote->GetId() << "begins a second tie, dropped";
            return;
        }
        auto* tie = new CTieChunkData(NextId());
        AddSpanData(row, *tie);
        m_ties[record.spanId] = tie;
        // Compares the start of the curve with its first inner point: y values of 100 and 112 make
        // the tie lie below, 112 and 100 above.
        tie->SetBelow(record.points[0].y < record.points[1].y);
        if (record.IsHidden())
            tie->SetHiddenState(true);
        tie->SetNote(0, m_pNote);
        return;
    }
    // The entry stays in m_ties after the tie has ended, so a second end record reaches SetNote
    // again, and a refusal there is only logged.
    const auto found = m_ties.find(record.spanId);
    if (found == m_ties.end()) {
        qCWarning(lcScore) << "old score file: a tie ends tie" << record.spanId << "that was never begun";
        return;
    }
    if (!found->second->SetNote(1, m_pNote))
        qCWarning(lcScore) << "old score file: tie" << record.spanId << "cannot end at note" << m_pNote->GetId();
}

// Puts a tuplet around the current vertical event alone. Each "tup~" record that follows then
// moves the end marker further, through ConvertTupletEnd.
void CENFOldReader::ConvertTuplet(int row, const CENFOldRecord& record, int lineSpace)
{
    if (m_pEvent == nullptr)
        return;
    int first = 0;
    int second = 0;
    CString text;
    record.TupletText(first, second, text);
    auto* tuplet = new CTupletChunkData(NextId());
    // The ratio is tested before AddSpanData. At this point neither the staff nor m_loaded knows
    // the tuplet, which is why the refused one can simply be deleted.
    if (!tuplet->SetRatio(first, second, text)) {
        qCWarning(lcScore) << "old score file: tuplet" << record.spanId << "of ratio" << first << ":" << second
                           << "dropped";
        delete tuplet;
        return;
    }
    AddSpanData(row, *tuplet);
    // The record has one rectangle and no slope, so both ends of the bracket get the height of its
    // middle.
    const int height = OwnStaffVerticalCode((record.rect.top + record.rect.bottom) / 2, lineSpace);
    tuplet->SetBracketHeight(0, height);
    tuplet->SetBracketHeight(1, height);
    if (m_stem.stem != nullptr)
        tuplet->SetVoiceDirect(m_stem.stem->GetVoice());
    if (record.IsHidden())
        tuplet->SetHiddenState(true);
    const int position = m_pEvent->GetPosition();
    CLongChunkEnd* markers[2] = {};
    // The positions come from the event and not from an x, so the markers do not go through
    // PlaceInMeasure and its steps are repeated here. An event at 500 gets its markers at 499 and
    // 501, just outside it.
    for (int end = 0; end < 2; ++end) {
        auto* marker = new CLongChunkEnd(MakeKind(end == 0 ? "tup[" : "tup]"), NextId());
        m_loaded.push_back(marker);
        marker->SetSpanDataId(tuplet->GetId());
        marker->SetOwnerId(m_pEventMeasure->GetId());
        marker->SetPositionDirect(end == 0 ? position - 1 : position + 1);
        m_pEventMeasure->AddPendingChunkId(marker->GetId());
        markers[end] = marker;
    }
    tuplet->SetMarkerIds(markers[0]->GetId(), markers[1]->GetId());
    // Only the end marker is kept by span id, since the start marker never moves again.
    m_tupletEnds[record.spanId] = markers[1];
}

// Moves the tuplet's end marker behind the current event, so the last "tup~" record of a tuplet
// decides where it ends.
void CENFOldReader::ConvertTupletEnd(const CENFOldRecord& record)
{
    if (m_pEvent == nullptr)
        return;
    const auto found = m_tupletEnds.find(record.spanId);
    if (found == m_tupletEnds.end()) {
        qCWarning(lcScore) << "old score file: a tuplet ends tuplet" << record.spanId << "that was never begun";
        return;
    }
    CLongChunkEnd* marker = found->second;
    // The marker names its measure by id only: the first id of its first pending list, or 0 when
    // it has none.
    const DWORD owner = marker->GetPendingIds().empty() ? 0 : marker->GetPendingIds().front().front();
    // The marker leaves the measure that took it first: a chunk stands in
    // the one measure it names.
    if (owner != m_pEventMeasure->GetId()) {
        // With only an id at hand, all measures have to be searched for the one that lists the
        // marker. If the old entry stayed, two measures would claim the same marker.
        for (const auto& row : m_measures) {
            for (CMeasure* measure : row) {
                if (measure->GetId() == owner)
                    measure->RemovePendingChunkId(marker->GetId());
            }
        }
        marker->SetOwnerId(m_pEventMeasure->GetId());
        m_pEventMeasure->AddPendingChunkId(marker->GetId());
    }
    // Needed even when the measure stays the same, because the event lies further right: an event
    // at 800 puts the marker at 801.
    marker->SetPositionDirect(m_pEvent->GetPosition() + 1);
}

// Gives the current vertical event an arpeggio; an event takes only one, and a second is dropped
// before anything is created for it. Arpeggios with the same span id are linked into a chain.
void CENFOldReader::ConvertArpeggio(const CENFOldRecord& record, int lineSpace)
{
    if (m_pEvent == nullptr)
        return;
    if (m_pEvent->GetArpeggio() != nullptr) {
        qCWarning(lcScore) << "old score file: a second arpeggio at vertical event" << m_pEvent->GetId()
                           << "is dropped";
        return;
    }
    auto* arpeggio = new CArpeggioChunk(NextId(), record.otherHand != 0 ? 1 : 0);
    m_loaded.push_back(arpeggio);
    arpeggio->SetVerticalEvent(m_pEvent);
    arpeggio->SetExtent(StepCode(record.rect.top, lineSpace), StepCode(record.rect.bottom, lineSpace));
    const auto found = m_arpeggios.find(record.spanId);
    if (found != m_arpeggios.end() && !found->second->Link(arpeggio, true))
        qCWarning(lcScore) << "old score file: arpeggio" << record.spanId << "cannot continue at vertical event"
                           << m_pEvent->GetId();
    arpeggio->SetSpread(record.arpeggioKind);
    // Replaces the previous arpeggio of this id, so the next record links to this one: A to B,
    // then B to C. This happens even when the link above failed, and the chain then goes on from
    // here.
    m_arpeggios[record.spanId] = arpeggio;
    if (record.IsHidden())
        arpeggio->SetHiddenState(true);
}

bool CENFOldReader::ConvertPedalLine(int row, const CENFOldRecord& record, int lineSpace)
{
    auto* line = new CLongPedalChunkData(NextId(), record.value == kOldPedalStepValue ? 8 : 7);
    AddSpanData(row, *line);
    // ConvertPedalStep needs these later: the extent is the number of steps, and the left edge is
    // the origin of the steps' offsets.
    m_pedalLines[record.spanId] = { line, record.extent, record.rect.left };
    // Both end steps are added at once, so the line's associated ids run left end, right end, then
    // the steps between them, and not from left to right.
    for (const int x : { record.rect.left, record.rect.right }) {
        auto* step = new CLongPedalStepChunk(NextId());
        if (!PlaceSpanMarker(row, *line, *step, x))
            return false;
        line->AddAssociatedId(step->GetId());
    }
    line->SetBasePitchDirect(OwnStaffVerticalCode(record.rect.bottom, lineSpace));
    // This is the difference of two heights and not a position on a staff, so both terms use
    // VerticalCode, unlike the base pitch above.
    line->SetHeightDirect(VerticalCode(record.rect.top, lineSpace) - VerticalCode(record.rect.bottom, lineSpace));
    if (record.IsHidden())
        line->SetHiddenState(true);
    return true;
}

// Adds a step inside a pedal line that was begun earlier. An unknown line or a record that adds
// nothing still returns true; only a step that cannot be placed stops the load.
bool CENFOldReader::ConvertPedalStep(int row, const CENFOldRecord& record)
{
    const auto found = m_pedalLines.find(record.spanId);
    if (found == m_pedalLines.end()) {
        qCWarning(lcScore) << "old score file: a pedal step of pedal line" << record.spanId
                           << "that was never begun";
        return true;
    }
    const SPedalLine& line = found->second;
    // Both ends already have their steps from ConvertPedalLine, so the last index is left out:
    // with a step count of 4, a paramB of 2 adds a step and 3 does not.
    if (record.value != kOldPedalStepValue || record.paramB >= line.stepCount - 1)
        return true;
    auto* step = new CLongPedalStepChunk(NextId());
    // paramA is an offset from the line's left edge: a start of 200 and an offset of 60 place the
    // step at x 260.
    if (!PlaceSpanMarker(row, *line.data, *step, line.startX + record.paramA))
        return false;
    line.data->AddAssociatedId(step->GetId());
    return true;
}

} // namespace ov
