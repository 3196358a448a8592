// CRestChunk: palette answers, deletion and pasting.

#include "Score/Chunks/Durations/RestChunk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/ModelOperations/Chunks/DurationChunkOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"

#include <memory>

namespace ov {

namespace {

// Tested against the mode argument of MatchesTool, whereas the mode constants that follow are bits
// of its tool flags.
constexpr int kRestHitTest = 0x1;
constexpr DWORD kRestInsertMode = 0x10;
constexpr DWORD kRestDeleteMode = 0x40;
constexpr DWORD kRestSelectModes = 0x100 | 0x400 | 0x100000;
constexpr DWORD kRestHiddenSymbolsMode = 0x10000;
// Rest commands: 16422 for code 1 up to 16430 for code 9.
constexpr UINT kRestFirstCommand = 16422;
constexpr UINT kRestLastCommand = 16430;
// The command of a code outside 1..9.
constexpr UINT kRestOtherCommand = 16403;
constexpr UINT kRestDotCommand = 16432;
constexpr UINT kRestDoubleDotCommand = 16433;
constexpr UINT kRestFermataCommand = 16439;
constexpr UINT kRestFirstTupletCommand = 16498;
constexpr UINT kRestLastTupletCommand = 16503;
// Has a test of its own because it lies outside the range of the other tuplet commands.
constexpr UINT kRestSeptupletCommand = 16561;
constexpr UINT kDeleteArticulationStep = 44042;
constexpr UINT kDeleteRestStep = 44047;

bool IsRestCommand(UINT command)
{
    return command >= kRestFirstCommand && command <= kRestLastCommand;
}

// No box counts as the rest itself, which is what the one-argument Delete relies on.
bool IsFermataBox(const CChunkBox* box)
{
    return box != nullptr && (box->GetFlags() & (CChunkBox::kMarksAbove | CChunkBox::kMarksBelow)) != 0;
}

} // namespace

// The groups of tests are independent and can only answer yes. A command that finds no match under
// the insert flag still goes on to the delete and select flags, so a new test must not return
// false early.
bool CRestChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & kRestHitTest) != 0)
        return true;
    const bool dotCommand = command == kRestDotCommand || command == kRestDoubleDotCommand;
    if ((toolFlags & kRestInsertMode) != 0) {
        // The rest's own value is no match here, since inserting it would change nothing: for a
        // quarter rest, command 16425 gives 16425 - 16422 + 1 = 4, its own code. The range test
        // comes first and keeps the unsigned subtraction from wrapping.
        if (IsRestCommand(command) && static_cast<int>(command - kRestFirstCommand) + kFirstCode != GetDurationCode())
            return true;
        if (dotCommand && GetDots() < kMaxDots)
            return true;
        if (command == kRestFermataCommand || command == kRestSeptupletCommand
            || (command >= kRestFirstTupletCommand && command <= kRestLastTupletCommand))
            return true;
    }
    if ((toolFlags & kRestDeleteMode) != 0) {
        if (command == 0 || IsRestCommand(command))
            return true;
        // Either dot command matches a rest with dots, whatever their number.
        if (dotCommand && GetDots() > 0)
            return true;
        if (command == kRestFermataCommand && GetFermata() != 0)
            return true;
    }
    if ((toolFlags & kRestSelectModes) != 0)
        return true;
    // With no command chosen, the insert flag matches only together with the hidden-symbols flag.
    return (toolFlags & kRestInsertMode) != 0 && (toolFlags & kRestHiddenSymbolsMode) != 0 && command == 0;
}

UINT CRestChunk::GetCommandId() const
{
    return GetCommandId(nullptr);
}

UINT CRestChunk::GetCommandId(const CChunkBox* box) const
{
    const int flags = box != nullptr ? box->GetFlags() : 0;
    // The box flag alone is not enough: the fermata's present sign must agree with the side, so a
    // box above answers 0 once the fermata has gone or moved below.
    if ((flags & CChunkBox::kMarksAbove) != 0)
        return GetFermata() < 0 ? kRestFermataCommand : 0;
    if ((flags & CChunkBox::kMarksBelow) != 0)
        return GetFermata() > 0 ? kRestFermataCommand : 0;
    const int code = GetDurationCode();
    if (code < kFirstCode || code > kLastCode)
        return kRestOtherCommand;
    // Code 1 gives 16422 and code 9 gives 16422 + 8 = 16430.
    return kRestFirstCommand + static_cast<UINT>(code - kFirstCode);
}

UINT CRestChunk::GetCommandId2(const CPaletteManager& /*tools*/) const
{
    return GetBeamCommandId();
}

UINT CRestChunk::GetBeamCommandId() const
{
    if (GetDots() == 0)
        return 0;
    return GetDots() == 2 ? kRestDoubleDotCommand : kRestDotCommand;
}

bool CRestChunk::Delete(COperationRecorder& recorder)
{
    return Delete(recorder, nullptr);
}

bool CRestChunk::Delete(COperationRecorder& recorder, const CChunkBox* box)
{
    // This branch opens and closes its own step and returns, so the two delete steps are never
    // nested.
    if (IsFermataBox(box)) {
        recorder.Begin(kDeleteArticulationStep);
        SetFermataRecorded(recorder, 0);
        recorder.End();
        return true;
    }
    recorder.Begin(kDeleteRestStep);
    if (recorder.HasUndoHistory()) {
        // The deletion keeps only kind, slot, code and id: everything else is
        // recorded back to its default first, so that undo restores it.
        SetParam(recorder, kParamDots, 0);
        SetParam(recorder, kParamOrderKey, 0);
        SetParam(recorder, kParamFermata, 0);
        SetParam(recorder, kParamFermataLength, kDefaultFermataLength);
        Hide(recorder, false);
        SetStaffPositionRecorded(recorder, kDefaultPosition);
        // The deletion comes last because the resets above are recorded on the rest itself.
        // Nothing after this branch or the other uses a member, and that must stay so, as the rest
        // may no longer be in its event.
        recorder.Perform(std::make_unique<COpStemDel>(*this));
    } else {
        DetachFromEvent(true);
    }
    recorder.End();
    return true;
}

void CRestChunk::PasteInto(CVerticalEventChunk& event, int slot, COperationRecorder& recorder,
                           CPasteAssociationsMap& map)
{
    // The insertion carries only slot and code, so the remaining values have to follow on the new
    // rest. When the event refuses the rest, neither an association nor a value is recorded.
    CRestChunk* copy = Insert(recorder, event, slot, GetDurationCode());
    if (copy == nullptr)
        return;
    // Filed under the id of the source, since the copy has an id of its own.
    map.AddAssociation(GetId(), copy);
    copy->SetParam(recorder, kParamDots, GetDots());
    copy->SetParam(recorder, kParamOrderKey, GetOrderKey());
    copy->SetParam(recorder, kParamFermata, GetFermata());
    copy->SetParam(recorder, kParamFermataLength, GetFermataLength());
    copy->SetStaffPositionRecorded(recorder, m_position);
}

} // namespace ov
