// ScoreContext: the clefs, key signatures and time signatures a click
// inserts or changes; each change relinks what follows it and lays the
// part out again.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/ScoreOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kSignatureInsertClefStep = 44070;      // "Insert clef"
constexpr UINT kSignatureChangeKeyStep = 44069;       // "Change key signature"
constexpr UINT kSignatureChangeTimeStep = 44068;      // "Change time signature"
constexpr UINT kSignatureDefaultTempoStep = 44098;    // "Set default tempo"
// A clef box drawn at a line's start for the clef in force: it stands for
// no clef of its own.
constexpr int kSignatureCourtesyClefBox = 0x80;
// The clef tools: kind = tool - 16446 (1 treble to 9 bass with 8 below).
constexpr UINT kSignatureFirstClefTool = 16447;
// The key tools: 16482 none, 16483-16489 one to seven sharps, 16490-16496
// one to seven flats.
constexpr UINT kSignatureNoKeyTool = 16482;
// This id serves twice: as the last sharp tool and as the zero point for counting flats, so 16490
// gives 1.
constexpr UINT kSignatureLastSharpKeyTool = 16489;
// The default tempo cut time gives: a quarter (unit 3), not dotted, 60
// beats per minute.
constexpr int kSignatureCutTimeUnit = 3;
constexpr int kSignatureCutTimeBeats = 60;

} // namespace

// Changes the clicked clef, or inserts one at the click. On a percussion staff only an existing
// clef can be changed, and a click elsewhere does nothing.
void ScoreContext::InsertClef(UINT tool, int layoutX, bool hidden)
{
    const int kind = static_cast<int>(tool - kSignatureFirstClefTool) + 1;
    const CStaff* staff = m_pStaffRow->GetStaff();
    const bool percussion = staff != nullptr && staff->IsPercussion();
    CChunkBox* box = GetCurrentBox();
    auto* clef = box != nullptr ? dynamic_cast<CClefChunk*>(box->GetChunk()) : nullptr;
    // Forgetting the courtesy clef sends the click down the insert path, so the clef in force,
    // which begins further back, stays unchanged. On a percussion staff the courtesy box still
    // leads to that clef, since nothing may be inserted there.
    if (clef != nullptr && !percussion && (box->GetFlags() & kSignatureCourtesyClefBox) != 0)
        clef = nullptr;
    if (clef == nullptr && percussion)
        return;
    m_pRecorder->Begin(kSignatureInsertClefStep);
    if (clef == nullptr) {
        int offset = 0;
        if (CMeasure* measure = m_pStaffRow->FindMeasureAt(layoutX, false, offset)) {
            // A click left of the measure's start counts as the start. There an existing start
            // clef is reused, so that the measure does not get two clefs at position 0.
            const int position = std::max(0, MeasurePositionAt(*measure, offset));
            if (position == 0)
                clef = measure->FindStartClefChunk();
            if (clef == nullptr)
                clef = CClefChunk::Insert(*m_pRecorder, *measure, position, m_pRecorder->NewId());
        }
    }
    if (clef != nullptr) {
        if (hidden)
            clef->SetHidden(*m_pRecorder, true);
        // New and existing clefs both get their kind here. The hidden flag above can hide a clef
        // but does not show one that was already hidden.
        clef->SetKind(m_pRecorder, kind);
    }
    m_pRecorder->End();
    // The layout is redone after the step is closed, even if no clef was found or inserted.
    m_pPart->Relayout();
}

// Sets the key from this measure on, for the clicked staff. Percussion and tablature staves take
// no key signature, so they are turned away before a step is opened.
void ScoreContext::InsertKeySignature(int layoutX, UINT tool, bool hidden)
{
    const CStaff* staff = m_pStaffRow != nullptr ? m_pStaffRow->GetStaff() : nullptr;
    if (staff == nullptr || staff->IsPercussion() || staff->IsTablature() || m_pRecorder == nullptr)
        return;
    // The tool's distance from the base of its group is the number of accidentals: 16485 gives
    // three sharps and 16492 three flats. The no-key tool matches neither branch and leaves both
    // values at 0.
    int count = 0;
    int accidental = 0;
    if (tool > kSignatureNoKeyTool && tool <= kSignatureLastSharpKeyTool) {
        count = static_cast<int>(tool - kSignatureNoKeyTool);
        accidental = CKeySignatureChunk::kSharps;
    } else if (tool > kSignatureLastSharpKeyTool) {
        count = static_cast<int>(tool - kSignatureLastSharpKeyTool);
        accidental = CKeySignatureChunk::kFlats;
    }
    int offset = 0;
    CMeasure* measure = m_pStaffRow->FindMeasureAt(layoutX, false, offset);
    m_pRecorder->Begin(kSignatureChangeKeyStep);
    if (measure != nullptr) {
        CKeySignatureChunk* key = measure->GetKeySignature();
        // The key a measure reports may have begun in an earlier measure. It is changed only if it
        // begins here; otherwise a new one is inserted, so that the measures before the click keep
        // their key.
        if (key == nullptr || key->GetMeasures().empty() || key->GetMeasures().front() != measure)
            key = CKeySignatureChunk::Insert(*m_pRecorder, m_pRecorder->NewId(), *measure);
        if (key != nullptr) {
            if (hidden)
                key->SetHidden(*m_pRecorder, true);
            key->Change(*m_pRecorder, count, accidental, true);
        }
    }
    m_pRecorder->End();
    // The links are rebuilt before the layout, which then works with the new key.
    if (measure != nullptr && measure->GetStaff() != nullptr)
        measure->GetStaff()->RelinkKeySignatures();
    m_pPart->Relayout();
}

// The time signature belongs to the column, not to one staff, so one click applies to all measures
// standing in it. The following columns are brought into line by PropagateTimeSignatures once the
// step is closed.
void ScoreContext::InsertTimeSignature(int layoutX, UINT tool, int numerator, int denominator, bool hidden)
{
    if (m_pStaffRow == nullptr || m_pRecorder == nullptr)
        return;
    CTimeSignatureChunk::SignatureOfCommand(tool, numerator, denominator);
    int offset = 0;
    CMeasure* measure = m_pStaffRow->FindMeasureAt(layoutX, false, offset);
    CSystem* system = measure != nullptr ? measure->GetSystem() : nullptr;
    m_pRecorder->Begin(kSignatureChangeTimeStep);
    if (system != nullptr) {
        auto* signature = dynamic_cast<CTimeSignatureChunk*>(system->GetTimeSignature());
        // As with the keys, a signature that began in an earlier column is left alone and a new
        // one is started in this column.
        if (signature == nullptr || signature->GetFirstSystem() != system)
            signature = CTimeSignatureChunk::Insert(*m_pRecorder, *system, m_pRecorder->NewId());
        if (signature != nullptr) {
            CTimeSignatureChunk::Change(*signature, *m_pRecorder, numerator, denominator, true);
            if (hidden)
                CTimeSignatureChunk::SetHidden(*signature, *m_pRecorder, true);
        }
        // Only a change at the part's opening can set the default tempo. The signature looked at
        // is then the one opening part 0, read after the change above, which may belong to another
        // part than the clicked one.
        if (system == m_pPart->GetSystemManager()->GetFirstSystem()) {
            CPart* first = m_pScore->GetPart(0);
            CSystem* opening = first != nullptr ? first->GetSystemManager()->GetFirstSystem() : nullptr;
            auto* opens = opening != nullptr ? dynamic_cast<CTimeSignatureChunk*>(opening->GetTimeSignature())
                                             : nullptr;
            // A denominator of 0 counts like 2 here. So 2/2 at the opening sets the default tempo
            // to a quarter at 60, while 2/4 leaves it alone.
            if (opens != nullptr && opens->GetNumerator() == 2
                && (opens->GetDenominator() == 2 || opens->GetDenominator() == 0)) {
                // Opened inside the time signature step, so both Begin calls need their own End.
                m_pRecorder->Begin(kSignatureDefaultTempoStep);
                m_pRecorder->Perform(std::make_unique<COpScoreDefaultTempo>(*m_pScore, kSignatureCutTimeUnit, 0,
                                                                            kSignatureCutTimeBeats));
                m_pRecorder->End();
            }
        }
    }
    m_pRecorder->End();
    // The order matters: the signatures are passed on first, then the keys and clefs of every
    // staff are relinked, and the layout comes last so that it works with the finished links. This
    // happens even if no column was found.
    CSystemManager& systems = *m_pPart->GetSystemManager();
    systems.PropagateTimeSignatures();
    for (int index = 0; index < systems.GetStaffCount(); ++index) {
        if (CStaff* staff = systems.GetStaff(index)) {
            staff->RelinkKeySignatures();
            staff->RelinkClefs();
        }
    }
    m_pPart->Relayout();
}

} // namespace ov
