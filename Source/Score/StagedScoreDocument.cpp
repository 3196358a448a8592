/*
 * Carries an id counter and optional drum settings from a task to its document. The constructor
 * copies the counter, the setter keeps the latest pan and volume, and Commit writes both back.
 * Voice instruments are registered by a separate pass over the score's parts.
 */
#include "Score/StagedScoreDocument.h"

#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <QFileInfo>

namespace ov {

namespace {

constexpr UINT kLoadingFileMessage = 262;

} // namespace

CStagedScoreDocument::CStagedScoreDocument(IScoreDocument& document)
    : m_document(document), m_idCounter(document.GetIdCounter())
{
}

CString CStagedScoreDocument::LoadingFileMessage(const CString& path)
{
    CString message;
    message.Format(kLoadingFileMessage, CString(QFileInfo(path.ToQString()).fileName()));
    return message;
}

void CStagedScoreDocument::SetDrumInstrumentPanVolume(DWORD pan, DWORD volume)
{
    m_bHasPanVolume = true;
    m_pan = pan;
    m_volume = volume;
}

void CStagedScoreDocument::Commit()
{
    // GetIdCounter returns a reference, so this overwrites the document's own counter.
    m_document.GetIdCounter() = m_idCounter;
    if (m_bHasPanVolume)
        m_document.SetDrumInstrumentPanVolume(m_pan, m_volume);
}

void CStagedScoreDocument::RegisterVoiceInstruments(CScore& score, int firstPart)
{
    for (int index = firstPart; index < score.GetPartCount(); ++index) {
        // A part without a system manager is passed over by the loop condition below.
        CSystemManager* grid = score.GetPart(index)->GetSystemManager();
        for (int row = 0; grid != nullptr && row < grid->GetStaffCount(); ++row)
            grid->GetStaff(row)->RegisterVoiceInstruments();
    }
}

} // namespace ov
