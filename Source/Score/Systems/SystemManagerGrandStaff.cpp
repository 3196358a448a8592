// CSystemManager: the dynamics that apply to both staves of a grand staff.
// A crescendo, hairpin or dynamic symbol written between the two staves of
// a piano part gets a hidden copy on the partner staff, so that both staves
// play it.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

// The grouping bit of the brace that joins a grand staff.
constexpr DWORD kGrandStaffBrace = 0x100;
// The middle line of the own staff as a vertical code: a symbol below it
// faces the staff below, one at or above it the staff above.
constexpr int kGrandStaffMiddleLine = 0x8800400;
// The low eight bits of a vertical code, cleared before it is compared with the middle line:
// 0x8800437 becomes 0x8800400 and so counts as on the line.
constexpr int kGrandStaffFractionBits = 0xFF;

// Only the three bass clef kinds count. A missing measure, a missing start clef and every other
// clef give false, and the answer may differ from one measure to the next.
bool GrandStaffIsBass(const CMeasure* measure)
{
    const CClefChunk* clef = measure != nullptr ? measure->GetStartClef() : nullptr;
    if (clef == nullptr)
        return false;
    const int kind = clef->GetClefKind();
    return kind == CClefChunk::kBass || kind == CClefChunk::kBassOctaveUp || kind == CClefChunk::kBassOctaveDown;
}

// Tells only that the staff carries the brace bit, not which staff it is joined to;
// FindGrandStaffPartner settles that by position and clef.
bool GrandStaffIsBraced(const CStaff* staff)
{
    return staff != nullptr && (staff->GetGroupingFlags() & kGrandStaffBrace) != 0;
}

} // namespace

// A bass measure looks one row up, any other one row down: with treble in row 2 and bass in row 3,
// a chunk in either row finds the other. A non-null result also guarantees that the chunk has a
// measure, which the mirroring methods rely on.
CStaff* CSystemManager::FindGrandStaffPartner(const CMeasureChunk& chunk) const
{
    const CMeasure* measure = chunk.GetMeasure();
    CStaff* staff = measure != nullptr ? measure->GetStaff() : nullptr;
    // Also covers a chunk without a measure or staff, so measure can be used freely below.
    if (!GrandStaffIsBraced(staff))
        return nullptr;
    const int row = GetStaffIndex(staff);
    const int column = measure->GetIndexInRow();
    const bool bass = GrandStaffIsBass(measure);
    const int partnerRow = bass ? row - 1 : row + 1;
    if (row == kNotFound || partnerRow < 0 || partnerRow >= GetStaffCount())
        return nullptr;
    CStaff* partner = GetStaff(partnerRow);
    const CMeasure* partnerMeasure = GrandStaffIsBraced(partner) ? partner->GetMeasure(column) : nullptr;
    // Both measures must differ in being bass or not, otherwise the neighbour is no partner in
    // this column.
    if (partnerMeasure == nullptr || GrandStaffIsBass(partnerMeasure) == bass)
        return nullptr;
    return partner;
}

// Expects the start marker of a span. The partner is chosen by the clef at the start alone, and
// the copy stays on that staff even if the clef has changed where the span ends.
void CSystemManager::MirrorDynamicToPartner(COperationRecorder& recorder, const CLongChunkEnd& start)
{
    const auto* span = dynamic_cast<const CDynamicCommonChunkData*>(start.GetSpanData());
    const CLongChunkEnd* end = span != nullptr ? span->GetEndMarker() : nullptr;
    const DWORD kind = start.GetKind();
    if (end == nullptr || end->GetMeasure() == nullptr || (kind != MakeKind("cre[") && kind != MakeKind("dyn[")))
        return;
    CStaff* partner = FindGrandStaffPartner(start);
    if (partner == nullptr)
        return;
    // The copy takes the columns of the original: a span from column 4 to column 6 gets its ends
    // in columns 4 and 6 of the partner.
    CMeasure* begin = partner->GetMeasure(start.GetMeasure()->GetIndexInRow());
    CMeasure* finish = partner->GetMeasure(end->GetMeasure()->GetIndexInRow());
    if (begin == nullptr || finish == nullptr)
        return;
    CDynamicCommonChunkData* copy = CreateDynamicSpan(recorder, *begin, start.GetPosition(), *finish,
                                                      end->GetPosition(), span->GetTypes(), span->GetSubType());
    if (copy == nullptr)
        return;
    copy->CopyPropertiesFrom(recorder, *span);
    // Hidden after the properties are copied, so that a copied value cannot make it visible again.
    // The markers need it too, because MirrorDynamicsToPartners looks at the marker when it passes
    // over hidden chunks.
    copy->SetHidden(recorder, true);
    for (CLongChunkEnd* marker : { copy->GetStartMarker(), copy->GetEndMarker() }) {
        if (marker != nullptr)
            marker->SetHidden(recorder, true);
    }
}

void CSystemManager::MirrorDynamicSymbolToPartner(COperationRecorder& recorder, const CDynaSymbolChunk& symbol)
{
    CStaff* partner = FindGrandStaffPartner(symbol);
    if (partner == nullptr)
        return;
    const bool bass = GrandStaffIsBass(symbol.GetMeasure());
    const int code = symbol.GetPitch() & ~kGrandStaffFractionBits;
    // The partner of a bass staff lies above, that of another staff below. A code of 0x8800300 is
    // therefore mirrored from a treble staff but not from a bass one.
    const bool facesPartner = bass ? code >= kGrandStaffMiddleLine : code < kGrandStaffMiddleLine;
    CMeasure* target = partner->GetMeasure(symbol.GetMeasure()->GetIndexInRow());
    if (!facesPartner || target == nullptr)
        return;
    CDynaSymbolChunk* copy = CreateDynamicSymbol(recorder, *target, symbol.GetType(), symbol.GetPosition());
    if (copy == nullptr)
        return;
    // The full code is copied, low bits included, because FindPartnerDynamic compares pitches
    // exactly.
    copy->SetPitch(recorder, symbol.GetPitch());
    copy->SetHidden(recorder, true);
}

// Takes a dynamic symbol or a dynamic span and returns the first equal one in the same column of
// another braced staff, or null. Unlike FindGrandStaffPartner it searches all braced rows and
// ignores the clefs.
CScoreObject* CSystemManager::FindPartnerDynamic(const CScoreObject& dynamic) const
{
    const auto* symbol = dynamic_cast<const CDynaSymbolChunk*>(&dynamic);
    const auto* span = dynamic_cast<const CDynamicCommonChunkData*>(&dynamic);
    // A span is located by the measure of its start marker. Any other object leaves measure null
    // and ends the search at the brace test.
    const CMeasure* measure = symbol != nullptr ? symbol->GetMeasure()
        : span != nullptr && span->GetStartMarker() != nullptr ? span->GetStartMarker()->GetMeasure()
                                                               : nullptr;
    const CStaff* own = measure != nullptr ? measure->GetStaff() : nullptr;
    if (!GrandStaffIsBraced(own))
        return nullptr;
    const int column = measure->GetIndexInRow();
    for (CStaff* staff : m_staves) {
        if (staff == own || !GrandStaffIsBraced(staff))
            continue;
        const CMeasure* other = staff->GetMeasure(column);
        if (other == nullptr)
            continue;
        // Symbols are kept among the chunks of a measure, spans in the span data of the staff,
        // hence the two searches.
        if (symbol != nullptr) {
            for (CScoreObject* object : other->GetChunks()) {
                const auto* candidate = dynamic_cast<const CDynaSymbolChunk*>(object);
                if (candidate != nullptr && candidate->GetPosition() == symbol->GetPosition()
                    && candidate->GetType() == symbol->GetType() && candidate->GetPitch() == symbol->GetPitch()
                    && candidate->GetVelocity() == symbol->GetVelocity())
                    return object;
            }
            continue;
        }
        for (CScoreObject* object : staff->GetSpanData()) {
            const auto* candidate = dynamic_cast<const CDynamicCommonChunkData*>(object);
            const CLongChunkEnd* start = candidate != nullptr ? candidate->GetStartMarker() : nullptr;
            // The column is checked through the start marker, as the span data covers the whole
            // row.
            if (start != nullptr && start->GetMeasure() == other && candidate->GetKind() == span->GetKind()
                && candidate->GetSubType() == span->GetSubType() && candidate->GetBasePitch() == span->GetBasePitch()
                && candidate->GetVoice() == span->GetVoice()
                && candidate->GetBeginVelocity() == span->GetBeginVelocity()
                && candidate->GetEndVelocity() == span->GetEndVelocity())
                return object;
        }
    }
    return nullptr;
}

// Collects the visible sources, copies them, and relinks last, when all the copies are in place.
void CSystemManager::MirrorDynamicsToPartners(COperationRecorder& recorder)
{
    // Collected first: the copies land in the measures of other staves.
    std::vector<CMeasureChunk*> sources;
    for (const CStaff* staff : m_staves) {
        for (int column = 0; column < staff->GetMeasureCount(); ++column) {
            const CMeasure* measure = staff->GetMeasure(column);
            if (measure == nullptr || !measure->IsVisible())
                continue;
            for (CScoreObject* object : measure->GetChunks()) {
                auto* chunk = dynamic_cast<CMeasureChunk*>(object);
                const DWORD kind = object->GetKind();
                // Skipping hidden chunks keeps the copies from being mirrored back. Of a span only
                // the start marker is collected, so it is handled once.
                if (chunk != nullptr && !chunk->IsHidden()
                    && (kind == MakeKind("cre[") || kind == MakeKind("dyn[") || kind == MakeKind("dyns")))
                    sources.push_back(chunk);
            }
        }
    }
    for (CMeasureChunk* chunk : sources) {
        if (const auto* symbol = dynamic_cast<const CDynaSymbolChunk*>(chunk))
            MirrorDynamicSymbolToPartner(recorder, *symbol);
        else if (const auto* marker = dynamic_cast<const CLongChunkEnd*>(chunk))
            MirrorDynamicToPartner(recorder, *marker);
    }
    // Every row is relinked, since a copy may have landed on any braced staff.
    for (CStaff* staff : m_staves)
        staff->RelinkDynamics();
}

} // namespace ov
