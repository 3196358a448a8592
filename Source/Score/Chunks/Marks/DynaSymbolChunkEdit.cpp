/*
 * Changes, deletes, pastes and creates a dynamics symbol, passing each edit through the operation
 * recorder. SetVelocity and Delete wrap their work in a Begin and End pair; Paste and
 * CreateDynamicSymbol open no step of their own.
 */
#include "Score/Chunks/Marks/DynaSymbolChunk.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/DynamicsOperations.h"
#include "Score/Operations/OperationRecorder.h"

namespace ov {

namespace {

constexpr UINT kDynaPropertiesStep = 44109;
constexpr UINT kDynaDeleteStep = 44040;

} // namespace

bool CDynaSymbolChunk::SetVelocity(COperationRecorder& recorder, int velocity)
{
    recorder.Begin(kDynaPropertiesStep);
    // RecordOrApply gets the change in two forms, an operation object and a direct set, and picks
    // between them.
    const bool done = RecordOrApply(
        &recorder, [&] { return std::make_unique<COpDynamicsSymbolVolume>(*this, velocity); },
        [&] { SetVelocityDirect(velocity); });
    recorder.End();
    return done;
}

bool CDynaSymbolChunk::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kDynaDeleteStep);
    // Pitch, hidden flag, velocity and name go through the recorder only when there is a history
    // to keep them, and before the deletion, while the symbol is still there.
    if (recorder.HasUndoHistory()) {
        SetPitch(recorder, GetPitch());
        SetHidden(recorder, false);
        SetVelocity(recorder, m_velocity);
        SetUncommonName(recorder, CString());
    }
    const bool deleted = DeleteSymbolAtom(recorder);
    recorder.End();
    return deleted;
}

void CDynaSymbolChunk::Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
                             const SPasteOptions* /*options*/, int offset)
{
    auto* copy = dynamic_cast<CDynaSymbolChunk*>(PasteCopy(measure, recorder, map, offset));
    // Null covers both a failed paste and a copy of another type.
    if (copy == nullptr)
        return;
    copy->SetUncommonName(recorder, m_name);
    copy->SetVelocity(recorder, m_velocity);
}

CDynaSymbolChunk* CreateDynamicSymbol(COperationRecorder& recorder, CMeasure& measure, int type, int position)
{
    return dynamic_cast<CDynaSymbolChunk*>(InsertSimpleChunk(recorder, measure, MakeKind("dyns"), type, position));
}

} // namespace ov
