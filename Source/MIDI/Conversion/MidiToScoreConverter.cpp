// CMidiToScoreConverter: its life as the current converter, the progress
// task and the conversion of the whole model.

#include "MIDI/Conversion/MidiToScoreConverter.h"

#include "MIDI/Model/Midi.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"
#include "Score/Systems/SystemManager.h"
#include "Score/Progress.h"

namespace ov {

namespace {

// Not owned: it points at the converter constructed last, and no lock guards it.
CMidiToScoreConverter* g_pCurrentConverter = nullptr;

} // namespace

CMidiToScoreConverter::CMidiToScoreConverter(CMidi& source)
    : m_source(source), m_voices(kDefaultVoiceCount)
{
    g_pCurrentConverter = this;
}

CMidiToScoreConverter::~CMidiToScoreConverter()
{
    // Destroying an older converter must not clear the registration of a newer one. The older one
    // is not put back when the newer goes.
    if (g_pCurrentConverter == this)
        g_pCurrentConverter = nullptr;
}

CMidiToScoreConverter* CMidiToScoreConverter::GetCurrent()
{
    return g_pCurrentConverter;
}

bool CMidiToScoreConverter::Run(CScore& score, IOperationDocument* document)
{
    // Checked first, so a score without a document is left untouched.
    IScoreDocument* owner = score.GetDocument();
    if (owner == nullptr)
        return false;
    score.SetTitleAndComposer(CString(), CString());
    // Nothing plays the source while the worker reads it.
    m_source.StopPlayback();
    CString message;
    message.LoadString(kProgressMessage);
    // The task borrows the score by reference and this converter by pointer, so both must live
    // until the task has ended.
    const ETaskResult result = owner->RunProgressTask(
        message, [this, &score, document](IProgress& progress) { return ConvertModel(score, document, progress); });
    return result == ETaskResult::Succeeded;
}

bool CMidiToScoreConverter::ConvertModel(CScore& score, IOperationDocument* document, IProgress& progress)
{
    IScoreDocument* owner = score.GetDocument();
    // Every change applies at once: the new score has no history to undo.
    COperationRecorder recorder(document, nullptr, owner != nullptr ? &owner->GetIdCounter() : nullptr);
    // The range is one step per MIDI part and is popped below on failure too.
    progress.PushRange(m_source.GetPartCount());
    recorder.Begin(0);
    bool converted = true;
    // A failed part ends the loop through its condition instead of a return, so the recorder's End
    // and PopRange still run.
    for (int index = 0; index < m_source.GetPartCount() && converted; ++index) {
        // Inserting at the current count appends, which keeps the parts in the source's order.
        CPart* part = score.InsertPart(recorder, score.GetPartCount());
        converted = part != nullptr && ConvertPart(*m_source.GetPart(index), *part, recorder, progress) != nullptr;
        if (converted && m_measuresPerLine > 0) {
            const CSystemManager* grid = part->GetSystemManager();
            part->SetSystemsPerLine(recorder, 0, grid->GetSystemCount() - 1, m_measuresPerLine);
        }
        progress.Step(1);
    }
    recorder.End();
    progress.PopRange();
    // A cancel can arrive after the last part succeeded, so it is tested separately.
    return converted && !progress.IsCancelled();
}

} // namespace ov
