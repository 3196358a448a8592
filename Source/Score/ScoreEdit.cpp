// CScore: recorded edits of the score.

#include "Score/Score.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

void CScore::InsertPartAt(int /*index*/,
                          DWORD /*partId*/,
                          DWORD /*staffId*/,
                          DWORD /*systemId*/,
                          DWORD /*measureId*/,
                          DWORD /*leftBarlineId*/,
                          DWORD /*rightBarlineId*/)
{
    NotImplementedWarn("CScore::InsertPartAt", __FILE__, __LINE__);
}

CPart* CScore::InsertPart(COperationRecorder& /*recorder*/, int /*index*/)
{
    NotImplementedWarn("CScore::InsertPart", __FILE__, __LINE__);
    return nullptr;
}

void CScore::DeletePart(CPart* /*part*/, COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CScore::DeletePart", __FILE__, __LINE__);
}

void CScore::ChangeDefaultTempo(COperationRecorder& /*recorder*/, int /*unit*/, int /*dotted*/, int /*beatsPerMinute*/)
{
    NotImplementedWarn("CScore::ChangeDefaultTempo", __FILE__, __LINE__);
}

void CScore::SetTempoFromMeter(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CScore::SetTempoFromMeter", __FILE__, __LINE__);
}

void CScore::SetDrumTrack(const CDrumTrackSettings* settings, CPart* part)
{
    if (settings != nullptr)
        m_drumTrackSettings = *settings;
    else
        m_drumTrackSettings.Clear();
    m_pDrumTrackPart = part;
    if (GetMidi() != nullptr)
        NotImplementedWarn("CScore::SetDrumTrack: moving the MIDI model's drum track", __FILE__, __LINE__);
}

void CScore::SetParam(COperationRecorder& /*recorder*/, int /*param*/, int /*value*/)
{
    NotImplementedWarn("CScore::SetParam", __FILE__, __LINE__);
}

void CScore::ChangeTextStyles(COperationRecorder& /*recorder*/, const CScore& /*other*/, CPasteAssociationsMap& /*map*/)
{
    NotImplementedWarn("CScore::ChangeTextStyles", __FILE__, __LINE__);
}

void CScore::ScaleTextStyles(COperationRecorder& /*recorder*/, int /*percent*/)
{
    NotImplementedWarn("CScore::ScaleTextStyles", __FILE__, __LINE__);
}

} // namespace ov
