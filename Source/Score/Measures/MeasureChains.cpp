// CMeasure: the clef, key and dynamic in force and the pitch context they
// give the vertical events.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/MidiModel.h"
#include "Score/Score.h"

namespace ov {

namespace {

// Vertical events and their proxies in the staves above and below.
CVeBaseChunk* AsChainEvent(CScoreObject* object)
{
    if (CVerticalEventChunk* event = AsVerticalEvent(object))
        return event;
    return object->GetKind() == MakeKind("vis~") ? dynamic_cast<CVeBaseChunk*>(object) : nullptr;
}

} // namespace

// Runs two passes over the list, so every event has its clef before the first one applies
// accidentals. Both follow list order, so the chunks must be sorted by then.
void CMeasure::UpdatePitchContext()
{
    if (DeferToBatchEnd(kBatchPitchContext))
        return;
    // An event gets a clef only when one listed ahead of it replaced the start clef; null stands
    // for the start clef itself. With the list event, clef B, event, the first event gets null and
    // the second gets B.
    CClefChunk* running = m_pStartClef;
    for (CScoreObject* object : m_chunks) {
        if (CClefChunk* clef = AsClef(object))
            running = clef;
        else if (CVeBaseChunk* event = AsChainEvent(object))
            event->SetClef(running != m_pStartClef ? running : nullptr);
    }
    CVeBaseChunk::AccidentalState state{};
    if (m_pKeySignature != nullptr)
        m_pKeySignature->FillAlterations(state);
    for (CScoreObject* object : m_chunks) {
        if (CVeBaseChunk* event = AsChainEvent(object))
            event->ApplyAccidentals(state);
    }
}

// Settles both ends before UpdatePitchContext, which compares against the start clef. The result
// is the clef in force at the measure's end: the last one listed, else the start clef.
CClefChunk* CMeasure::ChainClef(CClefChunk* incoming)
{
    CClefChunk* start = incoming;
    CClefChunk* last = nullptr;
    for (CScoreObject* object : m_chunks) {
        CClefChunk* clef = AsClef(object);
        if (clef == nullptr)
            continue;
        // A clef at position 0 replaces the incoming one from the very start, while a later one
        // only changes the end. With clefs at 0 and 480, the first becomes the start clef and the
        // second the end clef.
        if (clef->GetPosition() == 0)
            start = clef;
        last = clef;
    }
    SetStartClef(start);
    SetEndClef(last != nullptr ? last : start);
    UpdatePitchContext();
    return m_pEndClef;
}

namespace {

// A dynamic symbol that governs the notes after it, else none.
CDynaSymbolChunk* GoverningSymbol(CScoreObject* object)
{
    auto* symbol = object->GetKind() == MakeKind("dyns") ? dynamic_cast<CDynaSymbolChunk*>(object) : nullptr;
    return symbol != nullptr && symbol->GovernsNotes() ? symbol : nullptr;
}

} // namespace

// The old symbol drops this measure before the new one takes it, so the governed lists mirror
// m_pStartDynamic. A dynamic that is no CDynaSymbolChunk is kept without being registered.
void CMeasure::SetStartDynamic(CChunk* dynamic)
{
    if (dynamic == m_pStartDynamic)
        return;
    if (auto* old = dynamic_cast<CDynaSymbolChunk*>(m_pStartDynamic))
        old->RemoveGovernedMeasure(*this, CDynaSymbolChunk::kStartList);
    m_pStartDynamic = dynamic;
    if (auto* symbol = dynamic_cast<CDynaSymbolChunk*>(dynamic))
        symbol->AddGovernedMeasure(*this, CDynaSymbolChunk::kStartList);
}

void CMeasure::SetEndDynamic(CChunk* dynamic)
{
    if (dynamic == m_pEndDynamic)
        return;
    if (auto* old = dynamic_cast<CDynaSymbolChunk*>(m_pEndDynamic))
        old->RemoveGovernedMeasure(*this, CDynaSymbolChunk::kEndList);
    m_pEndDynamic = dynamic;
    if (auto* symbol = dynamic_cast<CDynaSymbolChunk*>(dynamic))
        symbol->AddGovernedMeasure(*this, CDynaSymbolChunk::kEndList);
}

// Unlike in ChainClef, a symbol at position 0 does not become the start: the incoming dynamic
// stays the start and the symbol takes over at its place in the list.
CChunk* CMeasure::ChainDynamic(CChunk* incoming)
{
    CChunk* last = nullptr;
    for (CScoreObject* object : m_chunks) {
        if (CDynaSymbolChunk* symbol = GoverningSymbol(object))
            last = symbol;
    }
    SetStartDynamic(incoming);
    SetEndDynamic(last != nullptr ? last : incoming);
    RefreshDynamics();
    return m_pEndDynamic;
}

void CMeasure::RefreshDynamics()
{
    CChunk* running = m_pStartDynamic;
    for (CScoreObject* object : m_chunks) {
        if (CDynaSymbolChunk* symbol = GoverningSymbol(object))
            running = symbol;
        else if (CVerticalEventChunk* event = AsVerticalEvent(object))
            event->SetDynamicInForce(running);
    }
    // GetMidiObject is tested first, so GetScore is not called while it is null.
    const CScore* score = GetMidiObject() != nullptr ? GetScore() : nullptr;
    if (IMidiModel* midi = score != nullptr ? score->GetMidi() : nullptr)
        midi->RefreshMeasure(*this);
}

} // namespace ov
