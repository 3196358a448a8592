// CStaff: the key signatures, clefs and dynamics in force along the staff.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Measures/Measure.h"

namespace ov {

// Rebuilds the links between the key signatures, clefs and dynamics of a staff by walking its
// measure slots from left to right. Key signatures are chained here, while for clefs and dynamics
// each measure takes what the one before it returned and hands on its own result. Two flags gate
// the work: m_bClefRelinking the clef links, m_bPitchContexts the pitch update after a key
// signature relink. The Resume methods set their flag and then catch up at once.
void CStaff::RelinkKeySignatures()
{
    ChainKeySignatures();
    if (m_bPitchContexts)
        UpdatePitchContexts();
}

void CStaff::ChainKeySignatures()
{
    // The walk follows the measure slots, never the signatures' links: a
    // signature starts in the one measure that keeps it, so each is chained
    // once.
    CKeySignatureChunk* running = nullptr;
    for (CMeasure* measure : m_measures) {
        if (measure == nullptr)
            continue;
        CKeySignatureChunk* key = measure->GetKeySignature();
        if (key != nullptr && measure->StartsKeySignature()) {
            key->SetPrevious(running);
            if (running != nullptr)
                running->SetNext(key);
            running = key;
        } else if (running != nullptr && key != running) {
            // The measure starts no signature, so it joins the running one; one that already
            // points there is not added twice. With signatures starting in measures 0 and 3,
            // measures 1 and 2 join the first.
            running->AddMeasure(*measure);
        }
    }
    // The last signature may still point to a successor that has left the staff.
    if (running != nullptr)
        running->SetNext(nullptr);
}

void CStaff::UpdatePitchContexts()
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->UpdatePitchContext();
    }
}

void CStaff::RelinkClefs()
{
    if (!m_bClefRelinking)
        return;
    UnlinkClefs();
    CClefChunk* incoming = nullptr;
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            incoming = measure->ChainClef(incoming);
    }
}

void CStaff::UnlinkClefs()
{
    // From the last measure back: each leaves the end of its clefs' lists.
    for (auto measure = m_measures.rbegin(); measure != m_measures.rend(); ++measure) {
        if (*measure != nullptr) {
            (*measure)->SetStartClef(nullptr);
            (*measure)->SetEndClef(nullptr);
        }
    }
}

void CStaff::UnlinkDynamics()
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr) {
            measure->SetStartDynamic(nullptr);
            measure->SetEndDynamic(nullptr);
        }
    }
}

void CStaff::RelinkDynamics()
{
    UnlinkDynamics();
    CChunk* incoming = nullptr;
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            incoming = measure->ChainDynamic(incoming);
    }
}

void CStaff::RelinkChains()
{
    ChainKeySignatures();
    if (m_bClefRelinking)
        UnlinkClefs();
    UnlinkDynamics();
    CClefChunk* clef = nullptr;
    CChunk* dynamic = nullptr;
    for (CMeasure* measure : m_measures) {
        if (measure == nullptr)
            continue;
        // Clefs and dynamics share one walk. With clef relinking off, the clef links stay
        // untouched and only the pitch context is refreshed, whatever m_bPitchContexts says.
        if (m_bClefRelinking)
            clef = measure->ChainClef(clef);
        else
            measure->UpdatePitchContext();
        dynamic = measure->ChainDynamic(dynamic);
    }
}

void CStaff::ResumePitchContexts()
{
    m_bPitchContexts = true;
    UpdatePitchContexts();
}

void CStaff::ResumeClefRelinking()
{
    m_bClefRelinking = true;
    RelinkClefs();
}

} // namespace ov
