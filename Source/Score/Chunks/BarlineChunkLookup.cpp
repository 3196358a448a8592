// The barline's lookups: its jump symbols, the walks to the other end of an
// ending, the measure number it shows and the types and widths its drawing
// and dragging use.

#include "Score/Chunks/BarlineChunk.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/JumpChunk.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace ov {

namespace {

// These two setting ids are read from the document properties in GetShownMeasureNumber, the first
// as a yes or no and the second as one of the modes below, where 0 shows no numbers.
constexpr UINT kNumberFirstMeasureSetting = 8241;
constexpr UINT kMeasureNumbersSetting = 8243;
constexpr int kMeasureNumbersAtLineStarts = 1;
constexpr int kMeasureNumbersEverywhere = 2;

// Guards the walks along the chain: a column met twice ends the walk.
class BarlineWalkGuard {
public:
    // insert reports false for a column already in the set, so a loop that tests Visit stops there
    // instead of circling in a chain that closes on itself.
    bool Visit(const CSystem* system) { return m_seen.insert(system).second; }

private:
    std::unordered_set<const CSystem*> m_seen;
};

} // namespace

bool CBarlineChunk::HasJump(int type) const
{
    return FindJumpByType(type) != nullptr;
}

CJumpChunk* CBarlineChunk::FindJumpByType(int type) const
{
    for (CScoreObject* object : m_jumps) {
        // The cast is unchecked, so the list must hold jump chunks only. When several share the
        // type, the first in the list is returned.
        auto* jump = static_cast<CJumpChunk*>(object);
        if (jump->GetType() == type)
            return jump;
    }
    return nullptr;
}

CJumpChunk* CBarlineChunk::FindJumpById(DWORD id) const
{
    for (CScoreObject* object : m_jumps) {
        if (object->GetId() == id)
            return static_cast<CJumpChunk*>(object);
    }
    return nullptr;
}

CJumpChunk* CBarlineChunk::GetJumpAt(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_jumps.size())
        return nullptr;
    return static_cast<CJumpChunk*>(*std::next(m_jumps.begin(), index));
}

void CBarlineChunk::MarkJumpTypes(std::vector<BYTE>& flags) const
{
    for (CScoreObject* object : m_jumps) {
        const int type = static_cast<CJumpChunk*>(object)->GetType();
        // Types the caller's vector has no room for are skipped. Flags are set but not cleared, so
        // one vector can gather the types of several barlines.
        if (type >= 0 && static_cast<std::size_t>(type) < flags.size())
            flags[static_cast<std::size_t>(type)] = 1;
    }
}

void CBarlineChunk::UnmarkAll()
{
    Unmark();
    for (CScoreObject* jump : m_jumps)
        jump->Unmark();
}

// Walks right, asking each column for its right barline. With passes on A, none on B and the
// ending end on C, a call on A steps over B and returns C. The answer is none when the chain runs
// out or leads back to this barline.
CBarlineChunk* CBarlineChunk::FindEndingEnd() const
{
    if (m_endingPasses == 0)
        return nullptr;
    BarlineWalkGuard guard;
    for (CSystem* system = m_pRightSystem; system != nullptr && guard.Visit(system);) {
        CBarlineChunk* barline = system->GetRightBarline();
        if (barline == nullptr || barline == this)
            return nullptr;
        // The end is tested before the passes, because one barline can close this ending and open
        // the next.
        if (barline->IsEndingEnd())
            return barline;
        if (barline->m_endingPasses != 0)
            return nullptr;
        system = barline->m_pRightSystem;
    }
    return nullptr;
}

DWORD CBarlineChunk::FindEndingStart(CBarlineChunk*& start) const
{
    // Cleared before the first return, so start is none whenever the answer is 0.
    start = nullptr;
    if (!IsEndingEnd())
        return 0;
    BarlineWalkGuard guard;
    for (CSystem* system = m_pLeftSystem; system != nullptr && guard.Visit(system);) {
        CBarlineChunk* barline = system->GetLeftBarline();
        if (barline == nullptr || barline == this)
            return 0;
        // The reverse order of FindEndingEnd: a barline that opens this ending may also close the
        // one before it, and must count as the start here.
        if (barline->m_endingPasses != 0) {
            start = barline;
            return barline->m_endingPasses;
        }
        if (barline->IsEndingEnd())
            return 0;
        system = barline->m_pLeftSystem;
    }
    return 0;
}

int CBarlineChunk::GetShownMeasureNumber(bool lineStart, bool lineEnd, bool startRepeatItem) const
{
    const IPropertiesOwner* settings = nullptr;
    if (m_pPart != nullptr && m_pPart->GetScore() != nullptr)
        settings = m_pPart->GetScore()->GetDocumentProperties();
    const bool numberFirst = settings != nullptr && settings->GetOptionBool(kNumberFirstMeasureSetting);
    int shown = settings != nullptr ? settings->GetOptionInt(kMeasureNumbersSetting) : kMeasureNumbersEverywhere;
    // A document without the setting numbers by its default.
    if (shown < 0)
        shown = kMeasureNumbersEverywhere;
    // -1 stands for no number. A barline without a left column gets one only when the
    // first-measure setting is on.
    if (startRepeatItem || (m_pLeftSystem == nullptr && !numberFirst) || shown == 0)
        return -1;
    if (m_measureNumber <= 0 || lineEnd || m_endingPasses != 0)
        return -1;
    if (shown == kMeasureNumbersAtLineStarts && !lineStart)
        return -1;
    return m_measureNumber;
}

int CBarlineChunk::GetTypeDrawnAtLineEnd(int type)
{
    switch (type) {
    case kStartRepeat:
        return kSingle;
    case kEndAndStartRepeat:
        return kEndRepeat;
    case kStartRepeatAfterDouble:
        return kDouble;
    case kStartRepeatAfterFinal:
        return kFinal;
    default:
        return type;
    }
}

int CBarlineChunk::GetTypeDrawnAtLineStart(int type)
{
    // This relies on the type values from kDouble to kStartRepeatAfterFinal lying in one run; a
    // type added between them is drawn as a single line too.
    return type >= kDouble && type <= kStartRepeatAfterFinal ? kSingle : type;
}

DWORD CBarlineChunk::GetBracketPasses(bool lineStart) const
{
    const bool startRepeat = m_type == kStartRepeat || m_type == kEndAndStartRepeat
        || m_type == kStartRepeatAfterDouble || m_type == kStartRepeatAfterFinal;
    return lineStart && startRepeat ? 0 : m_endingPasses;
}

// Keeps both neighbouring columns at least 1 wide. With widths of 100 on the left and 60 on the
// right the range is -99 to 59, so a drag of 80 becomes 59 and leaves 159 and 1. With a column
// missing on either side the distance is returned unchanged.
int CBarlineChunk::LimitDragDistance(int distance) const
{
    if (m_pLeftSystem == nullptr || m_pRightSystem == nullptr)
        return distance;
    const long long most = static_cast<long long>(m_pRightSystem->GetWidth()) - 1;
    const long long least = 1 - static_cast<long long>(m_pLeftSystem->GetWidth());
    return static_cast<int>(std::max(least, std::min<long long>(most, distance)));
}

UINT CBarlineChunk::GetCommandIdOfType(int type)
{
    // Indexed by the type's offset from kSingle. Three entries hold 16459, so a command does not
    // always lead back to one type.
    static constexpr UINT kCommands[] = { 16456, 16457, 16458, 16459, 16460, 16461, 16459, 16459 };
    if (type < kSingle || type > kStartRepeatAfterFinal)
        return kCommands[0];
    return kCommands[type - kSingle];
}

UINT CBarlineChunk::GetCommandId() const
{
    return GetCommandIdOfType(m_type);
}

} // namespace ov
