// ScoreContext: "Vedir Edozi", the unification of the current part's key
// signatures, time signatures, clefs and spacing chosen in its dialog, run
// as one undo step under the document's progress dialog.

#include "Score/Pagging/ScoreContext.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Progress.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

// "Launch Vedir Edozi after Recognition"
constexpr UINT kUnifySettingLaunchAfterRecognition = 530;
// Above this many staves in a part the keys are unified by each staff's
// first measure: an orchestral score's staves differ in key by design.
constexpr int kUnifyStavesForKeysByStaff = 5;

} // namespace

void ScoreContext::UnifySignatures()
{
    RefreshIfStale();
    IScoreDocument* document = m_pScore->GetDocument();
    if (m_pRecorder == nullptr || m_pPart == nullptr || document == nullptr)
        return;
    int staves = 0;
    for (int index = 0; index < m_pScore->GetPartCount(); ++index) {
        if (const CSystemManager* grid = m_pScore->GetPart(index)->GetSystemManager())
            staves = std::max(staves, grid->GetStaffCount());
    }
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    SUnifyRequest request;
    request.doNotLaunch = settings == nullptr || !settings->GetOptionBool(kUnifySettingLaunchAfterRecognition);
    request.options.keyBasis
        = staves > kUnifyStavesForKeysByStaff ? CUnifyOptions::kKeysByStaff : CUnifyOptions::kKeysByColumn;
    if (GetDialogs().UnifyScore(m_pView->GetContextWindow(), request)) {
        const CSystemManager* grid = m_pPart->GetSystemManager();
        const CSystem* model = request.options.spacingBasis == CUnifyOptions::kSpacingFromFirst
            ? (grid != nullptr && grid->GetSystemCount() > 0 ? grid->GetSystem(0) : nullptr)
            : (m_pSystemLine != nullptr ? m_pSystemLine->GetColumn(0) : nullptr);
        CPart* part = m_pPart;
        COperationRecorder* recorder = m_pRecorder;
        document->RunProgressTask(CString(), [part, recorder, model, &request](IProgress& progress) {
            part->UnifyScore(*recorder, &progress, model, request.options);
            return true;
        });
        RefreshIfStale();
    }
    if (settings != nullptr)
        settings->SetOptionBool(kUnifySettingLaunchAfterRecognition, !request.doNotLaunch);
}

} // namespace ov
