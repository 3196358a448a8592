// CTimeSignatureChunk: recorded edits, pasting, palette answers, boxes and
// drawing.

#include "Score/Chunks/TimeSignatureChunk.h"

#include "Score/ModelOperations/Chunks/TimeSignatureOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <memory>

namespace ov {

namespace {

constexpr UINT kChangeTimeSignatureStep = 44068;
constexpr UINT kSignatureVisibilityStep = 44115;
constexpr int kSignatureHitTest = 0x1;
constexpr DWORD kSignatureInsertMode = 0x10;
constexpr DWORD kSignatureDeleteMode = 0x40;
constexpr DWORD kSignatureSelectMode = 0x100;
constexpr DWORD kSignaturePropertiesMode = 0x100000;
// Contains the insert bit 0x10 as well, so a test for this mode has to compare both bits and not
// just look for a nonzero result.
constexpr DWORD kSignatureHideToggle = 0x10010;
constexpr UINT kCommonTimeCommand = 16474;
constexpr UINT kCutTimeCommand = 16475;
constexpr UINT kLastFixedCommand = 16481;
constexpr UINT kFreeSignatureCommand = 16497;
// The box spans these steps of the own staff.
constexpr int kSignatureBoxBottom = 0x87FFF00;
// With the step in bits 8 and up, the two codes differ by 0xA00, which makes the box 10 steps
// high.
constexpr int kSignatureBoxTop = 0x8800900;

struct SignatureCommand {
    int numerator;
    int denominator;
    UINT command;
};

// Searched in both directions: from command to numbers in SignatureOfCommand and from numbers to
// command in GetCommandId. Pairs must match exactly, so common time (4 over 0) and 4 over 4 remain
// different commands.
constexpr SignatureCommand kSignatureCommands[] = {
    { 4, 0, kCommonTimeCommand }, { 2, 0, kCutTimeCommand }, { 2, 2, 16476 }, { 2, 4, 16477 },
    { 3, 4, 16478 },              { 4, 4, 16479 },           { 3, 8, 16480 }, { 6, 8, kLastFixedCommand },
};

bool IsSignatureCommand(UINT command)
{
    // The range test relies on the fixed commands being consecutive; a new one outside the range
    // has to be added here too.
    return (command >= kCommonTimeCommand && command <= kLastFixedCommand) || command == kFreeSignatureCommand;
}

} // namespace

CTimeSignatureChunk* CTimeSignatureChunk::Insert(COperationRecorder& recorder, CSystem& system, DWORD id)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpTimeSignatureIns>(system, id); },
        [&] { InsertDirect(system, id); });
    // The result is read back from the column, since neither path of RecordOrApply hands over the
    // new signature.
    return dynamic_cast<CTimeSignatureChunk*>(system.GetTimeSignature());
}

void CTimeSignatureChunk::Change(CTimeSignatureChunk& signature, COperationRecorder& recorder, int numerator,
                                 int denominator, bool showAtLineEnd)
{
    RecordOrApply(
        &recorder,
        [&] { return std::make_unique<COpTimeSignatureChg>(signature, numerator, denominator, showAtLineEnd); },
        [&] { return signature.SetSignature(numerator, denominator, showAtLineEnd); });
}

// Opens and closes a step of its own, also when Delete calls it inside the step it has already
// begun.
void CTimeSignatureChunk::SetHidden(CTimeSignatureChunk& signature, COperationRecorder& recorder, bool hidden)
{
    recorder.Begin(kSignatureVisibilityStep);
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpHideTimeSignature>(signature, hidden); },
        [&] { signature.SetHiddenState(hidden); });
    recorder.End();
}

bool CTimeSignatureChunk::Delete(COperationRecorder& recorder)
{
    // A signature that starts in no column and governs none is left alone, and no step is opened.
    if (GetFirstSystem() == nullptr)
        return false;
    recorder.Begin(kChangeTimeSignatureStep);
    Change(*this, recorder, m_numerator, m_denominator, ShowsAtLineEnd());
    SetHidden(*this, recorder, false);
    // This has to come last: the direct path destroys the signature, so the calls above still need
    // a living object and nothing below may read a member.
    const bool deleted = RecordOrApply(
        &recorder, [&] { return std::make_unique<COpTimeSignatureDel>(*this); }, [&] { DeleteDirect(*this); });
    recorder.End();
    return deleted;
}

void CTimeSignatureChunk::Paste(CSystem& target, COperationRecorder& recorder, CPasteAssociationsMap& map)
{
    auto* inForce = dynamic_cast<CTimeSignatureChunk*>(target.GetTimeSignature());
    // A signature that merely continues into the target must not be changed, since that would
    // alter earlier columns as well. If it starts in column 3 and the target is column 5, a new
    // one is inserted at 5 and columns 3 and 4 keep theirs.
    if (inForce == nullptr || inForce->GetSystems().empty() || inForce->GetFirstSystem() != &target)
        inForce = Insert(recorder, target, recorder.NewId());
    if (inForce == nullptr)
        return;
    map.AddAssociation(GetId(), inForce);
    // Carries over the two numbers and the line-end setting; the hidden state is not copied.
    Change(*inForce, recorder, m_numerator, m_denominator, ShowsAtLineEnd());
}

bool CTimeSignatureChunk::SignatureOfCommand(UINT command, int& numerator, int& denominator)
{
    for (const SignatureCommand& entry : kSignatureCommands) {
        if (entry.command == command) {
            numerator = entry.numerator;
            denominator = entry.denominator;
            return true;
        }
    }
    // The output arguments are left untouched when the command is not in the table.
    return false;
}

UINT CTimeSignatureChunk::GetCommandId() const
{
    for (const SignatureCommand& entry : kSignatureCommands) {
        if (entry.numerator == m_numerator && entry.denominator == m_denominator)
            return entry.command;
    }
    // Reached by every pair outside the table, such as 5 over 4, and also by a symbol with a
    // numerator other than 4 or 2.
    return kFreeSignatureCommand;
}

bool CTimeSignatureChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    // The hit-test bit in the mode settles the answer before the tool flags or the command are
    // looked at.
    if ((mode & kSignatureHitTest) != 0)
        return true;
    if ((toolFlags & kSignatureInsertMode) != 0 && IsSignatureCommand(command))
        return true;
    // Unlike insertion, deletion also accepts command 0, a tool with no particular symbol chosen.
    if ((toolFlags & kSignatureDeleteMode) != 0 && (command == 0 || IsSignatureCommand(command)))
        return true;
    if ((toolFlags & (kSignatureSelectMode | kSignaturePropertiesMode)) != 0)
        return true;
    // Both bits must be set: flags of 0x10 alone with command 0 do not match.
    return (toolFlags & kSignatureHideToggle) == kSignatureHideToggle && command == 0;
}

void CTimeSignatureChunk::RegisterBoxes(CChunkBoxPool& pool, int x, int unit, std::vector<int>& rowBoxes)
{
    const int index = pool.Take();
    // The anchor is the left edge. With x 100 and a unit of 8 the box runs from 100 to 116, so
    // Draw centres the figures at 108.
    pool.GetRecord(index).Set(this, x, kSignatureBoxBottom, x + 2 * unit, kSignatureBoxTop, x);
    rowBoxes.push_back(index);
}

void CTimeSignatureChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr)
        return;
    const CENFStaff* row = box->GetRow();
    // A box without a row, or a row without a staff, is treated as an ordinary staff.
    const bool tablature = row != nullptr && row->GetStaff() != nullptr && row->GetStaff()->IsTablature();
    // On tablature the signature is only a screen aid for the active row, so it is skipped in
    // other rows and whenever the context is printing.
    if (tablature && ((stateFlags & CScoreDrawContext::kStateActiveRow) == 0 || dc.IsPrinting()))
        return;
    if (IsSelected())
        stateFlags |= CScoreDrawContext::kStateSelected;
    // The flags are a by-value parameter, so the added states affect this drawing only.
    if (IsHidden() || tablature)
        stateFlags |= CScoreDrawContext::kStateHidden;
    dc.BeginDraw(stateFlags, -1, 0);
    dc.DrawTimeSignatureAt(box->GetRect().CenterPoint().x, m_numerator, m_denominator, tablature);
    dc.EndDraw(1);
}

} // namespace ov
