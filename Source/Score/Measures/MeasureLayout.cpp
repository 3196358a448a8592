// CMeasure: the layout parameters, the staff lines and the geometry of the
// column the measure stands in.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/ModelOperations/MeasureOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// Every staff is centred on this step: n lines start at 0x8005 - n.
constexpr int kStaffCentreBase = 0x8005;

} // namespace

void CMeasure::SetParam(COperationRecorder& recorder, int param, int value)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMeasureParam>(*this, param, value); },
        [&] { return SetMeasureParam(*this, param, value); });
}

void CMeasure::SetLayout(COperationRecorder& recorder, int spaceAbove, int spaceBelow, int lineSpacing)
{
    SetParam(recorder, kSpaceAbove, spaceAbove);
    SetParam(recorder, kSpaceBelow, spaceBelow);
    SetParam(recorder, kLineSpacing, lineSpacing);
}

void CMeasure::ScaleLayout(COperationRecorder& recorder, int percent)
{
    // In 64 bits: a margin times a percentage may pass the int range.
    const auto scaled = [percent](int value) {
        return static_cast<int>(static_cast<LONGLONG>(value) * percent / 100);
    };
    SetLayout(recorder, scaled(m_params[kSpaceAbove]), scaled(m_params[kSpaceBelow]), scaled(m_params[kLineSpacing]));
}

void CMeasure::SetStaffLines(int lines)
{
    // A two-line staff is drawn as three lines with the middle one hidden.
    m_params[kLineCount] = lines == 2 ? 3 : lines;
    m_params[kHiddenLines] = lines == 2 ? 2 : 0;
    m_params[kBottomLine] = kStaffCentreBase - m_params[kLineCount];
}

int CMeasure::GetVisibleLineCount() const
{
    const int lines = m_params[kLineCount];
    const auto mask = static_cast<DWORD>(m_params[kHiddenLines]);
    int hidden = 0;
    for (int line = 0; line < lines && line < 32; ++line)
        hidden += (mask >> line) & 1U;
    return lines - hidden;
}

int CMeasure::GetContentLeft() const
{
    return m_pSystem != nullptr ? m_pSystem->GetLeftInset() : 0;
}

int CMeasure::GetContentWidth() const
{
    if (m_pSystem == nullptr)
        return 0;
    return m_pSystem->GetDisplayedWidth() - m_pSystem->GetRightInset() - m_pSystem->GetLeftInset();
}

int CMeasure::GetWidth() const
{
    return m_pSystem != nullptr ? m_pSystem->GetDisplayedWidth() : 0;
}

int CMeasure::GetNominalWidth() const
{
    return m_pSystem != nullptr ? m_pSystem->GetWidth() : 0;
}

CSystemManager* CMeasure::GetSystemManager() const
{
    return m_pSystem != nullptr ? m_pSystem->GetManager() : nullptr;
}

CScore* CMeasure::GetScore() const
{
    const CPart* part = m_pSystem != nullptr ? m_pSystem->GetPart() : nullptr;
    return part != nullptr ? part->GetScore() : nullptr;
}

int CMeasure::GetDuration() const
{
    const auto* signature =
        m_pSystem != nullptr ? dynamic_cast<const CTimeSignatureChunk*>(m_pSystem->GetTimeSignature()) : nullptr;
    return signature != nullptr ? signature->GetMeasureTicks() : kWholeNote;
}

} // namespace ov
