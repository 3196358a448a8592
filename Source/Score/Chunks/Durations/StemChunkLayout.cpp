// CStemChunk: the note layout on both sides of the stem, lengths and ends,
// horizontal geometry, dots and ledger-line ranges.

#include "Score/Chunks/Durations/StemChunk.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Score.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace ov {

namespace {

// Groups of the extremes.
constexpr int kStemHighestLeft = 0;
// Each group keeps one slot per staff, so ExtremeIndex can address any extreme by group and staff.
constexpr int kStemLowestLeft = 1;
constexpr int kStemHighestRight = 2;
constexpr int kStemLowestRight = 3;
constexpr int kStemStaffCount = 3;
constexpr int kStemFirstCodeWithFlag = 5;
// Document setting: stems of two voices in one column may trade places.
constexpr UINT kStemOppositeStemsSetting = 8225;

// Maps the selector bits of a position code to the staff slot of m_extremes. A position with
// neither selector falls through to the own staff.
int StemStaffIndex(int position)
{
    if ((position & CNoteChunk::kStaffAbove) != 0)
        return CStemChunk::kIndexAbove;
    if ((position & CNoteChunk::kStaffBelow) != 0)
        return CStemChunk::kIndexBelow;
    return CStemChunk::kIndexOwn;
}

} // namespace

// Packs group and staff into one flat index, three slots per group: group 2 on staff 1 gives 2 * 3
// + 1 = 7. Neither argument is checked here, so callers must pass a staff index from 0 to 2.
std::size_t CStemChunk::ExtremeIndex(int group, int staffIndex) const
{
    return static_cast<std::size_t>(group * kStemStaffCount + staffIndex);
}

// Decides for each head which side of the stem it stands on and collects the extremes the side and
// ledger queries read. It relies on m_notes running from the lowest to the highest position and
// has to run again after the heads or the stem direction change, or those queries answer for the
// old layout.
void CStemChunk::UpdateNoteLayout()
{
    m_hasDisplacedHead = false;
    for (int staff = 0; staff < kStemStaffCount; ++staff) {
        // An empty side reads 0 as highest and kNoHead as lowest. Only the lowest value tells an
        // empty side apart, which is why HasHeadsLeft and HasHeadsRight test that one.
        m_extremes[ExtremeIndex(kStemHighestLeft, staff)] = 0;
        m_extremes[ExtremeIndex(kStemLowestLeft, staff)] = kNoHead;
        m_extremes[ExtremeIndex(kStemHighestRight, staff)] = 0;
        m_extremes[ExtremeIndex(kStemLowestRight, staff)] = kNoHead;
    }
    if (m_notes.empty())
        return;
    const bool down = IsStemDown();
    const int count = GetNoteCount();
    bool hasPrevious = false;
    int previous = 0;
    // Displacement alternates: an up stem with heads at 4, 5 and 6 leaves 4 on the left, moves 5
    // to the right and returns 6 to the left, because its neighbour 5 has already made room.
    bool previousDisplaced = false;
    // Down stems walk from the highest head, up stems from the lowest, so
    // the head at the stem's free end keeps the normal side.
    for (int walked = 0; walked < count; ++walked) {
        CChunk* note = m_notes[static_cast<std::size_t>(down ? count - 1 - walked : walked)];
        const int position = GetNotePosition(note);
        // A second, or a second head on one position (the full codes, so
        // heads of different staves are never a second apart).
        const bool displaced = hasPrevious && !previousDisplaced && std::llabs(static_cast<long long>(position) - previous) <= 1;
        // The normal side is left of an up stem and right of a down stem, so a displaced head goes
        // to the other one.
        const bool left = down ? displaced : !displaced;
        if (auto* head = AsNote(note))
            head->SetLeftOfStem(left);
        m_hasDisplacedHead = m_hasDisplacedHead || displaced;
        const int staff = StemStaffIndex(position);
        // The extremes are kept as plain steps, since the staff is already expressed by the slot
        // the step is stored in.
        const int step = position & ~CNoteChunk::kSelectorMask;
        int& highest = m_extremes[ExtremeIndex(left ? kStemHighestLeft : kStemHighestRight, staff)];
        int& lowest = m_extremes[ExtremeIndex(left ? kStemLowestLeft : kStemLowestRight, staff)];
        highest = std::max(highest, step);
        // This works because kNoHead is larger than a real step, so the first head on a side
        // replaces it.
        lowest = std::min(lowest, step);
        hasPrevious = true;
        previous = position;
        previousDisplaced = displaced;
    }
}

// Answers 0 when the staff has no head on this side. Test GetLowestLeft against kNoHead before
// relying on the value.
int CStemChunk::GetHighestLeft(int staffIndex) const
{
    return m_extremes[ExtremeIndex(kStemHighestLeft, staffIndex)];
}

int CStemChunk::GetLowestLeft(int staffIndex) const
{
    return m_extremes[ExtremeIndex(kStemLowestLeft, staffIndex)];
}

int CStemChunk::GetHighestRight(int staffIndex) const
{
    return m_extremes[ExtremeIndex(kStemHighestRight, staffIndex)];
}

int CStemChunk::GetLowestRight(int staffIndex) const
{
    return m_extremes[ExtremeIndex(kStemLowestRight, staffIndex)];
}

bool CStemChunk::HasHeadsLeft() const
{
    for (int staff = 0; staff < kStemStaffCount; ++staff) {
        if (GetLowestLeft(staff) != kNoHead)
            return true;
    }
    return false;
}

bool CStemChunk::HasHeadsRight() const
{
    for (int staff = 0; staff < kStemStaffCount; ++staff) {
        if (GetLowestRight(staff) != kNoHead)
            return true;
    }
    return false;
}

// The signed length in force now: positive reaches up from the highest head, negative down from
// the lowest. A beam's length wins over the stored one only while the stem is beamed and that
// length has been set; durations without a line have none.
int CStemChunk::GetEffectiveLength() const
{
    if (GetDurationCode() < kFirstCodeWithLine)
        return 0;
    if (IsBeamed() && m_beamLength != kNoBeamLength)
        return m_beamLength;
    return m_stemLength;
}

// The stored length, whatever a beam currently imposes.
int CStemChunk::GetStemLength() const
{
    return GetDurationCode() < kFirstCodeWithLine ? 0 : m_stemLength;
}

// A zero length counts as down, and so does a duration without a line. Such chords are therefore
// laid out from their highest head, with displaced heads on the left.
bool CStemChunk::IsStemDown() const
{
    return GetDurationCode() < kFirstCodeWithLine || GetEffectiveLength() <= 0;
}

// With stored set, the beam's length is ignored. The direction follows the length chosen here and
// not IsStemDown, so for a beamed stem the two variants may extend at opposite ends.
int CStemChunk::GetTopEnd(bool stored) const
{
    const int length = stored ? m_stemLength : GetEffectiveLength();
    const int top = m_highestPosition * kStepUnit;
    return GetDurationCode() >= kFirstCodeWithLine && length > 0 ? top + length : top;
}

int CStemChunk::GetBottomEnd(bool stored) const
{
    const int length = stored ? m_stemLength : GetEffectiveLength();
    const int bottom = m_lowestPosition * kStepUnit;
    // The length is zero or negative here, so adding it moves the end downwards.
    return GetDurationCode() >= kFirstCodeWithLine && length <= 0 ? bottom + length : bottom;
}

int CStemChunk::GetTop() const
{
    return GetTopEnd(false);
}

int CStemChunk::GetBottom() const
{
    return GetBottomEnd(false);
}

// The free end for the stored length, on the side its sign points to. Unlike GetTopEnd it doesn't
// look at the duration code.
int CStemChunk::GetStemEnd() const
{
    if (m_stemLength > 0)
        return m_highestPosition * kStepUnit + m_stemLength;
    return m_lowestPosition * kStepUnit + m_stemLength;
}

void CStemChunk::SetStemLengthRaw(int length)
{
    m_stemLength = length;
    // A changed sign turns the stem and moves heads to the other side, so the sides must be
    // current before the column is restacked from them.
    UpdateNoteLayout();
    // The direction and the flags' reach decide how the voices of the
    // column sit side by side.
    if (CVerticalEventChunk* event = GetVerticalEvent())
        event->Restack();
}

// Sets the beam-imposed length so that the stem reaches the height y. firstStemDown is the
// direction of the beam's first stem, and a stem pointing the other way has its length adjusted
// for the beam's thickness.
void CStemChunk::SetStemEnd(int y, bool firstStemDown)
{
    const bool wasDown = IsStemDown();
    // A beam of a damaged file can ask for an end far off the page.
    const long long length = static_cast<long long>(y) - (wasDown ? m_lowestPosition : m_highestPosition) * kStepUnit;
    // Limiting the length to half the int range leaves room for the stack added below without
    // overflow.
    m_beamLength = static_cast<int>(std::clamp<long long>(length, std::numeric_limits<int>::min() / 2,
                                                          std::numeric_limits<int>::max() / 2));
    // The new length can turn a beamed stem, so the heads are laid out again and the direction is
    // read afresh for the comparison.
    UpdateNoteLayout();
    const bool down = IsStemDown();
    if (firstStemDown == down)
        return;
    // The stem meets the beam from the far side: it reaches across the
    // beam's stack of lines (375 apart, 187 thick; codes up to 4 as 4).
    const int code = GetDurationCode();
    // Code 5 gives 187, the thickness of one line, and code 6 gives 562, one spacing of 375 plus
    // that thickness. Code 4 and below give -188, which shortens the stem instead. Grace stems use
    // half of either.
    int stack = code <= 4 ? -188 : code * 375 - 1688;
    if (GetGraceKind() != 0)
        stack /= 2;
    // The stack is applied along the stem's own direction: with code 6, a length of 3000 becomes
    // 3562 and one of -3000 becomes -3562.
    m_beamLength += down ? -stack : stack;
}

// The upper edge of the room the flags take, or 0 for codes without a flag. On a down stem the
// flags start at the bottom end and reach upwards: 6 steps for codes 5 and 6, 7 steps for codes 7
// and 8, as the division drops the remainder.
int CStemChunk::GetFlagTop() const
{
    const int code = GetDurationCode();
    if (code < kStemFirstCodeWithFlag)
        return 0;
    if (IsStemDown())
        return GetBottom() + (6 + (code - 5) / 2) * kStepUnit;
    return GetTop();
}

// The mirror of GetFlagTop: on an up stem the same number of steps is measured downwards from the
// top end.
int CStemChunk::GetFlagBottom() const
{
    const int code = GetDurationCode();
    if (code < kStemFirstCodeWithFlag)
        return 0;
    if (IsStemDown())
        return GetBottom();
    return GetTop() - (6 + (code - 5) / 2) * kStepUnit;
}

int CStemChunk::GetGraceKind() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    return event != nullptr ? event->GetGraceKind() : 0;
}

// A negative spacing asks for the measure's own, or 0 outside a measure. A spacing of 1000 gives a
// head of 1125, or 562 for a grace note; multiplying before dividing keeps the fraction from being
// lost early.
int CStemChunk::GetHeadWidth(int lineSpacing) const
{
    if (lineSpacing < 0) {
        const CMeasure* measure = GetMeasure();
        lineSpacing = measure != nullptr ? measure->GetParam(CMeasure::kLineSpacing) : 0;
    }
    return GetGraceKind() != 0 ? lineSpacing * 9 / 16 : lineSpacing * 9 / 8;
}

// The x of the stem line itself. Heads on the left push it right by a full head, and the column
// offset counts in quarters of a head: an offset of 2 with a head of 1125 adds 562.
int CStemChunk::GetX(int lineSpacing) const
{
    const int head = GetHeadWidth(lineSpacing);
    return CDurationChunk::GetX() + (HasHeadsLeft() ? head : 0) + GetColumnOffset() * head / 4;
}

// Counted in quarters of a head, like the column offset. A head on the right and an unbeamed flag
// share the same room, so together they add 4 only once. A flagged stem at offset 0 with heads on
// the left reaches 8.
int CStemChunk::GetRightExtent() const
{
    const bool flag = GetDurationCode() > 4 && !IsBeamed();
    return GetColumnOffset() + (HasHeadsLeft() ? 4 : 0) + (HasHeadsRight() || flag ? 4 : 0);
}

// Returns the rows in ascending order, each once: heads at 4 and 5 both ask for row 5 and share
// one dot. The sort is needed because unique drops only neighbouring duplicates.
std::vector<int> CStemChunk::GetDotRows() const
{
    std::vector<int> rows;
    for (const CChunk* note : m_notes) {
        const int position = GetNotePosition(note);
        // Lines are even steps; a dot sits in the space above.
        rows.push_back((position & 1) == 0 ? position + 1 : position);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Heads on the right of the stem push the dots out by one further line spacing.
int CStemChunk::GetDotsX(int boxX, int lineSpacing) const
{
    return boxX + lineSpacing * 3 / 4 + (HasHeadsRight() ? lineSpacing : 0);
}

// Takes the staff as -1 to 1 and shifts it to the slots 0 to 2. On failure the range is left as it
// was; on success a side without heads still carries kNoHead as its lowest value.
bool CStemChunk::GetLedgerRange(int staffIndex, SLedgerRange& range) const
{
    if (m_notes.empty() || staffIndex < -1 || staffIndex > 1)
        return false;
    const int index = staffIndex + 1;
    range.lowestLeft = GetLowestLeft(index);
    range.highestLeft = GetHighestLeft(index);
    range.lowestRight = GetLowestRight(index);
    range.highestRight = GetHighestRight(index);
    // Grace comes first, so a grace chord gets kind 1 whatever its duration. Otherwise codes up to
    // 2 give kind 2 and longer codes kind 0.
    if (GetGraceKind() != 0)
        range.headKind = 1;
    else
        range.headKind = GetDurationCode() > 2 ? 0 : 2;
    return true;
}

// Tells whether two chords of opposite stem direction, overlapping in pitch, may trade places in
// the column. The test is symmetric except that the setting is read through this stem's measure.
bool CStemChunk::MatchesOppositeStem(const CStemChunk& other) const
{
    if (IsStemDown() == other.IsStemDown() || m_notes.empty() || other.m_notes.empty())
        return false;
    // The ranges must overlap; sharing a single position is enough.
    if (m_lowestPosition > other.m_highestPosition || other.m_lowestPosition > m_highestPosition)
        return false;
    const CMeasure* measure = GetMeasure();
    const CScore* score = measure != nullptr ? measure->GetScore() : nullptr;
    const IPropertiesOwner* settings = score != nullptr ? score->GetDocumentProperties() : nullptr;
    // Only a setting that is present and 0 forbids the trade. Without a measure, score or settings
    // it stays allowed.
    if (settings != nullptr && settings->GetOptionInt(kStemOppositeStemsSetting) == 0)
        return false;
    const int code = GetDurationCode();
    const int otherCode = other.GetDurationCode();
    if (code < kFirstCodeWithLine || otherCode < kFirstCodeWithLine)
        return false;
    // The first code with a line pairs only with itself, while the codes after it may pair with
    // one another.
    if ((code == kFirstCodeWithLine) != (otherCode == kFirstCodeWithLine))
        return false;
    return GetDots() == other.GetDots();
}

} // namespace ov
