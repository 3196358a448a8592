/*
 * Undoable edits of one measure: a parameter, its hidden state, its repeat-last flag, its
 * recognition rectangle and its chunk order. An atom built from a live measure records the
 * measure's path and the values it needs. Apply finds the measure again through that path, returns
 * false when it is gone, and otherwise writes the stored value. Undo has no code of its own:
 * CreateAtomInverse builds another atom of the same class with the same path, and applying that
 * atom restores the old state.
 */
#include "Score/ModelOperations/MeasureOperations.h"

#include "Score/Measures/Measure.h"

namespace ov {

bool SetMeasureParam(CMeasure& measure, int number, int value)
{
    measure.SetParamDirect(number, value);
    return true;
}

bool SetMeasureHidden(CMeasure& measure, bool hidden)
{
    // The measure takes a visible flag while the atoms store a hidden one, so the sense is flipped
    // here and nowhere else on the write side.
    measure.SetVisible(!hidden);
    return true;
}

void CMeasureAtom::CaptureMeasure(CMeasure& measure)
{
    CaptureMeasurePath(&measure, Path());
}

CMeasure* CMeasureAtom::ResolveMeasure()
{
    // The path's measure is read only after a successful resolution; a failed one yields null,
    // which callers turn into a false result.
    return ResolveTargets() ? GetPath().GetMeasure() : nullptr;
}

// --- COpMeasureParam ---

COpMeasureParam::COpMeasureParam(CMeasure& measure, int number, int value)
    : CMeasureAtom(0u), m_value(value), m_oldValue(measure.GetParam(number)), m_number(number)
{
    CaptureMeasure(measure);
}

// Used for inverses. It captures no measure, so the atom has no target until CopyPathInto fills
// its path.
COpMeasureParam::COpMeasureParam(int value, int oldValue, int number)
    : CMeasureAtom(0u), m_value(value), m_oldValue(oldValue), m_number(number)
{
}

std::unique_ptr<CAtomOperation> COpMeasureParam::CreateAtomInverse() const
{
    // New and old trade places: an atom that sets a parameter from 10 to 20 gives an inverse with
    // value 10 and old value 20, whose own inverse is the redo.
    std::unique_ptr<COpMeasureParam> inverse(new COpMeasureParam(m_oldValue, m_value, m_number));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpMeasureParam::Apply()
{
    CMeasure* measure = ResolveMeasure();
    return measure != nullptr && SetMeasureParam(*measure, m_number, m_value);
}

// --- COpHideMeasure ---

COpHideMeasure::COpHideMeasure(CMeasure& measure, bool hidden)
    : CMeasureAtom(0u), m_oldHidden(measure.IsVisible() ? 0 : 1), m_hidden(hidden ? 1 : 0)
{
    CaptureMeasure(measure);
}

// Takes the old state first and the new one second, the reverse of the parameter and repeat-last
// atoms; both arguments are BYTE, so a mix-up compiles silently.
COpHideMeasure::COpHideMeasure(BYTE oldHidden, BYTE hidden)
    : CMeasureAtom(0u), m_oldHidden(oldHidden), m_hidden(hidden)
{
}

std::unique_ptr<CAtomOperation> COpHideMeasure::CreateAtomInverse() const
{
    // Hiding a visible measure stores old 0 and new 1; the inverse receives old 1 and new 0 and so
    // shows it again.
    std::unique_ptr<COpHideMeasure> inverse(new COpHideMeasure(m_hidden, m_oldHidden));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpHideMeasure::Apply()
{
    CMeasure* measure = ResolveMeasure();
    return measure != nullptr && SetMeasureHidden(*measure, m_hidden != 0);
}

// --- COpMeasureMakeRepeatLast ---

COpMeasureMakeRepeatLast::COpMeasureMakeRepeatLast(CMeasure& measure, bool repeat)
    : CMeasureAtom(0u), m_repeat(repeat ? 1 : 0), m_oldRepeat(measure.IsRepeatLast() ? 1 : 0)
{
    CaptureMeasure(measure);
}

// The new state comes first here, so the inverse passes m_oldRepeat before m_repeat.
COpMeasureMakeRepeatLast::COpMeasureMakeRepeatLast(BYTE repeat, BYTE oldRepeat)
    : CMeasureAtom(0u), m_repeat(repeat), m_oldRepeat(oldRepeat)
{
}

std::unique_ptr<CAtomOperation> COpMeasureMakeRepeatLast::CreateAtomInverse() const
{
    std::unique_ptr<COpMeasureMakeRepeatLast> inverse(new COpMeasureMakeRepeatLast(m_oldRepeat, m_repeat));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpMeasureMakeRepeatLast::Apply()
{
    CMeasure* measure = ResolveMeasure();
    if (measure == nullptr)
        return false;
    measure->SetRepeatLast(m_repeat != 0);
    return true;
}

// --- COpMeasureRecogRect ---

COpMeasureRecogRect::COpMeasureRecogRect(CMeasure& measure, const CRecogRect& rect)
    : CMeasureAtom(0u), m_oldRect(measure.GetRecogRect()), m_rect(rect)
{
    CaptureMeasure(measure);
}

COpMeasureRecogRect::COpMeasureRecogRect(const CRecogRect& oldRect, const CRecogRect& rect)
    : CMeasureAtom(0u), m_oldRect(oldRect), m_rect(rect)
{
}

std::unique_ptr<CAtomOperation> COpMeasureRecogRect::CreateAtomInverse() const
{
    // The constructor expects the old rectangle first, so the current new one is passed in that
    // place.
    std::unique_ptr<COpMeasureRecogRect> inverse(new COpMeasureRecogRect(m_rect, m_oldRect));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpMeasureRecogRect::Apply()
{
    CMeasure* measure = ResolveMeasure();
    if (measure == nullptr)
        return false;
    measure->SetRecogRect(m_rect);
    return true;
}

// --- COpMeasureChunkOrder ---

COpMeasureChunkOrder::COpMeasureChunkOrder(CMeasure& measure) : CMeasureAtom(0u), m_order(measure.GetChunkOrder())
{
    CaptureMeasure(measure);
}

COpMeasureChunkOrder::COpMeasureChunkOrder(const std::vector<DWORD>& order) : CMeasureAtom(0u), m_order(order) {}

std::unique_ptr<CAtomOperation> COpMeasureChunkOrder::CreateAtomInverse() const
{
    // The atom holds a single order taken at construction, not an old and new pair, so the inverse
    // restores the same snapshot as the atom itself.
    std::unique_ptr<COpMeasureChunkOrder> inverse(new COpMeasureChunkOrder(m_order));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpMeasureChunkOrder::Apply()
{
    CMeasure* measure = ResolveMeasure();
    if (measure == nullptr)
        return false;
    measure->RestoreChunkOrder(m_order);
    return true;
}

} // namespace ov
