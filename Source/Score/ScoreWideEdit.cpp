// CScore: edits that run one part operation on every part.

#include "Score/Score.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Part.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/SystemManager.h"

namespace ov {

void CScore::ApplyAccelerandoPercents(COperationRecorder& /*recorder*/,
                                      int /*startPercent*/,
                                      int /*endPercent*/,
                                      int /*subKind*/)
{
    NotImplementedWarn("CScore::ApplyAccelerandoPercents", __FILE__, __LINE__);
}

void CScore::ApplyCrescendoPermille(COperationRecorder& /*recorder*/, int /*begin*/, int /*end*/, int /*type*/)
{
    NotImplementedWarn("CScore::ApplyCrescendoPermille", __FILE__, __LINE__);
}

void CScore::ApplyHairpinPermille(COperationRecorder& /*recorder*/, int /*begin*/, int /*end*/, int /*type*/)
{
    NotImplementedWarn("CScore::ApplyHairpinPermille", __FILE__, __LINE__);
}

void CScore::ApplyDynamicVelocity(COperationRecorder& /*recorder*/, int /*velocity*/, int /*symbolType*/)
{
    NotImplementedWarn("CScore::ApplyDynamicVelocity", __FILE__, __LINE__);
}

void CScore::ApplySlurExtension(COperationRecorder& /*recorder*/, int /*first*/, int /*second*/)
{
    NotImplementedWarn("CScore::ApplySlurExtension", __FILE__, __LINE__);
}

void CScore::ApplyTempoValue(COperationRecorder& /*recorder*/, int /*tempo*/, int /*tempoWordType*/)
{
    NotImplementedWarn("CScore::ApplyTempoValue", __FILE__, __LINE__);
}

void CScore::ApplyTrillValue(COperationRecorder& recorder, int value)
{
    recorder.Begin(CTrillChunkData::kTrillPropertiesStep);
    for (int index = 0; index < GetPartCount(); ++index)
        GetPart(index)->SetTrillProperty(recorder, value);
    recorder.End();
}

void CScore::ApplyArpeggioValue(COperationRecorder& recorder, int value)
{
    for (int index = 0; index < GetPartCount(); ++index)
        GetPart(index)->SetArpeggioProperty(recorder, value);
}

void CScore::ApplyDurationParam(COperationRecorder& /*recorder*/,
                                int /*param*/,
                                int /*value*/,
                                bool /*stems*/,
                                bool /*rests*/)
{
    NotImplementedWarn("CScore::ApplyDurationParam", __FILE__, __LINE__);
}

void CScore::ApplyTupletText(COperationRecorder& recorder, int actual, int normal, const CString& text)
{
    for (int index = 0; index < GetPartCount(); ++index)
        GetPart(index)->SetTupletText(recorder, actual, normal, text);
}

bool CScore::RemoveRubatoMarks(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CScore::RemoveRubatoMarks", __FILE__, __LINE__);
    return false;
}

bool CScore::SmoothTempo(COperationRecorder& /*recorder*/, int /*factor*/)
{
    NotImplementedWarn("CScore::SmoothTempo", __FILE__, __LINE__);
    return false;
}

bool CScore::ResetVelocities(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CScore::ResetVelocities", __FILE__, __LINE__);
    return false;
}

bool CScore::SmoothVelocities(COperationRecorder& /*recorder*/, int /*factor*/)
{
    NotImplementedWarn("CScore::SmoothVelocities", __FILE__, __LINE__);
    return false;
}

bool CScore::AlignChunks(COperationRecorder& /*recorder*/, DWORD /*kind*/)
{
    NotImplementedWarn("CScore::AlignChunks", __FILE__, __LINE__);
    return false;
}

bool CScore::AutoBeamSelectedMeasures(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CScore::AutoBeamSelectedMeasures", __FILE__, __LINE__);
    return false;
}

bool CScore::RespaceSelectedSystems(COperationRecorder& recorder)
{
    bool any = false;
    for (CPart* part : m_parts) {
        if (part->GetSystemManager()->UpdateSpacingSelected(recorder))
            any = true;
    }
    return any;
}

void CScore::DeleteEmptyOssiaStaves(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CScore::DeleteEmptyOssiaStaves", __FILE__, __LINE__);
}

void CScore::SetTextStyleAll(COperationRecorder& /*recorder*/, int /*style*/)
{
    NotImplementedWarn("CScore::SetTextStyleAll", __FILE__, __LINE__);
}

void CScore::SetSelectedTextStyle(COperationRecorder& /*recorder*/, int /*style*/)
{
    NotImplementedWarn("CScore::SetSelectedTextStyle", __FILE__, __LINE__);
}

void CScore::RestackAll()
{
    for (CPart* part : m_parts)
        part->RestackAll();
}

void CScore::UnmarkAll()
{
    NotImplementedWarn("CScore::UnmarkAll", __FILE__, __LINE__);
}

} // namespace ov
