/*
 * Changes values that belong to the score as a whole: default tempo, numbered parameters, drum
 * track, text styles, title and composer, and instrument templates. An operation holds the value
 * to write and the one it replaces, Apply writes the first through the score, and
 * CreateAtomInverse builds an operation of the same class that writes the second. The score is
 * bound at construction, so no path has to be resolved before Apply. The operations differ in
 * where an inverse gets its own old value: some are handed it, others read it from the score
 * again.
 */
#include "Score/ModelOperations/ScoreOperations.h"

#include "Score/Parts/Part.h"
#include "Score/Score.h"

namespace ov {

COpScoreValue::COpScoreValue(CScore& score) : CScoreAtomOperation(0u)
{
    // The binding has to happen here, because AttachToDocument does nothing and GetScore is used
    // by Apply and CreateAtomInverse.
    SetScore(&score);
}

// Being attached to a document leaves the score from the constructor in place.
void COpScoreValue::AttachToDocument(IOperationDocument* /*document*/) {}

COpScoreDefaultTempo::COpScoreDefaultTempo(CScore& score, int unit, int dotted, int beatsPerMinute)
    : COpScoreValue(score), m_unit(unit), m_dotted(dotted), m_beatsPerMinute(beatsPerMinute)
{
    score.GetDefaultTempo(m_oldUnit, m_oldDotted, m_oldBeatsPerMinute);
}

std::unique_ptr<CAtomOperation> COpScoreDefaultTempo::CreateAtomInverse() const
{
    // This constructor reads the score again, so the inverse's own old tempo is whatever the score
    // holds at this call. After a change from 120 to 90 has been applied, the inverse writes 120
    // and keeps 90 as its old value.
    return std::make_unique<COpScoreDefaultTempo>(*GetScore(), m_oldUnit, m_oldDotted, m_oldBeatsPerMinute);
}

bool COpScoreDefaultTempo::Apply()
{
    GetScore()->SetDefaultTempo(m_unit, m_dotted, m_beatsPerMinute);
    return true;
}

COpScoreParam::COpScoreParam(CScore& score, int number, int value)
    : COpScoreValue(score), m_number(number), m_value(value), m_oldValue(score.GetParam(number))
{
}

std::unique_ptr<CAtomOperation> COpScoreParam::CreateAtomInverse() const
{
    // The parameter number stays and only the value goes back; as with the tempo, the inverse's
    // old value is read from the score at this moment.
    return std::make_unique<COpScoreParam>(*GetScore(), m_number, m_oldValue);
}

bool COpScoreParam::Apply()
{
    GetScore()->ApplyParam(m_number, m_value);
    return true;
}

namespace {

// Turns a missing drum part into kNoPart, so that "no part" can be stored and put back like any
// other id.
DWORD DrumPartIdOf(const CPart* part)
{
    return part != nullptr ? part->GetId() : COpScoreDrumTrack::kNoPart;
}

} // namespace

COpScoreDrumTrack::COpScoreDrumTrack(CScore& score, const CDrumTrackSettings& settings, const CPart* drumPart)
    : COpScoreDrumTrack(score, settings, DrumPartIdOf(drumPart))
{
}

// Keeps part ids instead of pointers, so the operation does not depend on a part object staying
// alive between applications.
COpScoreDrumTrack::COpScoreDrumTrack(CScore& score, const CDrumTrackSettings& settings, DWORD drumPartId)
    : COpScoreValue(score),
      m_settings(settings),
      m_oldSettings(score.GetDrumTrackSettings()),
      m_partId(drumPartId),
      m_oldPartId(DrumPartIdOf(score.GetDrumTrackPart()))
{
}

std::unique_ptr<CAtomOperation> COpScoreDrumTrack::CreateAtomInverse() const
{
    std::unique_ptr<COpScoreDrumTrack> inverse(new COpScoreDrumTrack(*GetScore(), m_oldSettings, m_oldPartId));
    return inverse;
}

bool COpScoreDrumTrack::Apply()
{
    CScore* score = GetScore();
    // The part is looked up afresh at each application; kNoPart skips the search and passes null
    // on to the score.
    CPart* part = m_partId != kNoPart ? score->FindPart(m_partId) : nullptr;
    score->SetDrumTrack(&m_settings, part);
    return true;
}

COpScoreTextStylesChange::COpScoreTextStylesChange(CScore& score, const CETextStyleMgr& styles)
    : COpScoreTextStylesChange(score, styles, score.GetTextStyles())
{
}

// Takes the old styles as an argument, so an inverse does not depend on what the score holds when
// it is made.
COpScoreTextStylesChange::COpScoreTextStylesChange(CScore& score, const CETextStyleMgr& styles,
                                                   const CETextStyleMgr& oldStyles)
    : COpScoreValue(score), m_styles(styles), m_oldStyles(oldStyles)
{
}

std::unique_ptr<CAtomOperation> COpScoreTextStylesChange::CreateAtomInverse() const
{
    return std::unique_ptr<CAtomOperation>(new COpScoreTextStylesChange(*GetScore(), m_oldStyles, m_styles));
}

bool COpScoreTextStylesChange::Apply()
{
    GetScore()->GetTextStyles() = m_styles;
    return true;
}

COpScoreTitleComposer::COpScoreTitleComposer(CScore& score, const CString& title, const CString& composer)
    : COpScoreTitleComposer(score, title, composer, score.GetTitle(), score.GetComposer())
{
}

COpScoreTitleComposer::COpScoreTitleComposer(CScore& score, const CString& title, const CString& composer,
                                             const CString& oldTitle, const CString& oldComposer)
    : COpScoreValue(score), m_title(title), m_composer(composer), m_oldTitle(oldTitle), m_oldComposer(oldComposer)
{
}

std::unique_ptr<CAtomOperation> COpScoreTitleComposer::CreateAtomInverse() const
{
    // Old and new pairs change places. All four arguments are strings, so the compiler would not
    // notice a wrong order: first the title and composer to write, then those to go back to.
    return std::unique_ptr<CAtomOperation>(
        new COpScoreTitleComposer(*GetScore(), m_oldTitle, m_oldComposer, m_title, m_composer));
}

bool COpScoreTitleComposer::Apply()
{
    GetScore()->SetTitleAndComposer(m_title, m_composer);
    return true;
}

COpScoreVoicesChange::COpScoreVoicesChange(CScore& score, const CInstrumentTemplateList& templates)
    : COpScoreVoicesChange(score, templates, score.GetInstrumentTemplates())
{
}

COpScoreVoicesChange::COpScoreVoicesChange(CScore& score, const CInstrumentTemplateList& templates,
                                           const CInstrumentTemplateList& oldTemplates)
    : COpScoreValue(score), m_templates(templates), m_oldTemplates(oldTemplates)
{
}

std::unique_ptr<CAtomOperation> COpScoreVoicesChange::CreateAtomInverse() const
{
    return std::unique_ptr<CAtomOperation>(new COpScoreVoicesChange(*GetScore(), m_oldTemplates, m_templates));
}

bool COpScoreVoicesChange::Apply()
{
    GetScore()->SetInstrumentTemplates(m_templates);
    return true;
}

} // namespace ov
