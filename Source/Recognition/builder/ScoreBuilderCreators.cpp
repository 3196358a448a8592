// CScoreBuilder: the creators of the staff-start signs, rests, stems and
// notes. Each takes page pixels, finds the column and the measure of cursor
// n's staff under the item, and creates the chunks with fresh ids of the
// score's counter; nothing is created (null) where no measure is found or
// the item's checks refuse it.

#include "Recognition/builder/ScoreBuilder.h"

#include "Mac/MacMFC/Rect.h"
#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/RecogRect.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

namespace {

// A vertical position on the chunk's own staff.
constexpr int kOwnStaff = 0x80000;
// The clef bit of a change inside a measure.
constexpr int kClefChange = 0x80;
// A position inside the measure.
constexpr int kMeasureEnd = 0x8000;
// A beam end's height on its own staff.
constexpr int kBeamOwnStaff = 0x8000000;

} // namespace

// Callers subtract this from a converted page x, because FindColumnAt counts from where the
// system's first column starts. It is 0 when the cursor stands on no system.
int CScoreBuilder::SystemLeft(int n) const
{
    const CPageSystem* system = GetSystemGeometry(n);
    return system != nullptr ? ToScoreUnits(system->m_box.left) : 0;
}

// Positions come in 256ths of a staff position: AddRest and AddArpeggio shift them down by 8 bits,
// beams and stems use them as they are. Without a staff under the cursor the result is the middle
// position, not an error.
int CScoreBuilder::StaffStep(int n, int y) const
{
    const CPageStaff* staff = GetStaffGeometry(n);
    return staff != nullptr ? staff->VerticalPosition(y) : CPageStaff::kMiddle;
}

// The offset comes back in score units from the left edge of the column found, ready for
// GetMeasureFraction.
CMeasure* CScoreBuilder::MeasureAtPixel(int n, int x, int* offset) const
{
    return FindMeasureAt(n, ToScoreUnits(x) - SystemLeft(n), offset);
}

CRecogRect CScoreBuilder::PageRect(const CRect& rect) const
{
    return CRecogRect(rect.left, rect.top, rect.right, rect.bottom, m_nPageIndex);
}

CClefChunk* CScoreBuilder::AddClef(int n, const CRect& rect, int kind)
{
    int offset = 0;
    CMeasure* measure = MeasureAtPixel(n, rect.left, &offset);
    if (measure == nullptr)
        return nullptr;
    // Taken before the content start is moved below, since GetMeasureFraction scales from that
    // start.
    const int fraction = GetMeasureFraction(measure, offset);
    // A clef well inside a measure of an ossia staff changes the clef.
    if (measure->GetStaff() != nullptr && measure->GetStaff()->IsOssia() && fraction > 0x4000)
        kind |= kClefChange;
    // The bit may also come in with the caller's kind, so a change is possible on a staff that is
    // no ossia.
    const bool change = (kind & kClefChange) != 0;
    // A clef at the staff's start pushes the content start to its right edge. Fractions of items
    // added later count from there, so such a clef has to be added before the notes that follow
    // it. The maximum keeps a start that is already further right.
    if (!change)
        measure->SetImageContentStart(std::max(measure->GetImageContentStart(), offset + ToScoreUnits(rect.Width())));
    // The clamp is needed because the fraction is negative left of the content start and passes
    // 0x8000 beyond the measure's end.
    CClefChunk* clef = CClefChunk::Insert(*m_pRecorder, *measure, change ? std::clamp(fraction, 0, kMeasureEnd) : 0,
                                          m_pRecorder->NewId());
    // The change bit has done its work in choosing the position, so it is taken out of the stored
    // kind.
    if (clef != nullptr)
        clef->SetKind(m_pRecorder.get(), kind & ~kClefChange);
    return clef;
}

CKeySignatureChunk* CScoreBuilder::AddKeySignature(int n, const CRect& rect, int flatOrSharp, int count)
{
    int offset = 0;
    CMeasure* measure = MeasureAtPixel(n, (rect.left + rect.right) / 2, &offset);
    if (measure == nullptr)
        return nullptr;
    CKeySignatureChunk* key = CKeySignatureChunk::Insert(*m_pRecorder, m_pRecorder->NewId(), *measure);
    if (key == nullptr)
        return nullptr;
    // Change takes the count first, the reverse of this method's parameter order.
    key->Change(*m_pRecorder, count, flatOrSharp, false);
    // The offset was measured at the sign's centre, so half the width reaches its right edge: for
    // pixels 100 to 140, 120 plus 20.
    measure->SetImageContentStart(std::max(measure->GetImageContentStart(), offset + ToScoreUnits(rect.Width()) / 2));
    return key;
}

// The signature is inserted into the column, not into one measure, so the cursor's staff plays no
// part; the system's first staff serves as the measure of size.
CTimeSignatureChunk* CScoreBuilder::AddTimeSignature(int n, int leftX, int numerator, int denominator)
{
    const CPageSystem* system = GetSystemGeometry(n);
    const CPageStaff* firstStaff = system != nullptr ? system->GetStaff(0) : nullptr;
    if (firstStaff == nullptr)
        return nullptr;
    // A signature at the very end of the system belongs to the next one.
    if (system->m_box.right < leftX + (firstStaff->m_box.bottom - firstStaff->m_box.top) / 4)
        return nullptr;
    int offset = 0;
    CSystem* column = FindColumnAt(n, ToScoreUnits(leftX) - SystemLeft(n), &offset);
    if (column == nullptr)
        return nullptr;
    CTimeSignatureChunk* signature = CTimeSignatureChunk::Insert(*m_pRecorder, *column, m_pRecorder->NewId());
    if (signature == nullptr)
        return nullptr;
    // With numerator 0 the denominator argument moves into the first place and the second is 0.
    if (numerator == 0)
        CTimeSignatureChunk::Change(*signature, *m_pRecorder, denominator, 0, false);
    else
        CTimeSignatureChunk::Change(*signature, *m_pRecorder, numerator, denominator, false);
    // The signature stands in the whole column, so the content start moves in each of its rows. No
    // width is known here, so it moves to the sign's left edge.
    for (int row = 0; row < column->GetMeasureCount(); ++row) {
        CMeasure* measure = column->GetMeasure(row);
        if (measure != nullptr)
            measure->SetImageContentStart(std::max(measure->GetImageContentStart(), offset));
    }
    return signature;
}

CRestChunk* CScoreBuilder::AddRest(int n, int x, int code, int dots, const CRect& rect)
{
    int offset = 0;
    CMeasure* measure = MeasureAtPixel(n, x, &offset);
    if (measure == nullptr)
        return nullptr;
    // Codes below 4 are placed by their lower edge, the others by their centre.
    const int y = code < 4 ? rect.bottom : (rect.top + rect.bottom) / 2;
    // Rounds to a whole position, going up once the low byte reaches 137 (137 + 119 = 256). The
    // three positions around 0x8004 then collapse into it, so a small reading error there does not
    // shift the rest.
    int r = (StaffStep(n, y) + 119) >> 8;
    if (r >= 0x8003 && r <= 0x8005)
        r = 0x8004;
    // A rest far outside the staff is no rest of it.
    const int lines = measure->GetParam(CMeasure::kLineCount);
    const int bottomLine = measure->GetParam(CMeasure::kBottomLine);
    // The top line is bottomLine + 2 * (lines - 1). With five lines and bottom line B, positions
    // from B - 20 to B + 28 pass.
    if (r - 2 * lines - bottomLine + 2 > 20 || bottomLine - r > 20)
        return nullptr;
    // An item left of the content start has a negative fraction and is put at the start of the
    // measure.
    CVerticalEventChunk* event =
        CVerticalEventChunk::Insert(*m_pRecorder, *measure, std::max(0, GetMeasureFraction(measure, offset)));
    if (event == nullptr)
        return nullptr;
    CRestChunk* rest = CRestChunk::Insert(*m_pRecorder, *event, 0, code);
    if (rest == nullptr)
        return nullptr;
    rest->SetParamRaw(CDurationChunk::kParamDots, dots);
    int position = r;
    // Codes from 4 up are moved outwards when off the middle: 0x8001 becomes 0x8000 and 0x8007
    // becomes 0x8008, while 0x8002 to 0x8006 stay. Lower codes keep the rounded position.
    if (code >= 4) {
        position = r < 0x8002 ? r - 1 : r;
        if (position > 0x8006)
            ++position;
    }
    rest->SetStaffPosition(position | kOwnStaff);
    rest->SetRecogRect(PageRect(rect));
    return rest;
}

CBeamChunkData* CScoreBuilder::AddBeam(int n, int startY, int endY)
{
    const int system = GetSystemIndex(n);
    if (system < 0 || system >= static_cast<int>(m_pageColumns.size()))
        return nullptr;
    // The system's first column is enough here, as the measure just leads to the staff that the
    // beam is created on.
    const CMeasure* measure = VisibleMeasure(m_pageColumns[static_cast<std::size_t>(system)], GetStaffIndex(n));
    if (measure == nullptr || measure->GetStaff() == nullptr)
        return nullptr;
    CBeamChunkData* beam = CBeamChunkData::Create(m_pRecorder.get(), *measure->GetStaff());
    if (beam == nullptr)
        return nullptr;
    // Heights keep the full 256ths, so their own-staff bit is kOwnStaff shifted up by the same 8
    // bits.
    beam->SetStartHeight(*m_pRecorder, StaffStep(n, startY) | kBeamOwnStaff);
    beam->SetEndHeight(*m_pRecorder, StaffStep(n, endY) | kBeamOwnStaff);
    return beam;
}

// Creates the stem that following AddNote calls hang their heads on, so it has to come before
// them. A null beam gives a stem without one.
CStemChunk* CScoreBuilder::AddBeamedStem(int n, int x, int code, int dots, bool up, CBeamChunkData* beam)
{
    int offset = 0;
    CMeasure* measure = MeasureAtPixel(n, x, &offset);
    if (measure == nullptr)
        return nullptr;
    // The x is nudged by one unit left for an up stem and two right for a down stem before it is
    // scaled.
    const int fraction = std::max(0, GetMeasureFraction(measure, offset + (up ? -1 : 2)));
    CVerticalEventChunk* event = CVerticalEventChunk::Insert(*m_pRecorder, *measure, fraction);
    if (event == nullptr)
        return nullptr;
    auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(*m_pRecorder, *event, 0, code));
    if (stem == nullptr)
        return nullptr;
    stem->SetParamRaw(CDurationChunk::kParamDots, dots);
    if (beam != nullptr)
        beam->AssociateWithSpan(*stem);
    // Set on success alone: after a null return this still points to the stem before.
    m_pCurrentStem = stem;
    return stem;
}

CNoteChunk* CScoreBuilder::AddNote(int step, int staffSelector, int headKind, const CRect& rect)
{
    if (m_pCurrentStem == nullptr)
        return nullptr;
    // Zero means the chord's own staff; negative and positive selectors choose the two other staff
    // bits.
    const int selector = staffSelector == 0 ? 0x80000 : staffSelector < 0 ? 0x200000 : 0x10000;
    // Step 128 gives 0x8000. The sum must stay within 16 bits, or it would run into the selector
    // bits above it.
    CNoteChunk* note = CNoteChunk::Insert(*m_pRecorder, *m_pCurrentStem, (step + 32640) | selector);
    if (note == nullptr)
        return nullptr;
    // Five values are passed on; another one is stored as 0.
    const bool known = headKind == 8 || headKind == 32 || headKind == 48 || headKind == 128 || headKind == 192;
    note->SetAccidentalRaw(known ? headKind : 0);
    note->SetRecogRect(PageRect(rect));
    return note;
}

void CScoreBuilder::SetStemLength(int n, CStemChunk* stem, bool up, const CRect& rect)
{
    if (stem == nullptr)
        return;
    // Positions grow upwards, so top minus bottom is positive and a down stem gets the negated
    // value. Both ends fall on the middle position when the cursor has no staff, which gives
    // length 0.
    const int length = StaffStep(n, rect.top) - StaffStep(n, rect.bottom);
    stem->SetStemLengthRaw(up ? length : -length);
    stem->SetRecogRect(PageRect(rect));
}

// The event comes from the chord but the extent is measured on cursor n's staff, so the cursor
// must stand on the chord's staff.
CArpeggioChunk* CScoreBuilder::AddArpeggio(int n, CDurationChunk* chord, const CRect& rect, CArpeggioChunk* previous)
{
    CVerticalEventChunk* event = chord != nullptr ? chord->GetVerticalEvent() : nullptr;
    if (event == nullptr)
        return nullptr;
    CArpeggioChunk* arpeggio = CArpeggioChunk::InsertArpeggio(*m_pRecorder, *event, 0);
    if (arpeggio == nullptr)
        return nullptr;
    // The shift drops the fraction of a position without the rounding that AddRest applies.
    CArpeggioChunk::SetExtentRecorded(*arpeggio, *m_pRecorder, (StaffStep(n, rect.top) >> 8) | kOwnStaff,
                                      (StaffStep(n, rect.bottom) >> 8) | kOwnStaff);
    // A stroke broken by the staves goes on in the chord below.
    if (previous != nullptr)
        CArpeggioChunk::LinkRecorded(*previous, *m_pRecorder, *arpeggio);
    return arpeggio;
}

} // namespace ov
