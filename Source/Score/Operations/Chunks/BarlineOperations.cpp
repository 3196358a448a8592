/*
 * Undoable changes to a barline: a numbered parameter, the flag that closes an ending, and the set
 * of passes an ending covers. The operations capture the part path plus the barline's id, find the
 * barline again in Apply, and leave the actual write to the free functions at the top. Changes to
 * an ending also renumber the bars of the part, while parameter changes do not. Each inverse is
 * the same kind of operation with old and new values exchanged.
 */
#include "Score/ModelOperations/Chunks/BarlineOperations.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Parts/Part.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// Does nothing for a barline outside a part or a part without a system manager.
void RenumberBarsOfBarline(const CBarlineChunk& barline)
{
    if (CPart* part = barline.GetPart()) {
        if (CSystemManager* grid = part->GetSystemManager())
            grid->RenumberBars();
    }
}

} // namespace

bool SetBarlineParam(CBarlineChunk& barline, int number, int value)
{
    // The number comes from the operation's own fields; one outside the
    // table names no parameter.
    if (number < 0 || number >= CBarlineChunk::kParamCount)
        return false;
    barline.SetParamDirect(number, value);
    return true;
}

void SetBarlineEndingEnd(CBarlineChunk& barline, bool endingEnd)
{
    // SetEndingDirect writes flag and passes together, so the current passes are handed back to
    // keep them.
    barline.SetEndingDirect(endingEnd, barline.GetEndingPasses());
    // Has to follow the write, so that the renumbering sees the new ending.
    RenumberBarsOfBarline(barline);
}

void SetBarlineEndingPasses(CBarlineChunk& barline, DWORD passes)
{
    barline.SetEndingDirect(barline.IsEndingEnd(), passes);
    RenumberBarsOfBarline(barline);
}

void CBarlineAtom::CaptureBarline(CBarlineChunk& barline)
{
    CapturePart(barline.GetPart(), Path());
    // The barline's id is stored at chunk level, under the path of its part; ResolveBarline passes
    // that path to FindPathBarline.
    Path().ids[SScorePath::kChunk] = barline.GetId();
}

CBarlineChunk* CBarlineAtom::ResolveBarline()
{
    return ResolveTargets() ? FindPathBarline(GetPath()) : nullptr;
}

// --- COpBarlineParam ---

COpBarlineParam::COpBarlineParam(CBarlineChunk& barline, int number, int value)
    : CBarlineAtom(0u), m_oldValue(barline.GetParam(number)), m_value(value), m_number(number)
{
    CaptureBarline(barline);
}

COpBarlineParam::COpBarlineParam(int oldValue, int value, int number)
    : CBarlineAtom(0u), m_oldValue(oldValue), m_value(value), m_number(number)
{
}

std::unique_ptr<CAtomOperation> COpBarlineParam::CreateAtomInverse() const
{
    // This constructor takes the old value first, unlike those of the two ending operations. A
    // change from 2 to 5 passes (5, 2, number), giving an inverse that goes from 5 to 2.
    std::unique_ptr<COpBarlineParam> inverse(new COpBarlineParam(m_value, m_oldValue, m_number));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpBarlineParam::Apply()
{
    CBarlineChunk* barline = ResolveBarline();
    // Fails for a missing barline and also for a parameter number outside the table.
    return barline != nullptr && SetBarlineParam(*barline, m_number, m_value);
}

// --- COpBarlineAltRepeatEnd ---

COpBarlineAltRepeatEnd::COpBarlineAltRepeatEnd(CBarlineChunk& barline, bool endingEnd)
    : CBarlineAtom(0u), m_endingEnd(endingEnd ? 1 : 0), m_oldEndingEnd(barline.IsEndingEnd() ? 1 : 0)
{
    CaptureBarline(barline);
}

COpBarlineAltRepeatEnd::COpBarlineAltRepeatEnd(BYTE endingEnd, BYTE oldEndingEnd)
    : CBarlineAtom(0u), m_endingEnd(endingEnd), m_oldEndingEnd(oldEndingEnd)
{
}

std::unique_ptr<CAtomOperation> COpBarlineAltRepeatEnd::CreateAtomInverse() const
{
    std::unique_ptr<COpBarlineAltRepeatEnd> inverse(new COpBarlineAltRepeatEnd(m_oldEndingEnd, m_endingEnd));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpBarlineAltRepeatEnd::Apply()
{
    CBarlineChunk* barline = ResolveBarline();
    if (barline == nullptr)
        return false;
    SetBarlineEndingEnd(*barline, m_endingEnd != 0);
    return true;
}

// --- COpBarlineAltRepeatNum ---

COpBarlineAltRepeatNum::COpBarlineAltRepeatNum(CBarlineChunk& barline, DWORD passes)
    : CBarlineAtom(0u), m_passes(passes), m_oldPasses(barline.GetEndingPasses())
{
    CaptureBarline(barline);
}

COpBarlineAltRepeatNum::COpBarlineAltRepeatNum(DWORD passes, DWORD oldPasses)
    : CBarlineAtom(0u), m_passes(passes), m_oldPasses(oldPasses)
{
}

std::unique_ptr<CAtomOperation> COpBarlineAltRepeatNum::CreateAtomInverse() const
{
    std::unique_ptr<COpBarlineAltRepeatNum> inverse(new COpBarlineAltRepeatNum(m_oldPasses, m_passes));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpBarlineAltRepeatNum::Apply()
{
    CBarlineChunk* barline = ResolveBarline();
    if (barline == nullptr)
        return false;
    SetBarlineEndingPasses(*barline, m_passes);
    return true;
}

} // namespace ov
